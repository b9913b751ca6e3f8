// Artillery against the generated field: which battery answers, the
// console texts, a barrage of its size, a barrage that stops when the
// battery is destroyed.
#include "field_fixture.h"
#include "scene/parts.h"

#include <cmath>

namespace {

double distance(const WorldVector& a, const WorldVector& b) {
  double dx = (double)a.x - b.x, dy = (double)a.y - b.y, dz = (double)a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A point on the ground at a horizontal distance from a node, heading away
// along +x (toward open ground or sea: the height does not matter here).
WorldVector awayFrom(SceneNode* n, int32_t d) { return {n->position.x + d, n->position.y, n->position.z}; }

TEST_F(FieldTest, TheFieldsHaveBatteriesWithGuns) {
  ASSERT_GE(gWeaponObjectCount, 3);
  for (int32_t f = 1; f <= 3; f++) {
    std::string name = "F0" + std::to_string(f) + "WM00";
    SceneNode* b = node(name.c_str());
    ModelPolygon* guns = obFindPart(b, WP_ART_GUN_PART);
    ASSERT_NE(guns, nullptr) << name;
    EXPECT_EQ(guns->count, 3);
  }
}

TEST_F(FieldTest, TheBatteryNearestThePreferredRangeAnswers) {
  SceneNode* a = node("F01WM00");
  SceneNode* b = node("F02WM00");
  gOwnCountry = countryOf(a);
  struct Case {
    int32_t yards;
    bool found;
  };
  // Only the batteries of one's own country answer, between 2,000 and 21,000 yards.
  for (Case c : {Case{1500, false}, Case{1999, false}, Case{2500, true}, Case{9500, true}, Case{21001, false}}) {
    WorldVector target = awayFrom(a, c.yards * 360);
    EXPECT_EQ(wpSelectBattery(&target), c.found ? 1 : 0) << c.yards;
    if (c.found) {
      EXPECT_EQ(gArtillery.battery, a) << c.yards;
    }
  }
  // Two of one's own: the one whose distance is nearer 9,500 yards wins.
  wdSetObjectOwner(wdGroundObjectIndex(b), gOwnCountry);
  for (int32_t yards : {2500, 6000, 9500, 15000}) {
    WorldVector target = awayFrom(a, yards * 360);
    ASSERT_EQ(wpSelectBattery(&target), 1);
    double da = distance(a->position, target), db = distance(b->position, target);
    const double lo = WP_ART_MIN_RANGE, hi = WP_ART_MAX_RANGE, best = WP_ART_PREFERRED_RANGE;
    auto usable = [&](double d) { return d >= lo && d <= hi; };
    SceneNode* want = !usable(db) || (usable(da) && std::fabs(da - best) <= std::fabs(db - best))
                          ? a
                          : b;
    EXPECT_EQ(gArtillery.battery, want) << yards;
  }
  // A destroyed battery never answers.
  wdDestroyGroundObject(wdGroundObjectIndex(a), 0);
  wdSetObjectOwner(wdGroundObjectIndex(b), countryOf(b) == 1 ? 2 : 1);
  WorldVector target = awayFrom(a, 9500 * 360);
  EXPECT_EQ(wpSelectBattery(&target), 0);
}

TEST_F(FieldTest, SpotCorrectAndBarrageTalkAndFire) {
  SceneNode* a = node("F01WM00");
  gOwnCountry = countryOf(a);
  // Before any battery is chosen.
  wpSpot();
  EXPECT_TRUE(printed("\nNo available artillery batteries"));
  WorldVector target = awayFrom(a, 9500 * 360);
  placeEye(target.x, target.y + 120000, target.z);
  ASSERT_EQ(wpSelectBattery(&eye->position), 1);
  wpBarrage();
  EXPECT_TRUE(printed("\nBattery requires spotting round before firing for effect"));
  wpSpot();
  ASSERT_EQ(gShells.size(), 1u);
  EXPECT_TRUE(printed("\nFiring Spotting round, ETA "));
  EXPECT_EQ(gArtillery.state, WP_ART_SPOTTED);
  EXPECT_EQ(gShells[0].weapon, WP_ART_SHELL);
  EXPECT_EQ(gShells[0].flags, (uint32_t)WP_ART_LAUNCH_FLAGS);
  EXPECT_EQ(gShells[0].battery, a);
  // The shell leaves toward the target (+x), at the shell's muzzle speed.
  EXPECT_GT(gShells[0].velocity.x, 10 * std::abs(gShells[0].velocity.z));
  EXPECT_NEAR(std::sqrt((double)gShells[0].velocity.x * gShells[0].velocity.x +
                        (double)gShells[0].velocity.y * gShells[0].velocity.y),
              360000.0, 2000.0);
  // The aim point lies within half a degree of the eye's ground point.
  EXPECT_LE(std::abs(gArtillery.aimPoint.x - eye->position.x), 9500 * 360 / 100 + 120);
  // Right after it the battery is reloading.
  gLines.clear();
  wpBarrage();
  EXPECT_TRUE(printed("\nArtillery reloading, estimated 16 seconds until ready"));
  wpCorrect(16384, 100 * 360);
  EXPECT_EQ(gShells.size(), 1u);
  gClock.nowMs += 15000;
  wpCorrect(16384, 100 * 360);
  EXPECT_TRUE(printed("\nFiring correction 90 degrees, 100 yards, ETA "));
  EXPECT_EQ(gShells.size(), 2u);
  gClock.nowMs += 15000;
  wpBarrage();
  EXPECT_TRUE(printed("\nFiring for effect, ETA first round "));
  EXPECT_EQ(gArtillery.state, WP_ART_FIRING);
  gLines.clear();
  wpBarrage();
  EXPECT_TRUE(printed("\nBattery already firing"));
  // Nineteen more rounds at 0 to 4 seconds each, from the battery's three guns.
  frames(80000, wpArtilleryFire);
  EXPECT_EQ(gShells.size(), 2u + 1u + WP_ART_BARRAGE_ROUNDS);
  EXPECT_EQ(gArtillery.state, WP_ART_IDLE);
  EXPECT_EQ(wpArtilleryGauge(WP_ART_GAUGE_STATE), WP_ART_IDLE);
  bool gunsDiffer = false;
  for (size_t k = 3; k < gShells.size(); k++) gunsDiffer = gunsDiffer || gShells[k].position.x != gShells[2].position.x;
  EXPECT_TRUE(gunsDiffer);
}

TEST_F(FieldTest, ABarrageStopsWhenItsBatteryIsDestroyed) {
  SceneNode* a = node("F01WM00");
  gOwnCountry = countryOf(a);
  WorldVector target = awayFrom(a, 9500 * 360);
  placeEye(target.x, target.y, target.z);
  ASSERT_EQ(wpSelectBattery(&eye->position), 1);
  wpSpot();
  gClock.nowMs += 15000;
  wpBarrage();
  frames(8000, wpArtilleryFire);
  size_t fired = gShells.size();
  EXPECT_GT(fired, 2u);
  EXPECT_LT(fired, 2u + WP_ART_BARRAGE_ROUNDS);
  EXPECT_GT(wpArtilleryGauge(WP_ART_GAUGE_STATE), 0);
  wdDestroyGroundObject(wdGroundObjectIndex(a), 0);
  frames(60000, wpArtilleryFire);
  EXPECT_EQ(gShells.size(), fired);
  EXPECT_EQ(gArtillery.state, WP_ART_IDLE);
  // Asked again, the battery is inoperative.
  gLines.clear();
  wpSpot();
  EXPECT_TRUE(printed("\nArtillery battery is inoperative"));
}

TEST_F(FieldTest, CoordinatesOutOfTheBatterysReach) {
  SceneNode* a = node("F01WM00");
  gOwnCountry = countryOf(a);
  WorldVector target = awayFrom(a, 9500 * 360);
  ASSERT_EQ(wpSelectBattery(&target), 1);
  placeEye(a->position.x + 1000 * 360, 0, a->position.z);
  wpSpot();
  EXPECT_TRUE(printed("\nArtillery coordinates too close to firing battery to fire"));
  placeEye(a->position.x + 22000 * 360, 0, a->position.z);
  wpSpot();
  EXPECT_TRUE(printed("\nArtillery coordinates are out of range"));
  EXPECT_TRUE(gShells.empty());
}

TEST_F(FieldTest, TheSolutionsPitchAndFlightTimeGrowWithRange) {
  AngleTriple nearAim, farAim;
  int32_t tNear = 0, tFar = 0;
  WorldVector from = {0, 0, 0}, nearPoint = {0, 0, 1000000}, farPoint = {0, 0, 3000000};
  wpArtillerySolve(&nearAim, &from, &nearPoint, WP_ART_SHELL, &tNear);
  wpArtillerySolve(&farAim, &from, &farPoint, WP_ART_SHELL, &tFar);
  EXPECT_EQ(nearAim.heading, 0);
  EXPECT_GT(nearAim.pitch, 0);
  EXPECT_GT(farAim.pitch, nearAim.pitch);
  EXPECT_LE(farAim.pitch, 8192);
  EXPECT_GT(tFar, tNear);
  // The solution lands: its flight's height error is small against the range.
  int32_t t = 0;
  EXPECT_LT(std::fabs(wpArtilleryFlight(3000000, 0, farAim.pitch, WP_ART_SHELL, &t)), 30000.0);
}

}  // namespace
