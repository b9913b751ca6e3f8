// The span rasteriser: primitives filed as edges in the line buckets, the
// sweep that resolves them into spans, nearest first, and writes only the
// pixels whose colour changed since the last frame; its limits (pool,
// segments, edges of no height) and its map and cockpit variants.
#include "d2_fixture.h"

#include "core/pack.h"
#include "render/cockpit_internal.h"
#include "render/stroke_font.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kSky = 0x1234, kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;

// A rectangle of port coordinates (centre-relative, y up) as the port
// covers it: columns [cx + x0, cx + x1), lines [cy - y1, cy - y0).
struct Rect {
  int32_t x0, y0, x1, y1;
  uint16_t pixel;
};

// The picture of rectangles over a background, the first given in front:
// what the rasteriser must show, worked out pixel by pixel.
std::vector<uint16_t> expected(const std::vector<Rect>& rects, uint16_t background, int32_t w, int32_t h) {
  std::vector<uint16_t> out((size_t)w * h, background);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      for (const Rect& r : rects) {
        int32_t left = w / 2 + r.x0, right = w / 2 + r.x1, top = h / 2 - r.y1, bottom = h / 2 - r.y0;
        if (x >= left && x < right && y >= top && y < bottom) {
          out[(size_t)y * w + x] = r.pixel;
          break;
        }
      }
  return out;
}

int32_t differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
  int32_t n = 0;
  for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
  return n;
}

// One frame: the rectangles, the background behind them, the sweep.
void frame(RenderPort* port, const std::vector<Rect>& rects, uint16_t background) {
  for (const Rect& r : rects) rsPortFillRect(port, r.x0, r.y0, r.x1, r.y1, r.pixel);
  rsSetPortBackground(port, background);
  rsPortFillRect(port, -1000, -1000, 1000, 1000, background);
  rsFinishView(port);
}

// The edges filed in the port's buckets: each with its first line, start
// column, slope, end word, and how many other edges share it.
struct Filed {
  int32_t line, x, slope, end, shared;
  bool operator==(const Filed& o) const {
    return line == o.line && x == o.x && slope == o.slope && end == o.end && shared == o.shared;
  }
  bool operator<(const Filed& o) const {
    return std::tie(line, x, slope, end, shared) < std::tie(o.line, o.x, o.slope, o.end, o.shared);
  }
};
std::ostream& operator<<(std::ostream& os, const Filed& f) {
  return os << "{line " << f.line << " x " << f.x << " slope " << f.slope << " end " << f.end << " shared " << f.shared
            << "}";
}

std::vector<Filed> filed(const RenderPort* port) {
  std::vector<Filed> out;
  const SpanPool* pool = port->spanPool;
  for (int32_t line = 0; line <= port->height; line++)
    for (int32_t e = port->lines[line].edgeHead; e != RS_NONE; e = pool->records[e].bucketLink) {
      int32_t shared = 0;
      for (int32_t s = pool->records[e].sharedLink; s != RS_NONE; s = pool->records[s].sharedLink) shared++;
      out.push_back({line, pool->records[e].startX >> 16, pool->records[e].slope, pool->records[e].end, shared});
    }
  std::sort(out.begin(), out.end());
  return out;
}

class SpanTest : public D2Test {};

TEST_F(SpanTest, TheFirstPrimitiveInsertedIsInFront) {
  const struct {
    const char* name;
    std::vector<Rect> rects;
  } cases[] = {
      {"red over blue", {{-10, -10, 10, 10, kRed}, {-5, -20, 20, 5, kBlue}}},
      {"blue over red", {{-5, -20, 20, 5, kBlue}, {-10, -10, 10, 10, kRed}}},
      {"one inside the other", {{-3, -3, 3, 3, kGreen}, {-12, -12, 12, 12, kRed}}},
      {"three, the last behind both", {{0, 0, 8, 8, kRed}, {-4, -4, 4, 4, kGreen}, {-8, -8, 0, 0, kBlue}}},
      {"touching sides", {{-10, -5, 0, 5, kRed}, {0, -5, 10, 5, kBlue}}},
      {"over the port's sides", {{-100, -3, 100, 3, kRed}, {-5, -100, 5, 100, kBlue}}},
  };
  openPort();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rsResetPortSpans(port_, 0);
    frame(port_, c.rects, kSky);
    EXPECT_EQ(differing(screen(), expected(c.rects, kSky, kWidth, kHeight)), 0);
  }
}

