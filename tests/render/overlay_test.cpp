// Overlay shapes and texture pages on the recording device: where the
// vertices of lines, fills, ellipses and images land, how images are packed
// into a page, and what a full page or an unknown image does.
#include "device_fixture.h"
#include "render/overlay.h"
#include "render/pixel_format.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "core/matab.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// These tests drive the overlay drawing calls against a recording device and read back the
// vertices, texels and render states it was given. The fixture shares one sine table across the
// suite, while each test gets 5:6:5 pixel masks, a fresh palette and, at the end, empty texture
// pages. Image tests go in a fixed order: a page is created, pixel arrays are added to numbered
// slots, then they are drawn by passing the same array again, because the pixel address is the
// lookup key. Recordings are cleared between cases so that draw counts belong to one call.
class OverlayTest : public DeviceTest {
 protected:
  static void SetUpTestSuite() {
    // The quarter-wave sine table the rotations read.
    static int16_t sine[4097];
    // Fixed point with 0x4000 as 1.0. Index 4096 is the quarter turn itself, sin(pi / 2) = 0x4000,
    // hence 4097 entries. The array is static because gSineTable keeps pointing at it after this
    // function returns.
    for (int i = 0; i <= 4096; i++) sine[i] = (int16_t)lround(sin(i * M_PI / 8192) * 0x4000);
    gSineTable = sine;
  }
  static void TearDownTestSuite() { gSineTable = nullptr; }
  void SetUp() override {
    DeviceTest::SetUp();
    grSetPixelMasks(0xF800, 0x07E0, 0x001F);
    // The index goes into the high byte of the first channel, so entry 9 is 0x0900 until a test
    // overrides it.
    for (int i = 0; i < BM_PALETTE_COLORS; i++) palette_[i] = BmColor{(uint16_t)(i << 8), 0, 0};
  }
  void TearDown() override {
    // Pages live outside the fixture and would carry their images into the next test. They are
    // released before the base class takes the device down.
    for (int page = 0; page < GR_TEXTURE_PAGES; page++) grFreeTexturePage(page);
    DeviceTest::TearDown();
  }
  // The end points of every line drawn, {x0, y0, x1, y1}.
  static std::vector<std::vector<float>> lines() {
    std::vector<std::vector<float>> out;
    // Only two-vertex draws count as lines; filled shapes are skipped.
    for (const auto& d : draws())
      if (d.size() == 2) out.push_back({d[0].sx, d[0].sy, d[1].sx, d[1].sy});
    return out;
  }
  BmColor palette_[BM_PALETTE_COLORS];
  uint8_t pixels_[256 * 256] = {};
};

