// The world's contents over the generated default terrain: fields, ground
// objects, field types, task groups and convoys, and what hostile values
// from a server do to them.
#include "scene/scene_imports.h"
#include "shell/links.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "core/timerq.h"
#include "render/color.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/archives.h"
#include "scene/refs.h"
#include "scene/scene.h"
#include "support/scratch_dir.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

class WorldContents : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"tvawt3.trn", "tvawt3.TEX"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + f, f);
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex"), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(coInit(), 1);
    ASSERT_EQ(obInit(), 1);
    gNetworkActive = 0;
    gClock = FrameClock{};
    gClock.nowMs = 1000, gClock.frameMs = 40;
    tmInit();
  }
  void TearDown() override {
    ssWireProgram(SS_PROGRAM_3D);
    wdUnloadField();
    obShutdown();
    obCloseArchives();
    gNetworkActive = 0;
    tmInit();
  }
  void load() { ASSERT_EQ(wdLoadField("tvawt3.trn", "tvawt3"), 0); }
  static int32_t indexOf(const char* name) { return wdGroundObjectIndex(obFindNode(name)); }
  ScratchDir scratch;
};

TEST_F(WorldContents, TheGeneratedFieldPlacesEverything) {
  load();
  EXPECT_EQ(gFieldCount, 3);
  std::set<int32_t> kinds;
  for (int32_t i = 0; i < gGroundObjectCount; i++) kinds.insert(wdGroundObjectKind(i));
  for (int32_t k = 0; k < WD_KINDS; k++) EXPECT_TRUE(kinds.count(k)) << "no object of kind " << k;
  EXPECT_GE(gRadarStationCount, 3);
  EXPECT_GE(gWeaponObjectCount, 3);
  // Field types stand at their markers, renamed to their field.
  EXPECT_NE(obFindNode("F01HG10"), nullptr);  // FT00 at field 1
  EXPECT_NE(obFindNode("F02G010"), nullptr);  // FT01 at field 2
  EXPECT_NE(obFindNode("C01ST10"), nullptr);  // the town block of country 1
  // The headquarters written "^02HQ00" is read as country 2's.
  EXPECT_NE(obFindNode("C02HQ00"), nullptr);
  EXPECT_EQ(gGroundObjects[indexOf("C02HQ00")].country, 2);
  // Two convoys: a carrier and two escorts, then two boats.
  ASSERT_EQ(gConvoyCount, 2);
  EXPECT_EQ(gConvoys[0].memberCount, 3);
  EXPECT_EQ(gConvoys[1].memberCount, 2);
  EXPECT_EQ(gTaskGroupCount, 5);
  EXPECT_EQ(wdPathUnitCount(), 2);
  // A link object is hidden.
  EXPECT_TRUE(obIsHidden(obFindNode("F01XHG1")));
}

TEST_F(WorldContents, LoadingTwiceIsANoOpWhateverTheCase) {
  load();
  SceneModel* field = wdGetFieldModel();
  int32_t objects = gGroundObjectCount;
  wdDestroyGroundObject(0, 0);
  EXPECT_EQ(wdLoadField("TVAWT3.TRN", "TvAwT3"), 0);
  EXPECT_EQ(wdGetFieldModel(), field);
  EXPECT_EQ(gGroundObjectCount, objects);
  EXPECT_TRUE(obIsHidden(gGroundObjectNodes[0]));  // nothing was rebuilt
}

