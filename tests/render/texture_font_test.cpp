// Texture fonts on the recording device: fonts made from the dialog fonts'
// atlases, the size -> font choice, text quads at their places with their
// texture rectangles and colour, both spacing modes, clipping and widths.
#include "device_fixture.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "render/texture_font.h"
#include "render/view_light.h"
#include "render/font_atlas.h"

#include <algorithm>
#include <cstring>

namespace {

// Draws strings with fonts turned into textures and checks the recorded quads against the glyph
// tables, so that expectations follow the font instead of fixed numbers. SetUp creates the dialog
// fonts, turns them into textures, and then clears the record; the order matters because the
// textures are made from the dialog fonts. A requested size picks a font, each character gives a
// quad starting at the pen, and the pen then advances by glyph or by cell. Text mode and viewport
// are shared state that tests change, so SetUp sets both afresh.
class TextureFontTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    uiCreateDialogFonts(640);
    rnLoadTextFonts();
    rnSetTextMode(RN_TEXT_NORMAL);
    rnSetViewport(0, 0, 639, 479, 1.0f);
    pfRecordClear();
  }
  void TearDown() override {
    rnSetTextMode(RN_TEXT_NORMAL);
    rnFreeTextFonts();
    uiDeleteFonts();
    DeviceTest::TearDown();
  }
  static const FontGlyph& glyph(int32_t font, uint8_t code) {
    // The code must be at least RN_FONT_FIRST_CHAR, as the table starts there. Taking it as
    // uint8_t keeps codes from 128 up from turning into negative indices.
    return rnTextFont(font)->glyphs[code - RN_FONT_FIRST_CHAR];
  }
  // The left x of each quad drawn.
  static std::vector<float> pens() {
    std::vector<float> out;
    // Vertex 0 is the bottom left corner of an unclipped quad; a clipped one may start elsewhere.
    for (const auto& d : draws()) out.push_back(d[0].sx);
    return out;
  }
};

TEST_F(TextureFontTest, EachDialogFontBecomesATexture) {
  const int32_t heights[RN_TEXT_FONTS] = {16, 13, 10};
  for (int32_t i = 0; i < RN_TEXT_FONTS; i++) {
    const TextureFont* f = rnTextFont(i);
    EXPECT_GT(f->textureSlot, 0);
    EXPECT_NEAR(f->height, heights[i], 1);
    EXPECT_EQ(rnGetFontSize(i), f->height);
    // Rectangles lie inside the image's part of the padded texture.
    float su, sv;
    // The image can be smaller than its texture, and su and sv give the share it fills. The 1e-6
    // allows for rounding.
    ASSERT_EQ(rnGetTextureScale(f->textureSlot, &su, &sv), 0);
    EXPECT_LE(glyph(i, 255).u1, su + 1e-6f);
    EXPECT_LE(glyph(i, ' ').v0, sv + 1e-6f);
  }
  const int32_t before = rnTextureCount();
  rnFreeTextFonts();
  EXPECT_EQ(rnTextureCount(), before - 3);
  // A slot of -1 marks a font without a texture.
  for (int32_t i = 0; i < RN_TEXT_FONTS; i++) EXPECT_EQ(rnTextFont(i)->textureSlot, -1);
  // A font without a texture draws nothing.
  rnText("abc", 10, 10, 12, 0xFFFFFF);
  EXPECT_TRUE(draws().empty());
}

TEST_F(TextureFontTest, TheLargeScreensFontsFitTextures) {
  rnFreeTextFonts();
  uiCreateDialogFonts(1024);
  rnLoadTextFonts();
  for (int32_t i = 0; i < RN_TEXT_FONTS; i++) {
    EXPECT_GT(rnTextFont(i)->textureSlot, 0) << i;
    int32_t w, h;
    ASSERT_EQ(rnGetImageSize(rnTextFont(i)->textureSlot, &w, &h), 0);
    EXPECT_LE(w, RN_TEXTURE_MAX_SIDE);
    EXPECT_LE(h, RN_TEXTURE_MAX_SIDE);
  }
  // Loading again replaces the textures rather than adding to them.
  const int32_t count = rnTextureCount();
  rnLoadTextFonts();
  EXPECT_EQ(rnTextureCount(), count);
}

