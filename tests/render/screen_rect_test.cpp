// Screen rectangles, the tint and the cursor on the recording device: the
// quads' corners, texture coordinates and colours, when they are clipped,
// and the states set around them.
#include "bmp_bytes.h"
#include "device_fixture.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/clip.h"
#include "render/display_input.h"
#include "render/render_port.h"
#include "render/render_state.h"
#include "render/screen_rect.h"
#include "render/texture.h"
#include "render/ui_textures.h"
#include "support/scratch_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Draws rectangles, fills, the tint, polygons and the cursor, then compares the recorded vertices
// and state changes with values worked out by hand. The fixture sets the clip rectangle to the
// whole screen, and tests clear the record between cases so that each is judged alone. states()
// returns the values given to one render state in order, which shows both the setting for a draw
// and its restoring afterwards. The cursor tests build on this with a texture loaded from disk and
// mouse messages sent through the window queue.
class ScreenRectTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    rnSetClipRect(0, 0, 639, 479);  // the whole screen, as view 0 sets it
  }
  void TearDown() override {
    // The tint outlives a test, and one with alpha would draw over the screen in the next.
    rnSetScreenTint(0, 0, 0, 0);
    DeviceTest::TearDown();
  }
  static std::vector<int32_t> states(uint32_t state) {
    std::vector<int32_t> out;
    for (const PfRecordEntry* e : entries(PF_REC_STATE))
      if ((uint32_t)e->args[0] == state) out.push_back(e->args[1]);
    return out;
  }
};

TEST_F(ScreenRectTest, QuadsRunFromTheBottomLeftWithTheDefaultShowingImagesUpright) {
  RnRect r = {10, 20, 110, 70};
  rnDrawQuad(&r, nullptr, 1, 0.5f, 0, 1, 0, 0, 0, 0);
  auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(d[0].size(), 4u);
  // Each row is x, y, u, v, running bottom left, bottom right, top right, top left. v is 0 at the
  // bottom edge and 1 at the top.
  const float want[4][4] = {{10, 70, 0, 0}, {110, 70, 1, 0}, {110, 20, 1, 1}, {10, 20, 0, 1}};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(d[0][i].sx, want[i][0]);
    EXPECT_FLOAT_EQ(d[0][i].sy, want[i][1]);
    EXPECT_FLOAT_EQ(d[0][i].tu, want[i][2]);
    EXPECT_FLOAT_EQ(d[0][i].tv, want[i][3]);
    EXPECT_FLOAT_EQ(d[0][i].rhw, 1);
  }
  // Opaque ARGB, with the green of 0.5 stored as 0x80.
  EXPECT_EQ(d[0][0].color, 0xFFFF8000u);
}

TEST_F(ScreenRectTest, TexturedRectanglesAreDecalsClippedOnlyWhenTheyLeaveTheScreen) {
  int32_t slot = rnNewBlankTexture(16, 16, 8, nullptr, 0);
  ASSERT_GT(slot, 0);
  struct Case {
    RnRect rect;
    bool clipped;
  };
  // Right and bottom edges are exclusive: 640 x 480 still fits the screen, while -1 or 641 causes
  // clipping.
  const Case cases[] = {{{0, 0, 640, 480}, false}, {{-1, 10, 50, 60}, true}, {{600, 400, 641, 480}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rect.left);
    pfRecordClear();
    rnDrawTexturedRect(&c.rect, slot, nullptr);
    auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    // Clipping may change which vertex comes first, so the extremes are searched for instead of
    // relying on an index.
    float left = d[0][0].sx, right = d[0][0].sx;
    for (const PfTlVertex& v : d[0]) left = std::min(left, v.sx), right = std::max(right, v.sx);
    EXPECT_FLOAT_EQ(left, c.clipped ? std::max(0, c.rect.left) : c.rect.left);
    EXPECT_FLOAT_EQ(right, c.clipped ? std::min(640, c.rect.right) : c.rect.right);
    EXPECT_EQ(d[0][0].color, 0xFFFFFFFFu);
  }
  // The record is cleared for each case, so this pair belongs to the last one: decal for the draw,
  // then modulation put back.
  EXPECT_EQ(states(RN_RS_TEXTUREMAPBLEND), (std::vector<int32_t>{RN_BLEND_DECAL, RN_BLEND_MODULATE}));
  EXPECT_EQ(rnBoundTexture(), 0);

  // The translucent form keeps modulation and takes its alpha from the byte.
  pfRecordClear();
  RnRect r = {0, 0, 8, 8};
  rnDrawTexturedRectAlpha(&r, slot, nullptr, 128);
  auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0][0].color >> 24, 128u);
  EXPECT_TRUE(states(RN_RS_TEXTUREMAPBLEND).empty());
  EXPECT_EQ(rnTextureSlot(slot)->bindFlags, RN_BIND_ALPHA);
  EXPECT_EQ(rnBoundTexture(), 0);
}

TEST_F(ScreenRectTest, FillsTakePackedColours) {
  RnRect r = {5, 5, 15, 15};
  rnFillRect(&r, 0x00FF8040);  // blue ff, green 80, red 40
  rnFillRectAlpha(&r, 64, 0x000000FF);
  auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  // The packed colour has red in its low byte and the vertex has blue there, so 0x00FF8040 becomes
  // 0xFF4080FF.
  EXPECT_EQ(d[0][0].color, 0xFF4080FFu);
  // Alpha 64 is 0x40, and the low byte 0xFF becomes full red.
  EXPECT_EQ(d[1][0].color, 0x40FF0000u);
}

