// The gunsight on the recording device: the sight picture from its file or
// the default cross, the file's faults reported on the console, the range
// marker and the pitch ladder.
#include "cockpit_fixture.h"

#include "render/render_port.h"

namespace {

class GunsightTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    rnSetViewport(0, 0, 639, 479, 1.0f);
    port_ = rnAllocPort(0, 1280, 0, 0, 640, 480);
    ASSERT_NE(port_, nullptr);
    static RenderPort* port;
    port = port_;
    sRoll = sPitch = 0;
    RenderImports links = gRenderImports;
    links.viewport = [](int32_t) { return port; };
    links.planeAngles = [](int32_t* roll, int32_t* pitch) { *roll = sRoll, *pitch = sPitch; };
    rnSetImports(&links);
    snprintf(gCkArt.loaded, sizeof gCkArt.loaded, "TESTA");
  }
  void TearDown() override {
    rnFreePort(port_);
    CockpitTest::TearDown();
  }
  // A type-9 record at x0 = 340 with the two switches, set up and drawn.
  std::vector<std::array<float, 4>> draw(int32_t rangeAndLadder, int32_t picture) {
    InstrumentRecord& r = gCkInst.records[0];
    r = InstrumentRecord{};
    r.w[CK_W_TYPE] = CK_T_GUNSIGHT;
    r.w[CK_W_X0] = 340;
    r.w[CK_W_LOOK] = rangeAndLadder;
    r.w[CK_W_LOOK + 1] = picture;
    gCkInst.count = 1;
    gCkInst.setUp = 0;
    ckSetUpInstruments();
    pfRecordClear();
    ckDrawFixedInstruments(0);
    std::vector<std::array<float, 4>> out;
    for (const auto& d : draws())
      if (d.size() == 2) out.push_back({d[0].sx - 320, 240 - d[0].sy, d[1].sx - 320, 240 - d[1].sy});
    return out;
  }
  static void expectCross(const std::vector<std::array<float, 4>>& lines) {
    const std::vector<std::array<float, 4>> cross = {{0, 6, 0, 18}, {0, -6, 0, -18}, {6, 0, 18, 0}, {-6, 0, -18, 0}};
    ASSERT_EQ(lines.size(), cross.size());
    for (size_t i = 0; i < cross.size(); i++)
      for (int k = 0; k < 4; k++) EXPECT_NEAR(lines[i][k], cross[i][k], 1) << i;
  }
  RenderPort* port_ = nullptr;
  static int32_t sRoll, sPitch;
};
int32_t GunsightTest::sRoll, GunsightTest::sPitch;

TEST_F(GunsightTest, WithoutAFileTheDefaultCrossIsDrawn) {
  expectCross(draw(0, 1));
  EXPECT_TRUE(lines().empty());
}

TEST_F(GunsightTest, TheSightFileOfTheArtIsDrawnElseDefgst) {
  std::ofstream("DEFGST1.gst") << "1\n-5,0,5,0\n";
  auto lines = draw(0, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0][0], -5, 1);
  ckFreeSight();
  std::ofstream("TESTA1.gst") << "2\n-30,0,-8,0\n8,0,30,0\n";
  lines = draw(0, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0][0], -30, 1);
  EXPECT_NEAR(lines[1][2], 30, 1);
  // The picture switch off draws none of it.
  EXPECT_TRUE(draw(0, 0).empty());
}

TEST_F(GunsightTest, FileFaultsAreReportedAndLeaveTheCross) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"3\n1,2,3,4\n5,6,7,8\n", "\nError in gun sight file line 3"},
      {"2\n1,2,3,4\n5,6,7\n", "\nError in gun sight file line 2"},
      {"2\n1,2,3,4\nx,6,7,8\n", "\nError in gun sight file line 2"},
      {"many\n", "\nError int gunsight file TESTA1.gst"},
      {"-1\n", "\nError int gunsight file TESTA1.gst"},
      {"1073741824\n", "\nError int gunsight file TESTA1.gst"},  // 4 + 16 x count would overflow
      {"", "\nError int gunsight file TESTA1.gst"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ckFreeSight();
    lines().clear();
    std::ofstream("TESTA1.gst") << c.text;
    expectCross(draw(0, 1));
    EXPECT_TRUE(printed(c.line));
  }
}

TEST_F(GunsightTest, AnEmptySightDrawsNothing) {
  std::ofstream("TESTA1.gst") << "0\n";
  EXPECT_TRUE(draw(0, 1).empty());
  EXPECT_TRUE(lines().empty());
}

TEST_F(GunsightTest, TheRangeMarkerAndTheLadderAtLevelFlight) {
  std::ofstream("TESTA1.gst") << "0\n";
  ckGaugeTable()[CK_GAUGE_RANGE] = 100;
  auto lines = draw(1, 1);
  // The marker 32 pixels right of the centre, then the rungs of steps 1, 0
  // and -1 at 53 + u, u and u - 53 (u = 53 x 16 / 1,820 = 0), each a pair of
  // bars from 20 to 26 pixels out.
  const std::vector<std::array<float, 4>> want = {
      {32, 18, 32, 24},  {20, 53, 26, 53},   {-20, 53, -26, 53},   {20, 0, 26, 0},
      {-20, 0, -26, 0},  {20, -53, 26, -53}, {-20, -53, -26, -53},
  };
  ASSERT_EQ(lines.size(), want.size());
  for (size_t i = 0; i < want.size(); i++)
    for (int k = 0; k < 4; k++) EXPECT_NEAR(lines[i][k], want[i][k], 1) << i << " " << k;
  // The reticle switch leaves marker and ladder out.
  ckSetGunsightOff(1);
  EXPECT_TRUE(draw(1, 1).empty());
  ckSetGunsightOff(0);
}

TEST_F(GunsightTest, TheLadderShowsACrossStraightUp) {
  std::ofstream("TESTA1.gst") << "0\n";
  sPitch = 16380;  // just under 90 degrees: steps 10, 9 (straight up) and 8
  auto lines = draw(1, 1);
  // Marker, two bars each for steps 10 and 8, the cross of step 9.
  EXPECT_EQ(lines.size(), 1u + 2 + 2 + 2);
}

}  // namespace
