// Angle arithmetic, vectors, matrices and reference frames of the AI.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/ai_geometry.h"

namespace {

// Checks the angle helpers through one table of cases, and the vector, matrix and frame helpers
// through tests of their own. A table row names an operation, its inputs and the expected result,
// and the parameterised test picks the helper from the operation, so a new angle case needs only a
// row. A sweep over many pairs then checks what single rows cannot: the range of the results, and
// that adding a difference to one angle gives the other. Angles are in radians, and most
// comparisons leave room for float rounding.
enum Op { kAdd, kDiff, kMid, kInRange };

// For kInRange, a and b are the limits of the arc and c is the angle tested; the other operations
// ignore c. The expected value is an angle, except for kInRange, where it is 1 or 0.
struct AngleCase {
  const char* what;
  Op op;
  float a, b, c;
  float expected;
};

const float kPi = 3.1415927f;

// The expected values spell out the wrap: 3.0 + 0.5 = 3.5 is past pi, so one turn comes off and
// -2.7832 is left. kDiff is the turn from a to b, so 3.0 to -3.0 gives +0.2832 through pi, not -6.
// An arc runs upward from a to b, so 2.5 to -2.5 passes through pi and leaves out 0.
const AngleCase kAngleCases[] = {
    {"add wraps past +pi", kAdd, 3.0f, 0.5f, 0, 3.5f - 2 * kPi},
    {"add wraps past -pi", kAdd, -3.0f, -0.5f, 0, 2 * kPi - 3.5f},
    {"add without a wrap", kAdd, -3.0f, 0.2f, 0, -2.8f},
    {"add of a large positive turn", kAdd, 0.5f, 4 * kPi, 0, 0.5f},
    {"add of a negative step that crosses +pi from above", kAdd, 3.0f, -7.0f, 0, -4.0f + 2 * kPi},
    {"add lands exactly on -pi as +pi", kAdd, -3.0f, -(kPi - 3.0f), 0, kPi},
    {"diff across +-pi", kDiff, 3.0f, -3.0f, 0, 2 * kPi - 6.0f},
    {"diff across +-pi the other way", kDiff, -3.0f, 3.0f, 0, 6.0f - 2 * kPi},
    {"diff of positive angles", kDiff, 0.5f, 1.5f, 0, 1.0f},
    {"diff across 0", kDiff, -0.5f, 0.5f, 0, 1.0f},
    {"diff of an unwrapped angle", kDiff, 0.0f, 2 * kPi + 0.25f, 0, 0.25f},
    {"mid across +-pi", kMid, 3.0f, -2.9f, 0, 3.0f + (2 * kPi - 5.9f) / 2 - 2 * kPi},
    {"mid across 0", kMid, -1.0f, 1.0f, 0, 0.0f},
    {"arc straddling 0 holds 0", kInRange, -0.5f, 0.5f, 0.0f, 1},
    {"arc straddling 0 holds its lower limit", kInRange, -0.5f, 0.5f, -0.5f, 1},
    {"arc straddling 0 refuses the far side", kInRange, -0.5f, 0.5f, 3.0f, 0},
    {"arc straddling 0 refuses just past the upper limit", kInRange, -0.5f, 0.5f, 0.6f, 0},
    {"arc of positive limits", kInRange, 0.5f, 1.5f, 1.0f, 1},
    {"arc of positive limits refuses below", kInRange, 0.5f, 1.5f, 0.4f, 0},
    {"arc of negative limits", kInRange, -1.5f, -0.5f, -1.0f, 1},
    {"arc of negative limits refuses 0", kInRange, -1.5f, -0.5f, 0.0f, 0},
    {"arc straddling pi holds pi", kInRange, 2.5f, -2.5f, kPi, 1},
    {"arc straddling pi holds -3", kInRange, 2.5f, -2.5f, -3.0f, 1},
    {"arc straddling pi refuses 0", kInRange, 2.5f, -2.5f, 0.0f, 0},
    {"full circle holds 0", kInRange, -kPi, kPi, 0.0f, 1},
    {"full circle holds -3", kInRange, -kPi, kPi, -3.0f, 1},
    {"full circle holds 3", kInRange, -kPi, kPi, 3.0f, 1},
    {"full circle of 0..2pi holds -1", kInRange, 0.0f, 2 * kPi, -1.0f, 1},
    {"single angle arc", kInRange, 1.0f, 1.0f, 1.0f, 1},
    {"single angle arc refuses another", kInRange, 1.0f, 1.0f, 1.1f, 0},
};

class AngleTable : public testing::TestWithParam<AngleCase> {};

TEST_P(AngleTable, GivesTheExpectedAngle) {
  const AngleCase& t = GetParam();
  switch (t.op) {
    case kAdd:
      EXPECT_NEAR(aiAngleAdd(t.a, t.b), t.expected, 1e-4) << t.what;
      break;
    case kDiff:
      EXPECT_NEAR(aiAngleDiff(t.a, t.b), t.expected, 1e-4) << t.what;
      break;
    case kMid:
      EXPECT_NEAR(aiAngleMid(t.a, t.b), t.expected, 1e-4) << t.what;
      break;
    case kInRange:
      // The answer is a flag, so it is compared exactly, unlike the angles above.
      EXPECT_EQ(aiAngleInRange(t.a, t.b, t.c), (int)t.expected) << t.what;
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, AngleTable, testing::ValuesIn(kAngleCases));

TEST(Angles, ResultsStayWithinAHalfTurn) {
  // Inputs up to 20 rad are more than three full turns, so wraps of several turns are covered in
  // both directions.
  for (float a = -20; a <= 20; a += 0.37f)
    for (float b = -20; b <= 20; b += 0.41f) {
      float s = aiAngleAdd(a, b), d = aiAngleDiff(a, b);
      ASSERT_GT(s, -kPi - 1e-6f);
      ASSERT_LE(s, kPi + 1e-6f);
      ASSERT_GE(d, -kPi - 1e-6f);
      ASSERT_LE(d, kPi + 1e-6f);
      // Turning a by the difference reaches b.
      ASSERT_NEAR(std::fabs(aiAngleDiff(aiAngleAdd(a, d), b)), 0.0f, 1e-3f);
    }
}

TEST(Angles, NonFiniteAnglesBecomeZero) {
  // NaN fails every comparison and infinity less a turn is still infinity, so neither can be
  // wrapped by arithmetic; both must give a plain 0.
  EXPECT_EQ(aiAngleWrap(NAN), 0.0f);
  EXPECT_EQ(aiAngleWrap(INFINITY), 0.0f);
}

TEST(Vectors, DistancesAndDirectionAngles) {
  // The points differ by (3, 4, 0), so the square is 9 + 16 = 25 and the distance 5.
  Vec3 a(1, 2, 3), b(4, 6, 3);
  EXPECT_FLOAT_EQ(aiDistanceSquared(a, b), 25.0f);
  EXPECT_FLOAT_EQ(aiDistance(a, b), 5.0f);
  // +y is straight ahead and gives zero angles. In the result x is the pitch and z the yaw.
  Point3 ahead = aiVectorAngles(Vec3(0, 100, 0));
  EXPECT_NEAR(ahead.x, 0, 1e-6);
  EXPECT_NEAR(ahead.z, 0, 1e-6);
  // A vector to -x (the left of the flight model's x) is a quarter turn.
  EXPECT_NEAR(aiVectorAngles(Vec3(-100, 0, 0)).z, kPi / 2, 1e-4);
  EXPECT_NEAR(aiVectorAngles(Vec3(0, 0, 100)).x, kPi / 2, 1e-4);
}

// The third row squares 2,000,000,000 to 4.0e18, which still fits a signed 64-bit value (about
// 9.22e18). The fourth has a difference of 4,000,000,000, too big for 32 bits, and its square of
// 1.6e19 does not fit. In the last, three such squares add up to about 5.5e19, past even an
// unsigned 64-bit sum, so a plain addition would wrap before the limit could be seen.
TEST(Vectors, WorldDistancesSquaredDoNotOverflow) {
  struct {
    int32_t a[3], b[3];
    int64_t expected;
  } cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 25},
      // 10 miles apart: 6,336,000 units, whose square needs 43 bits.
      {{0, 0, 0}, {6336000, 0, 0}, 40144896000000LL},
      {{-1000000000, 0, 0}, {1000000000, 0, 0}, 4000000000000000000LL},
      // Beyond the 64-bit range the answer stops at its end.
      {{-2000000000, 0, 0}, {2000000000, 0, 0}, INT64_MAX},
      {{INT32_MIN, INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX, INT32_MAX}, INT64_MAX},
  };
  for (auto& c : cases) EXPECT_EQ(aiWorldDistanceSquared(c.a, c.b), c.expected);
}

