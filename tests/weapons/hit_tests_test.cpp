// The exact hit tests on their own: two spheres moving over a frame, and the
// walk through an aircraft's hit grid.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/math_tables.h"
#include "weapons/hit_tests.h"

namespace {

// Each sphere is given by its place at the start of the frame, its place at the end and its
// radius.
struct SweepCase {
  const char* what;
  MovingSphere a, b;
  int expected;
};

// At mid-frame the first case has A at the origin and B 150 away, less than the radii's sum of
// 200; at 250 it misses. The two touching cases come within 195 at one end of the frame only and
// count as misses, so the frame's ends alone do not make a hit. In the case of different times, B
// is still 5000 short when A reaches the crossing.
const SweepCase kSweeps[] = {
    {"a crossing in mid-frame", {{-10000, 0, 0}, {10000, 0, 0}, 100}, {{0, 150, 0}, {0, 150, 0}, 100}, 1},
    {"passing wide", {{-10000, 0, 0}, {10000, 0, 0}, 100}, {{0, 250, 0}, {0, 250, 0}, 100}, 0},
    {"touching only at the end of the frame", {{-10000, 0, 0}, {0, 0, 0}, 100}, {{195, 0, 0}, {195, 0, 0}, 100}, 0},
    {"touching only at the start of the frame", {{0, 0, 0}, {10000, 0, 0}, 100}, {{-195, 0, 0}, {-195, 0, 0}, 100}, 0},
    {"radii below the least that counts", {{-10000, 0, 0}, {10000, 0, 0}, 9}, {{0, 0, 0}, {0, 0, 0}, 9}, 0},
    {"radii just at the least that counts", {{-10000, 0, 0}, {10000, 0, 0}, 10}, {{0, 0, 0}, {0, 0, 0}, 10}, 1},
    {"both moving, head-on", {{-5000, 0, 0}, {5000, 0, 0}, 50}, {{5000, 0, 30}, {-5000, 0, 30}, 50}, 1},
    {"both moving in formation", {{0, 0, 0}, {9000, 0, 0}, 50}, {{0, 0, 500}, {9000, 0, 500}, 50}, 0},
    {"crossing paths at different times", {{-5000, 0, 0}, {5000, 0, 0}, 50}, {{0, 0, -9000}, {0, 0, -1000}, 50}, 0},
    {"a target crossing the line of fire", {{0, 0, -5000}, {0, 0, 5000}, 60}, {{-4000, 0, 0}, {4000, 0, 0}, 60}, 1},
};

TEST(SweptSphere, CrossingsAndNearMisses) {
  for (const SweepCase& c : kSweeps) {
    WorldVector offset{}, motion{};
    EXPECT_EQ(wpSweptSphereHit(&c.a, &c.b, &offset, &motion), c.expected) << c.what;
  }
}

TEST(SweptSphere, GivesTheOffsetAtTheCloserSampleAndTheRelativeMotion) {
  const MovingSphere a = {{-10000, 0, 0}, {10000, 0, 0}, 100};
  const MovingSphere b = {{0, 150, -40}, {0, 150, 40}, 100};
  WorldVector offset{}, motion{};
  ASSERT_EQ(wpSweptSphereHit(&a, &b, &offset, &motion), 1);
  // The offset runs from A to B, while the motion is A's travel less B's: 20000 - 0 on x and 0 -
  // 80 on z.
  EXPECT_EQ(offset.x, 0);  // the frame's middle: A at the origin
  EXPECT_EQ(offset.y, 150);
  EXPECT_EQ(offset.z, 0);
  EXPECT_EQ(motion.x, 20000);
  EXPECT_EQ(motion.y, 0);
  EXPECT_EQ(motion.z, -80);
}

// With A's radius of 20, a point 480 away is hit and one 520 away is not, so the point's own reach
// is far more than zero.
TEST(SweptSphere, APointTargetHasAFixedRadius) {
  const MovingSphere a = {{-10000, 0, 0}, {10000, 0, 0}, 20};
  WorldVector near = {0, 480, 0}, far = {0, 520, 0}, offset{}, motion{};
  EXPECT_EQ(wpSweptSpherePoint(&a, &near, &near, &offset, &motion), 1);
  EXPECT_EQ(wpSweptSpherePoint(&a, &far, &far, &offset, &motion), 0);
}

// A hit grid of one aircraft of radius 1,600 (a cell is 100 units) with one
// part in one cell.
struct Grid {
  uint8_t bytes[kHitGridBytes];
  Grid() { memset(bytes, 0, sizeof bytes); }
  Grid& put(int column, int row, int layer, int part) {
    // The part is stored plus one, so that part 0 differs from an empty cell. Returning the grid
    // lets calls be chained.
    bytes[column + kHitGridColumns * (row + kHitGridRows * layer)] = (uint8_t)(part + 1);
    return *this;
  }
};
constexpr int32_t kRadius = 1600;

// The point is where the shot is relative to the aircraft, and the walk runs through it along the
// direction.
struct WalkCase {
  const char* what;
  int column, row, layer;  // the part's cell
  WorldVector point;       // the searched point relative to the aircraft
  WorldVector direction;   // the point's travel
  int32_t spread;
  int32_t expected;  // part + 1
};

// Columns follow x and layers follow y, while rows fall as z grows: the point {0, 50, -50} lies in
// column 16, row 16, layer 2. A point at x = 800 is in column 24, so a start 20 cells back reaches
// column 4 but not column 3. Row 18 is two cells off the line, which a spread of 200 covers and
// one of 100 does not.
const WalkCase kWalks[] = {
    {"along x", 20, 16, 2, {0, 50, -50}, {1000, 0, 0}, 0, 6},
    {"along x, the other way", 10, 16, 2, {0, 50, -50}, {-1000, 0, 0}, 0, 6},
    {"along y", 16, 16, 5, {50, 0, -50}, {0, 1000, 0}, 0, 6},
    {"along z", 16, 10, 2, {50, 50, 0}, {0, 0, 1000}, 0, 6},
    {"20 cells back along the travel", 4, 16, 2, {800, 50, -50}, {1000, 0, 0}, 0, 6},
    {"21 cells back along the travel", 3, 16, 2, {800, 50, -50}, {1000, 0, 0}, 0, 0},
    {"off the line, no spread", 20, 18, 2, {0, 50, -50}, {1000, 0, 0}, 0, 0},
    {"off the line, one cell of spread", 20, 18, 2, {0, 50, -50}, {1000, 0, 0}, 100, 0},
    {"off the line, two cells of spread", 20, 18, 2, {0, 50, -50}, {1000, 0, 0}, 200, 6},
    {"off the line across, two cells of spread", 20, 16, 4, {0, 50, -50}, {1000, 0, 0}, 200, 6},
};

TEST(HitGrid, TheWalkFindsThePartAlongEachAxisAndWithinTheSpread) {
  for (const WalkCase& c : kWalks) {
    Grid g;
    g.put(c.column, c.row, c.layer, 5);
    // wpNearestPart takes the aircraft's place relative to the point, the opposite of the table's,
    // hence the signs.
    const WorldVector offset = {-c.point.x, -c.point.y, -c.point.z};
    EXPECT_EQ(wpNearestPart(g.bytes, kRadius, &offset, nullptr, &c.direction, c.spread), c.expected) << c.what;
  }
}

TEST(HitGrid, TheFirstPartMetAlongTheTravelWins) {
  Grid g;
  g.put(18, 16, 2, 3).put(22, 16, 2, 9);
  const WorldVector offset = {0, -50, 50}, east = {1000, 0, 0}, west = {-1000, 0, 0};
  // The walk starts behind the point, so going east it meets column 18 first and gives 3 + 1;
  // going west it meets column 22 first and gives 9 + 1.
  EXPECT_EQ(wpNearestPart(g.bytes, kRadius, &offset, nullptr, &east, 0), 4);
  EXPECT_EQ(wpNearestPart(g.bytes, kRadius, &offset, nullptr, &west, 0), 10);
}

TEST(HitGrid, TheAircraftsHeadingTurnsTheSearch) {
  // The part lies on the aircraft's own x axis; the aircraft is turned a
  // quarter, so a walk along the world's other horizontal axis meets it and
  // one along the world's x axis does not.
  Grid g;
  g.put(20, 16, 2, 5);
  // Turning the search needs the sine tables; the tests that pass null angles do without them.
  ASSERT_TRUE(loadMathTables(TV_GAME_DIR "/def3d.trn"));
  // A full turn is 65536, so 16384 is a quarter.
  const AngleTriple turned = {0, 0, 16384};
  const WorldVector offset = {0, -50, 0};
  int found = 0;
  // The walk covers both sides of the point, so the part is found in either direction of travel,
  // whichever way the quarter turn goes.
  for (WorldVector d : {WorldVector{0, 0, 1000}, WorldVector{0, 0, -1000}})
    found += wpNearestPart(g.bytes, kRadius, &offset, &turned, &d, 0) == 6;
  EXPECT_EQ(found, 2);
  const WorldVector east = {1000, 0, 0};
  EXPECT_EQ(wpNearestPart(g.bytes, kRadius, &offset, &turned, &east, 0), 0);
  maFree();
}

TEST(HitGrid, AnEmptyOrMissingGridGivesNoPart) {
  Grid empty;
  const WorldVector offset = {0, -50, 50}, d = {1000, 0, 0}, none = {0, 0, 0};
  EXPECT_EQ(wpNearestPart(empty.bytes, kRadius, &offset, nullptr, &d, 400), 0);
  EXPECT_EQ(wpNearestPart(nullptr, kRadius, &offset, nullptr, &d, 400), 0);
  Grid one;
  // Part 0 in the cell that holds the point itself: it comes back as 1, which keeps it apart from
  // the 0 for no part.
  one.put(16, 16, 2, 0);
  EXPECT_EQ(wpNearestPart(one.bytes, 0, &offset, nullptr, &d, 400), 0) << "a node without a radius";
  EXPECT_EQ(wpNearestPart(one.bytes, kRadius, &offset, nullptr, &none, 0), 1) << "no travel: the cell itself";
}

}  // namespace
