// Render ports: the limits and fields of a new port, the coordinate
// operations, and text and lines placed through a port on the recording
// device.
#include "device_fixture.h"
#include "render/color.h"
#include "render/render_port.h"
#include "render/stroke_font.h"
#include "render/texture_font.h"
#include "core/pack.h"
#include "render/font_atlas.h"

namespace {

// Checks what a port stores, how its operations turn port points into pixels, and what they send
// to the recording device. The base fixture brings up the colours and a 640 x 480 viewport, then
// empties the record, so that draws() afterwards shows the test's own output. Port coordinates run
// from the port's centre with y upwards, and the expected values apply that flip by hand. Text
// tests use a derived fixture that adds fonts and an archive on top. Both tear down in roughly the
// reverse order and free port_ in the base class.
class RenderPortTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // rnAllocPort returns null while the colours are down, so this has to succeed before a test
    // makes a port.
    ASSERT_NE(coInit(), 0);
    rnSetViewport(0, 0, 639, 479, 1.0f);
    pfRecordClear();
  }
  void TearDown() override {
    rnFreePort(port_);
    coShutdown();
    DeviceTest::TearDown();
  }
  // Owned by the fixture: a test assigns it once and leaves the freeing to TearDown, which also
  // copes with null. Assigning it a second time would leak the first port.
  RenderPort* port_ = nullptr;
};

TEST_F(RenderPortTest, APortNeedsTheColoursAndASensibleSize) {
  // The cases sit on both sides of each limit: 32 x 2 is made, while 31 wide, 1 high and 4097
  // either way are refused.
  const struct {
    int32_t width, height;
    bool made;
  } cases[] = {{31, 100, false}, {32, 1, false}, {32, 2, true}, {640, 480, true},
               {4097, 10, false}, {100, 4097, false}, {-5, 10, false}, {100, 0, false}};
  for (const auto& c : cases) {
    // The pitch is in bytes at two bytes a pixel, hence twice the width.
    RenderPort* port = rnAllocPort(14000, 2 * c.width, 0, 0, c.width, c.height);
    EXPECT_EQ(port != nullptr, c.made) << c.width << " x " << c.height;
    rnFreePort(port);
  }
  // 640 x 480 was accepted above, so the null that follows is due to the colours alone. TearDown
  // calls coShutdown again, so a second call has to be harmless.
  coShutdown();
  EXPECT_EQ(rnAllocPort(0, 1280, 0, 0, 640, 480), nullptr);
  rnFreePort(nullptr);
}

TEST_F(RenderPortTest, ANewPortsFields) {
  port_ = rnAllocPort(14000, 1280, 10, 20, 33, 50);
  ASSERT_NE(port_, nullptr);
  EXPECT_EQ(port_->x0, 10);
  EXPECT_EQ(port_->y0, 20);
  // The far corner is inclusive: 10 + 33 - 1 = 42 and 20 + 50 - 1 = 69.
  EXPECT_EQ(port_->x1, 42);
  EXPECT_EQ(port_->y1, 69);
  EXPECT_EQ(port_->pitch, 1280);
  EXPECT_EQ(port_->centreX, 16);  // odd width: the integer half
  EXPECT_EQ(port_->centreY, 25);
  EXPECT_EQ(port_->clipX, 0);
  EXPECT_EQ(port_->clipY, 0);
  EXPECT_EQ(port_->clipWidth, 33);
  EXPECT_EQ(port_->clipHeight, 50);
  EXPECT_EQ(port_->lineLimit, 50);
  // A byte offset to the port's first pixel: 20 lines of 1280 bytes plus 10 pixels of 2 bytes,
  // 25620.
  EXPECT_EQ(port_->originOffset, 20 * 1280 + 2 * 10);
  EXPECT_EQ(port_->spanCapacity, 50 * 512);
  EXPECT_EQ(port_->flags, 0u);
  EXPECT_EQ(port_->pixels, nullptr);
  // The line table starts directly behind the port structure, so nothing may be placed between the
  // two.
  EXPECT_EQ((void*)port_->lines, (void*)(port_ + 1));
  // The loop includes index 50: the table has one entry more than the port has lines.
  for (int32_t i = 0; i <= 50; i++) EXPECT_EQ(port_->lines[i].dirty, 0);

  rnAllocPortBuffer(port_);
  ASSERT_NE(port_->pixels, nullptr);
  // Index 1649 is the last pixel of 33 x 50, so this shows the buffer reaching the far corner as
  // well as starting out cleared.
  EXPECT_EQ(port_->pixels[33 * 50 - 1], 0);
  rnAllocPortBuffer(port_);  // replaces the old one
  rnFreePortBuffer(port_);
  EXPECT_EQ(port_->pixels, nullptr);
  rnAllocPortBuffer(port_);  // freed with the port
}

