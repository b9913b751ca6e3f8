// One frame of the generated world on Mesa (SDL's off-screen driver) with
// a fire sprite from the sheet in front of the camera and a red-out tint
// over the screen, checked by its pixels.
#include "scene/world_fixture.h"

#include "core/clock.h"
#include "core/session_flags.h"
#include "render/screen_rect.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"
#include "weapons/sprites.h"
#include "scene/height.h"
#include "scene/terrain_map.h"
#include "platform/os/pf_rand.h"

#include <vector>

namespace {

class EffectsPicture : public WorldFixture {
 protected:
  void SetUp() override {
    openWorld(TV_GAME_DIR, "tvawt3");
    gClock = FrameClock{};
    gClock.nowMs = 100000, gClock.frameMs = 40;
    fxInitPools();
    ASSERT_EQ(fxLoadSprites(), 1) << "sprites.htx is in the texture archive";
    fxResetBlackoutState();
  }
  void TearDown() override {
    fxFreeSprites();
    fxFreePools();
    fxResetBlackoutState();
    rnSetScreenTint(0, 0, 0, 0);
    gFlying = 0;
    closeWorld();
  }
  // The frame as drawn, 0x00RRGGBB with row 0 at the top.
  static std::vector<uint32_t> frame() {
    drawFrameWithTint();
    std::vector<uint32_t> px(640 * 480);
    EXPECT_EQ(pfGetDeviceBackend()->readFrame(px.data()), 0);
    return px;
  }
  static void drawFrameWithTint() {
    vwFrameUpdate();
    rnBeginScene();
    vwClearViewport(0);
    vwRenderView(0);
    rnDrawScreenTint();
    rnEndScene();
  }
  static int r(uint32_t p) { return (int)(p >> 16 & 0xFF); }
  static int g(uint32_t p) { return (int)(p >> 8 & 0xFF); }
  static int b(uint32_t p) { return (int)(p & 0xFF); }
};

TEST_F(EffectsPicture, AFireSpriteAndARedOutTint) {
  // Looking level over the sea toward the north sky, a little above the horizon.
  place(cellCentre(2), 180000, cellCentre(-40), 0, 1500);
  std::vector<uint32_t> plain = frame();
  const uint32_t sky = plain[100 * 640 + 320];
  EXPECT_GT(b(sky), r(sky)) << "the sky is blue";
  // A fire puff (sprite 14) 1,000 feet ahead on the line of sight.
  Camera* c = vwGetCamera(0);
  ASSERT_NE(c, nullptr);
  WorldVector ahead = {0, 0, 120000};
  AngleTriple a = c->angles;
  obToWorld(&ahead, &ahead, &a);
  WorldVector at = {c->position.x + ahead.x, c->position.y + ahead.y, c->position.z + ahead.z};
  ASSERT_EQ(fxSpawnParticle(&at, nullptr, nullptr, FX_P_SPRITE | FX_P_SPRITE_PASS, 14, 0, 20.0, 60000, 1), 0);
  float x, y, depth;
  ASSERT_EQ(fxProjectSprite(c, &at, &x, &y, &depth), 1);
  int32_t sx = 320 + (int32_t)x, sy = 240 - (int32_t)y;
  ASSERT_GT(sx, 60);
  ASSERT_LT(sx, 580);
  std::vector<uint32_t> withSprite = frame();
  uint32_t fire = withSprite[sy * 640 + sx];
  EXPECT_GT(r(fire), 150) << std::hex << fire;
  EXPECT_GT(r(fire), b(fire) + 80) << std::hex << fire;
  EXPECT_GT(g(fire), b(fire)) << std::hex << fire;
  // Outside the sprite the sky is unchanged; inside it differs from the plain frame.
  EXPECT_EQ(withSprite[20 * 640 + 20], plain[20 * 640 + 20]);
  EXPECT_NE(fire, plain[sy * 640 + sx]);
  // A push to -3 G: half red over everything.
  gFlying = 1;
  fxBlackout(-300);
  EXPECT_EQ(fxBlackoutLevel(), 127);
  std::vector<uint32_t> red = frame();
  uint32_t tinted = red[20 * 640 + 20], before = withSprite[20 * 640 + 20];
  EXPECT_GT(r(tinted), r(before) + 40) << std::hex << tinted << " from " << before;
  EXPECT_LT(b(tinted), b(before) - 40) << std::hex << tinted << " from " << before;
  EXPECT_NEAR(r(tinted), (r(before) * 128 + 255 * 127) / 255, 12);
  // Back to 1 G the tint is taken away.
  fxBlackout(100);
  std::vector<uint32_t> clear = frame();
  EXPECT_EQ(clear[20 * 640 + 20], before);
}

// A ground object destroyed ahead of the camera at field 1: the falling
// wreck, ground fire, smoke and debris show in the frame.
TEST_F(EffectsPicture, ADestroyedObjectBurnsAndSmokes) {
  const int32_t cx = 0, cz = -4;  // field 1 of the generated terrain
  int32_t ground = trCodeHeight(gTerrainMap[4 * ((cx & 0xFF) << 8 | (cz & 0xFF)) + 1]);
  place(cellCentre(cx), ground + 36000, cellCentre(cz) - 400000, 0, -2730);
  std::vector<uint32_t> plain = frame();
  WorldVector at = {cellCentre(cx), 0, cellCentre(cz) - 200000};
  at.y = obGroundHeight(&at);
  pfSrand(9);
  ASSERT_EQ(fxObjectDestroyed(&at), 0);
  for (int32_t k = 0; k < 25; k++) {
    gClock.nowMs += 40, gClock.frameMs = 40, gClock.ticks10 = 4;
    fxUpdate();
  }
  std::vector<uint32_t> burning = frame();
  int32_t changed = 0, fire = 0, smoke = 0;
  for (size_t i = 0; i < plain.size(); i++) {
    if (burning[i] == plain[i]) continue;
    changed++;
    uint32_t p = burning[i];
    fire += r(p) > 150 && r(p) > g(p) + 30 && g(p) > b(p);
    smoke += r(p) < 70 && g(p) < 70 && b(p) < 70;
  }
  EXPECT_GT(changed, 500) << "the effects are not in the frame";
  EXPECT_GT(fire, 20) << "no fire";
  EXPECT_GT(smoke, 20) << "no smoke";
}

}  // namespace