TEST_F(WorldContents, HostileNamesAndIndicesChangeNothing) {
  load();
  SceneModel* field = wdGetFieldModel();
  int32_t owner = wdFieldOwner(0);
  for (const char* terrain : {"../x", "/etc/passwd", ".hidden", "a/b", ""})
    EXPECT_EQ(wdLoadField(terrain, "tvawt3"), -1) << terrain;
  EXPECT_EQ(wdLoadField("tvawt3.trn", "../tvawt3"), -1);
  EXPECT_EQ(wdGetFieldModel(), field);
  wdSetFieldOwner(0, 7);
  wdSetFieldOwner(0, -1);
  wdSetObjectOwner(0, 7);
  wdSetFieldOwner(200, 2);
  EXPECT_EQ(wdFieldOwner(0), owner);
  wdSinkBoat(200, 0);
  wdSinkBoat(0, -1);
  wdSinkBoat(0, 3);
  wdRaiseBoat(-5, 0);
  WorldVector d = {1000, 0, 1000};
  wdSetConvoyCourse(200, &d, &d, gClock.nowMs + 1000);
  wdSetConvoyPosition(-1, &d);
  for (int32_t m = 0; m < 3; m++) EXPECT_EQ(wdIsBoatSunk(0, m), 0);
  wdDamageGroundObject(-1, 0, 1e9, 1);
  wdDamageGroundObject(gGroundObjectCount, 0, 1e9, 1);
  wdRepairGroundObject(1 << 30);
  wdRefreshFieldObjects(-3);
}

// Destroying, destroying again and repairing, by kind.
struct DamageCase {
  const char* node;
  double damage;
  bool hidden;
};

TEST_F(WorldContents, DamageDestroysAndRepairShowsAgain) {
  load();
  const DamageCase kCases[] = {
      {"F01HG00", 1000, false},  // a hangar of 1,500 survives 1,000
      {"F01HG01", 1500, true},   // and falls at 1,500
      {"F01G100", 6, true},      // a machine gun of 5
      {"F01BO00", 5000, true},   // a bomb target: hidden without effects
      {"F02RW00", 9000, false},  // a runway of 9,990
  };
  for (const DamageCase& c : kCases) {
    int32_t i = indexOf(c.node);
    ASSERT_GE(i, 0) << c.node;
    wdDamageGroundObject(i, 0, c.damage, 1);
    EXPECT_EQ((bool)obIsHidden(gGroundObjectNodes[i]), c.hidden) << c.node;
    double strength = gGroundObjectStrength[i];
    wdDamageGroundObject(i, 0, c.damage, 1);  // again: only lowers the strength
    wdRepairGroundObject(i);
    EXPECT_FALSE(obIsHidden(gGroundObjectNodes[i])) << c.node;
    EXPECT_EQ(gGroundObjectStrength[i], strength - c.damage) << "a repair keeps the strength";
  }
}

// A destroyed object destroyed again shows no second effect and counts no
// second kill; damage to it counts only hits.
int gKills, gHits, gEffects;
TEST_F(WorldContents, DestroyingTwiceCountsOnce) {
  load();
  gKills = gHits = gEffects = 0;
  SceneImports hooks = gSceneImports;
  hooks.countKill = [](int32_t n) { gKills += n; };
  hooks.countTargetHit = [](int32_t, int32_t, int32_t) { gHits++; };
  hooks.destroyedEffects = [](SceneNode*, int32_t, const WorldVector*) { gEffects++; };
  obSetImports(&hooks);
  int32_t i = indexOf("F01ST00");
  ASSERT_GE(i, 0);
  wdDamageGroundObject(i, 0, 2000, 1);
  EXPECT_EQ(gKills, 1);
  EXPECT_EQ(gEffects, 1);
  wdDestroyGroundObject(i, 1);
  wdDamageGroundObject(i, 0, 2000, 1);
  EXPECT_EQ(gKills, 1);
  EXPECT_EQ(gEffects, 1);
  EXPECT_EQ(gHits, 2);
  // A bomb target falls silently; online no kill is counted here.
  wdDamageGroundObject(indexOf("F01BO00"), 0, 1e6, 1);
  EXPECT_EQ(gEffects, 1);
  gNetworkActive = 1;
  wdDamageGroundObject(indexOf("F02ST00"), 0, 1e6, 1);
  EXPECT_EQ(gKills, 1);
  EXPECT_EQ(gEffects, 2);
}