TEST_F(OverlayTest, LinesCarryThePixelsColourAndAreClampedOrDropped) {
  grLine(10, 20, 30, 40, grRgbToPixel(255, 0, 0));
  auto drawn = draws();
  ASSERT_EQ(drawn.size(), 1u);
  // The colour comes from the 16-bit pixel, not from the 255 passed in: 31 << 3 = 248, with no low
  // bits filled in, and alpha is opaque.
  EXPECT_EQ(drawn[0][0].color, 0xFFF80000u);  // 5 bits of red: 248
  EXPECT_FLOAT_EQ(drawn[0][1].sx, 30);

  struct Case {
    const char* what;
    void (*draw)();
    std::vector<std::vector<float>> want;
  };
  // Rows take x0, x1, y and columns y0, y1, x. The ends are clamped to 0..639 and 0..479, but a
  // row or column that itself lies off the screen is dropped. Ellipse rows go from the outside
  // inwards, lower before upper, and run from cx - w to cx + w + 1: with w = 2 about 100 that is
  // 98 to 103.
  const Case cases[] = {
      {"row clamped", [] { grHLine(-5, 700, 10, 0xFFFF); }, {{0, 10, 639, 10}}},
      {"row below the screen", [] { grHLine(0, 10, 480, 0xFFFF); }, {}},
      {"column clamped", [] { grVLine(-1, 500, 7, 0xFFFF); }, {{7, 0, 7, 479}}},
      {"column left of the screen", [] { grVLine(0, 10, -1, 0xFFFF); }, {}},
      // Rows 2, 1, 0 of half-widths round(4 cos(g / 2)) = 2, 4, 4.
      {"ellipse", [] { grFillEllipse(100, 50, 4, 2, 0xFFFF); },
       {{98, 52, 103, 52}, {98, 48, 103, 48}, {96, 51, 105, 51}, {96, 49, 105, 49}, {96, 50, 105, 50}}},
      {"flat ellipse: one row", [] { grFillEllipse(100, 50, 3, 0, 0xFFFF); }, {{97, 50, 104, 50}}},
      {"ellipse without width", [] { grFillEllipse(100, 50, 0, 5, 0xFFFF); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pfRecordClear();
    c.draw();
    EXPECT_EQ(lines(), c.want);
  }
}

TEST_F(OverlayTest, FilledRectanglesAndTheClippedForm) {
  grFillRect(10, 20, 30, 40, grRgbToPixel(0, 0, 255));
  auto drawn = draws();
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].size(), 4u);
  EXPECT_EQ(drawn[0][0].color, 0xFF0000F8u);
  EXPECT_FLOAT_EQ(drawn[0][0].sx, 10);
  // Vertex 0 is the bottom left corner and vertex 2 the top right.
  EXPECT_FLOAT_EQ(drawn[0][0].sy, 40);
  EXPECT_FLOAT_EQ(drawn[0][2].sx, 30);
  EXPECT_FLOAT_EQ(drawn[0][2].sy, 20);

  struct Case {
    PfRect rect, after;
    int result;
    size_t draws;
  };
  // A result of 0 means drawn and 1 rejected, with the rectangle left as it was. A right edge past
  // 640 is pulled in, whereas a bottom edge past 480 rejects the whole rectangle. A rectangle
  // flattened to no height is still submitted.
  const Case cases[] = {
      {{600, 400, 700, 470}, {600, 400, 640, 470}, 0, 1},
      {{641, 0, 700, 10}, {641, 0, 700, 10}, 1, 0},   // starts right of the screen
      {{0, 0, 10, 481}, {0, 0, 10, 481}, 1, 0},       // ends below it
      {{0, 500, 10, 480}, {0, 480, 10, 480}, 0, 1},   // top pulled onto the bottom edge
  };
  for (const Case& c : cases) {
    pfRecordClear();
    // The call writes the clipped edges back through the pointer, so it works on a copy of the
    // table row.
    PfRect r = c.rect;
    EXPECT_EQ(grFillRectClipped(&r, 0xFFFF), c.result);
    EXPECT_EQ(r.right, c.after.right);
    EXPECT_EQ(r.top, c.after.top);
    EXPECT_EQ(draws().size(), c.draws);
  }
}

TEST_F(OverlayTest, ImagesArePackedRowByRow) {
  ASSERT_EQ(grNewTexturePage(1), 1);
  int32_t texture = grTexturePage(1)->texture;
  ASSERT_GT(texture, 0);
  uint8_t a[200 * 40] = {}, b[100 * 30] = {}, c[56 * 10] = {};
  // The first image leaves the cursor at x = 200. The second needs 100 more, and 300 exceeds the
  // 256 texels of a row, so it opens a row at y = 40, the height of the first. The third fits
  // there, at 100..155.
  ASSERT_EQ(grAddPageImage(1, 0, a, 200, 40, 0, palette_), 0);
  ASSERT_EQ(grAddPageImage(1, 1, b, 100, 30, 0, palette_), 0);
  ASSERT_EQ(grAddPageImage(1, 2, c, 56, 10, 0, palette_), 0);
  const PageImage* first = grPageImage(0);
  const PageImage* second = grPageImage(1);
  EXPECT_EQ(first->left, 0);
  EXPECT_EQ(first->top, 0);
  // The right and bottom edges are inclusive: 0 + 200 - 1 = 199. The texture coordinates follow
  // the same rule, so uRight below is 99 / 256 and not 100 / 256.
  EXPECT_EQ(first->right, 199);
  EXPECT_EQ(first->bottom, 39);
  EXPECT_EQ(second->left, 0);  // no room beside the first
  EXPECT_EQ(second->top, 40);
  EXPECT_EQ(grPageImage(2)->left, 100);
  EXPECT_EQ(grPageImage(2)->top, 40);
  EXPECT_FLOAT_EQ(second->vTop, 40.0f / 256);
  EXPECT_FLOAT_EQ(second->uRight, 99.0f / 256);
  EXPECT_EQ(second->texture, texture);
  EXPECT_EQ(second->key, b);

  // Slots outside 0..63 change nothing.
  EXPECT_EQ(grAddPageImage(1, 64, a, 10, 10, 0, palette_), -1);
  EXPECT_EQ(grAddPageImage(1, -1, a, 10, 10, 0, palette_), -1);
  // 100 + 56 = 156: the rejected slots did not advance the cursor.
  EXPECT_EQ(grTexturePage(1)->xCursor, 156);
  EXPECT_EQ(grTexturePage(1)->yCursor, 40);

  // Freeing the page frees its images.
  grFreeTexturePage(1);
  // A texture of 0 marks a slot that holds no image, so looking up the pixels of a then fails with
  // 1.
  EXPECT_EQ(grPageImage(0)->texture, 0);
  EXPECT_EQ(rnTextureSlot(texture), nullptr);
  EXPECT_EQ(grDrawImage(0, 0, 10, 10, a, nullptr, nullptr, 0), 1);
}

