// The instruments on the recording device: a gauge value becomes a needle
// angle, a strip offset, a lamp's colour; the altimeter's three hands, the
// horizon and the engine dials; the range overrides of the weapons.
#include "cockpit_fixture.h"

#include "render/overlay.h"
#include "render/render_port.h"

#include <cmath>

namespace {

struct Instrument {
  int32_t type, gauge, x0, y0, x1, y1, inMin, inMax, outMin, outMax;
  std::vector<int32_t> looks;
};

class InstrumentTest : public CockpitTest {
 protected:
  // One instrument in the table, set up.
  InstrumentRecord& install(const Instrument& s) {
    ckReleaseInstruments();
    InstrumentRecord& r = gCkInst.records[0];
    r = InstrumentRecord{};
    int32_t words[] = {s.type, s.gauge, s.x0, s.y0, s.x1, s.y1, s.inMin, s.inMax, s.outMin, s.outMax};
    memcpy(r.w, words, sizeof words);
    for (size_t i = 0; i < s.looks.size(); i++) r.w[CK_W_LOOK + i] = s.looks[i];
    gCkInst.count = 1;
    gCkInst.setUp = 0;
    ckSetUpInstruments();
    return r;
  }
  // The end points of the lines drawn since the record was cleared.
  std::vector<std::array<float, 4>> lines2d() {
    std::vector<std::array<float, 4>> out;
    for (const auto& d : draws())
      if (d.size() == 2) out.push_back({d[0].sx, d[0].sy, d[1].sx, d[1].sy});
    return out;
  }
  void frame(int32_t gauge, int32_t value) {
    ckGaugeTable()[gauge] = value;
    pfRecordClear();
    ckUpdate();
  }
};

// A needle of length 100 from (320, 240) at `deg` clockwise from up.
void expectNeedleAt(const InstrumentRecord& r, double deg) {
  double a = deg * M_PI / 180;
  EXPECT_NEAR(r.w[CK_W_LAST_X], 320 + 100 * sin(a), 1.5) << deg;
  EXPECT_NEAR(r.w[CK_W_LAST_Y], 240 - 100 * cos(a), 1.5) << deg;
}

TEST_F(InstrumentTest, DialNeedlesPointWhereTheirRangesSay) {
  struct Case {
    int32_t gauge, inMin, inMax, outMin, outMax, value;
    double degrees;
  };
  const Case cases[] = {
      {13, 0, 100, 0, 270, 50, 135},    // halfway
      {13, 0, 100, 0, 270, 0, 0},       // straight up
      {13, 0, 100, 0, 270, 150, 270},   // clamped: the gauge index is above 3
      {3, 0, 100, 0, 270, 150, 405},    // engines 0..3 are not clamped
      {13, 0, 100, 0, 270, -40, 0},     // clamped at the low end
      {13, 100, 0, 0, 270, 25, 202.5},  // a reversed input range maps in reverse
      {13, 50, 50, 30, 270, 80, 30},    // no input span: the needle stays at its minimum
      {27, -4000, 4000, -150, 150, 2000, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    InstrumentRecord& r =
        install({CK_T_DIAL, c.gauge, 320, 240, 419, 239, c.inMin, c.inMax, c.outMin, c.outMax, {0xFFFFFF}});
    EXPECT_EQ(r.w[CK_W_LENGTH], -100);
    frame(c.gauge, c.value);
    expectNeedleAt(r, c.degrees);
    auto drawn = lines2d();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0][0], 320, 1);
    EXPECT_NEAR(drawn[0][1], 240, 1);
  }
}

