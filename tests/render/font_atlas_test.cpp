// The glyph atlas of a dialog font: every glyph of 32..255 gets its own box
// inside the image, ink stays in the boxes, code page 1252 characters are
// drawn, the image grows until all fit, and the texture rectangles follow
// the boxes. Also the dialog fonts' heights.
#include "platform/os/pf_font.h"
#include "render/texture_font.h"
#include "core/alloc.h"
#include "render/font_atlas.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Atlas {
  uint8_t* pixels = nullptr;
  int32_t width = UI_ATLAS_START, height = UI_ATLAS_START;
  TextureFont record = {};
  int32_t bytes = 0;
  Atlas(int32_t font, int32_t startWidth = UI_ATLAS_START, int32_t startHeight = UI_ATLAS_START)
      : width(startWidth), height(startHeight) {
    bytes = uiBuildFontAtlas(&pixels, &height, &width, &record, font);
  }
  ~Atlas() { utFree(pixels); }
  // Atlas pixel at column x of row y counted from the top.
  uint8_t at(int32_t x, int32_t y) const { return pixels[(height - 1 - y) * width + x]; }
  const FontGlyph& glyph(int code) const { return record.glyphs[code - RN_FONT_FIRST_CHAR]; }
  int32_t top(const FontGlyph& g) const { return g.bottom - record.cellHeight + 1; }
  int inkIn(const FontGlyph& g) const {
    int n = 0;
    for (int32_t y = top(g); y <= g.bottom; y++)
      for (int32_t x = g.x; x < g.x + g.advance; x++) n += at(x, y) == 255;
    return n;
  }
};

class FontAtlas : public ::testing::Test {
 protected:
  void TearDown() override { uiDeleteFonts(); }
};

TEST_F(FontAtlas, DialogFontsTakeTheScreenWidthsHeights) {
  const struct {
    int32_t screenWidth;
    int32_t heights[UI_FONTS];
  } cases[] = {{640, {16, 13, 10}}, {800, {16, 13, 10}}, {1024, {18, 15, 12}}};
  for (const auto& c : cases) {
    uiCreateDialogFonts(c.screenWidth);
    for (int32_t i = 0; i < UI_FONTS; i++) {
      ASSERT_GE(uiFont(i), 0);
      int32_t ascent, descent;
      ASSERT_EQ(pfFontMetrics(uiFont(i), &ascent, &descent, nullptr), 0);
      EXPECT_NEAR(ascent + descent, c.heights[i], 1) << c.screenWidth << " font " << i;
    }
  }
  uiDeleteFonts();
  for (int32_t i = 0; i < UI_FONTS; i++) EXPECT_EQ(uiFont(i), -1);
  EXPECT_EQ(uiFont(3), -1);
  EXPECT_EQ(uiFont(-1), -1);
}

// Opens fonts until the pool refuses one; closes them again. The count.
int32_t freeFontSlots() {
  std::vector<int> open;
  for (int f; (f = pfFontOpen(12, 0)) >= 0;) open.push_back(f);
  for (int f : open) pfFontClose(f);
  return (int32_t)open.size();
}

// Naming the fonts holds no face; each is made at its first use, once, and
// is the font of its height that the pool would open.
TEST_F(FontAtlas, DialogFontsAreMadeAtFirstUseOnce) {
  const int32_t slots = freeFontSlots();
  ASSERT_GE(slots, UI_FONTS + 1);
  uiCreateDialogFonts(640);
  EXPECT_EQ(freeFontSlots(), slots) << "a font was opened before it was used";
  for (int round = 0; round < 3; round++)
    for (int32_t i = 0; i < UI_FONTS; i++) ASSERT_GE(uiFont(i), 0);
  EXPECT_EQ(freeFontSlots(), slots - UI_FONTS) << "every use opened another face";
  EXPECT_EQ(uiFont(0), uiFont(0));

  const int32_t heights[UI_FONTS] = {16, 13, 10};
  const char text[] = "Talvenor 0123 WAVE";
  for (int32_t i = 0; i < UI_FONTS; i++) {
    int direct = pfFontOpen(heights[i], 0);
    ASSERT_GE(direct, 0);
    int32_t a1, d1, l1, a2, d2, l2;
    ASSERT_EQ(pfFontMetrics(uiFont(i), &a1, &d1, &l1), 0);
    ASSERT_EQ(pfFontMetrics(direct, &a2, &d2, &l2), 0);
    EXPECT_EQ(a1, a2) << i;
    EXPECT_EQ(d1, d2) << i;
    EXPECT_EQ(l1, l2) << i;
    EXPECT_EQ(pfFontTextWidth(uiFont(i), text, -1), pfFontTextWidth(direct, text, -1)) << i;
    pfFontClose(direct);
  }
  uiDeleteFonts();
  EXPECT_EQ(freeFontSlots(), slots);
  EXPECT_EQ(uiFont(1), -1) << "a deleted font came back at its next use";
}

