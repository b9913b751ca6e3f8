// The built-in glyph tables against FreeType: every byte of every table has
// the bitmap, box and advances the face gives at that height now, so the
// tables cannot drift from the face the program would otherwise load; fonts
// opened at those heights draw from them and still reach the face for code
// points outside the code page.
#include "platform/os/pf_font.h"
#include "platform/os/pf_font_builtin.h"
#include "platform/os/pf_font_face.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

enum { GLYPH_BYTES = 128 * 128 };

TEST(PfFontBuiltin, TheDefaultDialogFontIsBuiltIn) {
  bool found = false;
  for (int i = 0; i < kPfBuiltinFontCount; i++)
    found |= kPfBuiltinFonts[i].pixelHeight == 14 && kPfBuiltinFonts[i].bold == 0;
  EXPECT_TRUE(found);
}

TEST(PfFontBuiltin, TablesMatchTheFaceGlyphForGlyph) {
  std::vector<uint8_t> fromFace(GLYPH_BYTES), fromFont(GLYPH_BYTES);
  for (int i = 0; i < kPfBuiltinFontCount; i++) {
    const PfBuiltinFont& t = kPfBuiltinFonts[i];
    PfFace* face = pfFaceOpen(t.pixelHeight, t.bold);
    ASSERT_NE(face, nullptr);
    int32_t a = 0, d = 0, h = 0;
    pfFaceMetrics(face, &a, &d, &h);
    EXPECT_EQ(t.ascent, a);
    EXPECT_EQ(t.descent, d);
    EXPECT_EQ(t.lineHeight, h);
    const int font = pfFontOpen(t.pixelHeight, t.bold);
    ASSERT_GE(font, 0);
    for (int b = 0; b < 256; b++) {
      SCOPED_TRACE(b);
      const uint32_t cp = pfCp1252ToUnicode((uint8_t)b);
      PfGlyph want{}, got{};
      ASSERT_EQ(pfFaceGlyph(face, cp, &want, fromFace.data(), GLYPH_BYTES), 0);
      EXPECT_EQ(t.glyphs[b].width, want.width);
      ASSERT_EQ(pfFontGlyph(font, cp, &got, fromFont.data(), GLYPH_BYTES), 0);
      EXPECT_EQ(memcmp(&got, &want, sizeof got), 0);
      EXPECT_EQ(memcmp(fromFont.data(), fromFace.data(), (size_t)want.width * (size_t)want.height), 0);
      const char text[2] = {(char)b, 0};
      EXPECT_EQ(pfFontTextWidth(font, text, 1), pfFaceAdvance(face, cp));
    }
    pfFontClose(font);
    pfFaceClose(face);
  }
}

TEST(PfFontBuiltin, CodePointsOutsideTheCodePageComeFromTheFace) {
  const int font = pfFontOpen(14, 0);
  ASSERT_GE(font, 0);
  PfFace* face = pfFaceOpen(14, 0);
  ASSERT_NE(face, nullptr);
  std::vector<uint8_t> a(GLYPH_BYTES), b(GLYPH_BYTES);
  PfGlyph got{}, want{};
  const uint32_t zhe = 0x0416;
  ASSERT_EQ(pfFontGlyph(font, zhe, &got, a.data(), GLYPH_BYTES), 0);
  ASSERT_EQ(pfFaceGlyph(face, zhe, &want, b.data(), GLYPH_BYTES), 0);
  EXPECT_EQ(memcmp(&got, &want, sizeof got), 0);
  EXPECT_GT(got.width, 0);
  EXPECT_EQ(memcmp(a.data(), b.data(), (size_t)got.width * (size_t)got.height), 0);
  pfFaceClose(face);
  pfFontClose(font);
}

TEST(PfFontBuiltin, ABuiltInGlyphRespectsTheCallersBuffer) {
  const int font = pfFontOpen(14, 0);
  ASSERT_GE(font, 0);
  PfGlyph g{};
  uint8_t small[4];
  EXPECT_EQ(pfFontGlyph(font, 'W', &g, small, sizeof small), -1);
  EXPECT_EQ(pfFontGlyph(font, 'W', &g, nullptr, 0), -1);
  EXPECT_EQ(pfFontGlyph(font, ' ', &g, nullptr, 0), 0);  // no ink: nothing to write
  EXPECT_GT(g.advance, 0);
  pfFontClose(font);
}

}  // namespace
