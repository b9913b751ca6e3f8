// tvstrokefont: glyph texts read or refused with the faulty line named, the
// grid scaled to the cell, and the members read back by the program.
#include "../../tools/strokefont/outline.h"
#include "render/stroke_font.h"
#include "core/alloc.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The program's view of a member built from the text.
struct Built {
  Built(const std::string& text, double advance, int height) {
    std::string error;
    ok = sfParseGlyphs(text, &glyphs, &error);
    if (!ok) return;
    bytes = sfBuildFont(glyphs, advance, height);
    block = utAlloc((int32_t)bytes.size());
    memcpy(block, bytes.data(), bytes.size());
    font = rnParseScreenFont(block, (uint32_t)bytes.size());
  }
  ~Built() { utFree(block); }
  bool ok;
  GlyphSet glyphs;
  std::vector<uint8_t> bytes;
  void* block = nullptr;
  ScreenFont* font = nullptr;
};

TEST(StrokeFontKit, RunsOfInkBecomeRectanglesAndEdges) {
  // An L: a bar of rows 1..7 in column 0 and a foot in row 7.
  const std::string text = "# the letter L\n[L]\n#....\n#....\n#....\n#....\n#....\n#....\n#####\n";
  Built b(text, 6, 9);
  ASSERT_TRUE(b.ok);
  ASSERT_EQ(b.glyphs.glyphs['L'].size(), 2u);
  ASSERT_NE(b.font, nullptr);
  EXPECT_EQ(b.font->advance, 6 << 16);
  EXPECT_EQ(b.font->cellHeight, 9);
  ASSERT_EQ(rnScreenGlyphStrokes(b.font, 'L'), 4);
  // The bar: lines -6 .. -1 (rows 1..6), x 0 and 1; the foot: line 0, x 0 and 5.
  const struct {
    int32_t x, first, end;
  } expect[4] = {{0, -6, 0}, {1 << 16, -6, 0}, {0, 0, 1}, {5 << 16, 0, 1}};
  for (int i = 0; i < 4; i++) {
    ScreenStroke s = rnScreenStroke(b.font, 'L', i);
    EXPECT_EQ(s.x, expect[i].x) << i;
    EXPECT_EQ(s.first, expect[i].first) << i;
    EXPECT_EQ(s.end, expect[i].end) << i;
    EXPECT_EQ(s.slope, 0);
  }
  EXPECT_EQ(rnScreenGlyphStrokes(b.font, 'M'), 0);
}

TEST(StrokeFontKit, TheGridScalesToTheCell) {
  const std::string text = "[|]\n..#..\n..#..\n..#..\n..#..\n..#..\n..#..\n..#..\n.....\n..#..\n";
  Built b(text, 9, 14);
  ASSERT_NE(b.font, nullptr);
  ASSERT_EQ(rnScreenGlyphStrokes(b.font, '|'), 4);
  ScreenStroke stem = rnScreenStroke(b.font, '|', 0), tail = rnScreenStroke(b.font, '|', 2);
  EXPECT_EQ(stem.x, 3 << 16);  // column 2 of 6 in 9 pixels
  EXPECT_EQ(rnScreenStroke(b.font, '|', 1).x, (int32_t)(4.5 * 65536));
  EXPECT_EQ(stem.first, -9);   // row 1 of 9 in 14 lines, the baseline at row 7's end
  EXPECT_EQ(stem.end, 2);
  EXPECT_GT(tail.first, stem.end);  // the blank row 8 keeps a gap
  EXPECT_LE(tail.end, 14 - 9);
}

TEST(StrokeFontKit, FaultyTextsNameTheirFault) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[A]\n#...\n", "line 2"},
      {"[A]\n#..x#\n", "line 2"},
      {"#...#\n", "before the first glyph"},
      {"[\x01]\n#...#\n", "outside 32..126"},
      {"[A]\n#...#\n[A]\n#...#\n", "given twice"},
      {"[A]\n", "no rows"},
      {"[A]\n.....\n.....\n.....\n.....\n.....\n.....\n.....\n.....\n.....\n.....\n", "at most 9 rows"},
      {"A\n", "line 1"},
  };
  for (const auto& c : cases) {
    GlyphSet glyphs;
    std::string error;
    EXPECT_FALSE(sfParseGlyphs(c.text, &glyphs, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(StrokeFontKit, TheToolAnswersHelpAndRefusesBadArguments) {
  ScratchDir scratch;
  ToolRun help = runTool(TVSTROKEFONT, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: tvstrokefont"), std::string::npos);
  std::ofstream("g.txt") << "[A]\n.###.\n#...#\n";
  std::ofstream("bad.txt") << "[A]\n#\n";
  const struct {
    std::string args;
    int status;
    const char* message;
  } cases[] = {
      {"g.txt", 2, "usage"},
      {"g.txt out 0 9", 2, "advance"},
      {"g.txt out 6x 9", 2, "advance"},
      {"g.txt out 6 8", 2, "height"},
      {"g.txt out 6 65", 2, "height"},
      {"missing.txt out 6 9", 1, "cannot read missing.txt"},
      {"bad.txt out 6 9", 1, "bad.txt: line 2"},
      {"g.txt no/such/folder/out 6 9", 1, "cannot write"},
  };
  for (const auto& c : cases) {
    ToolRun r = runTool(TVSTROKEFONT, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
  }
  ToolRun ok = runTool(TVSTROKEFONT, "g.txt FONT098 6 9");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_GT(readText("FONT098").size(), 516u);
}

}  // namespace