TEST_F(OverlayTest, AFullPageLeavesTheImageUnplaced) {
  ASSERT_EQ(grNewTexturePage(1), 1);
  ASSERT_EQ(grAddPageImage(1, 0, pixels_, 256, 200, 0, palette_), 0);
  uint8_t tall[60] = {};
  // 200 + 60 = 260 rows, four more than the page has.
  EXPECT_EQ(grAddPageImage(1, 1, tall, 1, 60, 0, palette_), GR_PAGE_FULL);
  EXPECT_EQ(grPageImage(1)->texture, 0);
  pfRecordClear();
  EXPECT_EQ(grDrawImage(0, 0, 1, 60, tall, nullptr, nullptr, 0), 1);
  EXPECT_TRUE(draws().empty());
  // Too wide for a page, and a page without texture.
  uint8_t wide[300] = {};
  EXPECT_EQ(grAddPageImage(1, 2, wide, 300, 1, 0, palette_), GR_PAGE_FULL);
  EXPECT_EQ(grAddPageImage(0, 3, wide, 1, 1, 0, palette_), GR_PAGE_FULL);
  // A short image still fits beside nothing but below: 256 - 200 rows remain.
  EXPECT_EQ(grAddPageImage(1, 4, tall, 1, 56, 0, palette_), 0);
  EXPECT_EQ(grPageImage(4)->top, 200);
}

TEST_F(OverlayTest, ImagesAreUploadedWithTheirTransparentIndex) {
  ASSERT_EQ(grNewTexturePage(1), 1);
  uint8_t image[2 * 2] = {5, 9, 9, 5};  // index 5 transparent
  palette_[9] = BmColor{0xFF00, 0, 0};
  // Cleared before the image is added, so the single upload expected below covers both adding and
  // drawing.
  pfRecordClear();
  ASSERT_EQ(grAddPageImage(1, 0, image, 2, 2, 5, palette_), 0);
  ASSERT_EQ(grDrawImage(100, 50, 110, 60, image, nullptr, nullptr, 5), 0);
  auto ups = entries(PF_REC_UPLOAD);
  ASSERT_EQ(ups.size(), 1u);
  const uint16_t* t = pfRecordTexels(ups[0]);
  EXPECT_EQ(t[0], 0);  // row 0: transparent, red
  // The texels are 1:5:5:5: the alpha bit 0x8000 plus full red 0x7C00. A transparent texel is
  // wholly zero, alpha included. Rows are 256 texels apart, the page width, whatever the width of
  // the image.
  EXPECT_EQ(t[1], 0xFC00);
  EXPECT_EQ(t[256], 0xFC00);  // row 1
  EXPECT_EQ(t[257], 0);
  auto drawn = draws();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0][0].color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(drawn[0][3].sx, 100);  // top left with the image's top left texel
  EXPECT_FLOAT_EQ(drawn[0][3].sy, 50);
  EXPECT_FLOAT_EQ(drawn[0][3].tu, 0);
  // Vertex 1 is the bottom right corner and samples the last texel, column 1 of 2.
  EXPECT_FLOAT_EQ(drawn[0][1].tu, 1.0f / 256);
  EXPECT_EQ(rnBoundTexture(), 0);  // unbound when done
}