TEST_F(ScreenRectTest, TheTintCoversTheScreenOnlyWhenItHasAlpha) {
  struct Case {
    int32_t alpha;
    size_t draws;
    uint32_t color;
  };
  // Alpha goes straight into the top byte, 100 being 0x64; alpha 0 skips the quad altogether.
  const Case cases[] = {{0, 0, 0}, {255, 1, 0xFFC00000u}, {100, 1, 0x64C00000u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    rnSetScreenTint(0xC0, 0, 0, c.alpha);
    pfRecordClear();
    rnDrawScreenTint();
    auto d = draws();
    ASSERT_EQ(d.size(), c.draws);
    if (!c.draws) continue;
    EXPECT_EQ(d[0][0].color, c.color);
    EXPECT_FLOAT_EQ(d[0][0].sy, 480);
    EXPECT_FLOAT_EQ(d[0][1].sx, 640);
    EXPECT_FLOAT_EQ(d[0][3].sx, 0);
    EXPECT_FLOAT_EQ(d[0][3].sy, 0);
  }
}

TEST_F(ScreenRectTest, PolygonsArePortRelativeFansOfAtMost25Points) {
  RenderPort port = {};
  // Points are placed at port position plus centre, with y flipped: 10 + 16 = 26 and 20 + 25 = 45,
  // and the third point, 5 up, lands on 40.
  port.x = 10, port.y = 20, port.centreX = 16, port.centreY = 25;
  const int32_t triangle[] = {0, 0, 0, 5, 0, 0, 0, 5, 0};  // x, y up, unused
  EXPECT_EQ(rnFillPolygon(&port, 255, 0, 0, triangle, 3), 0);
  auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(d[0].size(), 3u);
  EXPECT_FLOAT_EQ(d[0][0].sx, 26);
  EXPECT_FLOAT_EQ(d[0][0].sy, 45);
  EXPECT_FLOAT_EQ(d[0][1].sx, 31);
  EXPECT_FLOAT_EQ(d[0][2].sy, 40);
  EXPECT_EQ(d[0][0].color, 0xFFFF0000u);

  // Sized for 26 points of three integers, so that the refused count would still read inside the
  // vector.
  std::vector<int32_t> many(3 * 26, 1);
  for (int32_t count : {25, 26}) {
    pfRecordClear();
    // The result is 0 for both counts, so only the recorded draws tell a refused polygon from a
    // drawn one.
    EXPECT_EQ(rnFillPolygon(&port, 0, 0, 0, many.data(), count), 0);
    EXPECT_EQ(draws().size(), count == 25 ? 1u : 0u) << count;
  }
}

// The cursor's quad with its texture loaded from a loose file.
class CursorTest : public ScreenRectTest {
 protected:
  void SetUp() override {
    ScreenRectTest::SetUp();
    // The file has to exist before rnLoadUiTextures looks for it.
    ASSERT_TRUE(bmp_bytes::writeFile("cursor.bmp", bmp_bytes::bmp8(2, 2, {0xFF00FF, 0xFFFFFF}, {{0, 1}, {1, 0}})));
    rnLoadUiTextures();
    ASSERT_GT(rnGetUiTexture(RN_UI_CURSOR), 0);
    pfRecordClear();
  }
  // Shows the cursor again until it no longer counts as hidden, since the test leaves it hidden
  // and that would carry over to later tests.
  void TearDown() override {
    rnFreeUiTextures();
    while (grCursorHidden()) grShowCursor();
    pfResetWindowSystem();
    ScreenRectTest::TearDown();
  }
  static void moveMouse(int32_t x, int32_t y) {
    pfPostInput(0, WM_MOUSEMOVE, 0, 0, PfPoint{x, y});
    PfMsg msg;
    // Empties the queue, so the move has been taken off it before the test draws.
    while (pfPeekMessage(&msg, 1)) {}
  }
  // As a member it exists before SetUp writes the file and lasts until after TearDown.
  ScratchDir scratch_;
};

TEST_F(CursorTest, TheCursorIsA16PixelQuadAtTheMouse) {
  moveMouse(100, 200);
  rnDrawCursor();
  auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(d[0].size(), 4u);
  // (0, 1) at the hot spot, (1, 0) at the far corner.
  EXPECT_FLOAT_EQ(d[0][3].sx, 100);
  EXPECT_FLOAT_EQ(d[0][3].sy, 200);
  EXPECT_FLOAT_EQ(d[0][3].tu, 0);
  EXPECT_FLOAT_EQ(d[0][3].tv, 1);
  // Sixteen pixels counted inclusively from 100 end at 115.
  EXPECT_FLOAT_EQ(d[0][1].sx, 115);
  EXPECT_FLOAT_EQ(d[0][1].sy, 215);
  EXPECT_FLOAT_EQ(d[0][1].tu, 1);
  EXPECT_FLOAT_EQ(d[0][1].tv, 0);
  // Nearest filtering is set for the cursor and linear is put back after it.
  EXPECT_EQ(states(RN_RS_TEXTUREMAG), (std::vector<int32_t>{RN_FILTER_NEAREST, RN_FILTER_LINEAR}));
  EXPECT_EQ(rnBoundTexture(), 0);

  // At the bottom right corner the quad is clipped to the screen.
  moveMouse(635, 475);
  // Unclipped, the quad would reach 635 + 15 = 650 and 475 + 15 = 490, beyond both edges.
  pfRecordClear();
  rnDrawCursor();
  d = draws();
  ASSERT_EQ(d.size(), 1u);
  for (const PfTlVertex& v : d[0]) {
    EXPECT_LE(v.sx, 640);
    EXPECT_LE(v.sy, 480);
  }

  // Hidden: nothing.
  grHideCursor();
  pfRecordClear();
  rnDrawCursor();
  EXPECT_TRUE(draws().empty());
}

}  // namespace