TEST_F(TextureFontTest, SizePicksTheLowestFontThatIsHighEnough) {
  const int32_t h0 = rnGetFontSize(0), h1 = rnGetFontSize(1), h2 = rnGetFontSize(2);
  // Heights must fall strictly from font 0 to 2, or sizes such as h2 + 1 in the table would not
  // belong to the font listed.
  ASSERT_GT(h0, h1);
  ASSERT_GT(h1, h2);
  // A size equal to a font's height still picks that font, and one more moves on to the next
  // larger. Anything above the largest stays with font 0, and zero or less takes the smallest.
  const struct {
    int32_t size, font;
  } cases[] = {{0, 2}, {-5, 2}, {h2, 2}, {h2 + 1, 1}, {h1, 1}, {h1 + 1, 0}, {h0, 0}, {h0 + 1, 0}, {200, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(rnPickFontIndex(c.size), c.font) << c.size;
    EXPECT_EQ(rnPickFont(c.size), rnTextFont(c.font));
    EXPECT_EQ(rnFontHeight(c.size), rnGetFontSize(c.font));
    EXPECT_EQ(rnFontFirstMetric(c.size), rnTextFont(c.font)->totalAdvance);
    EXPECT_EQ(uiFontForSize(c.size), uiFont(c.font));
  }
  // Font indices out of range are clamped to the first or last font.
  EXPECT_EQ(rnTextFont(-3), rnTextFont(0));
  EXPECT_EQ(rnTextFont(9), rnTextFont(2));
}

TEST_F(TextureFontTest, QuadsSpanTheCellAboveTheLineWithTheGlyphsRectangles) {
  // Asking for exactly font 1's height makes sure that font 1 is used.
  const int32_t size = rnGetFontSize(1);
  rnText("Ab", 100, 50, size, 0x00336699);
  const auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  const int32_t h = rnTextFont(1)->cellHeight;
  const FontGlyph& a = glyph(1, 'A');
  const FontGlyph& b = glyph(1, 'b');
  // Corners run bottom left, bottom right, top right, top left. The bottom edge is one below the
  // given line, 50 + 1 = 51, and the top is a cell height above that.
  const struct {
    float x, y, u, v;
  } expectA[4] = {{100, 51, a.u0, a.v1},
                  {(float)(100 + a.advance), 51, a.u1, a.v1},
                  {(float)(100 + a.advance), (float)(51 - h), a.u1, a.v0},
                  {100, (float)(51 - h), a.u0, a.v0}};
  ASSERT_EQ(d[0].size(), 4u);
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(d[0][i].sx, expectA[i].x) << i;
    EXPECT_FLOAT_EQ(d[0][i].sy, expectA[i].y) << i;
    EXPECT_FLOAT_EQ(d[0][i].tu, expectA[i].u) << i;
    EXPECT_FLOAT_EQ(d[0][i].tv, expectA[i].v) << i;
    EXPECT_EQ(d[0][i].color, 0xFF996633u);  // 0x00BBGGRR in, ARGB out, opaque
    // The top byte is masked off, so only the specular colour has to be zero.
    EXPECT_EQ(d[0][i].specular & 0xFFFFFFu, 0u);
  }
  EXPECT_FLOAT_EQ(d[1][0].sx, (float)(100 + a.advance));
  EXPECT_FLOAT_EQ(d[1][1].sx, (float)(100 + a.advance + b.advance));
  EXPECT_FLOAT_EQ(d[1][0].tu, b.u0);
}

TEST_F(TextureFontTest, TextIsDrawnWithPointFilteringAndUnbindsAfter) {
  rnText("x", 10, 20, 12, 0xFFFFFF);
  std::vector<std::pair<int32_t, int32_t>> states;
  int32_t drawAt = -1;
  for (int32_t i = 0; i < pfRecordCount(); i++) {
    const PfRecordEntry* e = pfRecordEntry(i);
    if (e->kind == PF_REC_STATE) states.push_back({e->args[0], e->args[1]});
    // Keeps the number of state changes recorded before the draw, so entries below drawAt were
    // made ahead of it and later ones include the clean-up.
    if (e->kind == PF_REC_DRAW) drawAt = (int32_t)states.size();
  }
  ASSERT_GE(drawAt, 0);
  // Gives the last value set for a state among the first end entries, or -1 if it was not set
  // there.
  auto lastBefore = [&](int32_t state, int32_t end) {
    int32_t v = -1;
    for (int32_t i = 0; i < end; i++)
      if (states[i].first == state) v = states[i].second;
    return v;
  };
  EXPECT_EQ(lastBefore(RN_RS_TEXTUREMAG, drawAt), RN_FILTER_NEAREST);
  EXPECT_EQ(lastBefore(RN_RS_TEXTUREMIN, drawAt), RN_FILTER_NEAREST);
  EXPECT_NE(lastBefore(RN_RS_TEXTUREHANDLE, drawAt), 0);
  EXPECT_EQ(lastBefore(RN_RS_TEXTUREMAG, (int32_t)states.size()), RN_FILTER_LINEAR);
  EXPECT_EQ(lastBefore(RN_RS_TEXTUREMIN, (int32_t)states.size()), RN_FILTER_LINEAR);
  EXPECT_EQ(rnBoundTexture(), 0);
}

TEST_F(TextureFontTest, ControlCharactersAreSpaces) {
  rnText("a\tb\x01", 0, 30, 12, 0xFFFFFF);
  const auto d = draws();
  ASSERT_EQ(d.size(), 4u);
  const FontGlyph& space = glyph(rnPickFontIndex(12), ' ');
  // The tab and the \x01 are characters 1 and 3, and each must use the space's picture and
  // advance.
  for (int i : {1, 3}) {
    EXPECT_FLOAT_EQ(d[i][0].tu, space.u0);
    EXPECT_FLOAT_EQ(d[i][1].sx - d[i][0].sx, (float)space.advance);
  }
  EXPECT_EQ(rnTextWidth("a\tb", 3, 12), rnTextWidth("a b", 3, 12));
}

