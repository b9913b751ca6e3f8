// The Plane page's pieces that need no sheet: the aircraft descriptions of
// the plane-text library, the fuel gauge's needle and clicks, the preview's
// turning and nodding, and the arena's enabled-planes table.
#include "platform/res/pf_reswrite.h"
#include "ui/plane_text.h"
#include "ui/selector.h"
#include "ui/selector_plane.h"

#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void collect(void* context, const char* line) { ((std::vector<std::string>*)context)->push_back(line); }

std::vector<std::string> split(const std::string& text) {
  // A copy of exactly the text's bytes on the heap, no terminator: reading
  // past its end is caught.
  std::vector<char> bytes(text.begin(), text.end());
  char* exact = (char*)malloc(bytes.size() ? bytes.size() : 1);
  if (!bytes.empty()) memcpy(exact, bytes.data(), bytes.size());
  std::vector<std::string> lines;
  int32_t count = feSplitDescription(exact, (uint32_t)bytes.size(), collect, &lines);
  free(exact);
  EXPECT_EQ(count, (int32_t)lines.size());
  return lines;
}

TEST(PlaneText, DescriptionsAreCutAtTheFirstAmpersandAndSplitIntoLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string longLine(200, 'x');
  const Case cases[] = {
      {"cut and split", "Fighter.\r\nTwo guns.\nFast.&Writer's note\nnever shown", {"Fighter.", "Two guns.", "Fast."}},
      {"no ampersand", "One\rTwo", {"One", "Two"}},
      {"empty", "", {}},
      {"only the note", "&hidden", {}},
      {"empty lines skipped", "\r\n\r\nA\n\nB\r\n", {"A", "B"}},
      {"a zero byte ends it", std::string("Seen\0unseen", 11), {"Seen"}},
      {"a long line is cut", longLine + "\nnext", {std::string(FE_TEXT_LINE - 1, 'x'), "next"}},
      {"the last byte is text", "ends without a break", {"ends without a break"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split(c.text), c.lines);
  }
  EXPECT_EQ(feSplitDescription(nullptr, 10, collect, nullptr), 0);
}

class PlaneTextLibrary : public ::testing::Test {
 protected:
  ScratchDir scratch_;
};

TEST_F(PlaneTextLibrary, TheNameComesFirstAndAMissingNameShowsNothing) {
  const char spitName[] = "Spitfire";
  const char spitText[] = "Line one\r\nLine two&note";
  const char lonely[] = "A text without a name";
  const PfResEntry entries[] = {
      {pfResNum(RT_STRING), pfResNum(1), spitName, (uint32_t)strlen(spitName)},
      {pfResNamed("PLANETEXT"), pfResNum(101), spitText, (uint32_t)strlen(spitText)},
      {pfResNum(RT_STRING), pfResNum(2), "Nameless text", 13},  // a name, no text
      {pfResNamed("PLANETEXT"), pfResNum(103), lonely, (uint32_t)strlen(lonely)},  // a text, no name
  };
  ASSERT_EQ(pfResWrite("plntxt.dll", entries, 4, nullptr), PF_RESW_OK);
  PfResLib lib = pfResLoad("plntxt.dll");
  ASSERT_NE(lib, 0u);
  struct Case {
    int32_t plane;
    int32_t result;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1, 3, {"Spitfire", "Line one", "Line two"}},
      {2, 1, {"Nameless text"}},
      {3, -1, {}},
      {0, -1, {}},
      {70000 - 65536, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plane);
    std::vector<std::string> lines;
    EXPECT_EQ(fePlaneDescription(lib, c.plane, collect, &lines), c.result);
    EXPECT_EQ(lines, c.lines);
  }
  std::vector<std::string> none;
  EXPECT_EQ(fePlaneDescription(0, 1, collect, &none), -1);
  EXPECT_TRUE(none.empty());
  pfResFree(lib);
}

TEST(PlaneTextData, EveryListedDemoAircraftHasANameAndADescription) {
  PfResLib lib = pfResLoad((std::string(TV_GAME_DIR) + "/plntxt.dll").c_str());
  ASSERT_NE(lib, 0u) << "the data kit made no plane-text library";
  // The demo aircraft the Plane page lists (fighters and bombers, types 1 to 8).
  for (int32_t plane = 1; plane <= 8; plane++) {
    SCOPED_TRACE(plane);
    std::vector<std::string> lines;
    EXPECT_GE(fePlaneDescription(lib, plane, collect, &lines), 3);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 32u) << line;  // fits the page's list
  }
  pfResFree(lib);
}

