#include "scene/transform.h"
#include "trig_fixture.h"

#include <cmath>
#include <cstdlib>

namespace {

const double kTurn = 6.283185307179586 / 65536.0;

// M x v in doubles, with M = H x P x R as the integer code builds it. The
// sine table has an entry every 4 angle units, so the angles are taken as the
// table reads them.
WorldVector exactToWorld(WorldVector v, AngleTriple a) {
  a = {(int16_t)(a.roll & ~3), (int16_t)(a.pitch & ~3), (int16_t)(a.heading & ~3)};
  double sr = std::sin(a.roll * kTurn), cr = std::cos(a.roll * kTurn);
  double sp = std::sin(a.pitch * kTurn), cp = std::cos(a.pitch * kTurn);
  double sh = std::sin(a.heading * kTurn), ch = std::cos(a.heading * kTurn);
  double x1 = v.y * sr + v.x * cr, y1 = v.y * cr - v.x * sr;
  double z2 = v.z * cp - y1 * sp, y2 = y1 * cp + v.z * sp;
  double x3 = x1 * ch + z2 * sh, z3 = z2 * ch - x1 * sh;
  return {(int32_t)std::lround(x3), (int32_t)std::lround(y2), (int32_t)std::lround(z3)};
}

// 2^s for the halvings the rotations apply to v: the unit of their rounding.
int32_t roundingUnit(WorldVector v) {
  int32_t s = std::max(maFitShift(v.x), std::max(maFitShift(v.y), maFitShift(v.z)));
  return 2 << s;
}

int32_t farthest(WorldVector a, WorldVector b) {
  int32_t d = std::abs(a.x - b.x);
  d = std::max(d, std::abs(a.y - b.y));
  return std::max(d, std::abs(a.z - b.z));
}

using Transform = TrigTables;

TEST_F(Transform, ToWorldFollowsTheAxisConvention) {
  struct Case {
    WorldVector in;
    AngleTriple angles;
    WorldVector expected;
  } cases[] = {
      {{0, 0, 1000}, {0, 0, 0x4000}, {1000, 0, 0}},         // heading 90: +z looks along +x
      {{0, 0, 1000}, {0, 0, 0}, {0, 0, 1000}},
      {{0, 0, 1000}, {0, 0x4000, 0}, {0, 1000, 0}},         // pitch 90: the nose goes up
      {{1000, 0, 0}, {0x4000, 0, 0}, {0, -1000, 0}},        // roll 90: the right wing goes down
      {{0, 0, 1000}, {0, 0, (int16_t)0x8000}, {0, 0, -1000}},
      {{0, 0, -1000}, {0, 0, -0x4000}, {1000, 0, 0}},
  };
  for (const Case& c : cases) {
    WorldVector out;
    obToWorld(&out, &c.in, &c.angles);
    EXPECT_LE(farthest(out, c.expected), 2) << c.angles.roll << "," << c.angles.pitch << "," << c.angles.heading;
    EXPECT_EQ(out.x % 2, 0);
    EXPECT_EQ(out.y % 2, 0);
    EXPECT_EQ(out.z % 2, 0);
  }
}

TEST_F(Transform, HalvingKeepsLargeVectorsInsideThirtyTwoBits) {
  struct Case {
    WorldVector in;
    int32_t step;  // 2^s: every output is a multiple of it
  } cases[] = {
      {{100000, 0, 0}, 8},  // two halvings to fit 16 bits, plus one
      {{0, -100000, 5}, 8},
      {{32767, 0, 0}, 2},
      {{32768, 0, 0}, 4},
      {{INT32_MAX, INT32_MIN, 7}, 1 << 17},
  };
  AngleTriple angles = {1234, -4321, 30000};
  for (const Case& c : cases) {
    WorldVector out;
    obToWorld(&out, &c.in, &angles);
    EXPECT_EQ(out.x % c.step, 0) << c.in.x;
    EXPECT_EQ(out.y % c.step, 0) << c.in.x;
    EXPECT_EQ(out.z % c.step, 0) << c.in.x;
    if (c.step < (1 << 17)) { EXPECT_LE(farthest(out, exactToWorld(c.in, angles)), 4 * c.step) << c.in.x;
    }
  }
}

TEST_F(Transform, ToLocalUndoesToWorld) {
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (int32_t)(seed >> 1);
  };
  for (int i = 0; i < 500; i++) {
    int32_t scale = 1 << (i % 24);
    WorldVector v = {next() % scale, next() % scale, next() % scale};
    AngleTriple a = {(int16_t)next(), (int16_t)next(), (int16_t)next()};
    WorldVector w, back;
    obToWorld(&w, &v, &a);
    obToLocal(&back, &w, &a);
    // Three truncating stages each way, a unit of rounding each.
    EXPECT_LE(farthest(w, exactToWorld(v, a)), 4 * roundingUnit(v)) << i;
    EXPECT_LE(farthest(back, v), 4 * roundingUnit(v) + 4 * roundingUnit(w)) << i;
  }
}

