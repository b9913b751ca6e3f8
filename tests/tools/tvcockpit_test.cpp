// tvcockpit as a subprocess: usage, the art of every aircraft type in the
// data kit's descriptions, descriptions with mistakes, the dump.
#include "support/scratch_dir.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Runs the cockpit art tool as a child process and judges it by its exit status and the text it
// prints. The mistake and refusal tests write small input files into a scratch folder first, while
// the art tests only read what already lies under TV_GAME_DIR, so the data kit must be built
// before they run. Finished art is inspected through the tool's dump, searched as plain text or
// parsed record by record. Across the cases status 0 is success, 1 is input that cannot be used
// and 2 is a command line that cannot be followed.
TEST(Tvcockpit, UsageHelpAndVersion) {
  ScratchDir dir;
  struct Case {
    const char* args;
    int status;
    const char* text;
  };
  const Case cases[] = {
      {"--help", 0, "usage: tvcockpit build"},
      {"-h", 0, "usage: tvcockpit build"},
      {"--version", 0, "tvcockpit "},
      {"", 2, "expected a command"},
      {"build", 2, "usage:"},
      {"dump", 2, "usage:"},
      {"paint x", 2, "usage:"},
      {"dump a b", 2, "usage:"},
  };
  for (const Case& c : cases) {
    ToolRun run = runTool(TVCOCKPIT, c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    // Both streams are searched as one text, so a case need not say whether its message is help on
    // one or an error on the other.
    EXPECT_NE((run.out + run.err).find(c.text), std::string::npos) << c.args;
  }
}

TEST(Tvcockpit, EveryAircraftTypeHasArtAtBothWidths) {
  // The types of MISC.BIN are the data kit's aircraft sources' names.
  std::set<std::string> types;
  std::ifstream planes(std::string(getenv("TV_SOURCE_DIR")) + "/tools/miscgen/aircraft/planes.txt");
  std::string line;
  // A type is the text up to the first space of a line that begins with a letter, so blank,
  // indented and punctuated lines add nothing. The set folds repeated names into one.
  while (std::getline(planes, line))
    if (!line.empty() && isalpha((unsigned char)line[0])) types.insert(line.substr(0, line.find(' ')));
  // An unreadable list would leave the set empty and the loop below with nothing to check, so a
  // minimum count keeps the test from passing on no data.
  ASSERT_GE(types.size(), 10u);
  for (const std::string& t : types)
    for (const char* digit : {"1", "3"}) {
      // The width digit is appended straight to the type: a type SPIT5 with digit 3 asks for
      // SPIT53.VEW.
      std::string path = std::string(TV_GAME_DIR) + "/cockpits/" + t + digit + ".VEW";
      EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    }
  for (const char* sight : {"DEFGST1.gst", "DEFGST3.gst"})
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(TV_GAME_DIR) + "/" + sight)) << sight;
}

TEST(Tvcockpit, TheBombersHaveABombardierView) {
  ScratchDir dir;
  for (const char* plane : {"B17", "JU88A"}) {
    ToolRun run = runTool(TVCOCKPIT, std::string("dump ") + TV_GAME_DIR + "/cockpits/" + plane + "1.VEW");
    ASSERT_EQ(run.status, 0) << run.err;
    // The leading newline ties the match to the start of a dump line, and the word after the
    // number keeps 32 from matching a longer number.
    EXPECT_NE(run.out.find("\nsection 32 panel"), std::string::npos) << plane;
    EXPECT_NE(run.out.find("\nsection 36 panel"), std::string::npos) << plane;
  }
  ToolRun fighter = runTool(TVCOCKPIT, std::string("dump ") + TV_GAME_DIR + "/cockpits/SPIT53.VEW");
  ASSERT_EQ(fighter.status, 0) << fighter.err;
  // A missing section would also be reported for an empty dump, so the name line checked next
  // proves that this file's contents were really printed.
  EXPECT_EQ(fighter.out.find("\nsection 32 panel"), std::string::npos);
  EXPECT_NE(fighter.out.find("name SPIT53\n"), std::string::npos);
}

TEST(Tvcockpit, TheGunnersStationsHaveArtWithASight) {
  ScratchDir dir;
  for (const char* digit : {"1", "3"}) {
    ToolRun run = runTool(TVCOCKPIT, std::string("dump ") + TV_GAME_DIR + "/cockpits/GUNNER" + digit + ".VEW");
    ASSERT_EQ(run.status, 0) << run.err;
    // Section 1 is where a position without a sight of its own looks.
    for (const char* section : {"\nsection 0 panel", "\nsection 1 panel"})
      EXPECT_NE(run.out.find(section), std::string::npos) << digit << section;
    EXPECT_NE(run.out.find("type 9 "), std::string::npos) << "no gunsight";
    // The sight file lies in the game folder itself, not in cockpits beside the art.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(TV_GAME_DIR) + "/GUNNER" + digit + ".gst")) << digit;
  }
}

