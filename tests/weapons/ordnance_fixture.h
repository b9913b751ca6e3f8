// A scene for the ordnance: the math tables and the projectile shapes from
// the data kit's object archive, the weapons started, a level terrain map
// (land, or water when asked), and the clock in the test's hands. The effect
// and sound links count what they are asked to do.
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
#include "weapons/weapon_links.h"
#include "weapons/weapons.h"

// What the links were asked to do.
struct LinkLog {
  int hitBursts, flakBursts, explosions, groundExplosions, groundFlashes, craters, debris, impactEffects;
  int rocketJolts, bombJolts, launchSounds, flakSounds, hitSounds, shakes, trails, puffs;
  std::vector<WorldVector> impacts;  // every impact-effect point
};
inline LinkLog gLinkLog;
inline int gBayDoorsOpen = 1;
inline WorldVector gCarrierVelocity;
inline SceneNode* gOwnNode;
inline std::vector<std::string> gConsoleLines;

class OrdnanceTest : public ::testing::Test {
 protected:
  static constexpr uint8_t kLandCode = 20;  // ground at 20 x 20 x 64 - 24,000 = 1,600 units
  static constexpr int32_t kLandHeight = 1600;

  void SetUp() override {
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", nullptr), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(obInit(), 1);
    gLinkLog = LinkLog{};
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
    static const WpEffectLinks effects = {
        [](SceneNode*) { gLinkLog.trails++; },
        nullptr,
        nullptr,
        nullptr,
        [](const WorldVector* at) { gLinkLog.hitBursts++, gLinkLog.impacts.push_back(*at); },
        [](const WorldVector* at) { gLinkLog.flakBursts++, gLinkLog.impacts.push_back(*at); },
        [](const WorldVector* at) { gLinkLog.explosions++, gLinkLog.impacts.push_back(*at); },
        [](const WorldVector* at) { gLinkLog.groundExplosions++, gLinkLog.impacts.push_back(*at); },
        [](const WorldVector*) { gLinkLog.groundFlashes++; },
        [](const WorldVector* at, int32_t, int32_t) { gLinkLog.craters++, gLinkLog.impacts.push_back(*at); },
        [](const WorldVector*, int) { gLinkLog.debris++; },
        [](const Projectile*, SceneNode*, const WorldVector* at, int, int) {
          gLinkLog.impactEffects++, gLinkLog.impacts.push_back(*at);
        },
        nullptr,
        [](const WorldVector*) { gLinkLog.puffs++; },
    };
    wpSetEffectLinks(&effects);
    static const WpSoundLinks sounds = {
        [](int32_t, SceneNode*) { gLinkLog.launchSounds++; },
        [](int32_t) { gLinkLog.hitSounds++; },
        [](const WorldVector*) { gLinkLog.flakSounds++; },
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        [](int32_t) { gLinkLog.rocketJolts++; },
        [](int32_t) { gLinkLog.bombJolts++; },
    };
    wpSetSoundLinks(&sounds);
    static const WpFlightLink flight = {
        [] { return gOwnNode; },
        [](WorldVector* out) { *out = gCarrierVelocity; },
        [] { return (int32_t)7; },
        [] { return gBayDoorsOpen; },
        nullptr,
        nullptr,
        [](int32_t, int32_t, double) { gLinkLog.shakes++; },
        nullptr,
        nullptr,
        nullptr,
    };
    wpSetFlightLink(&flight);
  }

  void TearDown() override {
    wpShutdown();
    gClient2D = 0;
    wpSetEffectLinks(nullptr);
    wpSetSoundLinks(nullptr);
    wpSetFlightLink(nullptr);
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
