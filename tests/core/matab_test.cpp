/*
 * Loads the sine, tangent and arctangent tables from the game's object archive and compares
 * lookups with the standard library or with fixed values. A full turn is 0x10000 angle units, and
 * sines and matrix entries hold 1.0 as 0x4000. The suite shares one set of tables, while the
 * helpers that need no table are tested without the archive.
 */
#include "core/matab.h"
#include "core/pack.h"

#include <cmath>
#include <gtest/gtest.h>

// The tables come from the object archive the data kit writes.
class MathTables : public ::testing::Test {
 protected:
  // The archive must be current before maInit, which reads the tables from it; 2000 seeds the
  // random numbers.
  static void SetUpTestSuite() {
    ASSERT_EQ(pkOpenMain(TV_GAME_DIR "/def3d.trn", 0), 1);
    ASSERT_EQ(maInit(2000), 1);
  }
  static void TearDownTestSuite() {
    maFree();
    pkCloseMain();
  }
};

TEST_F(MathTables, SineAndCosineAtTheQuarters) {
  EXPECT_EQ(maSin(0x4000), 0x4000);
  EXPECT_EQ(maSin(0xC000), -0x4000);
  EXPECT_EQ(maSin(0), 0);
  EXPECT_EQ(maCos(0), 0x4000);
  // 123 is no multiple of 4, so the loop also meets angles between table entries; 123 itself reads
  // the entry for 120.
  for (int32_t a = 0; a < 0x10000; a += 123) {
    EXPECT_EQ(maSin(a + 0x8000), -maSin(a));
    EXPECT_EQ(maSin(a + 0x10000), maSin(a));
    // The table has a step of 4 angle units.
    EXPECT_NEAR(maSin(a), std::sin((a & ~3) * 6.283185307179586 / 65536.0) * 0x4000, 1.0) << a;
  }
}

TEST_F(MathTables, TangentRepeatsEveryQuarterTurn) {
  EXPECT_EQ(maTan(0), 0);
  EXPECT_NEAR(maTan(0x2000), 0x10000, 2);  // tan 45 degrees = 1.0 in 16.16
  EXPECT_EQ(maTan(0x2000 + 0x4000), maTan(0x2000));
}

// The angle is measured from the positive y axis towards positive x, so (5, 0) is a quarter turn,
// 0x4000.
TEST_F(MathTables, Atan2) {
  struct Case {
    int32_t x, y;
    int16_t angle;
  } cases[] = {
      {0, 5, 0}, {5, 0, 0x4000}, {0, -5, (int16_t)0x8000}, {-5, 0, -0x4000},
      {7, 7, 0x2000}, {0, 0, 0}, {-7, 7, -0x2000}, {7, -7, 0x6000}, {-7, -7, -0x6000},
  };
  for (const Case& c : cases) EXPECT_EQ(maAtan2(c.x, c.y), c.angle) << c.x << "," << c.y;
  // Large arguments are both shifted right until they fit 16 bits: 100000 needs two steps, giving
  // 25000, and 37 becomes 9 along with it.
  EXPECT_EQ(maAtan2(100000, 0), maAtan2(25000, 0));
  EXPECT_EQ(maAtan2(100000, 37), maAtan2(25000, 9));
  EXPECT_NEAR(maAtan2(1000, 2000), std::atan2(1000.0, 2000.0) * 65536 / 6.283185307179586, 3);
}

TEST_F(MathTables, RandomRangeReplaysFromTheSessionSeed) {
  // Starting again resets the seed, so the numbers below don't depend on which tests ran before.
  ASSERT_EQ(maInit(2000), 1);
  EXPECT_EQ(maRandRange(0, 9), 9);
  EXPECT_EQ(gRandSeed, 430557011);
  EXPECT_EQ(maRandRange(0, 9), 4);
  EXPECT_EQ(gRandSeed, 571757770);
  EXPECT_EQ(maRandRange(5, 5), 5);
  for (int i = 0; i < 200; i++) {
    // The bounds may come in either order.
    int16_t v = maRandRange(10, 1);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 10);
  }
}

// The root is taken of the magnitude, so -16 gives 4. The fit shift is the number of right shifts
// that bring a value into signed 16 bits: 40000 needs one, giving 20000.
TEST(MathHelpers, IntegerSquareRootAndFitShift) {
  EXPECT_EQ(maISqrt(-16), 4);
  EXPECT_EQ(maISqrt(0), 0);
  EXPECT_EQ(maISqrt(1), 1);
  EXPECT_EQ(maISqrt(1000000), 1000);
  EXPECT_EQ(maFitShift(40000), 1);
  EXPECT_EQ(maFitShift(-32768), 0);
  EXPECT_EQ(maFitShift(32767), 0);
  EXPECT_EQ(maFitShift(-32769), 1);
}

TEST(MathHelpers, MatrixProductWithFourteenFractionBits) {
  const int16_t identity[9] = {0x4000, 0, 0, 0, 0x4000, 0, 0, 0, 0x4000};
  const int16_t m[9] = {100, -200, 300, 0x2000, 0x4000, -0x4000, 7, 8, 9};
  int16_t out[9];
  maMulMatrix3(identity, m, out);
  for (int i = 0; i < 9; i++) EXPECT_EQ(out[i], m[i]);
  int16_t sq[9];
  for (int i = 0; i < 9; i++) sq[i] = m[i];
  maMulMatrix3(sq, sq, sq);  // the output may be one of the inputs
  // Expected values come from m, as sq is overwritten by now. The shift rounds down: -1626300 /
  // 16384 is about -99.3 and gives -100.
  EXPECT_EQ(sq[0], (int16_t)((100 * 100 + -200 * 0x2000 + 300 * 7) >> 14));
  EXPECT_EQ(sq[4], (int16_t)((0x2000 * -200 + 0x4000 * 0x4000 + -0x4000 * 8) >> 14));
}

TEST(MathInit, FailsCleanlyWithoutTables) {
  pkCloseMain();
  maFree();
  EXPECT_EQ(maInit(1), 0);
  EXPECT_EQ(gSineTable, nullptr);
  EXPECT_EQ(gTanTable, nullptr);
  EXPECT_EQ(gAtanTable, nullptr);
}
