// Screen fonts: the data kit's members load and draw the glyphs they were
// drawn from, the in-place conversion of the fixed-point fields, damaged
// members refused, and the module start choosing the font by screen width.
#include "render/display_state.h"
#include "render/stroke_font.h"
#include "screen_font_bytes.h"
#include "core/alloc.h"
#include "core/pack.h"
#include "support/archive_bytes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <cstring>
#include <functional>

using screen_font_bytes::Stroke;

namespace {

// The glyph filled by the even-odd rule, one string per line from -6 to 2,
// '#' where a pixel's centre lies inside.
std::vector<std::string> picture(const ScreenFont* font, int code, int columns) {
  std::vector<std::string> rows;
  for (int32_t line = -6; line <= 2; line++) {
    std::string row;
    for (int c = 0; c < columns; c++) {
      const double centre = c + 0.5;
      int crossings = 0;
      // Strokes are the outline's edges, not pen lines. Counting those left of the pixel's centre
      // tells inside from outside: an odd count is inside.
      for (int32_t i = 0; i < rnScreenGlyphStrokes(font, code); i++) {
        ScreenStroke s = rnScreenStroke(font, code, i);
        // The range is half open: first is covered and end is not, so strokes that meet at a line
        // are not counted twice.
        if (line < s.first || line >= s.end) continue;
        // x and slope are 16.16 fixed point after loading, and x moves by slope for each line
        // below first. For example, x = 3 << 16 with slope 0 stays at 3.0.
        double x = (s.x + (double)s.slope * (line - s.first)) / 65536.0;
        crossings += x < centre;
      }
      row += crossings % 2 ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// Allocates a copy of the bytes (utAlloc) and parses it in place.
struct Parsed {
  explicit Parsed(const std::string& bytes) {
    block = utAlloc((int32_t)bytes.size());
    memcpy(block, bytes.data(), bytes.size());
    font = rnParseScreenFont(block, (uint32_t)bytes.size());
  }
  // The font lives inside the block because parsing is done in place, so only the block is freed.
  // That also covers a refused member, where font is null but the block is still held.
  ~Parsed() { utFree(block); }
  void* block;
  ScreenFont* font;
};

TEST(ScreenFont, TheDataKitsFontsDrawTheirGlyphs) {
  ASSERT_EQ(pkOpenMain(TV_GAME_DIR "/def3d.trn", 0), 1);
  ScreenFont* small = rnLoadScreenFont("FONT098");
  ScreenFont* large = rnLoadScreenFont("FONT148");
  // Closed before the fonts are used, which shows that they do not depend on the open archive.
  pkCloseMain();
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  // 6 pixels in 16.16 fixed point.
  EXPECT_EQ(small->advance, 6 << 16);
  EXPECT_EQ(small->cellHeight, 9);
  EXPECT_EQ(large->advance, 9 << 16);
  EXPECT_EQ(large->cellHeight, 14);
  const std::vector<std::string> a = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", ".....", "....."};
  const std::vector<std::string> g = {".....", ".....", ".####", "#...#", "#...#", ".####", "....#", "....#", ".###."};
  EXPECT_EQ(picture(small, 'A', 5), a);
  EXPECT_EQ(picture(small, 'g', 5), g);
  EXPECT_EQ(rnScreenGlyphStrokes(small, ' '), 0);
  // Codes 33 to 126 are the printable ASCII characters other than the space, and each must have
  // something to draw.
  for (int code = 33; code < 127; code++) {
    EXPECT_GT(rnScreenGlyphStrokes(large, code), 0) << code;
    for (int32_t i = 0; i < rnScreenGlyphStrokes(large, code); i++) {
      ScreenStroke s = rnScreenStroke(large, code, i);
      EXPECT_LT(s.first, s.end);
      EXPECT_GE(s.first, -14);
      EXPECT_LE(s.end, 14);
      EXPECT_LE(s.x, 9 << 16);
    }
  }
  // The table holds 127 offsets, for codes 0 to 126, so 127 and -1 fall just outside it and must
  // give no strokes.
  EXPECT_EQ(rnScreenGlyphStrokes(large, 127), 0);
  EXPECT_EQ(rnScreenGlyphStrokes(large, -1), 0);
  utFree(small);
  utFree(large);
}

TEST(ScreenFont, FixedPointFieldsAreShiftedOnLoad) {
  // x 3.5 pixels and slope 0.25 a line, both 12.20 in the file; -1.5 pixels too.
  const std::vector<Stroke> strokes = {{7 << 19, -4, 99, 2, 1 << 18}, {-(3 << 19), 0, 0, 1, -(1 << 18)}};
  Parsed p(screen_font_bytes::font(7, 10, {{'a', strokes}}));
  ASSERT_NE(p.font, nullptr);
  EXPECT_EQ(p.font->advance, 7 << 16);
  EXPECT_EQ(p.font->cellHeight, 10);
  ASSERT_EQ(rnScreenGlyphStrokes(p.font, 'a'), 2);
  ScreenStroke s = rnScreenStroke(p.font, 'a', 0);
  // 3.5 is 7 << 19 with 20 fraction bits; shifting right by 4 leaves 7 << 15, which is 3.5 with
  // 16. The line numbers first and end are plain integers and stay as they are.
  EXPECT_EQ(s.x, 7 << 15);
  EXPECT_EQ(s.first, -4);
  EXPECT_EQ(s.end, 2);
  EXPECT_EQ(s.slope, 1 << 14);
  s = rnScreenStroke(p.font, 'a', 1);
  // Negative values must keep their sign through the shift: -1.5 pixels goes from -(3 << 19) to
  // -(3 << 15).
  EXPECT_EQ(s.x, -(3 << 15));
  EXPECT_EQ(s.slope, -(1 << 14));
  EXPECT_EQ(rnScreenStroke(p.font, 'a', 2).end, 0);  // no third stroke
  EXPECT_EQ(rnScreenGlyphStrokes(p.font, 'b'), 0);
}

TEST(ScreenFont, AGlyphSharedByTwoCodesIsConvertedOnce) {
  std::string b = screen_font_bytes::font(6, 9, {{'l', screen_font_bytes::bar(2)}});
  // Copies the four offset bytes of 'l' over those of 'I', so both codes lead to one glyph. The
  // offsets start at byte 8, after the advance and height.
  std::string shared = b.substr(8 + 4 * 'l', 4);
  b.replace(8 + 4 * 'I', 4, shared);
  Parsed p(b);
  ASSERT_NE(p.font, nullptr);
  // The second edge is 3 << 20 in the file. Converting it once for each code would shift it twice
  // and leave 3 << 12.
  EXPECT_EQ(rnScreenStroke(p.font, 'I', 1).x, 3 << 16);
  EXPECT_EQ(rnScreenStroke(p.font, 'l', 1).x, 3 << 16);
}

TEST(ScreenFont, DamagedMembersAreRefused) {
  using screen_font_bytes::put32;
  const std::string good = screen_font_bytes::font(6, 9, {{'A', screen_font_bytes::bar(1)}, {'B', screen_font_bytes::bar(2)}});
  const size_t offA = 8 + 4 * 'A', offB = 8 + 4 * 'B';
  // The header is 8 + 4 * 127 = 516 bytes. Glyph A takes a 2 byte count and two 20 byte strokes,
  // 42 in all, so B follows at 558.
  const uint32_t glyphA = 516, glyphB = 516 + 42;
  // Each entry breaks one rule in a fresh copy. 0xFFF00000 is an advance of -1; a count of 3 needs
  // 62 bytes where B has 42; offset 536 lies inside A. Byte glyphA + 2 + 12 begins the first
  // stroke's end, and -7 comes before its first line, -6.
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"shorter than the header", [](std::string& b) { b.resize(515); }},
      {"no advance", [](std::string& b) { put32(b, 0, 0); }},
      {"negative advance", [](std::string& b) { put32(b, 0, 0xFFF00000u); }},
      {"no height", [](std::string& b) { put32(b, 4, 0); }},
      {"huge height", [](std::string& b) { put32(b, 4, 100000); }},
      {"glyph inside the header", [=](std::string& b) { put32(b, offA, 100); }},
      {"glyph past the end", [=](std::string& b) { put32(b, offA, (uint32_t)b.size()); }},
      {"glyph offset wraps", [=](std::string& b) { put32(b, offA, 0xFFFFFFFFu); }},
      {"strokes past the end", [=](std::string& b) { b[glyphB + 1] = 3; }},
      {"negative stroke count", [=](std::string& b) { b[glyphB] = (char)0xFF; }},
      {"glyphs overlap", [=](std::string& b) { put32(b, offB, glyphA + 20); }},
      {"stroke ends before it starts", [=](std::string& b) { put32(b, glyphA + 2 + 12, (uint32_t)-7); }},
      {"stroke far below the cell", [=](std::string& b) { put32(b, glyphA + 2 + 12, 1000); }},
  };
  {
    // The undamaged member must parse, or the refusals below would prove nothing about the damage.
    Parsed p(good);
    ASSERT_NE(p.font, nullptr);
  }
  for (const auto& c : cases) {
    std::string b = good;
    c.damage(b);
    Parsed p(b);
    EXPECT_EQ(p.font, nullptr) << c.what;
  }
  EXPECT_EQ(rnParseScreenFont(nullptr, 600), nullptr);
}

// An archive of the members given, as the current archive.
class ScreenFontStart : public ::testing::Test {
 protected:
  void TearDown() override {
    rnShutdown();
    pkCloseMain();
    // The tests set the display width by hand, and it is global, so it goes back to its defaults
    // here.
    gDisplay = DisplayState{};
  }
  void openArchive(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string b = archive_bytes::directory((uint32_t)members.size());
    for (size_t i = 0; i < members.size(); i++) {
      // The offset is the archive's size before the member is appended, so the entry has to be set
      // first.
      archive_bytes::setEntry(b, (int)i, members[i].first, (uint32_t)b.size(), (uint32_t)members[i].second.size());
      b += members[i].second;
    }
    archive_bytes::writeFile("fonts.trn", b);
    ASSERT_EQ(pkOpenMain("fonts.trn", 0), 1);
  }
  ScratchDir scratch_;
};

TEST_F(ScreenFontStart, TheScreenWidthChoosesTheFontOfBothSlots) {
  openArchive({{"FONT098", screen_font_bytes::font(6, 9, {{'A', screen_font_bytes::bar(1)}})},
               {"FONT148", screen_font_bytes::font(9, 14, {{'A', screen_font_bytes::bar(2)}})}});
  // Widths 0 and 640 take FONT098, 800 and 1024 take FONT148. The advance and height differ
  // between the two, so they show which was loaded.
  const struct {
    int32_t width, advance, height;
  } cases[] = {{640, 6, 9}, {1024, 9, 14}, {800, 9, 14}, {0, 6, 9}};
  for (const auto& c : cases) {
    gDisplay.width = c.width;
    // Runs again for each width with no shutdown between, so a repeated start has to replace the
    // fonts of the previous one.
    ASSERT_EQ(rnInit(), 1) << c.width;
    for (int32_t font : {0, 1}) {
      EXPECT_EQ(rnFontCellWidth(font), c.advance);
      EXPECT_EQ(rnFontCellHeight(font), c.height);
    }
    EXPECT_NE(rnScreenFont(0), rnScreenFont(1));  // each slot has its own copy
    // Slot numbers out of range are clamped to the nearest slot.
    EXPECT_EQ(rnScreenFont(-3), rnScreenFont(0));
    EXPECT_EQ(rnScreenFont(5), rnScreenFont(1));
  }
  EXPECT_EQ(rnShutdown(), 1);
  EXPECT_EQ(rnScreenFont(0), nullptr);
  EXPECT_EQ(rnFontCellWidth(1), 0);
  EXPECT_EQ(rnShutdown(), 1);  // a second call frees nothing
}

TEST_F(ScreenFontStart, AMissingOrDamagedFontFailsTheStart) {
  std::string damaged = screen_font_bytes::font(6, 9, {});
  // 100 bytes is less than the 516 byte header, so parsing must refuse it.
  damaged.resize(100);
  openArchive({{"FONT098", damaged}});
  gDisplay.width = 640;
  EXPECT_EQ(rnInit(), 0);
  // This width asks for FONT148, which the archive does not hold: the missing case, after the
  // damaged one above.
  gDisplay.width = 1024;
  EXPECT_EQ(rnInit(), 0);
  EXPECT_EQ(rnScreenFont(0), nullptr);  // slot 1 failed first; slot 0 was not tried
  EXPECT_EQ(rnScreenFont(1), nullptr);
}

}  // namespace