// Needle ends worked out by hand: 0 percent at -220 degrees (cos -0.766, sin
// 0.643), 50 straight up, 100 at 40 degrees; 32 pixels from (406, 46), y down.
TEST(FuelGauge, TheNeedlePointsDownLeftUpAndDownRight) {
  struct Case {
    int32_t percent;
    int drawn;
    int32_t x, y;
  };
  const Case cases[] = {
      {0, 1, 381, 67}, {50, 1, 406, 14}, {100, 1, 431, 67}, {101, 0, 0, 0}, {250, 0, 0, 0}, {-1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    int32_t x = 0, y = 0;
    ASSERT_EQ(feFuelNeedleEnd(c.percent, &x, &y), c.drawn);
    if (c.drawn) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    }
  }
}

TEST(FuelGauge, AClickSetsThePercentWhoseNeedlePointsAtIt) {
  // Clicks 20 pixels out along the needle's direction for p percent.
  auto along = [](int32_t percent, int32_t* x, int32_t* y) {
    const double a = (2.6 * percent - 220.0) * M_PI / 180.0;
    *x = 406 + (int32_t)std::lround(20 * std::cos(a));
    *y = 46 + (int32_t)std::lround(20 * std::sin(a));
  };
  for (int32_t p : {0, 5, 25, 50, 64, 75, 95, 100}) {
    SCOPED_TRACE(p);
    int32_t x, y;
    along(p, &x, &y);
    EXPECT_TRUE(feInFuelGauge(x, y));
    EXPECT_NEAR(feFuelFromPoint(x, y), p, 1);
  }
  struct Click {
    int32_t x, y, percent;
  };
  // Below the sweep: left of straight down is empty, right of it full.
  const Click gap[] = {{400, 66, 0}, {385, 70, 0}, {412, 66, 100}, {425, 66, 100}, {375, 46, 15}, {437, 46, 85}};
  for (const Click& c : gap) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(feFuelFromPoint(c.x, c.y), c.percent);
  }
}

TEST(FuelGauge, TheClickAreasHaveTheirCornersIncluded) {
  struct Case {
    int32_t x, y;
    int gauge, convergence;
  };
  const Case cases[] = {
      {375, 15, 1, 0}, {437, 66, 1, 0}, {374, 40, 0, 0}, {438, 40, 0, 0}, {400, 14, 0, 0}, {400, 67, 0, 0},
      {249, 11, 0, 1}, {358, 79, 0, 1}, {248, 50, 0, 0}, {359, 50, 0, 0}, {300, 80, 0, 0}, {300, 10, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(feInFuelGauge(c.x, c.y), c.gauge);
    EXPECT_EQ(feInConvergenceArea(c.x, c.y), c.convergence);
  }
}

TEST(Preview, TheAircraftTurnsSteadilyAndNodsBetweenAboutFortyFiveDegreesUpAndDown) {
  FePreviewAngles a = fePreviewStart();
  EXPECT_EQ(a.heading, 0);
  EXPECT_EQ(a.pitch, 0);
  const double unitsPerDegree = 65536.0 / 360.0;
  int32_t highest = 0, lowest = 0, reversals = 0, lastDelta = 0;
  for (int tick = 1; tick <= 400; tick++) {
    const FePreviewAngles before = a;
    fePreviewStep(&a);
    EXPECT_EQ((uint16_t)(a.heading - before.heading), 910) << "tick " << tick;
    const int32_t delta = a.pitch - before.pitch;
    ASSERT_TRUE(delta == 364 || delta == -364) << "tick " << tick << " moved " << delta;
    if (lastDelta && delta != lastDelta) reversals++;
    lastDelta = delta;
    highest = a.pitch > highest ? a.pitch : highest;
    lowest = a.pitch < lowest ? a.pitch : lowest;
  }
  // Up to about 45 degrees, down to about -45, and back, over and over.
  EXPECT_NEAR(highest / unitsPerDegree, 45.0, 2.5);
  EXPECT_NEAR(lowest / unitsPerDegree, -45.0, 2.5);
  EXPECT_GE(reversals, 8);
  // The first ticks: up by 364 from level.
  a = fePreviewStart();
  fePreviewStep(&a);
  EXPECT_EQ(a.pitch, 364);
  EXPECT_EQ(a.heading, 910);
}

TEST(EnabledPlanes, TypesAreEnabledUntilTheArenaSwitchesThemOff) {
  for (int32_t i = 0; i < FE_PLANE_TYPES; i++) feSetPlaneEnabled(i, 1);
  EXPECT_TRUE(feIsPlaneEnabled(5));
  feSetPlaneEnabled(5, 0);
  EXPECT_FALSE(feIsPlaneEnabled(5));
  EXPECT_TRUE(feIsPlaneEnabled(6));
  feSetPlaneEnabled(64, 0);   // outside the table: ignored
  feSetPlaneEnabled(-1, 0);
  EXPECT_TRUE(feIsPlaneEnabled(64));
  EXPECT_TRUE(feIsPlaneEnabled(-1));
  feSetPlaneEnabled(5, 7);    // any non-zero flag enables
  EXPECT_TRUE(feIsPlaneEnabled(5));
}

}  // namespace