TEST(Matrices, IdentityQuarterTurnAndInverse) {
  Mat3 m;
  aiMatrixFromAngles(Point3(0, 0, 0), &m);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_FLOAT_EQ(m.m[i][j], i == j ? 1.0f : 0.0f);
  aiMatrixFromAngles(Point3(0, 0, kPi / 2), &m);
  Vec3 v;
  // A positive quarter turn about z carries +x to +y; this pins the sign of the rotation, which
  // the identity check cannot.
  aiMatrixTimesVector(m, Vec3(1, 0, 0), &v);
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 1, 1e-6);
  // Any rotation is undone by its transpose.
  aiMatrixFromAngles(Point3(0.3f, -1.1f, 2.5f), &m);
  Mat3 t;
  aiMatrixTranspose(m, &t);
  Vec3 turned, back;
  aiMatrixTimesVector(m, Vec3(3, -4, 5), &turned);
  aiMatrixTimesVector(t, turned, &back);
  EXPECT_NEAR(back.x, 3, 1e-5);
  EXPECT_NEAR(back.y, -4, 1e-5);
  EXPECT_NEAR(back.z, 5, 1e-5);
  // The composition order: Z(c) X(a) Y(b).
  Mat3 zx, zxy;
  // The angles are those given to aiMatrixFromAngles above: 2.5 about Z, 0.3 about X, -1.1 about
  // Y. All three must be non-zero, since a turn about one axis gives the same matrix in any order.
  aiMatrixMultiply(aiMatrixRotZ(2.5f), aiMatrixRotX(0.3f), &zx);
  aiMatrixMultiply(zx, aiMatrixRotY(-1.1f), &zxy);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_NEAR(zxy.m[i][j], m.m[i][j], 1e-6);
}