TEST_F(InstrumentTest, LampsShowTheColourOfTheirStep) {
  struct Case {
    int32_t value;
    size_t rows;  // lines of the filled ellipse; 0 when the step's word is 0
    uint32_t look;
  };
  const uint32_t off = 0x401010, on = 0x20E020;
  const Case cases[] = {{0, 13, off}, {1, 13, on}, {7, 13, on}, {-3, 13, off}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    InstrumentRecord& r = install({CK_T_LAMP, 20, 100, 120, 112, 108, 0, 1, 0, 1, {(int32_t)off, (int32_t)on}});
    EXPECT_EQ(r.w[CK_W_IN_SPAN], 2);
    frame(20, c.value);
    auto drawn = draws();
    ASSERT_EQ(drawn.size(), c.rows);
    uint16_t pixel = ckLookPixel((int32_t)c.look);
    uint32_t rgb = coPixelToRgb(pixel);
    // The vertex colour is the pixel's colour (alpha aside).
    EXPECT_EQ(drawn[0][0].color & 0xFFFFFF,
              ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
  }
  // A zero word draws nothing.
  install({CK_T_LAMP, 20, 100, 120, 112, 108, 0, 1, 0, 1, {0, (int32_t)on}});
  frame(20, 0);
  EXPECT_TRUE(draws().empty());
}

TEST_F(InstrumentTest, TheAltimeterTurnsItsHandsOncePerThousandTenThousandAndHundredThousandFeet) {
  InstrumentRecord& r = install({CK_T_ALTIMETER, 12, 320, 240, 419, 239, 0, 1000, 0, 0, {0xFFFFFF, 0xFFFFFF, 0xFFFF00}});
  frame(12, 12345);
  auto drawn = lines2d();
  ASSERT_EQ(drawn.size(), 3u);
  auto at = [](double turns, double radius) {
    double a = turns * 2 * M_PI;
    return std::array<double, 2>{320 + radius * sin(a), 240 - radius * cos(a)};
  };
  auto hand1 = at(345.0 / 1000, 100), hand2 = at(2345.0 / 10000, 75), rim = at(8088.0 / 65536, 100),
       rimStart = at(8088.0 / 65536, 75);
  EXPECT_NEAR(drawn[0][2], hand1[0], 1.5);
  EXPECT_NEAR(drawn[0][3], hand1[1], 1.5);
  EXPECT_NEAR(drawn[1][2], hand2[0], 1.5);
  EXPECT_NEAR(drawn[1][3], hand2[1], 1.5);
  // The third hand is a pointer at the rim.
  EXPECT_NEAR(drawn[2][0], rimStart[0], 1.5);
  EXPECT_NEAR(drawn[2][1], rimStart[1], 1.5);
  EXPECT_NEAR(drawn[2][2], rim[0], 1.5);
  EXPECT_NEAR(drawn[2][3], rim[1], 1.5);
  // Hidden, it is not drawn.
  ckHideThirdHand();
  frame(12, 12345);
  EXPECT_EQ(lines2d().size(), 2u);
  ckShowThirdHand();
  (void)r;
}

TEST_F(InstrumentTest, EngineDialsDrawBothEnginesInTheFixedPass) {
  InstrumentRecord& r = install({CK_T_TWIN_12, 0, 320, 240, 419, 239, 0, 100, 0, 300, {0xFFFFFF, 0xFF8000}});
  EXPECT_EQ(r.w[CK_W_SOURCE], CK_NO_SOURCE);
  ckGaugeTable()[0] = 50;   // 150 degrees
  ckGaugeTable()[1] = 100;  // 300 degrees
  pfRecordClear();
  ckUpdate();
  EXPECT_TRUE(draws().empty());
  ckDrawFixedInstruments(0);
  auto drawn = lines2d();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_NEAR(drawn[0][2], 320 + 100 * sin(150 * M_PI / 180), 1.5);
  EXPECT_NEAR(drawn[0][3], 240 - 100 * cos(150 * M_PI / 180), 1.5);
  EXPECT_NEAR(drawn[1][2], 320 + 100 * sin(300 * M_PI / 180), 1.5);
}

TEST_F(InstrumentTest, ValueRangeOverridesKeepTheDirectionOfTheRange) {
  install({CK_T_DIAL, 33, 320, 240, 419, 239, 0, 10, 0, 270, {0xFFFFFF}});
  ckSetValueRange(&ckGaugeTable()[33], 5, 5);
  EXPECT_EQ(gCkInst.records[0].w[CK_W_IN_MIN], 5);
  EXPECT_EQ(gCkInst.records[0].w[CK_W_IN_MAX], 6);
  EXPECT_EQ(gCkInst.records[0].w[CK_W_VALUE], 2147483647);
  install({CK_T_DIAL, 34, 320, 240, 419, 239, 10, 0, 0, 270, {0xFFFFFF}});
  ckSetValueRange(&ckGaugeTable()[34], 0, 100);
  EXPECT_EQ(gCkInst.records[0].w[CK_W_IN_MIN], 100);
  EXPECT_EQ(gCkInst.records[0].w[CK_W_IN_MAX], 0);
  // An address outside the gauge table is ignored.
  int32_t elsewhere = 0;
  EXPECT_EQ(ckSetValueRange(&elsewhere, 1, 2), 0);
  for (auto& o : gCkInst.overrides) o = {};
}

class StripTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    compile(kTestArt);
    ckLoadArt("TESTA");
    ASSERT_EQ(gCkArt.imageCount, 2);
  }
  // The columns of the compass card the strip shows: u of its quad's left
  // and right, in image columns.
  std::array<float, 2> window() {
    const PageImage* page = grPageImage(1);
    auto d = draws();
    EXPECT_EQ(d.size(), 1u);
    if (d.empty() || !page) return {-1, -1};
    float left = 1e9f, right = -1e9f;
    for (const PfTlVertex& v : d[0]) left = std::min(left, v.tu), right = std::max(right, v.tu);
    return {(left - page->uLeft) * 256, (right - page->uLeft) * 256};
  }
};

