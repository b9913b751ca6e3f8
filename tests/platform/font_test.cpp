// FreeType text: faces open at the asked cell height, glyph bitmaps fit their
// boxes and respect the caller's buffer, widths add the advances, and the
// code page 1252 mapping.
#include "platform/os/pf_font.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Owns one font handle for the length of a scope. A failed open is kept as the negative handle,
// which tests may check; a copy would close the same handle twice.
struct Font {
  explicit Font(int32_t height, int32_t bold = 0) : handle(pfFontOpen(height, bold)) {}
  ~Font() { pfFontClose(handle); }
  int handle;
};

TEST(PfFont, CellHeightIsAscentPlusDescent) {
  for (int32_t h : {8, 10, 14, 24, 48}) {
    for (int32_t bold : {0, 1}) {
      Font f(h, bold);
      ASSERT_GE(f.handle, 0) << h;
      int32_t ascent = 0, descent = 0, line = 0;
      ASSERT_EQ(pfFontMetrics(f.handle, &ascent, &descent, &line), 0);
      EXPECT_GT(ascent, descent);
      EXPECT_GT(descent, 0);
      // Descent is a positive distance below the baseline, so the two add up to the cell height,
      // give or take 2 pixels.
      EXPECT_NEAR(ascent + descent, h, 2) << h;
      EXPECT_GE(line, ascent + descent);
    }
  }
}

TEST(PfFont, BadArgumentsAndHandlesAreRefused) {
  EXPECT_EQ(pfFontOpen(0, 0), -1);
  EXPECT_EQ(pfFontOpen(-12, 0), -1);
  EXPECT_EQ(pfFontOpen(100000, 0), -1);
  PfGlyph g{};
  uint8_t buf[16];
  // The last handle, 7, is refused only while no font is open under it, so earlier tests must have
  // closed theirs.
  for (int bad : {-1, (int)PF_FONT_MAX, 7}) {
    EXPECT_EQ(pfFontMetrics(bad, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(pfFontGlyph(bad, 'A', &g, buf, sizeof buf), -1);
    // A width has no error value: a bad handle measures 0, the same as empty text.
    EXPECT_EQ(pfFontTextWidth(bad, "A", -1), 0);
    pfFontClose(bad);  // harmless
  }
}

TEST(PfFont, ClosedSlotsAreReusedAndThePoolHasALimit) {
  std::vector<int> open;
  // Filling the whole pool works only if it starts empty; a font left open by an earlier test
  // makes an open fail here.
  for (int i = 0; i < PF_FONT_MAX; i++) {
    open.push_back(pfFontOpen(12, 0));
    ASSERT_GE(open.back(), 0);
  }
  EXPECT_EQ(pfFontOpen(12, 0), -1);
  pfFontClose(open[5]);
  EXPECT_EQ(pfFontMetrics(open[5], nullptr, nullptr, nullptr), -1);
  // The slot just closed is the only free one, so the same number must come back, and the loop
  // below then closes each handle once.
  EXPECT_EQ(pfFontOpen(12, 0), open[5]);
  for (int h : open) pfFontClose(h);
}

TEST(PfFont, GlyphBitmapsHaveInkAndFitTheBuffer) {
  Font f(24);
  std::vector<uint8_t> cov(64 * 64, 0);
  PfGlyph g{};
  ASSERT_EQ(pfFontGlyph(f.handle, 'M', &g, cov.data(), (int32_t)cov.size()), 0);
  EXPECT_GT(g.width, 4);
  EXPECT_GT(g.height, 8);
  EXPECT_GE(g.advance, g.width);
  // The top is counted upwards from the baseline, so a top equal to the height leaves no row below
  // it.
  EXPECT_EQ(g.top, g.height);  // 'M' sits on the baseline
  int inked = 0;
  for (int32_t i = 0; i < g.width * g.height; i++) inked += cov[i] > 128;
  EXPECT_GT(inked, g.width * g.height / 5);
  // Nothing is written past the bitmap.
  for (size_t i = (size_t)(g.width * g.height); i < cov.size(); i++) ASSERT_EQ(cov[i], 0);

  // Too small a buffer is refused and left alone.
  std::vector<uint8_t> small((size_t)(g.width * g.height - 1), 0xAB);
  // The buffer is one byte short of width times height, the closest size that must fail.
  EXPECT_EQ(pfFontGlyph(f.handle, 'M', &g, small.data(), (int32_t)small.size()), -1);
  for (uint8_t b : small) ASSERT_EQ(b, 0xAB);
}

TEST(PfFont, SpaceHasAnAdvanceButNoBitmap) {
  Font f(16);
  PfGlyph g{};
  // With no pixels to write, a null buffer of size 0 is accepted.
  ASSERT_EQ(pfFontGlyph(f.handle, ' ', &g, nullptr, 0), 0);
  EXPECT_EQ(g.width * g.height, 0);
  EXPECT_GT(g.advance, 0);
}

TEST(PfFont, DescendersReachBelowTheBaseline) {
  Font f(24);
  uint8_t cov[64 * 64];
  PfGlyph g{};
  ASSERT_EQ(pfFontGlyph(f.handle, 'g', &g, cov, sizeof cov), 0);
  // More rows than the top counts means that some lie below the baseline.
  EXPECT_GT(g.height, g.top);
}

TEST(PfFont, TextWidthIsTheSumOfAdvances) {
  Font f(14);
  uint8_t cov[64 * 64];
  PfGlyph g{};
  int32_t sum = 0;
  for (const char* p = "Wing\xe9"; *p; p++) {
    // Glyphs are asked for by code point but widths by code page 1252 bytes, so each byte is
    // mapped first; the cast keeps 0xE9 from being a negative char.
    ASSERT_EQ(pfFontGlyph(f.handle, pfCp1252ToUnicode((uint8_t)*p), &g, cov, sizeof cov), 0);
    sum += g.advance;
  }
  // Equality holds only if the width adds no kerning between letters. A length of -1 measures up
  // to the terminator.
  EXPECT_EQ(pfFontTextWidth(f.handle, "Wing\xe9", -1), sum);
  EXPECT_EQ(pfFontTextWidth(f.handle, "Wing\xe9", 2), pfFontTextWidth(f.handle, "Wi", -1));
  EXPECT_EQ(pfFontTextWidth(f.handle, "", -1), 0);
  Font bold(14, 1);
  EXPECT_GT(pfFontTextWidth(bold.handle, "Wingman", -1), pfFontTextWidth(f.handle, "Wingman", -1));
}

TEST(PfFont, CodePage1252MapsToUnicode) {
  // Covers both sides of the range 0x80 to 0x9F, where the code page departs from Unicode; its
  // five unassigned bytes give the replacement character 0xFFFD.
  struct { uint8_t byte; uint32_t cp; } cases[] = {
      {'A', 'A'},     {0x00, 0x00},   {0x7F, 0x7F},   {0x80, 0x20AC}, {0x81, 0xFFFD},
      {0x8D, 0xFFFD}, {0x8F, 0xFFFD}, {0x90, 0xFFFD}, {0x9D, 0xFFFD}, {0x92, 0x2019},
      {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0xA0},   {0xE9, 0xE9},
      {0xFF, 0xFF}};
  for (auto c : cases) EXPECT_EQ(pfCp1252ToUnicode(c.byte), c.cp) << std::hex << (int)c.byte;
}

}  // namespace