TEST_F(SpanTest, OnlyThePixelsThatChangeAreWritten) {
  openPort();
  const std::vector<Rect> scene = {{-10, -10, 10, 10, kRed}, {-5, -20, 20, 5, kBlue}, {-30, -24, 30, -12, kGreen}};
  frame(port_, scene, kSky);
  EXPECT_EQ(rsPixelsWritten(port_), kWidth * kHeight) << "a new port is black";
  frame(port_, scene, kSky);
  EXPECT_EQ(rsPixelsWritten(port_), 0) << "the same scene again";

  // One pixel to the right: on each of its 20 lines the rectangle's old
  // left column goes back to the sky and a new right column turns red.
  const std::vector<Rect> square = {{-10, -10, 10, 10, kRed}};
  frame(port_, square, kSky);
  const std::vector<Rect> moved = {{-9, -10, 11, 10, kRed}};
  frame(port_, moved, kSky);
  EXPECT_EQ(rsPixelsWritten(port_), 2 * 20);
  EXPECT_EQ(differing(screen(), expected(moved, kSky, kWidth, kHeight)), 0);

  // A new background colour rewrites every pixel of it.
  frame(port_, moved, kGreen);
  EXPECT_EQ(rsPixelsWritten(port_), kWidth * kHeight - 20 * 20);
  EXPECT_EQ(differing(screen(), expected(moved, kGreen, kWidth, kHeight)), 0);
}

TEST_F(SpanTest, AfterAResetOnlyOtherColoursAreWritten) {
  openPort();
  frame(port_, {{-10, -10, 10, 10, kRed}}, kSky);
  // What is on the screen now does not count: the next frame is compared
  // with the reset colour everywhere.
  clear(kBlue);
  rsResetPortSpans(port_, kBlue);
  frame(port_, {}, kBlue);
  EXPECT_EQ(rsPixelsWritten(port_), 0);
  rsResetPortSpans(port_, kBlue);
  frame(port_, {{-10, -10, 10, 10, kRed}}, kBlue);
  EXPECT_EQ(rsPixelsWritten(port_), 20 * 20);
  EXPECT_EQ(differing(screen(), expected({{-10, -10, 10, 10, kRed}}, kBlue, kWidth, kHeight)), 0);
}

TEST_F(SpanTest, EdgesAreFiledByTheirFirstLine) {
  const int32_t cx = kWidth / 2, cy = kHeight / 2, limit = kHeight;
  auto polygon = [](std::vector<int32_t> points) {
    std::vector<int32_t> words = {(int32_t)(points.size() / 2) | RS_KIND_POLYGON, kRed};
    words.insert(words.end(), points.begin(), points.end());
    return words;
  };
  const struct {
    const char* name;
    std::vector<int32_t> list;
    std::vector<Filed> edges;
  } cases[] = {
      // The top edge is horizontal: only the two sloped ones.
      {"flat-top triangle", polygon({-8, 8, 8, 8, 0, -8}),
       {{cy - 8, cx - 8, 1 << 15, limit - (cy + 8), 0}, {cy - 8, cx + 8, -(1 << 15), limit - (cy + 8), 0}}},
      // The diagonal of a square split in two: filed once, shared.
      {"shared edge",
       [&] {
         std::vector<int32_t> a = polygon({-8, 8, 8, 8, 8, -8}), b = polygon({-8, 8, 8, -8, -8, -8});
         a.insert(a.end(), b.begin(), b.end());
         return a;
       }(),
       {{cy - 8, cx - 8, 0, limit - (cy + 8), 0}, {cy - 8, cx - 8, 1 << 16, limit - (cy + 8), 1},
        {cy - 8, cx + 8, 0, limit - (cy + 8), 0}}},
      // A size-9 dot: an octagon with corners of 9 / 3 = 3 (left column
      // X = cx + 0 - 4, top line Y = cy - 0 - 4).
      {"dot of size 9", {1 | RS_KIND_DOTS, kRed, 9, 0, 0},
       {{cy - 4, cx - 4 + 3, -(1 << 16), limit - (cy - 4 + 3), 0},
        {cy - 4, cx - 4 + 9 - 3, 1 << 16, limit - (cy - 4 + 3), 0},
        {cy - 4 + 3, cx - 4, 0, limit - (cy - 4 + 6), 0},
        {cy - 4 + 3, cx - 4 + 9, 0, limit - (cy - 4 + 6), 0},
        {cy - 4 + 6, cx - 4, 1 << 16, limit - (cy - 4 + 9), 0},
        {cy - 4 + 6, cx - 4 + 9, -(1 << 16), limit - (cy - 4 + 9), 0}}},
      {"dot of size 2", {1 | RS_KIND_DOTS, kRed, 2, 0, 0},
       {{cy - 1, cx - 1, 0, limit - (cy + 1), 0}, {cy - 1, cx + 1, 0, limit - (cy + 1), 0}}},
      {"dot nearer its size to the side", {1 | RS_KIND_DOTS, kRed, 9, -cx + 6, 0}, {}},
      {"every point left of the port", polygon({-cx, 0, -cx - 5, 5, -cx - 9, -5}), {}},
      // A triangle over the left side (its left corner at column -8, the
      // sloped edges 6 columns a line): the lines where an edge lies left
      // of the port are a vertical edge at x = 0.
      {"over the left side", polygon({-cx - 8, 0, 8, 8, 8, -8}),
       {{cy - 8, cx + 8, -6 << 16, limit - (cy - 1), 0}, {cy - 8, cx + 8, 0, limit - (cy + 8), 0},
        {cy - 1, 0, 0, limit - cy, 0}, {cy, 0, 0, limit - (cy + 2), 0},
        {cy + 2, 4, 6 << 16, limit - (cy + 8), 0}}},
      {"all points on one line", polygon({-8, 4, 0, 4, 8, 4}), {}},
  };
  openPort();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> list = c.list;
    list.push_back(0);
    rsAddPrimitives(list.data(), port_);
    std::vector<Filed> want = c.edges;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(filed(port_), want);
    rsFinishView(port_);
    EXPECT_TRUE(filed(port_).empty()) << "the sweep empties the buckets";
  }
}

