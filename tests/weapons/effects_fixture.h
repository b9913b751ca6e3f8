// The effect pools over the data kit's models: the object and texture
// archives, the math tables and the scene, a frame clock the test moves,
// and the pools set up.
#pragma once
#include "core/clock.h"
#include "core/matab.h"
#include "platform/os/pf_rand.h"
#include "render/color.h"
#include "scene/archives.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"

#include <gtest/gtest.h>

class EffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex"), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(coInit(), 1);
    ASSERT_EQ(obInit(), 1);
    gClock = FrameClock{};
    gClock.nowMs = 100000, gClock.frameMs = 40;
    pfSrand(11);
    fxInitPools();
    fxInitDamageObjects();
  }
  void TearDown() override {
    fxFreeDamageObjects();
    fxFreePools();
    if (owner) obFreeObject(owner);
    owner = nullptr;
    obShutdown();
    obCloseArchives();
    coShutdown();
    maFree();
  }
  // Moves the clock on by ms in frames of the given length, updating the effects.
  static void run(int32_t ms, int32_t frame = 40) {
    for (int32_t t = 0; t < ms; t += frame) {
      gClock.nowMs += frame, gClock.frameMs = frame, gClock.ticks10 = frame / 10;
      fxUpdate();
      fxUpdateDamageObjects();
    }
  }
  // A node that owns effects: a linked clone of TRACKER at a position.
  SceneNode* makeOwner(int32_t x, int32_t y, int32_t z) {
    SceneModel* m = obLoadObject("TRACKER");
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    obLinkObject(m);
    owner = m;
    SceneNode* n = obFirstNode(m);
    WorldVector p = {x, y, z};
    obSetPosition(n, &p);
    return n;
  }
  static int32_t activeOfType(int32_t type) {
    int32_t n = 0;
    for (int32_t i = fxActiveTrackerHead(); i != FX_NO_LINK; i = gTrackers[i].next) n += gTrackers[i].type == type;
    return n;
  }
  SceneModel* owner = nullptr;
};