TEST_F(FontAtlas, EveryGlyphHasItsOwnBoxInsideTheImage) {
  uiCreateDialogFonts(1024);
  for (int32_t font = 0; font < UI_FONTS; font++) {
    SCOPED_TRACE(font);
    Atlas a(uiFont(font));
    ASSERT_EQ(a.bytes, a.width * a.height);
    ASSERT_NE(a.pixels, nullptr);
    std::vector<uint8_t> owner((size_t)(a.width * a.height), 0);
    int32_t total = 0, widest = 0;
    for (int code = 32; code <= 255; code++) {
      const FontGlyph& g = a.glyph(code);
      ASSERT_GT(g.advance, 0) << code;
      ASSERT_GE(g.x, 0);
      ASSERT_LE(g.x + g.advance, a.width) << code;
      ASSERT_GE(a.top(g), 0);
      ASSERT_LT(g.bottom, a.height);
      for (int32_t y = a.top(g); y <= g.bottom; y++)
        for (int32_t x = g.x; x < g.x + g.advance; x++) {
          ASSERT_EQ(owner[(size_t)(y * a.width + x)], 0) << "glyphs " << code << " and "
                                                          << (int)owner[(size_t)(y * a.width + x)] << " overlap";
          owner[(size_t)(y * a.width + x)] = (uint8_t)code;
        }
      total += g.advance;
      widest = std::max(widest, g.advance);
    }
    // Ink only inside boxes, and only the two values.
    for (int32_t y = 0; y < a.height; y++)
      for (int32_t x = 0; x < a.width; x++) {
        uint8_t p = a.at(x, y);
        ASSERT_TRUE(p == 0 || p == 255);
        if (p) {
          ASSERT_NE(owner[(size_t)(y * a.width + x)], 0) << x << "," << y;
        }
      }
    EXPECT_EQ(a.record.totalAdvance, total);
    EXPECT_EQ(a.record.cellWidth, widest - 3);
    EXPECT_EQ(a.record.height, a.record.cellHeight);
    EXPECT_FLOAT_EQ(a.record.invWidth, 1.0f / a.width);
    EXPECT_FLOAT_EQ(a.record.invHeight, 1.0f / a.height);
  }
}

TEST_F(FontAtlas, CodePage1252CharactersAreDrawn) {
  uiCreateDialogFonts(1024);
  Atlas a(uiFont(0));
  // Euro, S caron, dagger, trade mark, e acute, y diaeresis, and ASCII.
  for (int code : {(int)'A', (int)'g', (int)'~', 0x80, 0x8A, 0x86, 0x99, 0xE9, 0xFF, 0xC6}) EXPECT_GT(a.inkIn(a.glyph(code)), 3) << code;
  EXPECT_EQ(a.inkIn(a.glyph(' ')), 0);
  EXPECT_EQ(a.inkIn(a.glyph(0xA0)), 0);  // no-break space
  // 'g' reaches below the baseline, 'A' does not.
  const FontGlyph& g = a.glyph('g');
  bool lowest = false;
  for (int32_t x = g.x; x < g.x + g.advance; x++) lowest |= a.at(x, g.bottom - 1) == 255 || a.at(x, g.bottom) == 255;
  EXPECT_TRUE(lowest);
}

TEST_F(FontAtlas, TextureRectanglesFollowTheBoxes) {
  uiCreateDialogFonts(640);
  Atlas a(uiFont(1));
  const float w = (float)a.width, h = (float)a.height;
  for (int code : {32, (int)'M', 200, 255}) {
    const FontGlyph& g = a.glyph(code);
    EXPECT_FLOAT_EQ(g.u0, g.x / w + 0.25f / w);
    EXPECT_FLOAT_EQ(g.u1, (g.x + g.advance) / w);
    EXPECT_FLOAT_EQ(g.v0, (h - 1 - a.top(g)) / h);
    EXPECT_FLOAT_EQ(g.v1, (h - 1 - g.bottom) / h - 0.45f / h);
    EXPECT_GT(g.v0, g.v1);  // v counts up from the image's bottom row
  }
}

TEST_F(FontAtlas, TheImageGrowsUntilEveryGlyphFits) {
  int32_t big = uiCreateFont(40);
  ASSERT_GE(big, 0);
  const struct {
    int32_t width, height;
  } starts[] = {{128, 128}, {16, 16}, {256, 128}};
  for (const auto& s : starts) {
    Atlas a(big, s.width, s.height);
    ASSERT_GT(a.bytes, 0);
    EXPECT_EQ((a.width - s.width) % UI_ATLAS_GROWTH, 0);
    EXPECT_EQ((a.height - s.height) % UI_ATLAS_GROWTH, 0);
    EXPECT_GT(a.width * a.height, s.width * s.height);
    // Height grows while the image is square, width otherwise: from a
    // square start the two alternate, from a wide one only the width grows.
    if (s.width == s.height)
      EXPECT_TRUE(a.width == a.height || a.height == a.width + UI_ATLAS_GROWTH) << a.width << " x " << a.height;
    else
      EXPECT_EQ(a.height, s.height);
    const FontGlyph& last = a.glyph(255);
    EXPECT_LT(last.bottom, a.height);
  }
  pfFontClose(big);
}

TEST_F(FontAtlas, ABadFontGivesNothing) {
  uint8_t* pixels = (uint8_t*)1;
  int32_t w = 128, h = 128;
  TextureFont record = {};
  EXPECT_EQ(uiBuildFontAtlas(&pixels, &h, &w, &record, -1), 0);
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(uiBuildFontAtlas(&pixels, &h, &w, &record, PF_FONT_MAX - 1), 0);
  EXPECT_EQ(uiBuildFontAtlas(nullptr, &h, &w, &record, 0), 0);
}

}  // namespace