TEST_F(RenderPortTest, CoordinateOperations) {
  port_ = rnAllocPort(0, 1280, 10, 20, 33, 50);
  ASSERT_NE(port_, nullptr);
  int32_t x = 0, y = 0;
  rnPortToScreen(port_, &x, &y);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 25);
  rnScreenToPort(port_, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The centre is (16, 25) and y points up, giving 16 + 4 = 20 and 25 - 7 = 18. The port's own
  // position (10, 20) is not added.
  x = 4, y = 7;
  rnPortToScreen(port_, &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 18);

  // Both arguments are subtracted from the old centre: 16 - 3 = 13 and 25 - (-2) = 27.
  rnSetPortCentre(port_, 3, -2);
  EXPECT_EQ(port_->centreX, 13);
  EXPECT_EQ(port_->centreY, 27);
  // Arguments are left, top, right, bottom around the centre just set, so the order of these calls
  // matters: 13 - 10 = 3, 27 - 5 = 22, and the size is 20 x 10.
  rnSetPortClip(port_, -10, 5, 10, -5);
  EXPECT_EQ(port_->clipX, 3);
  EXPECT_EQ(port_->clipY, 22);
  EXPECT_EQ(port_->clipWidth, 20);
  EXPECT_EQ(port_->clipHeight, 10);
  rnSetPortOrigin(port_, 100, 7);
  EXPECT_EQ(port_->x, 100);
  EXPECT_EQ(port_->y, 7);
  EXPECT_EQ(port_->originOffset, 7 * 1280 + 200);

  // Limits are clamped to 0 through the port's height, 50.
  const struct {
    int32_t asked, kept;
  } limits[] = {{-3, 0}, {0, 0}, {20, 20}, {50, 50}, {99, 50}};
  for (const auto& l : limits) {
    rnSetPortLineLimit(port_, l.asked);
    EXPECT_EQ(rnGetPortLineLimit(port_), l.kept) << l.asked;
  }

  PfPoint p = {0, 0};
  // The same point serves as input and output, so the function must cope with the two being one
  // object. The top left pixel lies 320 left of and 240 above the centre.
  rnCentreCoords(&p, &p);
  EXPECT_EQ(p.x, -320);
  EXPECT_EQ(p.y, 240);

  // Null ports are tolerated.
  rnSetPortClip(nullptr, 0, 0, 1, 1);
  rnSetPortCentre(nullptr, 0, 0);
  rnSetPortOrigin(nullptr, 0, 0);
  rnSetPortLineLimit(nullptr, 3);
  EXPECT_EQ(rnGetPortLineLimit(nullptr), 0);
  rnAllocPortBuffer(nullptr);
  rnFreePortBuffer(nullptr);
}

// Text through ports needs the texture fonts, and centred text the screen fonts.
class PortTextTest : public RenderPortTest {
 protected:
  void SetUp() override {
    RenderPortTest::SetUp();
    // The texture fonts are made from the dialog fonts' atlases, so the dialog fonts come first.
    uiCreateDialogFonts(640);
    rnLoadTextFonts();
    // rnInit loads the screen fonts from the open archive and fails without them.
    ASSERT_EQ(pkOpenMain(TV_GAME_DIR "/def3d.trn", 0), 1);
    ASSERT_EQ(rnInit(), 1);
    // Half of 200 x 100 added to (100, 50) puts the port's centre at screen (200, 100), the base
    // of the expected positions below.
    port_ = rnAllocPort(0, 1280, 100, 50, 200, 100);
    ASSERT_NE(port_, nullptr);
    pfRecordClear();
  }
  void TearDown() override {
    rnShutdown();
    pkCloseMain();
    rnFreeTextFonts();
    uiDeleteFonts();
    RenderPortTest::TearDown();
  }
  // Left x and bottom y of the first quad drawn.
  static std::pair<float, float> start() {
    const auto d = draws();
    // With nothing drawn, an impossible position makes the comparison fail instead of indexing an
    // empty list.
    if (d.empty()) return {-1, -1};
    return {d[0][0].sx, d[0][0].sy};
  }
};

