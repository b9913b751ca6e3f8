// The terrain generator: its description text, the same bytes from the same
// description, pictures whose rows are coded one by one, and the tool's
// command line.
#include "render/image.h"
#include "core/alloc.h"
#include "support/scratch_dir.h"
#include "field_gen.h"
#include "model_source.h"
#include "terrain_gen.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

struct ParseCase {
  const char* text;
  const char* error;  // null: accepted
};

TEST(TerrainDescription, StatementsAndErrors) {
  const ParseCase kCases[] = {
      {"name a\nseed 3\nisland 0 0 5 10\nhill 1 1 2 20\nfield 0 0 3 x\n", nullptr},
      {"# only a comment\nname b # trailing\n", nullptr},
      {"seed 3\n", "line 0: the description has no name"},
      {"name toolongname\n", "line 1: a name of 1 to 8 characters"},
      {"name ../x\n", "line 1: a name of 1 to 8 characters"},
      {"name a\nseed -1\n", "line 2: seed takes"},
      {"name a\nsea 25\n", "line 2: sea takes a depth code 0 to 19"},
      {"name a\nisland 0 0 5\n", "line 2: island takes X Z RADIUS HEIGHT"},
      {"name a\nisland 200 0 5 5\n", "line 2: X and Z lie within"},
      {"name a\nhill 0 0 0 5\n", "line 2: RADIUS is 1 to 120 cells"},
      {"name a\nfield 0 0 3 y\n", "line 2: field takes X Z LENGTH x|z"},
      {"name a\nfield 0.5 0 3 x\n", "line 2: X, Z are whole cells"},
      {"name a\nvolcano 1\n", "line 2: unknown statement \"volcano\""},
      {"name a\nseed 1 2\n", "line 2: seed takes"},
      {"name a\ncountry 2 4 4\n", nullptr},
      {"name a\ncountry 5 4 4\n", "line 2: country takes N X Z with N 1 to 4"},
      {"name a\ncountry 1 400 4\n", "line 2: X and Z lie within"},
      {"name a\nfield 0 0 3 x\nconvoy 1 20 20 3 2\n", nullptr},
      {"name a\nconvoy 1 20 20 3 2\n", "line 2: FIELD names a field above"},
      {"name a\nfield 0 0 3 x\nconvoy 1 20 20 3 4\n", "line 3: BOATS is 2 or 3"},
      {"name a\nfield 0 0 3 x\nconvoy 1 20 20 0 2\n", "line 3: RADIUS is 1 to 20 cells"},
      {"name a\nfield 0 0 3 x\nconvoy 1 20 20 2\n", "line 3: convoy takes FIELD X Z RADIUS BOATS"},
      {"name a\nfield 0 0 3 x\nconvoy 1 20 20 2 2\nconvoy 1 -20 20 2 2\n", "line 4: one convoy a field"},
  };
  for (const ParseCase& c : kCases) {
    TgDescription d;
    std::string error;
    bool ok = tgParse(c.text, &d, &error);
    if (!c.error) {
      EXPECT_TRUE(ok) << c.text << ": " << error;
    } else {
      EXPECT_FALSE(ok) << c.text;
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << ": " << error;
    }
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TerrainGenerator, SameDescriptionSameBytes) {
  ScratchDir scratch;
  TgDescription d;
  std::string error;
  ASSERT_TRUE(tgParse("name t\nseed 5\nisland 0 0 6 20\nfield 0 0 2 z\n", &d, &error)) << error;
  ASSERT_EQ(tgWriteTerrain(d, "one"), "");
  ASSERT_EQ(tgWriteTerrain(d, "two"), "");
  EXPECT_EQ(readFile("one/t.trn"), readFile("two/t.trn"));
  EXPECT_EQ(readFile("one/t.TEX"), readFile("two/t.TEX"));
  EXPECT_GT(readFile("one/t.trn").size(), 19208u);
  // Another seed gives other ground.
  d.seed = 6;
  ASSERT_EQ(tgWriteTerrain(d, "three"), "");
  EXPECT_NE(readFile("one/t.trn"), readFile("three/t.trn"));
}

TEST(TerrainGenerator, PictureRowsAreCodedOneByOne) {
  // A picture whose rows repeat one value: a run that crossed from one row
  // into the next would show as a row decoded short.
  std::vector<uint8_t> pixels(100 * 7);
  // Each row: a run of one value, then one of a value that needs the run
  // escape (0xC0 and above).
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (uint8_t)(i % 100 < 50 ? 30 * (i / 100) : 0xC0 + i / 100);
  std::vector<uint8_t> pcx = tgEncodePcx(pixels, 100, 7, nullptr);
  const uint8_t* data = pcx.data() + 128;
  int32_t left = (int32_t)pcx.size() - 128;
  uint8_t row[100];
  for (int32_t y = 0; y < 7; y++) {
    int32_t used = bmDecodePcxRun(data, left, row, 100);
    ASSERT_GT(used, 0) << y;
    EXPECT_EQ(std::vector<uint8_t>(row, row + 100), std::vector<uint8_t>(&pixels[100 * y], &pixels[100 * y + 100])) << y;
    data += used, left -= used;
  }
  EXPECT_EQ(left, 769);  // the palette mark and 256 colours
  int32_t w, h;
  uint8_t* decoded = bmDecodePcx(pcx.data(), (int32_t)pcx.size(), nullptr, &w, &h);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 7);
  utFree(decoded);
}

TEST(TerrainGenerator, FieldTexturesDiffer) {
  // Pure classes and transitions are distinct pictures.
  EXPECT_NE(tgFieldTexture(2, 1), tgFieldTexture(3, 1));
  EXPECT_NE(tgFieldTexture(2, 1), tgFieldTexture(10, 1));
  EXPECT_EQ(tgFieldTexture(10, 1), tgFieldTexture(10, 1));
}