TEST_F(SpanTest, WhatDoesNotFitIsDroppedAndCounted) {
  // A line strip of 150 segments keeps its first 99.
  openPort();
  std::vector<int32_t> strip = {151 | RS_KIND_STRIP, kRed};
  for (int32_t i = 0; i <= 150; i++) strip.push_back(i % 40 - 20), strip.push_back(i % 2 ? 10 : -10);
  strip.push_back(0);
  rsAddPrimitives(strip.data(), port_);
  SpanOverflow o = rsTakeOverflow(port_);
  EXPECT_EQ(o.segments, 150 - RS_LINE_SEGMENTS);
  rsFinishView(port_);

  // A pool of 600 records: primitives begun past its limit are dropped,
  // one whose edges run past its end is dropped whole, and the sweep draws
  // what was kept.
  openPort(600);
  clear(0);
  const std::vector<Rect> kept = {{-20, -20, 20, 20, kRed}};
  for (int32_t i = 0; i < 300; i++) rsPortFillRect(port_, -20, -20, 20, 20, kRed);
  o = rsTakeOverflow(port_);
  EXPECT_GT(o.primitives, 0);
  rsSetPortBackground(port_, kSky);
  rsFinishView(port_);
  EXPECT_EQ(differing(screen(), expected(kept, kSky, kWidth, kHeight)), 0);

  // Text of more strokes than the pool holds: dropped whole, nothing drawn.
  ASSERT_EQ(pkOpenMain(TV_GAME_DIR "/defobj.trn", 0), 1);
  ASSERT_EQ(rnInit(), 1);
  const std::string many(200, 'W');
  rsScreenText(port_, -30, 0, many.c_str(), kBlue, 0);
  EXPECT_EQ(rsTakeOverflow(port_).primitives, 1);
  rsSetPortBackground(port_, kSky);
  rsPortFillRect(port_, -1000, -1000, 1000, 1000, kSky);
  rsFinishView(port_);
  EXPECT_EQ(differing(screen(), expected({}, kSky, kWidth, kHeight)), 0);
  rnShutdown();
  pkCloseMain();
}

// 300 overlapping rectangles, no two edges alike: 600 edges on most lines,
// more runs than the frame's buffer holds. The lines whose runs did not fit
// are counted and still drawn, and the next frame, which cannot know what
// they show, writes them whole.
TEST_F(SpanTest, LinesWhoseRunsDoNotFitAreDrawnAndThenRewrittenWhole) {
  openPort();
  std::vector<Rect> crowd;
  for (int32_t i = 0; i < 300; i++) {
    const int32_t x0 = -32 + i % 32;
    crowd.push_back({x0, -24, x0 + 32, 24 - i / 32, i % 2 ? kRed : kBlue});
  }
  frame(port_, crowd, kSky);
  EXPECT_GT(rsTakeOverflow(port_).spanLines, 0);
  EXPECT_EQ(differing(screen(), expected(crowd, kSky, kWidth, kHeight)), 0);
  frame(port_, {}, kSky);
  EXPECT_EQ(differing(screen(), expected({}, kSky, kWidth, kHeight)), 0) << "a line kept the crowd's pixels";
}