TEST_F(PortTextTest, ScreenTextIsPlacedFromTheScreensCentre) {
  // The frame-rate line: 10 pixels from the left, bottom line on line 17.
  rnScreenText(port_, 10 - 640 / 2, 480 / 2 - 17, "60", coGetPixel(7), 14);
  EXPECT_EQ(start(), std::make_pair(10.0f, 18.0f));
  EXPECT_EQ(draws().size(), 2u);
  const uint32_t rgb = coPixelToRgb(coGetPixel(7));
  // Swaps the ends of 0x00BBGGRR to make opaque ARGB: 0x00FF8040 would become 0xFF4080FF.
  const uint32_t argb = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
  EXPECT_EQ(draws()[0][0].color, argb);
  pfRecordClear();
  rnScreenText(nullptr, 0, 0, "60", 1, 14);
  EXPECT_TRUE(draws().empty());
}

TEST_F(PortTextTest, PortTextIsPlacedFromThePortsCentre) {
  // From the centre (200, 100), the point (5, 7) gives 205 and 100 - 7 + 1 = 94; the 1 is the
  // bottom edge below the text line.
  const struct {
    int32_t x, y;
    float sx, sy;
  } cases[] = {{0, 0, 200, 101}, {5, 7, 205, 94}, {-100, -49, 100, 150}};
  for (const auto& c : cases) {
    pfRecordClear();
    rnPortText(port_, c.x, c.y, "x", 1, 14);
    EXPECT_EQ(start(), std::make_pair(c.sx, c.sy)) << c.x << "," << c.y;
    pfRecordClear();
    rnPortTextEx(port_, c.x, c.y, "x", 1, 14, 5);
    EXPECT_EQ(start(), std::make_pair(c.sx, c.sy));
  }
  // Small sizes are raised to 11.
  pfRecordClear();
  rnPortText(port_, 0, 0, "x", 1, 2);
  // Vertex 0 is the bottom left and vertex 3 the top left, so their distance is the cell height.
  const float smallHeight = draws()[0][0].sy - draws()[0][3].sy;
  EXPECT_EQ(smallHeight, (float)rnTextFont(rnPickFontIndex(11))->cellHeight);
  pfRecordClear();
  rnPortText(nullptr, 0, 0, "x", 1, 14);
  rnPortTextEx(nullptr, 0, 0, "x", 1, 14, 0);
  rnPortTextCentred(nullptr, 0, 0, "x", 1, 0);
  rnPortTextClipped(nullptr, 0, 0, "x", 1, 0);
  EXPECT_TRUE(draws().empty());
}

TEST_F(PortTextTest, CentredTextMovesLeftByHalfItsCells) {
  ASSERT_EQ(rnFontCellWidth(0), 6);
  // Half of the character count times 6 is taken off: four characters move 12, three move 9. Font
  // numbers out of range still use a 6 pixel cell.
  const struct {
    const char* text;
    int32_t font;
    float sx;
  } cases[] = {{"abcd", 0, 200 - 12}, {"abc", 1, 200 - 9}, {"abc", 5, 200 - 9}, {"p", -3, 200 - 3}};
  for (const auto& c : cases) {
    pfRecordClear();
    rnPortTextCentred(port_, 0, 0, c.text, 1, c.font);
    EXPECT_EQ(start().first, c.sx) << c.text << " font " << c.font;
  }
}

