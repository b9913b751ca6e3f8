// A ground object of the generated field shot to pieces, on Mesa (SDL's
// off-screen driver): the frame before and a second after, with the smoke
// and fire where it stood checked by their pixels. The picture after is left
// in the test's folder as ground_fire.png.
#include "scene/world_fixture.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include "core/clock.h"
#include "core/session_flags.h"
#include "core/timerq.h"
#include "scene/ground_objects.h"
#include "scene/scene.h"
#include "support/png_write.h"
#include "support/scratch_dir.h"
#include "weapons/damage_model.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"
#include "weapons/hit_tests.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/sprites.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"

namespace {

const std::filesystem::path kTestFolder = std::filesystem::current_path();

class GroundFirePicture : public WorldFixture {
 protected:
  void SetUp() override {
    for (const char* f : {"tvawt3.trn", "tvawt3.TEX"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + f, f);
    openWorld(TV_GAME_DIR, "tvawt3");
    gClock = FrameClock{};
    gClock.nowMs = 100000, gClock.frameMs = 40;
    gNetworkActive = 0;
    tmInit();
    ASSERT_EQ(wdLoadField("tvawt3.trn", "tvawt3"), 0);
    fxInitPools();
    ASSERT_EQ(fxLoadSprites(), 1);
    wpInitPools();
  }
  void TearDown() override {
    wpFreePools();
    fxFreeSprites();
    fxFreePools();
    wdUnloadField();
    closeWorld();
    tmInit();
  }
  // The frame as drawn, 0x00RRGGBB with row 0 at the top.
  static std::vector<uint32_t> frame() {
    drawFrame();
    std::vector<uint32_t> px(640 * 480);
    EXPECT_EQ(pfGetDeviceBackend()->readFrame(px.data()), 0);
    return px;
  }
  ScratchDir scratch;
};

// The largest object of the field that the rounds can bring down.
int32_t bigTarget() {
  int32_t best = -1;
  for (int32_t i = 0; i < gGroundObjectCount; i++) {
    SceneNode* n = gGroundObjectNodes[i];
    if (!n || (n->flags & OB_NODE_HIDDEN) || n->kind < OB_KIND_FIRST_SOLID || gGroundObjectStrength[i] <= 0 ||
        gGroundObjectStrength[i] > 1000)
      continue;
    if (best < 0 || n->radius > gGroundObjectNodes[best]->radius) best = i;
  }
  return best;
}

TEST_F(GroundFirePicture, SmokeAndFireWhereTheObjectStood) {
  const int32_t index = bigTarget();
  ASSERT_GE(index, 0);
  SceneNode* target = gGroundObjectNodes[index];
  // A camera 2,000 feet south of it and 500 feet above, looking at it.
  const WorldVector eye = {target->position.x, target->position.y + 60000, target->position.z - 240000};
  WorldVector look = {0, target->position.y - eye.y, target->position.z - eye.z};
  AngleTriple a{};
  obAnglesFromVector(&a, &look);
  place(eye.x, eye.y, eye.z, a.heading, a.pitch);
  Camera* c = vwGetCamera(0);
  ASSERT_NE(c, nullptr);
  float x = 0, y = 0, depth = 0;
  ASSERT_EQ(fxProjectSprite(c, &target->position, &x, &y, &depth), 1);
  const int32_t sx = 320 + (int32_t)x, sy = 240 - (int32_t)y;
  ASSERT_GT(sx, 100);
  ASSERT_LT(sx, 540);
  ASSERT_GT(sy, 100);
  ASSERT_LT(sy, 400);
  const std::vector<uint32_t> before = frame();

  // Cannon rounds until it falls (every weapon does 2 points here).
  ASSERT_EQ(dmLoadWeaponsTxt("."), 0);
  Projectile round{};
  round.weapon = wpWeapon(36);
  round.flags = kLaunchPlayerShot;
  round.velocity = {0, -200000, 200000};
  for (int i = 0; i < 2000 && !(target->flags & OB_NODE_HIDDEN); i++) wpApplyHit(&round, target, 0, 0);
  ASSERT_TRUE(target->flags & OB_NODE_HIDDEN);
  for (int f = 0; f < 25; f++) {  // a second of smoke and fire
    gClock.nowMs += 40;
    fxUpdate();
  }
  const std::vector<uint32_t> after = frame();
  pngWrite((kTestFolder / "ground_fire.png").string(), after, 640, 480);

  // Around where it stood: smoke (grey, not sky or grass) and fire (red over blue).
  int changed = 0, fire = 0;
  for (int row = sy - 80; row < sy + 40; row++) {
    for (int col = sx - 60; col < sx + 60; col++) {
      if (row < 0 || row >= 480 || col < 0 || col >= 640) continue;
      const uint32_t p = after[row * 640 + col], q = before[row * 640 + col];
      const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      const int dr = r - (int)(q >> 16 & 0xFF), dg = g - (int)(q >> 8 & 0xFF), db = b - (int)(q & 0xFF);
      changed += std::abs(dr) + std::abs(dg) + std::abs(db) > 60;
      fire += r > 150 && r > b + 80;
    }
  }
  EXPECT_GT(changed, 200) << "the picture changed where the object stood";
  EXPECT_GT(fire, 10) << "fire where the object stood";
}

}  // namespace