TEST_F(Transform, InPlaceAndExplicitShiftFormsAgree) {
  AngleTriple a = {3000, -7000, 21000};
  WorldVector v = {12000, -3000, 25000}, copy = v, out;
  obToWorld(&out, &v, &a);
  obToWorld(&copy, &copy, &a);
  EXPECT_EQ(copy.x, out.x);
  EXPECT_EQ(copy.y, out.y);
  EXPECT_EQ(copy.z, out.z);
  WorldVector r = v;
  obRotateVector(&r, &a, 1);  // the shift obToWorld picks for 16-bit inputs
  EXPECT_EQ(r.x, out.x);
  EXPECT_EQ(r.z, out.z);
  obUnrotateVector(&r, &a, 1);
  EXPECT_LE(farthest(r, v), 8);
}

TEST_F(Transform, MatrixMatchesTheRotation) {
  AngleTriple cases[] = {{0, 0, 0}, {0, 0, 0x4000}, {1000, 2000, 3000}, {-20000, 9000, -31000}};
  for (const AngleTriple& a : cases) {
    int16_t m[9];
    obAnglesToMatrix(m, &a);
    WorldVector v = {4000, -2500, 7000}, w;
    obToWorld(&w, &v, &a);
    WorldVector viaMatrix = {(m[0] * v.x + m[1] * v.y + m[2] * v.z) >> 14,
                             (m[3] * v.x + m[4] * v.y + m[5] * v.z) >> 14,
                             (m[6] * v.x + m[7] * v.y + m[8] * v.z) >> 14};
    EXPECT_LE(farthest(w, viaMatrix), 6) << a.heading;
  }
  int16_t identity[9];
  AngleTriple zero = {0, 0, 0};
  obAnglesToMatrix(identity, &zero);
  const int16_t expected[9] = {0x4000, 0, 0, 0, 0x4000, 0, 0, 0, 0x4000};
  for (int i = 0; i < 9; i++) EXPECT_EQ(identity[i], expected[i]) << i;
}

TEST_F(Transform, ShortVectorRotation) {
  AngleTriple a = {0, 0, 0x4000};
  ShortVector sun = {0, 0, 0x4000};
  obRotateAngleVector(&sun, &a);
  EXPECT_NEAR(sun.x, 0x4000, 2);
  EXPECT_NEAR(sun.z, 0, 2);
  obUnrotateAngleVector(&sun, &a);
  EXPECT_NEAR(sun.z, 0x4000, 3);
  EXPECT_NEAR(sun.x, 0, 3);
}

TEST_F(Transform, AnglesFromVector) {
  struct Case {
    WorldVector v;
    int16_t pitch, heading;
  } cases[] = {
      {{0, 0, 0}, 0, 0},
      {{0, 1, 0}, 0x4000, 0},
      {{0, -1, 0}, -0x4000, 0},
      {{0, 0, 500}, 0, 0},
      {{500, 0, 0}, 0, 0x4000},
      {{0, 0, -500}, 0, (int16_t)0x8000},
      {{300, 0, 300}, 0, 0x2000},
      {{0, 700, 700}, 0x2000, 0},
  };
  for (const Case& c : cases) {
    AngleTriple a = {99, 99, 99}, f = {99, 99, 99};
    obAnglesFromVector(&a, &c.v);
    obAnglesFromVectorFast(&f, &c.v);
    EXPECT_EQ(a.roll, 0);
    EXPECT_EQ(a.pitch, c.pitch) << c.v.x << "," << c.v.y << "," << c.v.z;
    EXPECT_EQ(a.heading, c.heading) << c.v.x << "," << c.v.y << "," << c.v.z;
    EXPECT_EQ(f.heading, a.heading);
    EXPECT_EQ(f.roll, 0);
  }
  // The exact form's angles turn the forward axis back onto the direction.
  WorldVector dir = {-41000, 23000, 17000}, forward = {0, 0, 49990}, w;  // |dir| = 49,990
  AngleTriple a;
  obAnglesFromVector(&a, &dir);
  obToWorld(&w, &forward, &a);
  EXPECT_LE(farthest(w, dir), 120);
  // The fast form takes max(|x|, |z|) as the horizontal length.
  WorldVector diag = {1000, 1000, 1000};
  obAnglesFromVectorFast(&a, &diag);
  EXPECT_NEAR(a.pitch, 0x2000, 2);
}