TEST_F(PortTextTest, ClippedTextKeepsToThePortsClipRectangle) {
  rnSetPortClip(port_, -30, 20, 30, -20);  // port pixels 70..130 across, 30..70 down
  // Pen from port pixel 100 - 42 = 58 in steps of 6: 58 and 64 are left of
  // the rectangle, 70 is on its edge; 76 .. 118 draw; 124 is too close.
  rnPortTextClipped(port_, -42, 0, "abcdefghijklmn", 1, 0);
  const auto d = draws();
  ASSERT_EQ(d.size(), 8u);
  // Index 3 is the first character kept. Its place counts from the screen's centre, 320 - 42 + 18
  // = 296, whereas the clip test above works in port pixels.
  EXPECT_EQ(d[0][0].sx, (float)(320 - 42 + 3 * 6));
  pfRecordClear();
  rnPortTextClipped(port_, 0, 25, "abc", 1, 0);  // above the rectangle
  EXPECT_TRUE(draws().empty());
}

TEST_F(RenderPortTest, LinesJoinPortPointsInThePixelsColour) {
  port_ = rnAllocPort(0, 1280, 100, 50, 200, 100);
  ASSERT_NE(port_, nullptr);
  const uint16_t pixel = coGetPixel(CO_RED);
  rnPortLine(port_, -10, 5, 20, -15, pixel);
  auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(d[0].size(), 2u);
  // Around the centre (200, 100): 200 - 10 = 190 and 100 - 5 = 95. Lines get no extra 1 downwards,
  // unlike text.
  EXPECT_EQ(d[0][0].sx, 190.0f);
  EXPECT_EQ(d[0][0].sy, 95.0f);
  EXPECT_EQ(d[0][1].sx, 220.0f);
  EXPECT_EQ(d[0][1].sy, 115.0f);
  const uint32_t rgb = coPixelToRgb(pixel);
  EXPECT_EQ(d[0][0].color, 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
  pfRecordClear();
  rnPortLine(nullptr, 0, 0, 1, 1, pixel);
  EXPECT_TRUE(draws().empty());
}

TEST_F(RenderPortTest, PolylinesAreClosedOrOpenByTheCountsSign) {
  port_ = rnAllocPort(0, 1280, 0, 0, 640, 480);
  ASSERT_NE(port_, nullptr);
  const PfPoint pts[3] = {{0, 0}, {10, 0}, {10, 10}};
  // A positive count closes the shape, starting with the segment from the last point to the first;
  // a negative one leaves it open with one segment fewer than points. So 1 gives a single segment
  // of no length and -1 gives none.
  const struct {
    int32_t count;
    std::vector<std::pair<PfPoint, PfPoint>> segments;
  } cases[] = {
      {3, {{pts[2], pts[0]}, {pts[0], pts[1]}, {pts[1], pts[2]}}},
      {-3, {{pts[0], pts[1]}, {pts[1], pts[2]}}},
      {-2, {{pts[0], pts[1]}}},
      {1, {{pts[0], pts[0]}}},
      {-1, {}},
      {0, {}},
  };
  for (const auto& c : cases) {
    pfRecordClear();
    rnPortPolyline(port_, pts, c.count, 1);
    const auto d = draws();
    ASSERT_EQ(d.size(), c.segments.size()) << c.count;
    for (size_t i = 0; i < d.size(); i++) {
      EXPECT_EQ(d[i][0].sx, 320.0f + (float)c.segments[i].first.x);
      EXPECT_EQ(d[i][0].sy, 240.0f - (float)c.segments[i].first.y);
      EXPECT_EQ(d[i][1].sx, 320.0f + (float)c.segments[i].second.x);
      EXPECT_EQ(d[i][1].sy, 240.0f - (float)c.segments[i].second.y);
    }
  }
}

TEST_F(RenderPortTest, SoftwareRasteriserOperationsDrawNothing) {
  port_ = rnAllocPort(0, 1280, 0, 0, 640, 480);
  rnPortFillRect(port_, -10, -10, 10, 10, 1);
  EXPECT_EQ(rnSetPortBackground(port_, 1), 0);
  rnFlushPort(port_, 0);
  rnResetPortSpans(port_, 0);
  rnAddPortPolygon(nullptr, port_);
  // Counts every kind of record entry, so state changes are ruled out along with draws.
  EXPECT_EQ(pfRecordCount(), 0);
}

}  // namespace
