// Sprites on the recording device: the sheet's cell of each sprite, the
// textured square and its clipping by radius, points for the smallest, and
// the vector forms.
#include "render/device_fixture.h"

#include "core/matab.h"
#include "render/clip.h"
#include "render/color.h"
#include "scene/archives.h"
#include "render/render_port.h"
#include "scene/camera.h"
#include "weapons/sprites.h"

#include <gtest/gtest.h>

namespace {

class Sprites : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex"), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(coInit(), 1);
    port = rnAllocPort(0, 1280, 0, 0, 640, 480);
    ASSERT_NE(port, nullptr);
    camera = obNewCamera(640, 4);
    ASSERT_NE(camera, nullptr);
    camera->port = port;
    AngleTriple a = {0, 0, 0};
    obSetCameraAngles(camera, &a);
    savedTexture = gSpriteTexture;
    gSpriteTexture = 7;  // a slot: binding it fails, the drawing is recorded all the same
    gVectorSprites = 0;
    rnSetClipRect(0, 0, 639, 479);  // as the drawing of a view sets it
    pfRecordClear();
  }
  void TearDown() override {
    gSpriteTexture = savedTexture;
    obFreeCamera(camera);  // with its port
    coShutdown();
    maFree();
    obCloseArchives();
    DeviceTest::TearDown();
  }
  static std::vector<const PfRecordEntry*> drawsOf(int32_t type) {
    std::vector<const PfRecordEntry*> out;
    for (const PfRecordEntry* e : entries(PF_REC_DRAW))
      if (e->args[0] == type) out.push_back(e);
    return out;
  }
  RenderPort* port = nullptr;
  Camera* camera = nullptr;
  int32_t savedTexture = -1;
};

TEST(SpriteCells, EachSpriteHasItsCellOfTheSheet) {
  struct Cell {
    int32_t sprite, column, row;
  };
  for (Cell c : {Cell{0, 0, 0}, Cell{3, 3, 0}, Cell{4, 0, 1}, Cell{13, 1, 3}, Cell{15, 3, 3}}) {
    int32_t col, row;
    float u0, v0, u1, v1;
    fxSpriteCell(c.sprite, &col, &row, &u0, &v0, &u1, &v1);
    EXPECT_EQ(col, c.column) << c.sprite;
    EXPECT_EQ(row, c.row) << c.sprite;
    EXPECT_FLOAT_EQ(u0, 0.25f * (float)c.column);
    EXPECT_FLOAT_EQ(u1, u0 + 0.25f);
    EXPECT_FLOAT_EQ(v0, 1.0f - 0.25f * (float)c.row);
    EXPECT_FLOAT_EQ(v1, v0 - 0.25f);
  }
}

TEST(SpriteTables, VectorFormsHaveTheirSegmentCountsAndSizes) {
  const int32_t kCounts[FX_SPRITES] = {20, 12, 13, 11, 7, 5, 9, 11, 6, 6, 6, 4, 10, 6, 7, 8, 3, 8, 6, 12, 3};
  const int32_t kSizes[FX_SPRITES] = {25, 30, 30, 30, 35, 35, 30, 35, 35, 300, 300,
                                      15, 300, 300, 80, 80, 60, 50, 85, 100, 7};
  for (int32_t s = 0; s < FX_SPRITES; s++) {
    EXPECT_EQ(gSpriteShapes[s].count, kCounts[s]) << s;
    EXPECT_EQ(gSpriteShapes[s].size, kSizes[s]) << s;
    EXPECT_EQ(gSpriteModes[s], s < FX_SHEET_SPRITES ? FX_SPRITE_MODE_TEXTURED : FX_SPRITE_MODE_VECTOR) << s;
  }
  // The red diamond of sprite 11.
  EXPECT_EQ(gSpriteShapes[11].segments[0].x1, 15);
  EXPECT_EQ(gSpriteShapes[11].segments[0].colour, 0xFF0000FFu);
}

TEST_F(Sprites, TheTexturedSquareTakesItsCell) {
  fxDrawTexturedSprite(camera, 13, 10.0f, 0, 0, 0, 1000, 0);
  std::vector<const PfRecordEntry*> fans = drawsOf(PF_TRIANGLE_FAN);
  ASSERT_EQ(fans.size(), 1u);
  ASSERT_EQ(fans[0]->count, 4);
  const PfTlVertex* v = pfRecordVertices(fans[0]);
  for (int32_t k = 0; k < 4; k++) {
    EXPECT_TRUE(v[k].tu == 0.25f || v[k].tu == 0.5f) << v[k].tu;
    EXPECT_TRUE(v[k].tv == 0.25f || v[k].tv == 0.0f) << v[k].tv;
    EXPECT_NEAR(v[k].sx, 320.0f, 10.01f);
    EXPECT_NEAR(v[k].sy, 240.0f, 10.01f);
  }
}