TEST_F(StripTest, TheCompassCardShowsAWindowAboutTheHeading) {
  struct Case {
    int32_t heading, offset;
  };
  // Headings 0..360 onto columns 20..179 of a 200-column card.
  for (Case c : {Case{0, 20}, Case{90, 59}, Case{180, 99}, Case{360, 179}}) {
    SCOPED_TRACE(c.heading);
    install({CK_T_STRIP, 26, 490, 318, 530, 338, 0, 360, 20, 179, {CK_LOOK_IMAGE + 1}});
    frame(26, c.heading);
    EXPECT_EQ(gCkInst.records[0].w[CK_W_VALUE], c.offset);
    auto w = window();
    EXPECT_NEAR(w[0], c.offset - 20, 0.5);
    EXPECT_NEAR(w[1], c.offset + 21, 0.5);
  }
}

TEST_F(StripTest, AWindowThatWouldLeaveTheCardStaysOnIt) {
  // Output 0..199 puts the window half off the card at both ends.
  for (int32_t heading : {0, -50, 360, 1000}) {
    SCOPED_TRACE(heading);
    install({CK_T_STRIP, 26, 490, 318, 530, 338, 0, 360, 0, 199, {CK_LOOK_IMAGE + 1}});
    frame(26, heading);
    auto w = window();
    EXPECT_GE(w[0], -0.01);
    EXPECT_LE(w[1], 200.01);
  }
  // No input span: the window stays at the output minimum (then kept on the card).
  install({CK_T_STRIP, 26, 490, 318, 530, 338, 40, 40, 60, 120, {CK_LOOK_IMAGE + 1}});
  frame(26, 300);
  EXPECT_EQ(gCkInst.records[0].w[CK_W_VALUE], 60);
}

class HorizonTest : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    rnSetViewport(0, 0, 639, 479, 1.0f);
    port_ = rnAllocPort(0, 1280, 0, 0, 640, 480);
    ASSERT_NE(port_, nullptr);
    static RenderPort* port;
    port = port_;
    RenderImports links = gRenderImports;
    links.viewport = [](int32_t) { return port; };
    links.planeAngles = [](int32_t* roll, int32_t* pitch) { *roll = sRoll, *pitch = sPitch; };
    rnSetImports(&links);
  }
  void TearDown() override {
    rnFreePort(port_);
    InstrumentTest::TearDown();
  }
  RenderPort* port_ = nullptr;
  static int32_t sRoll, sPitch;
};
int32_t HorizonTest::sRoll, HorizonTest::sPitch;

TEST_F(HorizonTest, TheHorizonLineFollowsPitchAndRoll) {
  struct Case {
    int32_t roll, pitch;
    double y0, y1;  // screen y of the line's left and right ends
  };
  // Box 280..360 x 200..280: centre (320, 240), H = W = 40.
  const Case cases[] = {
      {0, 0, 240, 240},
      {0, 0x0800, 240 + 40 * 1.4 * sin(M_PI / 16), 240 + 40 * 1.4 * sin(M_PI / 16)},  // nose up: the line drops
      {0, 0x2000, 281, 281},  // held one below the box
      // Rolled right by 45 degrees: the world turns the other way, the
      // line's right end rises.
      {0x2000, 0, 240 + 40 * sin(M_PI / 4), 240 - 40 * sin(M_PI / 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    sRoll = c.roll, sPitch = c.pitch;
    install({CK_T_HORIZON, 0, 280, 280, 360, 200, 0, 0, 0, 0, {0x4A90D8, 0x8A5A2A, 0xFFFFFF}});
    pfRecordClear();
    ckDrawFixedInstruments(0);
    auto d = draws();
    ASSERT_EQ(d.size(), 3u);  // ground, sky, the line
    ASSERT_EQ(d[2].size(), 2u);
    EXPECT_NEAR(d[2][0].sy, c.y0, 2);
    EXPECT_NEAR(d[2][1].sy, c.y1, 2);
  }
}

}  // namespace