TEST_F(TextureFontTest, HiddenCharactersStillMoveThePen) {
  const int32_t font = rnPickFontIndex(12);
  const char* text = "WWWWWWWW";
  // The Ws start at multiples of w, so with the edge at 2 * w + 2 the first two end left of it and
  // the third straddles it.
  const int32_t w = glyph(font, 'W').advance;
  // The clip rectangle starts inside the third W.
  rnSetViewport(2 * w + 2, 0, 639, 479, 1.0f);
  pfRecordClear();
  rnText(text, 0, 100, 12, 0xFFFFFF);
  std::vector<float> x = pens();
  ASSERT_EQ(x.size(), 6u);  // the first two are left of the clip rectangle
  // x[1] is the fourth W, at 3 * w: the two skipped characters moved the pen just as drawn ones
  // do.
  EXPECT_FLOAT_EQ(x[1], (float)(3 * w));
  EXPECT_FLOAT_EQ(x[5], (float)(7 * w));
  // The third W reaches out of the rectangle: it is cut at the clip edge.
  float left = 1e9f;
  const auto drawn = draws();
  // Takes the smallest x of all corners, because cutting the quad may change which vertex comes
  // first.
  for (const PfTlVertex& v : drawn[0]) left = std::min(left, v.sx);
  EXPECT_FLOAT_EQ(left, (float)(2 * w + 2));
  // Text above the clip rectangle draws nothing.
  rnSetViewport(0, 200, 639, 479, 1.0f);
  pfRecordClear();
  rnText(text, 0, 100, 12, 0xFFFFFF);
  EXPECT_TRUE(draws().empty());
}

TEST_F(TextureFontTest, CellSpacingStepsByTheCellWidth) {
  // Font 2's glyphs against its cell width W: i is narrower, W wider, and
  // a glyph exactly W wide is found among the rest.
  const int32_t font = 2, size = rnGetFontSize(2);
  TextureFont* f = rnTextFont(font);
  const int32_t W = f->cellWidth;
  int exact = 0;
  // Looks the characters up by width, so the test does not depend on which letters have these
  // advances in the font.
  for (int c = 33; c < 127 && !exact; c++)
    if (glyph(font, (uint8_t)c).advance == W) exact = c;
  int wide = 0;
  for (int c = 33; c < 256 && !wide; c++)
    if (glyph(font, (uint8_t)c).advance > W + 1) wide = c;
  ASSERT_NE(exact, 0);
  ASSERT_NE(wide, 0);
  // How far the wide glyph exceeds its cell. The pen runs over by this amount and the next
  // character takes it back.
  const int32_t wideExtra = glyph(font, (uint8_t)wide).advance - W;
  const char text[] = {'i', (char)exact, 'i', (char)wide, 'i', 'i', 0};
  rnSetTextMode(RN_TEXT_CELLS);
  rnText(text, 0, 40, size, 0xFFFFFF);
  const std::vector<float> x = pens();
  ASSERT_EQ(x.size(), 6u);
  // i: +W; exact: +W+1; i: -1 then +W; wide: +W+extra; i: -extra then +W; i: +W.
  const float expect[6] = {0, (float)W, (float)(2 * W + 1), (float)(3 * W), (float)(4 * W + wideExtra), (float)(5 * W)};
  // Shows the grid recovering: the i after the exact glyph starts at 2W + 1, yet the wide glyph
  // after it is back on 3W. Likewise the last i is on 5W despite the extra before it.
  for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(x[i], expect[i]) << i;
  rnSetTextMode(RN_TEXT_NORMAL);
  pfRecordClear();
  rnText("ii", 0, 40, size, 0xFFFFFF);
  EXPECT_FLOAT_EQ(pens()[1], (float)glyph(font, 'i').advance);
}

TEST_F(TextureFontTest, WidthsAddTheAdvances) {
  const int32_t size = 12, font = rnPickFontIndex(12);
  const int32_t a = glyph(font, 'a').advance, b = glyph(font, 'b').advance;
  // A count beyond the end of the string, 4 for "abc", gives 0 and not the width of the whole
  // text. Zero or negative counts and a null string give 0 too.
  const struct {
    const char* text;
    int32_t n, width;
  } cases[] = {{"abc", 4, 0}, {"abc", 0, 0}, {"abc", -1, 0}, {"abc", 2, a + b}, {"", 0, 0}, {nullptr, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(rnTextWidth(c.text, c.n, size), c.width) << (c.text ? c.text : "null") << c.n;
  // Bytes from 0x80 up are negative where char is signed, so the lookup must treat them as
  // unsigned to reach glyph 0xE9.
  const int32_t w = rnTextWidth("\xe9t\xe9", 3, size);
  EXPECT_EQ(w, 2 * glyph(font, 0xE9).advance + glyph(font, 't').advance);
}

}  // namespace
