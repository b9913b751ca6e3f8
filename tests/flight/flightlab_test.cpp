// flightlab run as a person tuning an aircraft runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/tool_run.h"

namespace {

// The arguments travel as one string, so callers put the game folder in single quotes to keep a
// path with spaces in one piece.
ToolRun flightlab(const std::string& args) { return runTool(FLIGHTLAB, args); }

}  // namespace

TEST(Flightlab, HelpDescribesTheOptions) {
  ScratchDir scratch;
  ToolRun r = flightlab("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("usage: flightlab --plane NAME"), std::string::npos);
  EXPECT_NE(r.out.find("--script FILE"), std::string::npos);
}

TEST(Flightlab, PrintsOneRowPerStep) {
  ScratchDir scratch;
  // The script is written and passed by the same relative name, so the test and the tool have to
  // share a working folder.
  std::ofstream("turn.txt") << "0 stick 300 0\n0.4 end\n";
  ToolRun r = flightlab("--dir '" TV_GAME_DIR "' --plane SPIT5 --alt 3000 --speed 250 --time 2 --script turn.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream rows(r.out);
  std::string header, row, last;
  std::getline(rows, header);
  EXPECT_EQ(header.rfind("time_s,x_ft,y_ft,altitude_ft,ias_mph,tas_mph,climb_"
                         "fpm,pitch_deg,roll_deg,",
                         0),
            0u);
  int count = 0;
  while (std::getline(rows, row)) count++, last = row;
  // The end at 0.4 s is met when the step from 0.40 to 0.44 begins, and that step still prints.
  // Rows run from 0.04 to 0.44, eleven of them, where the full 2 s would give 50.
  EXPECT_EQ(count, 11);  // the steps up to the end at 0.4 s
  EXPECT_EQ(last.rfind("0.44,", 0), 0u) << last;
}

TEST(Flightlab, FieldStartStandsParkedOnTheRunway) {
  ScratchDir scratch;
  ToolRun r = flightlab("--dir '" TV_GAME_DIR "' --plane SPIT5 --field --time 2");
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream rows(r.out);
  std::string row, last;
  // The header is not taken off first here, so it is part of this count.
  int count = 0;
  while (std::getline(rows, row)) count++, last = row;
  EXPECT_EQ(count, 51);  // the header and 50 steps
  // Standing: no speed, engine off, gear down, still flying.
  EXPECT_NE(last.find(",0.0,0.0,"), std::string::npos) << last;
  EXPECT_NE(last.find(",off,G,0"), std::string::npos) << last;
}

TEST(Flightlab, RefusesWhatItCannotFly) {
  ScratchDir scratch;
  std::ofstream("bad.txt") << "0 throttle 5000\n";
  std::ofstream("nantime.txt") << "0 throttle 1000\nnan flaps 2\n1 end\n";
  std::ofstream("inftrim.txt") << "0 trim elevator inf\n";
  std::ofstream("nanshake.txt") << "0 shake 1000 10 nan\n";
  // A folder with the aircraft data but without the models.
  std::filesystem::create_directory("nomodels");
  // With MISC.BIN present the tool gets past the check for aircraft data and must fail on the
  // object archive instead.
  std::filesystem::copy_file(TV_GAME_DIR "/MISC.BIN", "nomodels/MISC.BIN");
  // Usage errors give status 2, everything else 1.
  struct Case {
    // The message need only occur somewhere in the error output; the script rows also pin the file
    // name and the line number.
    std::string args, message;
    int status;
  } cases[] = {
      {"", "--plane NAME is required", 2},
      {"--plane SPIT5 --alt", "--alt needs a number", 2},
      {"--plane SPIT5 --speed fast", "--speed needs a number", 2},
      {"--plane SPIT5 --fuel 2", "--fuel must lie in 0..1", 2},
      {"--plane SPIT5 --bogus", "unknown option --bogus", 2},
      {"--plane", "--plane needs a value", 2},
      {"--plane SPIT5 --script missing.txt", "cannot read missing.txt", 1},
      {"--plane SPIT5 --script bad.txt", "bad.txt: line 1: throttle: the value is 0..1000", 1},
      {"--plane SPIT5 --dir .", "no MISC.BIN in the program folder", 1},
      {"--plane SPIT5 --dir nomodels", "no object archive def3d.trn in the program folder", 1},
      {"--plane NOSUCH --dir '" TV_GAME_DIR "'", "no aircraft type \"NOSUCH\"", 1},
      {"--plane SPIT5 --dir '" TV_GAME_DIR "' --alt 90000", "the altitude must lie above 0", 1},
      // Numbers that are not finite, in the script and in the options.
      {"--plane SPIT5 --script nantime.txt", "nantime.txt: line 2: expected", 1},
      {"--plane SPIT5 --script inftrim.txt", "inftrim.txt: line 1: trim: the trim is a number", 1},
      {"--plane SPIT5 --script nanshake.txt", "nanshake.txt: line 1: shake:", 1},
      {"--plane SPIT5 --alt nan", "--alt needs a number", 2},
      {"--plane SPIT5 --fuel nan", "--fuel needs a number", 2},
      {"--plane SPIT5 --speed inf", "--speed needs a number", 2},
      {"--plane SPIT5 --heading -inf", "--heading needs a number", 2},
      {"--plane SPIT5 --time nan", "--time needs a number", 2},
  };
  // The rows with a script give no --dir, and the script's error must still be the one reported.
  for (const Case& c : cases) {
    ToolRun r = flightlab(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    // A refusal must come before any output, so that a caller never gets a header or part of a
    // table.
    EXPECT_EQ(r.out, "") << c.args;
  }
}

// A compass heading a hair short of north prints as north, never as 360.00;
// the sideways load of straight flight is nil.
TEST(Flightlab, HeadingsPrintWithinTheCompass) {
  ScratchDir scratch;
  // Headings print with two decimals: 359.997 would round to 360.00 and has to wrap to 0.00,
  // 359.994 stays 359.99, and 0.002 becomes 0.00.
  for (const char* heading : {"359.997", "359.994", "0.002"}) {
    SCOPED_TRACE(heading);
    ToolRun r = flightlab(std::string("--dir '" TV_GAME_DIR "' --plane P51 --alt 3000 --speed 250 --time 1 --heading ") +
                          heading);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream rows(r.out);
    std::string header, row;
    std::getline(rows, header);
    // The cells are read by position below: counted from zero, heading_deg is column 9 and side_g
    // column 12. A changed column order has to be carried over to those indices.
    ASSERT_NE(header.find(",heading_deg,aoa_deg,load_g,side_g,"), std::string::npos) << header;
    int count = 0;
    while (std::getline(rows, row)) {
      std::vector<std::string> cells;
      std::istringstream fields(row);
      for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
      // This must stop the test on a short row, since cells[12] is read next.
      ASSERT_GT(cells.size(), 12u) << row;
      double h = std::stod(cells[9]);
      EXPECT_GE(h, 0.0) << row;
      // 359.99 is the largest heading that two decimals can show below a full circle.
      EXPECT_LE(h, 359.99) << row;
      EXPECT_LT(std::fabs(std::stod(cells[12])), 0.05) << row;
      count++;
    }
    // One second holds 25 steps of 0.04 s, and the header is already read. The count also proves
    // that the checks in the loop ran.
    EXPECT_EQ(count, 25);
  }
}