TEST(Tvcockpit, MistakesInADescriptionNameTheirLine) {
  ScratchDir dir;
  // text is a whole description file and message a fragment that must appear on the error stream.
  // Where the fragment has no file and line, only the wording is checked.
  struct Case {
    const char* text;
    const char* message;
  };
  // Reported lines count from 1: with "planes A" first and the section second, a bad needle is
  // art.ckd:3.
  const Case cases[] = {
      {"section 0 front\n", "no planes line"},
      {"planes A\nneedle 13 1 1 5 0 1 0 1 #FFFFFF\n", "art.ckd:2: an instrument before the first section"},
      {"planes A\nsection 0 front\nneedle 99 1 1 5 0 1 0 1 #FFFFFF\n", "art.ckd:3: a gauge must be"},
      {"planes A\nsection 0 front\nneedle 13 1 1 5 0 1 0 1 @3\n", "art.ckd:3: appearance @3 names no image"},
      {"planes A\nsection 64 front\n", "art.ckd:2: a section must be"},
      {"planes A\nsection 0 sideways\n", "unknown panel style sideways"},
      {"planes A\nsection 0 front\nsection 0 rear\n", "section 0 is described twice"},
      {"planes A\nwings 2\n", "unknown line 'wings'"},
      {"planes A\nsection 0 front\nlamp 20 1 1 3 0 1 #FFFFFF #0000FF extra words\n", "unexpected 'words'"},
      {"planes A\nimage 0 compass 64 8\nsection 0 front\nstrip 26 1 1 0 360 @0 64\n", "narrower than its window"},
  };
  // Each twin line costs two records, the dial and its face. Thirty dials would make exactly 60,
  // so 31 is the smallest number that goes over the limit.
  std::string dials = "planes A\nsection 0 front\n";
  for (int i = 0; i < 31; i++) dials += "twin 10 300 300 20 0 300 #FFFFFF #FF8000\n";
  for (const Case& c : cases) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it. Each case overwrites the one before.
    std::ofstream("art.ckd") << c.text;
    ToolRun run = runTool(TVCOCKPIT, "build out art.ckd");
    EXPECT_EQ(run.status, 1) << c.text;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.text << run.err;
  }
  // 31 engine dials are 62 records with their faces.
  std::ofstream("dials.ckd") << dials;
  ToolRun many = runTool(TVCOCKPIT, "build out dials.ckd");
  EXPECT_EQ(many.status, 1);
  EXPECT_NE(many.err.find("more than 60 instruments with its dials' faces"), std::string::npos) << many.err;
  ToolRun missing = runTool(TVCOCKPIT, "build out nothing.ckd");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read nothing.ckd"), std::string::npos);
}

// The engine dials' hands are drawn behind the panel, from the last record
// to the first: each dial is followed by its face, a one-colour horizon
// centred on the dial and wider than the dial's hands reach.
TEST(Tvcockpit, EveryEngineDialIsFollowedByItsFace) {
  ScratchDir dir;
  // Counted over all four files and compared at the end, so that a changed dump format, which
  // would make the parse below match nothing, cannot pass unnoticed.
  int dials = 0;
  for (const char* art : {"SPIT51", "SPIT53", "B171", "B173"}) {
    ToolRun run = runTool(TVCOCKPIT, std::string("dump ") + TV_GAME_DIR + "/cockpits/" + art + ".VEW");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line, previous;
    while (std::getline(lines, line)) {
      int type = -1, gauge = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      // The test looks one line back: when the previous line was an engine dial, type 10 or 11,
      // the current one has to be its face. On the first pass previous is empty and the parse does
      // not reach 6.
      if (sscanf(previous.c_str(), "  type %d gauge %d at %d,%d %d,%d", &type, &gauge, &x0, &y0, &x1, &y1) == 6 &&
          (type == 10 || type == 11)) {
        dials++;
        // The corners are inclusive and x0 is the dial's centre, so x0 300 with x1 319 means a
        // reach of 20.
        const int reach = x1 - x0 + 1;
        int fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;
        char sky[8] = "", ground[8] = "";
        // The fixed words are part of the check: a face with other ranges than 0..0 stops the
        // parse after four numbers. The width 7 leaves room for the closing zero in the 8-byte
        // buffers.
        ASSERT_EQ(sscanf(line.c_str(), "  type 14 gauge 0 at %d,%d %d,%d in 0..0 out 0..0 looks %7s %7s", &fx0, &fy0,
                         &fx1, &fy1, sky, ground),
                  6)
            << art << ": after " << previous << " comes " << line;
        EXPECT_STREQ(sky, ground) << art << ": " << line;
        // The middle of inclusive corners can fall on half a pixel, 281 to 320 giving 300.5, hence
        // the tolerance.
        EXPECT_NEAR((fx0 + fx1) / 2.0, x0, 1.5) << art << ": " << line;
        EXPECT_NEAR((fy0 + fy1) / 2.0, y0, 1.5) << art << ": " << line;
        // The division is in whole numbers: a reach of 20 asks for more than 25, so the half width
        // must be at least 26.
        EXPECT_GT((fx1 - fx0) / 2, reach * 5 / 4) << art << ": " << line;
      }
      previous = line;
    }
  }
  // Two fighter files with one dial and two bomber files with two make 2 + 4 = 6. A dial on the
  // last line of a dump, with no face after it, would be missing from this count.
  EXPECT_EQ(dials, 6) << "one engine dial on each fighter's panel, two on each bomber's";
}

TEST(Tvcockpit, TheDumpRefusesWhatIsNotArt) {
  ScratchDir dir;
  std::ofstream("junk.VEW") << "not art at all";
  ToolRun run = runTool(TVCOCKPIT, "dump junk.VEW");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("not a version 1 cockpit art file"), std::string::npos);
}

}  // namespace
