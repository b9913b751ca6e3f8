// The contact geometry the flight model takes from an aircraft's model.
#include "flight/plane_record.h"
#include "model_support.h"
#include "flight/gear_points.h"
#include "scene/refs.h"

#include <cstring>

namespace {

// A far shape over a detailed one: the contact triangle given neither in x
// order nor starting with the third wheel; engine 0's propeller frames
// (horizontal 137, upright 141), engine 1 with one frame only; the hull's
// extremes in the '!' node.
const char* kAircraft =
    "node TESTP kind 7 lod 1000\n"
    "  box -1000 -100 -800 1000 300 900 part 119\n"
    "  node TESTP kind 7\n"
    "    poly 480 -600 200 0 -600 -1500 -480 -600 200 part 157 flags 12\n"
    "    box -1000 -100 -800 1000 300 900 part 119\n"
    "    box -400 -30 1000 400 30 1020 part 137\n"
    "    box -30 -400 1000 30 400 1020 part 141\n"
    "    box 500 -20 300 700 20 320 part 138\n"
    "  end\n"
    "end\n"
    "node !FRAME kind 7 flags 4\n"
    "  box -1000 -100 -800 1000 300 900 part 1\n"
    "end\n";

// Everything of the '!' node on the positive side of every axis, and only
// one propeller frame.
const char* kLopsided =
    "node SKEW kind 7\n"
    "  node SKEW kind 7\n"
    "    poly -50 0 0 0 0 -90 50 0 0 part 157 flags 12\n"
    "    box -200 -10 100 200 10 120 part 137\n"
    "  end\n"
    "end\n"
    "node !FRAME kind 7 flags 4\n"
    "  box 100 100 100 300 300 300 part 1\n"
    "end\n";

class GearPoints : public ::testing::Test {
 protected:
  void bind(const char* text, const char* name) {
    model = convertText(text, name);
    ASSERT_NE(model, nullptr);
    record.shape = obRefNew(obFirstNode(model));
    memset(words, 0x55, sizeof words);  // every word must be written
    plGearContactPoints(&record, words);
  }
  void TearDown() override {
    obRefFree(record.shape);
    if (model) obFreeObject(model);
  }
  void expectPoint(int word, int32_t x, int32_t y, int32_t z) {
    EXPECT_EQ(words[word], x) << "word " << word;
    EXPECT_EQ(words[word + 1], y) << "word " << word + 1;
    EXPECT_EQ(words[word + 2], z) << "word " << word + 2;
  }
  SceneModel* model = nullptr;
  PlaneRecord record{};
  int32_t words[40];
};

TEST_F(GearPoints, WheelsComeFromTheContactTriangleInXOrder) {
  bind(kAircraft, "TESTP");
  expectPoint(0, 0, -600, -1500);  // the middle x: the third wheel
  expectPoint(3, -480, -600, 200);  // least x: left main wheel
  expectPoint(6, 480, -600, 200);
}

TEST_F(GearPoints, HullExtremesComeFromTheFrameNode) {
  bind(kAircraft, "TESTP");
  EXPECT_EQ(words[9 + 2], 900);     // front
  EXPECT_EQ(words[12 + 2], -800);   // rear
  EXPECT_EQ(words[15 + 0], -1000);  // left
  EXPECT_EQ(words[18 + 0], 1000);   // right
  EXPECT_EQ(words[21 + 1], 300);    // top
  EXPECT_EQ(words[24 + 1], -100);   // bottom
}

TEST_F(GearPoints, PropellerRadiusAndEngineCentresComeFromTheSpinningFrames) {
  bind(kAircraft, "TESTP");
  EXPECT_EQ(words[27], 400);
  expectPoint(28, 0, 0, 1010);
  expectPoint(31, 600, 0, 310);  // one frame is enough for a centre
  expectPoint(34, 0, 0, 0);
  expectPoint(37, 0, 0, 0);
}

TEST_F(GearPoints, ExtremesOnlyCountBeyondZeroAndOneFrameGivesNoRadius) {
  bind(kLopsided, "SKEW");
  EXPECT_EQ(words[9 + 2], 300);
  expectPoint(12, 0, 0, 0);  // nothing lies behind 0
  expectPoint(15, 0, 0, 0);
  EXPECT_EQ(words[18 + 0], 300);
  EXPECT_EQ(words[21 + 1], 300);
  expectPoint(24, 0, 0, 0);
  EXPECT_EQ(words[27], 0);
  expectPoint(28, 0, 0, 110);
}

TEST(GearPointsWithoutModel, EveryWordIsZero) {
  PlaneRecord record{};
  int32_t words[40];
  for (const PlaneRecord* r : {(const PlaneRecord*)nullptr, (const PlaneRecord*)&record}) {
    memset(words, 0x55, sizeof words);
    plGearContactPoints(r, words);
    for (int32_t w : words) EXPECT_EQ(w, 0);
  }
}

}  // namespace