TEST_F(OverlayTest, RotatedImagesTurnAboutTheirPivot) {
  ASSERT_EQ(grNewTexturePage(1), 1);
  ASSERT_EQ(grAddPageImage(1, 0, pixels_, 20, 4, 0, palette_), 0);
  struct Case {
    int32_t angle;
    float corners[4][2];  // (0, 0), (0, h - 1), (w - 1, h - 1), (w - 1, 0)
  };
  // Pivot (2, 1) placed at (100, 100).
  const Case cases[] = {
      {0, {{98, 99}, {98, 102}, {117, 102}, {117, 99}}},
      // A quarter turn: x' = y, y' = -x about the pivot.
      {0x4000, {{99, 102}, {102, 102}, {102, 83}, {99, 83}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    pfRecordClear();
    EXPECT_EQ(grDrawRotatedImage(2, 1, 20, 4, c.angle, 100, 100, pixels_, nullptr, 0, 1, nullptr, nullptr, 0), 0);
    auto drawn = draws();
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].size(), 4u);
    for (int i = 0; i < 4; i++) {
      EXPECT_FLOAT_EQ(drawn[0][i].sx, c.corners[i][0]) << "corner " << i;
      EXPECT_FLOAT_EQ(drawn[0][i].sy, c.corners[i][1]) << "corner " << i;
    }
    // Texture coordinates stay with their corner at either angle.
    EXPECT_FLOAT_EQ(drawn[0][2].tu, 19.0f / 256);
    EXPECT_FLOAT_EQ(drawn[0][1].tv, 3.0f / 256);
  }
  // The erase pass of a needle draws nothing.
  pfRecordClear();
  EXPECT_EQ(grDrawRotatedImage(2, 1, 20, 4, 0, 100, 100, pixels_, nullptr, 0, 1, nullptr, nullptr, 1), 1);
  EXPECT_TRUE(draws().empty());
  // An unknown image is drawn as an untextured quad.
  uint8_t other = 0;
  // The address of other was never added to a page. Unlike grDrawImage, which refuses with 1, this
  // call still draws and reports 0.
  EXPECT_EQ(grDrawRotatedImage(0, 0, 4, 4, 0, 10, 10, &other, nullptr, 0, 1, nullptr, nullptr, 0), 0);
  EXPECT_EQ(draws().size(), 1u);
  EXPECT_EQ(rnCachedRenderState(RN_RS_TEXTUREHANDLE), 0u);
}

TEST_F(OverlayTest, ImageWindowsArePointFilteredPieces) {
  ASSERT_EQ(grNewTexturePage(1), 1);
  ASSERT_EQ(grAddPageImage(1, 0, pixels_, 64, 32, 0, palette_), 0);
  pfRecordClear();
  // The window 8..39 by 4..11 is inclusive, so it covers 32 by 8 pixels. Both the screen and the
  // texture edges lie one past the last texel, at 332 and 40 / 256, which keeps one texel per
  // pixel.
  EXPECT_EQ(grDrawImageStrip(8, 4, 39, 11, 64, 32, 300, 200, pixels_, nullptr, nullptr), 0);
  auto drawn = draws();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0][3].sx, 300);
  EXPECT_FLOAT_EQ(drawn[0][3].sy, 200);
  EXPECT_FLOAT_EQ(drawn[0][1].sx, 332);
  EXPECT_FLOAT_EQ(drawn[0][1].sy, 208);
  EXPECT_FLOAT_EQ(drawn[0][3].tu, 8.0f / 256);
  EXPECT_FLOAT_EQ(drawn[0][3].tv, 4.0f / 256);
  EXPECT_FLOAT_EQ(drawn[0][1].tu, 40.0f / 256);
  EXPECT_FLOAT_EQ(drawn[0][1].tv, 12.0f / 256);
  std::vector<int32_t> filters;
  for (const PfRecordEntry* e : entries(PF_REC_STATE))
    if (e->args[0] == RN_RS_TEXTUREMIN) filters.push_back(e->args[1]);
  // Nearest filtering is set for the piece and linear put back afterwards, in that order, so later
  // draws are not affected.
  EXPECT_EQ(filters, (std::vector<int32_t>{RN_FILTER_NEAREST, RN_FILTER_LINEAR}));
  EXPECT_EQ(grDrawImageStrip(0, 0, 1, 1, 0, 0, 0, 0, nullptr, nullptr, nullptr), 1);
}

TEST(Overlay, TheThreeDimensionalDisplaySavesNoBackground) {
  EXPECT_EQ(grRotatedSaveSize(20, 10), 64);
  // The root is 5, so the size is 2 * 5 + 20 = 30.
  EXPECT_EQ(grRotatedImageSize(0, 0, 2, 3), (int32_t)(2 * sqrt(9.0 + 16.0)) + 20);
  // A negative extent counts by its magnitude: 5 * 4 * 2 = 40.
  EXPECT_EQ(grLineBoxSize(0, 0, 2, -3), (3 + 2) * (2 + 2) * 2);
  EXPECT_EQ(grSaveBackground(0, 0, 1, 1, nullptr), 0);
  EXPECT_EQ(grRestoreBackground(0, 0, 1, 1, nullptr), 0);
}

}  // namespace