TEST(NamedObjects, LongNamesKeepThirtyOneCharacters) {
  // The input has 40 characters. The comparison reads up to the terminator, so it checks both the
  // cut at 31 and that the shortened name still ends properly.
  NamedObject o("0123456789012345678901234567890123456789");
  EXPECT_STREQ(o.Name(), "0123456789012345678901234567890");
  EXPECT_EQ(o.Kind(), kAiNamed);
}

TEST(RefFrames, AheadPointLiesAlongTheHeadingAndFacesBack) {
  // The list starts with the position (100, 200, 50) and the heading pi / 2, followed by the
  // distance ahead, 1000.
  RefFrame f({100, 200, 50, kPi / 2, 1000, 0});
  Attitude3 p;
  Point3 angles;
  f.AheadPoint(&p, &angles);
  // A quarter turn of heading points the frame's forward axis to -x.
  EXPECT_NEAR(p.x, 100 - 1000, 1e-2);
  EXPECT_NEAR(p.y, 200, 1e-2);
  EXPECT_NEAR(p.z, 50, 1e-2);
  // Facing back is the heading plus half a turn: pi / 2 + pi = 3 pi / 2, which wraps to -pi / 2.
  EXPECT_NEAR(angles.z, -kPi / 2, 1e-5);
  Vec3 local;
  // World -x is this frame's forward, so it comes out as local +y. The vector is turned only; if
  // the frame's position were taken off as well, y would be 101.
  f.ToLocal(Vec3(-1, 0, 0), &local);
  EXPECT_NEAR(local.y, 1, 1e-5);
}

}  // namespace