const int16_t kIdentity[9] = {0x4000, 0, 0, 0, 0x4000, 0, 0, 0, 0x4000};

TEST_F(Transform, ProjectionRefusesPointsNearerThanTenUnits) {
  struct Case {
    WorldVector in;
    int32_t shift;
    int result;
    WorldVector out;
  } cases[] = {
      {{5, 2, 9}, 0, 0, {5, 2, 9}},  // too near: x and y stay
      {{5, 2, 10}, 0, 1, {50, 20, 10}},
      {{-30, 12, 60}, 0, 1, {-50, 20, 60}},
      {{100, 0, -500}, 0, 0, {100, 0, -500}},  // behind the camera
      {{40, 80, 38}, 2, 0, {40, 80, 9}},       // 9 shifted units
      {{40, 80, 40}, 2, 1, {100, 200, 10}},
  };
  for (const Case& c : cases) {
    WorldVector v = c.in;
    EXPECT_EQ(obProjectToScreen(&v, kIdentity, 100, c.shift), c.result) << c.in.z;
    EXPECT_EQ(v.x, c.out.x) << c.in.z;
    EXPECT_EQ(v.y, c.out.y) << c.in.z;
    EXPECT_EQ(v.z, c.out.z) << c.in.z;
  }
}

TEST_F(Transform, ProjectPointPicksTheSmallestShift) {
  WorldVector in = {200000, -100000, 400000}, out;
  ASSERT_EQ(obProjectPoint(&out, &in, kIdentity, 320), 1);
  EXPECT_EQ(out.x, 160);
  EXPECT_EQ(out.y, -80);
  EXPECT_EQ(out.z, 400000 >> 4);
  EXPECT_EQ(in.x, 200000);  // the input stays
  WorldVector small = {3, 4, 20};
  ASSERT_EQ(obProjectPoint(&out, &small, kIdentity, 100), 1);
  EXPECT_EQ(out.x, 15);
  EXPECT_EQ(out.y, 20);
}

TEST_F(Transform, DepthAndLateralExtent) {
  AngleTriple turned = {0, 0, 0x4000};
  int16_t m[9];
  obAnglesToMatrix(m, &turned);
  WorldVector v = {0, 300, 5000};
  EXPECT_EQ(obDepthAlong(&v, kIdentity, 0), 5000);
  EXPECT_EQ(obDepthAlong(&v, kIdentity, 3), 5000);
  EXPECT_EQ(obLateralExtent(&v, kIdentity, 0), 300);
  EXPECT_EQ(obLateralExtent(&v, kIdentity, 2), 300);
  // Row 2 of this matrix is (-1, 0, 0): the vector lies across it.
  EXPECT_NEAR(obDepthAlong(&v, m, 0), 0, 1);
  EXPECT_NEAR(obLateralExtent(&v, m, 0), 5000, 2);
  WorldVector big = {0, 0, 1 << 20};
  EXPECT_EQ(obDepthAlong(&big, kIdentity, 16), 1 << 20);
}

TEST_F(Transform, VectorShift) {
  struct Case {
    WorldVector v;
    int32_t margin, shift;
  } cases[] = {
      {{0, 0, 0}, 0, 0},
      {{0x7FFF, 0, 0}, 0, 1},  // half the largest is added before the test
      {{0x5555, 0, 0}, 0, 0},
      {{0, -0x5556, 0}, 0, 1},
      {{100, 200, -300}, 0x7F00, 1},
      {{0, 0, 0}, 0x7FFFFFFF, 16},  // a huge margin is halved too, so the count ends
      {{INT32_MIN, 0, 0}, 0, 17},
  };
  for (const Case& c : cases) EXPECT_EQ(obVectorShift(&c.v, c.margin), c.shift) << c.v.x << "," << c.margin;
}

}  // namespace
