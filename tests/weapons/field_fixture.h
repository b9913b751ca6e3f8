// The generated default terrain loaded as a field, with the effect pools,
// the gun-station pool and the artillery, an eye object the test moves, and
// the rounds fired and console lines caught.
#pragma once
#include "core/clock.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "core/timerq.h"
#include "platform/os/pf_rand.h"
#include "render/color.h"
#include "scene/archives.h"
#include "scene/ground_objects.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/scene.h"
#include "support/scratch_dir.h"
#include "weapons/artillery.h"
#include "weapons/effects.h"
#include "weapons/gun_stations.h"
#include "weapons/weapons.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Loads a whole field for weapon tests and records what the weapon code sends out. SetUp opens the
// archives and object system, loads the field, sets up the pools and then installs hooks that
// append each shell, station shot and console line to three global lists. Tests move the eye, step
// time with frames() and read those lists. The lists outlive a test, so SetUp clears them, and
// TearDown removes the hooks before it frees the pools and the field.
struct FiredShell {
  int32_t weapon;
  WorldVector position, velocity;
  uint32_t flags;
  SceneNode* battery;
};
inline std::vector<FiredShell> gShells;
inline std::vector<WpStationShot> gStationShots;
inline std::vector<std::string> gLines;

class FieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // copy_file throws if the target exists, so the working folder must not hold these files yet.
    for (const char* f : {"tvawt3.trn", "tvawt3.TEX"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + f, f);
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex"), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(coInit(), 1);
    ASSERT_EQ(obInit(), 1);
    gNetworkActive = 0;
    gClock = FrameClock{};
    gClock.nowMs = 100000, gClock.frameMs = 40;
    tmInit();
    pfSrand(5);
    ASSERT_EQ(wdLoadField("tvawt3.trn", "tvawt3"), 0);
    fxInitPools();
    wpInitGunStations();
    wpInitArtillery();
    gShells.clear(), gStationShots.clear(), gLines.clear();
    wpSetShellSpawner([](int32_t w, int32_t, const WorldVector* p, const WorldVector* v, uint32_t f, int32_t,
                         SceneNode* b) {
      // Copies both vectors, so the record stays valid after the caller's are gone; the battery
      // remains a plain pointer.
      gShells.push_back({w, *p, *v, f, b});
      return 0;
    });
    wpSetStationSpawner([](const WpStationShot* s) {
      gStationShots.push_back(*s);
      return 0;
    });
    apSetPrintSink([](int, const char* text) { gLines.push_back(text); });
    eyeModel = obLoadObject("TRACKER");
    ASSERT_NE(eyeModel, nullptr);
    obLinkObject(eyeModel);
    eye = obFirstNode(eyeModel);
    wpSetEyeObject(eye);
  }
  void TearDown() override {
    apSetPrintSink(nullptr);
    wpSetShellSpawner(nullptr);
    wpSetStationSpawner(nullptr);
    wpSetEyeObject(nullptr);
    wpFreeAllGunStations();
    fxFreePools();
    // Globals a test may have set, put back for the next one.
    gFlying = 0;
    gOwnCountry = 0;

    wdUnloadField();
    obShutdown();
    obCloseArchives();
    coShutdown();
    maFree();
    tmInit();
  }
  // Still returns null after a failed lookup, so callers must not rely on the check to stop them.
  static SceneNode* node(const char* name) {
    SceneNode* n = obFindNode(name);
    EXPECT_NE(n, nullptr) << name;
    return n;
  }
  static int32_t countryOf(SceneNode* n) { return gGroundObjects[wdGroundObjectIndex(n)].country; }
  void placeEye(int32_t x, int32_t y, int32_t z) {
    WorldVector p = {x, y, z};
    obSetPosition(eye, &p);
  }
  // Rounds up to whole 40 ms frames: 100 ms makes three steps.
  static void frames(int32_t ms, void (*step)()) {
    for (int32_t t = 0; t < ms; t += 40) {
      gClock.nowMs += 40, gClock.frameMs = 40;
      step();
    }
  }
  static bool printed(const std::string& text) {
    for (const std::string& l : gLines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  ScratchDir scratch;
  SceneModel* eyeModel = nullptr;
  SceneNode* eye = nullptr;
};