TEST_F(SpanTest, TextIsFilledFromItsStrokesAndKeptFromThePortsSides) {
  ASSERT_EQ(pkOpenMain(TV_GAME_DIR "/defobj.trn", 0), 1);
  ASSERT_EQ(rnInit(), 1);
  openPort();
  auto ink = [](const std::vector<uint16_t>& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; y++)
      for (int32_t x = x0; x < x1; x++) n += s[(size_t)y * kWidth + x] == kRed;
    return n;
  };
  const int32_t advance = rnFontCellWidth(0), height = rnFontCellHeight(0);
  // An "H" from the centre: ink inside its cell above the baseline only.
  frame(port_, {}, kSky);
  rsPortText(port_, 0, 0, "H", kRed, 0);
  frame(port_, {}, kSky);
  std::vector<uint16_t> s = screen();
  // Its ink within its cell from the pen, down to the baseline's line.
  const int32_t inside = ink(s, kWidth / 2, kHeight / 2 - height, kWidth / 2 + advance, kHeight / 2 + 1);
  EXPECT_GT(inside, 6);
  EXPECT_EQ(ink(s, 0, 0, kWidth, kHeight), inside);
  // Past the margin of the port's right side the character is left out,
  // but the box of the text's background is drawn all the same.
  rsPortTextEx(port_, kWidth / 2 - 3, 0, "H", kRed, 0, kBlue);
  frame(port_, {}, kSky);
  s = screen();
  EXPECT_EQ(ink(s, 0, 0, kWidth, kHeight), 0);
  int32_t box = 0;
  for (uint16_t p : s) box += p == kBlue;
  EXPECT_GT(box, 0);
  rnShutdown();
  pkCloseMain();
}

TEST_F(SpanTest, TheMapViewShowsItsOwnPictureInSpansOfColourTwo) {
  openPort();
  rnAllocPortBuffer(port_);
  ASSERT_NE(port_->pixels, nullptr);
  for (int32_t i = 0; i < kWidth * kHeight; i++) port_->pixels[i] = (uint16_t)(0x100 + i);
  port_->flags = 0x2000;
  rsResetPortSpans(port_, 0);
  rsPortFillRect(port_, -4, -4, 4, 4, kRed);
  rsPortFillRect(port_, -1000, -1000, 1000, 1000, 2);
  rsFinishView(port_);
  std::vector<uint16_t> s = screen();
  for (int32_t y = 0; y < kHeight; y++)
    for (int32_t x = 0; x < kWidth; x++) {
      bool red = x >= kWidth / 2 - 4 && x < kWidth / 2 + 4 && y >= kHeight / 2 - 4 && y < kHeight / 2 + 4;
      ASSERT_EQ(s[(size_t)y * kWidth + x], red ? kRed : (uint16_t)(0x100 + y * kWidth + x)) << x << ", " << y;
    }
}

TEST_F(SpanTest, ACockpitViewLeavesThePanelAlone) {
  openPort();
  // A panel over the lower quarter and a window of it lit in the middle.
  alignas(8) uint8_t buffer[sizeof(PanelImage) + 4 * 12] = {};
  PanelImage* panel = (PanelImage*)(void*)buffer;
  const int32_t first = kWidth * 36;
  const int32_t ranges[3][2] = {{first, first + kWidth * 4 - 1}, {kWidth * 40 + 10, kWidth * 40 + 20}, {kWidth * 44, kWidth * 48 - 1}};
  panel->rangeCount = 3;
  for (int r = 0; r < 3; r++) panel->ranges[r][0] = ranges[r][0], panel->ranges[r][1] = ranges[r][1];
  PanelImage* saved = gCkArt.current;
  gCkArt.current = panel;
  clear(kBlue);
  port_->flags = 0x80;
  rsResetPortSpans(port_, 0);
  frame(port_, {{-100, -100, 100, 100, kRed}}, kSky);
  gCkArt.current = saved;
  std::vector<uint16_t> s = screen();
  for (int32_t p = 0; p < kWidth * kHeight; p++) {
    bool covered = false;
    for (const auto& r : ranges) covered = covered || (p >= r[0] && p <= r[1]);
    ASSERT_EQ(s[(size_t)p], covered ? kBlue : kRed) << "position " << p;
  }
}

}  // namespace