TEST_F(WorldContents, OwnersFollowTheFieldNumberAndColourTheRoof) {
  load();
  EXPECT_EQ(wdFieldOwner(0), 1);
  EXPECT_EQ(wdFieldOwner(1), 2);
  EXPECT_EQ(wdFieldOwner(2), 3);
  EXPECT_EQ(wdFieldOwner(50), 0);
  wdSetFieldOwner(1, 4);
  EXPECT_EQ(wdFieldOwner(1), 4);
  ModelPolygon* roof = obFindPart(obFindNode("F02HG00"), WD_PART_OWNER);
  ASSERT_NE(roof, nullptr);
  EXPECT_EQ(roof->color, coPixelToRgb(coGetPixel(gCountryColor[4])));
}

// Offline the convoys walk their paths on the timer queue; a sunk boat is
// raised when its convoy comes round to its path's first point.
TEST_F(WorldContents, OfflineConvoysWalkTheirPathsAndRaiseTheirBoats) {
  load();
  ASSERT_EQ(wdPathUnitCount(), 2);
  int32_t first = wdPathUnitPoint(0);
  ASSERT_GE(first, 0);
  wdSinkBoat(0, 1);
  EXPECT_EQ(wdIsBoatSunk(0, 1), 1);
  std::set<int32_t> visited;
  bool raised = false;
  // A side of 8 cells at 47 feet a second takes about 12 minutes; four sides
  // and back, in 1-second frames.
  for (int32_t t = 0; t < 4 * 3600 && !raised; t++) {
    gClock.nowMs += 1000, gClock.frameMs = 1000;
    tmRunDue(gClock.nowMs);
    wdMoveTaskGroups();
    visited.insert(wdPathUnitPoint(0));
    raised = !wdIsBoatSunk(0, 1);
    for (int32_t g = 0; g < gTaskGroupCount; g++) {
      ASSERT_LT(std::abs((double)gTaskGroups[g].position.x), 1e9);
      ASSERT_LT(std::abs((double)gTaskGroups[g].position.z), 1e9);
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(visited.size(), 4u);
  EXPECT_EQ(wdPathUnitPoint(0), first);
  // In a network game the units are dropped.
  gNetworkActive = 1;
  wdDropPathUnitsOnline();
  EXPECT_EQ(wdPathUnitCount(), 0);
}

// Legs: a convoy's leader and boats stay finite and the boats keep within
// the speed and turn limits whatever the leg's time and length.
struct LegCase {
  const char* what;
  int32_t dx, dz, ms;  // destination from the leader, and the leg's time
  int32_t expectSpeed;
};

TEST_F(WorldContents, ConvoyLegsOfEveryKindStayFinite) {
  load();
  const LegCase kCases[] = {
      {"ten seconds over 1,200,000", 1200000, 0, 10000, 120000},
      {"arrival now", 500000, 0, 0, 0},
      {"arrival past", 500000, 500000, -5000, 0},
      {"length 0", 0, 0, 10000, 0},
  };
  for (const LegCase& c : kCases) {
    WorldVector start = gConvoys[0].leader;
    WorldVector d = {start.x + c.dx, 0, start.z + c.dz};
    wdSetConvoyCourse(0, &d, &start, gClock.nowMs + c.ms);
    EXPECT_EQ(gConvoys[0].speed, c.expectSpeed) << c.what;
    if (c.ms <= 0) {
      EXPECT_EQ(gConvoys[0].leader.x, d.x) << c.what << ": the leader is at its destination";
    }
    for (int32_t step = 0; step < 400; step++) {
      gClock.nowMs += 40;
      wdStepConvoy(0, 40);
      wdMoveTaskGroupsBy(40);
      for (int32_t m = 0; m < gConvoys[0].memberCount; m++) {
        const TaskGroup& g = gTaskGroups[gConvoys[0].members[m].group];
        ASSERT_LE(g.speed, std::max(1, (int32_t)(1.2 * gConvoys[0].speed) + 1)) << c.what;
      }
    }
    EXPECT_EQ(gConvoys[0].leader.x, d.x) << c.what << ": the leader ends at its destination";
    EXPECT_EQ(gConvoys[0].leader.z, d.z) << c.what;
  }
}

TEST_F(WorldContents, BoatsTurnAndSpeedWithinTheirLimits) {
  load();
  int32_t g = gConvoys[0].members[0].group;
  TaskGroup& boat = gTaskGroups[g];
  AngleTriple a = {0, 0, 0};
  wdOrientTaskGroup(g, &a);
  // A station far to the side: the heading moves 364 a second, not more.
  WorldVector v = {0, 0, 1000};
  WorldVector s = {boat.position.x + 10000000, 0, boat.position.z};
  wdSteerTaskGroup(g, &s, 1000, &v, 1000);
  EXPECT_EQ(std::abs(boat.angles.heading), WD_TURN_PER_SECOND);
  EXPECT_EQ(boat.speed, 1200);  // far behind: 1.2 times the convoy's speed
  // Ahead of its station by as much as the convoy makes in 67 seconds of
  // correction: the wanted velocity is about 0, the speed 0.2 times.
  s = WorldVector{boat.position.x, 0, boat.position.z - 66667};
  wdSteerTaskGroup(g, &s, 1000, &v, 1000);
  EXPECT_EQ(boat.speed, 200);
}

// Sinking a sunk boat changes nothing; the boats behind a sunk one follow
// the alive boat ahead of it.
TEST_F(WorldContents, SunkBoatsLeaveTheChain) {
  load();
  Convoy& c = gConvoys[0];
  EXPECT_EQ(c.members[2].follow, 1);
  wdSinkBoat(0, 1);
  EXPECT_EQ(c.members[1].follow, -2);
  EXPECT_EQ(c.members[2].follow, 0);
  wdSinkBoat(0, 1);
  EXPECT_EQ(c.members[2].follow, 0);
  wdRaiseBoat(0, 1);
  EXPECT_EQ(c.members[2].follow, 1);
  // Damage sinks a boat once and counts it.
  int32_t hull = wdGroundObjectIndex((SceneNode*)obRefGet(c.members[0].node));
  ASSERT_GE(hull, 0);
  wdDamageGroundObject(hull, 0, 1e6, 1);
  EXPECT_EQ(wdIsBoatSunk(0, 0), 1);
  EXPECT_EQ(c.members[1].follow, -1);
}

// A carrier's velocity is the flight model's moving deck.
TEST_F(WorldContents, TaskGroupVelocityOfItsNodes) {
  load();
  int32_t v[3] = {};
  SceneNode* hull = (SceneNode*)obRefGet(gConvoys[0].members[0].node);
  gTaskGroups[gConvoys[0].members[0].group].velocity = WorldVector{10, 0, 20};
  EXPECT_EQ(wdTaskGroupVelocityOf(hull, v), 1);
  EXPECT_EQ(v[2], 20);
  EXPECT_EQ(wdTaskGroupVelocityOf(obFindNode("F01HG00"), v), 0);
  EXPECT_EQ(wdTaskGroupVelocityOf(nullptr, v), 0);
}

}  // namespace

namespace {

// The field model's objects stand on the ground where they are placed: a
// building's base and a runway's strip at the terrain's height under them,
// not above it.
TEST_F(WorldContents, FieldObjectsStandOnTheGround) {
  load();
  int checked = 0;
  for (const char* name : {"F01C000", "F01TW00", "F01RW00", "F01E000", "F02C000", "F03C000", "F01HG00", "C01C100"}) {
    SceneNode* n = obFindNode(name);
    if (!n) continue;
    const int32_t ground = obGroundHeight(&n->position);
    EXPECT_NEAR(n->position.y, ground, 2400) << name;
    checked++;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
