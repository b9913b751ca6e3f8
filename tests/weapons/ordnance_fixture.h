// A scene for the ordnance: the math tables, the projectile and effect shapes
// from the data kit's object archive, the weapons and effects started, a
// level terrain map (land, or water when asked), and the clock in the test's
// hands. The effects show what the ordnance made.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene/terrain_fixture.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/program_vars.h"
#include "core/session_flags.h"
#include "scene/archives.h"
#include "scene/model.h"
#include "scene/terrain_map.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "shell/links.h"
#include "weapons/effects.h"
#include "weapons/weapons_imports.h"
#include "weapons/weapons.h"

// What the effects show: the live trackers, by what made them. Nothing
// updates the effects in these tests, so none ends before it is counted.
struct Shown {
  int smallBursts;  // ten puffs: a hit burst, a light round's impact
  int largeBursts;  // twenty puffs: a flak burst, a heavy round's impact
  int explosions, groundExplosions, groundFlashes, craters;
  int splashes;  // the debris shower of a splash or a shell on water
  int trails, puffs;
  std::vector<WorldVector> bursts;  // where every burst stands
};
inline Shown shown() {
  Shown s{};
  for (int32_t i = fxActiveTrackerHead(); i != FX_NO_LINK; i = gTrackers[i].next) {
    const Tracker& t = gTrackers[i];
    switch (t.type) {
      case FX_SMALL_BURST:
        (t.count == 10 ? s.smallBursts : s.largeBursts)++;
        s.bursts.push_back(t.position);
        break;
      case FX_EXPLOSION: s.explosions++; break;
      case FX_CRATER5: s.groundExplosions++; break;
      case FX_FLASH_EXP3: s.groundFlashes++; break;
      case FX_CRATER1: case FX_CRATER2: s.craters++; break;
      case FX_DEBRIS_SHOWER: s.splashes += t.count == 15; break;
      case FX_CLOUD: s.trails++; break;
      case FX_SMOKE_FREE: s.puffs++; break;
      default: break;
    }
  }
  return s;
}
// How many effects the ordnance left of any kind counted here.
inline int traces(const Shown& s) {
  return s.smallBursts + s.largeBursts + s.explosions + s.groundExplosions + s.groundFlashes + s.craters +
         s.splashes + s.trails + s.puffs;
}
// Every effect gone.
inline void clearEffects() {
  fxFreePools();
  fxInitPools();
}

inline int gBayDoorsOpen = 1;
inline WorldVector gCarrierVelocity;
inline SceneNode* gOwnNode;
inline int gShakes;
inline std::vector<std::string> gConsoleLines;

class OrdnanceTest : public ::testing::Test {
 protected:
  static constexpr uint8_t kLandCode = 20;  // ground at 20 x 20 x 64 - 24,000 = 1,600 units
  static constexpr int32_t kLandHeight = 1600;

  void SetUp() override {
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", nullptr), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(obInit(), 1);
    gShakes = 0;
    gBayDoorsOpen = 1;
    gCarrierVelocity = {0, 0, 0};
    gOwnNode = nullptr;
    gConsoleLines.clear();
    apSetPrintSink([](int, const char* text) { gConsoleLines.push_back(text); });
    gClock = FrameClock{};
    gClock.nowMs = 100000;
    gClock.frameMs = 20;
    gFlying = 0;
    gNetworkActive = 0;
    gClient2D = 0;
    wpSetAmmoMultiplier(1.0);
    wpSetReducedMuzzleSpeed(0);
    wpInit();
    fxInitPools();
    // The player's aircraft as the test places it.
    WeaponsImports imports = gWeaponsImports;
    imports.ownObject = [] { return gOwnNode; };
    imports.ownVelocity = [](WorldVector* out) { *out = gCarrierVelocity; };
    imports.bayDoorsOpen = [] { return gBayDoorsOpen; };
    imports.shake = [](int32_t, int32_t, double) { gShakes++; };
    wpSetImports(&imports);
  }

  void TearDown() override {
    wpShutdown();
    gClient2D = 0;
    fxFreePools();
    ssWireProgram(SS_PROGRAM_3D);
    apSetPrintSink(nullptr);
    trFreeMaps();
    obShutdown();
    obCloseArchives();
    maFree();
  }

  // A level map at the land height; kind 2 makes it water.
  static void levelGround(uint8_t kind = 5) {
    makeLevelMap(kLandCode);
    for (int32_t c = 0; c < TR_MAP_CELLS; c++) setCell(c, kLandCode, kLandCode, kind);
    trComputeNormals(gTerrainMap);
  }

  // Advances the clock by one frame of ms and runs the ordnance update.
  static void frame(int32_t ms) {
    gClock.nowMs += ms;
    gClock.frameMs = ms;
    wpUpdate();
  }

  // One shot of weapon w, as another player's, at the position with the velocity.
  static Projectile* shoot(int w, WorldVector at, WorldVector velocity) {
    return wpSpawnRemoteShot(w, 0, &at, &velocity, 1 << 5, 3);
  }
};