TEST_F(Sprites, ClippingByRadius) {
  struct Case {
    float radius, x;
    int32_t points, fans;
  };
  const Case kCases[] = {
      {1.4f, 0, 1, 0},       // small: a point
      {1.4f, 319.5f, 0, 0},  // a point half outside is not drawn
      {1.6f, 319.5f, 0, 1},  // a square half outside is clipped
      {10, -200, 0, 1},
      {10, 1000, 0, 0},      // wholly outside: clipped away
  };
  for (const Case& c : kCases) {
    pfRecordClear();
    fxDrawTexturedSprite(camera, 9, c.radius, 0, c.x, 0, 1000, 0);
    EXPECT_EQ((int32_t)drawsOf(PF_POINT_LIST).size(), c.points) << c.radius << " at " << c.x;
    std::vector<const PfRecordEntry*> fans = drawsOf(PF_TRIANGLE_FAN);
    EXPECT_EQ((int32_t)fans.size(), c.fans) << c.radius << " at " << c.x;
    for (const PfRecordEntry* f : fans) {
      const PfTlVertex* v = pfRecordVertices(f);
      for (int32_t k = 0; k < f->count; k++) EXPECT_LE(v[k].sx, 640.0f) << c.radius << " at " << c.x;
    }
  }
}

TEST_F(Sprites, RadiusByDepthNeverBelowHalfAPixel) {
  EXPECT_FLOAT_EQ(fxSpriteRadius(camera, 9, 1e12f, 1.0f), 0.51f);
  EXPECT_FLOAT_EQ(fxSpriteRadius(camera, 0, 1e12f, 1.0f), (float)camera->focal / 40.0f);  // fixed size
  float near = fxSpriteRadius(camera, 9, 120000, 1.0f), far = fxSpriteRadius(camera, 9, 240000, 1.0f);
  EXPECT_NEAR(near, 2 * far, 1e-3);
  // Far away a textured sprite is a point.
  WorldVector p = {0, 0, 2000000000};
  fxDrawSprite3D(camera, 9, 0, &p, 0, 1.0f);
  EXPECT_EQ(drawsOf(PF_POINT_LIST).size(), 1u);
  // Behind the camera nothing is drawn.
  pfRecordClear();
  WorldVector behind = {0, 0, -50000};
  fxDrawSprite3D(camera, 9, 0, &behind, 0, 1.0f);
  EXPECT_EQ(pfRecordCount(), 0);
}

TEST_F(Sprites, VectorSpritesDrawTheirSegments) {
  WorldVector p = {0, 0, 4096};
  fxDrawSprite3D(camera, 16, 0, &p, 0, 1.0f);  // always a vector form: three lines
  std::vector<const PfRecordEntry*> lines = drawsOf(PF_LINE_STRIP);
  EXPECT_EQ(lines.size(), 3u);
  // With the vector switch the sheet's sprites are lines too.
  pfRecordClear();
  gVectorSprites = 1;
  fxDrawSprite3D(camera, 11, 0, &p, 0, 10.0f);
  EXPECT_EQ(drawsOf(PF_LINE_STRIP).size(), 4u);
  EXPECT_EQ(drawsOf(PF_TRIANGLE_FAN).size(), 0u);
  gVectorSprites = 0;
  // Just in front of the camera far to the side: off the port, and no overflow.
  pfRecordClear();
  WorldVector aside = {2000000000, 0, 11};
  fxDrawSprite3D(camera, 16, 0, &aside, 0, 1.0f);
  fxDrawSpriteAt(camera, 17, 0, 3e9f, -3e9f, 0, 1.0f, 0);
  for (const PfRecordEntry* e : drawsOf(PF_LINE_STRIP)) {
    const PfTlVertex* v = pfRecordVertices(e);
    for (int32_t k = 0; k < e->count; k++) EXPECT_LE(v[k].sx, 640.0f);
  }
  // An unknown sprite draws nothing.
  pfRecordClear();
  fxDrawSprite3D(camera, FX_SPRITES, 0, &p, 0, 1.0f);
  fxDrawSprite3D(camera, -1, 0, &p, 0, 1.0f);
  EXPECT_EQ(pfRecordCount(), 0);
}

}  // namespace