struct CommandCase {
  const char* args;
  int status;
  const char* output;  // in what the tool printed
};

TEST(TerrainTool, CommandLine) {
  ScratchDir scratch;
  std::ofstream("bad.txt") << "name x\nvolcano\n";
  std::ofstream("good.txt") << "name ok\nisland 0 0 3 5\n";
  const CommandCase kCases[] = {
      {"--help", 0, "usage: tvterrain DESCRIPTION FOLDER"},
      {"-h", 0, "usage: tvterrain"},
      {"--version", 0, "tvterrain (Talvenor) "},
      {"", 2, "a description and a folder are needed"},
      {"--frobnicate", 2, "unknown option --frobnicate"},
      {"good.txt", 2, "a description and a folder are needed"},
      {"missing.txt .", 1, "tvterrain: cannot read missing.txt"},
      {"bad.txt .", 1, "bad.txt: line 2: unknown statement"},
      {"good.txt out", 0, ""},
  };
  for (const CommandCase& c : kCases) {
    std::string command = std::string(TVTERRAIN) + " " + c.args + " > said.txt 2>&1";
    int status = system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    std::string said = readFile("said.txt");
    EXPECT_NE(said.find(c.output), std::string::npos) << c.args << ": " << said;
  }
  EXPECT_GT(readFile("out/ok.trn").size(), 19208u);
  EXPECT_GT(readFile("out/ok.TEX").size(), 19208u);
}

}  // namespace

namespace {

std::vector<std::string> nodeNames(const std::string& text) {
  McModel model;
  std::string error;
  EXPECT_TRUE(mcParse(text, &model, &error)) << error;
  std::vector<std::string> names;
  for (const McNode& n : model.nodes) names.push_back(n.name);
  return names;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The field model names every field's objects by the field vocabulary: the
// spawn points, the centre and tower eye points, and one object of every
// kind code the arena uses.
TEST(FieldModelText, EveryFieldHasItsObjects) {
  TgDescription d;
  std::string error;
  ASSERT_TRUE(tgParse("name t\nisland 0 0 30 20\nfield 0 0 3 x\nfield 10 10 2 z\ncountry 1 5 5\n"
                      "country 2 -5 -5\nconvoy 2 40 40 3 3\n",
                      &d, &error))
      << error;
  std::vector<std::string> names = nodeNames(tgFieldModelText(d, {1000, 2000}));
  const char* kCodes[] = {"G0", "G1", "G2", "G3", "G4", "HG", "RW", "HQ", "TW", "TX", "BO", "BE", "ST", "RD",
                          "C0", "C1", "AS", "FM", "LM", "DM", "SM", "CM", "WM", "PL", "X"};
  for (const char* field : {"F01", "F02"}) {
    for (const char* spawn : {"E000", "E001"}) EXPECT_TRUE(has(names, std::string(field) + spawn)) << field << spawn;
    for (const char* code : kCodes) {
      bool found = false;
      for (const std::string& n : names) found |= n.rfind(std::string(field) + code, 0) == 0;
      EXPECT_TRUE(found) << field << code;
    }
  }
  EXPECT_FALSE(has(names, "F03E000"));
  // Country 2's headquarters carries the alternative first letter.
  for (const char* n : {"C01HQ00", "^02HQ00", "C01C100", "C02C100", "C01ST00", "LT39C01"})
    EXPECT_TRUE(has(names, n)) << n;
  EXPECT_TRUE(has(names, "Z0ACV02"));  // the convoy of field 2 ...
  for (const char* n : {"ZG0000", "ZG0001", "ZG0002"}) EXPECT_TRUE(has(names, n)) << n;  // ... and its boats
  // Field types: each field has a turned (LT) and an upright (UT) marker of
  // a type 0..39.
  int markers = 0;
  for (const std::string& n : names)
    if ((n.rfind("LT", 0) == 0 || n.rfind("UT", 0) == 0) && n[4] == 'F') {
      markers++;
      EXPECT_LT(std::stoi(n.substr(2, 2)), TG_FIELD_TYPES) << n;
    }
  EXPECT_EQ(markers, 4);
  // The task-group table: one row a boat, key, station letter, boat type,
  // path and field digits.
  EXPECT_NE(tgTaskGroupTable(d).find("0001 B B 00 02\n"), std::string::npos) << tgTaskGroupTable(d);
}

TEST(FieldModelText, TypesBoatsAndPathsCompile) {
  for (int32_t t = 0; t < TG_FIELD_TYPES; t++) EXPECT_FALSE(nodeNames(tgFieldTypeText(t)).empty()) << t;
  for (int32_t b = 0; b < TG_BOAT_TYPES; b++) {
    std::vector<std::string> names = nodeNames(tgBoatModelText(b));
    for (const char* n : {"P", "GRPOSA", "GRPOSB", "~W0000", "~W0001", "~W0002"}) EXPECT_TRUE(has(names, n)) << n;
    EXPECT_TRUE(names[0].rfind(b == 0 ? "F00CB" : "F00BB", 0) == 0) << names[0];
  }
  TgDescription d;
  std::string error;
  ASSERT_TRUE(tgParse("name t\nfield 0 0 3 x\nfield 9 9 3 x\nconvoy 1 40 40 3 2\nconvoy 2 -40 40 3 2\n", &d, &error));
  // Every convoy's path continues on itself: a closed loop.
  std::vector<std::string> paths = nodeNames(tgPathModelText(d));
  EXPECT_EQ(paths, (std::vector<std::string>{"P00000", "P01001"}));
  ScratchDir scratch;
  EXPECT_EQ(tgWriteTerrain(d, "out"), "");
}
