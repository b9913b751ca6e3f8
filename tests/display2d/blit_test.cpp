// The 2D display's blits: what a drawing covers is put back exactly by its
// restore, pictures and fills are clipped at every side of the screen, and
// a turned picture turns about its pivot.
#include "d2_fixture.h"

#include "render/overlay.h"
#include "render/pixel_format.h"
#include "support/math_tables.h"

#include <algorithm>

namespace {

constexpr uint16_t kInk = 0xF800;

// A screen of distinct pixels, so that any pixel put back wrong shows.
void pattern() {
  uint8_t* p = d2Lock();
  for (int32_t y = 0; y < D2Test::kHeight; y++)
    for (int32_t x = 0; x < D2Test::kWidth; x++)
      ((uint16_t*)(void*)(p + (int64_t)y * gDisplay.pitch))[x] = (uint16_t)(0x0400 + y * D2Test::kWidth + x);
  d2Unlock();
}

struct SaveBuffer {
  explicit SaveBuffer(int32_t bytes) : b(grNewSaveBuffer(bytes)) {}
  ~SaveBuffer() { grFreeSaveBuffer(b); }
  GrSaveBuffer* b;
};

// An 8-bit picture w x h whose index is 1 + its position, index 0 at (0, 0).
std::vector<uint8_t> picture(int32_t w, int32_t h) {
  std::vector<uint8_t> p((size_t)w * h);
  for (int32_t i = 0; i < w * h; i++) p[(size_t)i] = (uint8_t)(i % 255);
  return p;
}
// A table in which index i is the pixel 0x8000 + i.
std::vector<uint16_t> table() {
  std::vector<uint16_t> t(256);
  for (int i = 0; i < 256; i++) t[(size_t)i] = (uint16_t)(0x8000 + i);
  return t;
}

class BlitTest : public D2Test {
 protected:
  void SetUp() override {
    D2Test::SetUp();
    ASSERT_TRUE(loadMathTables(TV_GAME_DIR "/defobj.trn"));
  }
  void TearDown() override {
    maFree();
    D2Test::TearDown();
  }
};

TEST_F(BlitTest, ALineAndItsRestoreLeaveTheScreenAsItWas) {
  const struct {
    const char* name;
    int32_t x0, y0, x1, y1;
  } cases[] = {
      {"inside", 3, 4, 40, 30},        {"steep", 10, 2, 12, 45},        {"right to left", 60, 40, 2, 1},
      {"off the left", -20, 10, 20, 20}, {"off the right", 40, 5, 90, 9},  {"off the top", 30, -15, 35, 12},
      {"off the bottom", 5, 40, 8, 70}, {"through a corner", -10, -10, 70, 60}, {"one point", 7, 7, 7, 7},
      {"wholly off", -50, -50, -10, -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pattern();
    const std::vector<uint16_t> before = screen();
    SaveBuffer save(2 * grRotatedImageSize(c.x0, c.y0, c.x1, c.y1));
    d2DrawLine(c.x0, c.y0, c.x1, c.y1, kInk, save.b);
    const std::vector<uint16_t> drawn = screen();
    int32_t inked = 0;
    for (size_t i = 0; i < drawn.size(); i++) inked += drawn[i] != before[i];
    EXPECT_EQ(inked, save.b->count) << "each pixel written is saved";
    d2RestoreLine(c.x0, c.y0, c.x1, c.y1, save.b);
    EXPECT_EQ(screen(), before);
  }
  // Both ends are drawn.
  pattern();
  d2DrawLine(3, 4, 40, 30, kInk, nullptr);
  EXPECT_EQ(at(3, 4), kInk);
  EXPECT_EQ(at(40, 30), kInk);
  // A buffer too small stops the line where it is full: the restore still
  // leaves nothing behind.
  pattern();
  const std::vector<uint16_t> before = screen();
  SaveBuffer small(10);
  d2DrawLine(0, 0, 63, 47, kInk, small.b);
  EXPECT_EQ(small.b->count, 5);
  d2RestoreLine(0, 0, 63, 47, small.b);
  EXPECT_EQ(screen(), before);
}

TEST_F(BlitTest, ATurnedPictureTurnsAboutItsPivotAndIsPutBack) {
  EXPECT_EQ(d2RotatedSaveSize(20, 10), 570);
  const std::vector<uint8_t> image = picture(20, 4);
  const std::vector<uint16_t> t = table();
  // Angle 0: unturned, pivot (2, 1) on the screen point (30, 20).
  pattern();
  SaveBuffer save(d2RotatedSaveSize(20, 4));
  d2DrawRotatedImage(2, 1, 20, 4, 0, 30, 20, image.data(), save.b, -1, 1, t.data(), nullptr, 0);
  for (int32_t v = 0; v < 4; v++)
    for (int32_t u = 0; u < 20; u++) ASSERT_EQ(at(28 + u, 19 + v), t[image[(size_t)v * 20 + u]]) << u << ", " << v;
  d2DrawRotatedImage(2, 1, 20, 4, 0, 30, 20, image.data(), save.b, -1, 1, t.data(), nullptr, 1);
  // A quarter turn: the picture's rows become columns, its right end points up.
  pattern();
  d2DrawRotatedImage(2, 1, 20, 4, 0x4000, 30, 30, image.data(), nullptr, -1, 1, t.data(), nullptr, 0);
  EXPECT_EQ(at(30, 30), t[image[1 * 20 + 2]]) << "the pivot stays on the point";
  EXPECT_EQ(at(30, 30 - 10), t[image[1 * 20 + 12]]) << "ten pixels right of the pivot lie ten up";
  // Every angle and place, half off the screen too, is put back exactly;
  // the transparent index is neither drawn nor saved.
  const struct {
    int32_t angle, x, y;
  } cases[] = {{0, 30, 20}, {0x4000, 30, 20}, {0x2000, 30, 20}, {0x9000, 30, 20}, {0x1234, 2, 3},
               {0xE000, 62, 46}, {0x6000, -5, 20}, {0, 30, -2}, {0x3000, 70, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    pattern();
    const std::vector<uint16_t> before = screen();
    SaveBuffer turned(d2RotatedSaveSize(20, 4));
    d2DrawRotatedImage(2, 1, 20, 4, c.angle, c.x, c.y, image.data(), turned.b, 7, 1, t.data(), nullptr, 0);
    for (uint16_t p : screen()) EXPECT_NE(p, t[7]) << "the transparent index is drawn";
    d2DrawRotatedImage(2, 1, 20, 4, c.angle, c.x, c.y, image.data(), turned.b, 7, 1, t.data(), nullptr, 1);
    EXPECT_EQ(screen(), before);
  }
}

// The pixels of the screen a rectangle covers (corners included).
std::vector<bool> covered(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  std::vector<bool> out((size_t)D2Test::kWidth * D2Test::kHeight, false);
  for (int32_t y = std::min(y0, y1); y <= std::max(y0, y1); y++)
    for (int32_t x = std::min(x0, x1); x <= std::max(x0, x1); x++)
      if (x >= 0 && y >= 0 && x < D2Test::kWidth && y < D2Test::kHeight) out[(size_t)y * D2Test::kWidth + x] = true;
  return out;
}

TEST_F(BlitTest, FillsAndPicturesAreClippedAtEverySide) {
  const struct {
    const char* name;
    int32_t x0, y0, x1, y1;
  } cases[] = {
      {"inside", 10, 10, 20, 15},     {"over the left", -8, 5, 4, 9},      {"over the right", 55, 5, 70, 9},
      {"over the top", 20, -6, 30, 3}, {"over the bottom", 20, 40, 30, 60}, {"over every side", -9, -9, 80, 80},
      {"left of the right side", 70, 5, 80, 9},
      {"corners given reversed", 20, 15, 10, 10},
  };
  const std::vector<uint16_t> t = table();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<bool> in = covered(c.x0, c.y0, c.x1, c.y1);
    // The filled rectangle: refused when its left lies past the right side
    // or its bottom past the bottom, else clipped.
    pattern();
    std::vector<uint16_t> before = screen();
    PfRect rect = {c.x0, c.y0, c.x1, c.y1};
    const bool refused = c.x0 > kWidth || c.y1 > kHeight;
    EXPECT_EQ(d2FillRectClipped(&rect, kInk), refused ? 1 : 0);
    std::vector<uint16_t> s = screen();
    for (size_t i = 0; i < s.size(); i++)
      ASSERT_EQ(s[i], in[i] && !refused ? kInk : before[i]) << "fill, pixel " << i;
    // A picture read row after row, its pixels off the screen stepped over.
    const int32_t w = std::abs(c.x1 - c.x0) + 1, h = std::abs(c.y1 - c.y0) + 1;
    const std::vector<uint8_t> image = picture(w, h);
    pattern();
    EXPECT_EQ(d2BlitBitmap(c.x0, c.y0, c.x1, c.y1, image.data(), nullptr, t.data()), 0);
    s = screen();
    const int32_t left = std::min(c.x0, c.x1), top = std::min(c.y0, c.y1);
    for (int32_t y = 0; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++) {
        const size_t i = (size_t)y * kWidth + x;
        const uint16_t want = in[i] ? t[image[(size_t)(y - top) * w + (x - left)]] : before[i];
        ASSERT_EQ(s[i], want) << "picture at " << x << ", " << y;
      }
    // Saved and put back.
    SaveBuffer save(2 * w * h);
    d2SaveBackground(c.x0, c.y0, c.x1, c.y1, save.b);
    PfRect over = {std::min(c.x0, c.x1), std::min(c.y0, c.y1), std::max(c.x0, c.x1), std::min(std::max(c.y0, c.y1), kHeight - 1)};
    d2FillRectClipped(&over, kInk);
    d2RestoreBackground(c.x0, c.y0, c.x1, c.y1, save.b);
    EXPECT_EQ(screen(), s);
    // A window of a picture placed at the corner.
    pattern();
    d2DrawImageStrip(0, 0, w - 1, h - 1, w, h, left, top, image.data(), t.data(), nullptr);
    EXPECT_EQ(screen(), s);
  }
  // Left of the screen's right side or below its bottom: nothing, 1.
  pattern();
  const std::vector<uint16_t> before = screen();
  PfRect right = {kWidth + 1, 0, kWidth + 5, 5}, below = {0, 0, 5, kHeight + 1};
  EXPECT_EQ(d2FillRectClipped(&right, kInk), 1);
  EXPECT_EQ(d2FillRectClipped(&below, kInk), 1);
  EXPECT_EQ(screen(), before);
}

TEST_F(BlitTest, APictureSkipsItsTransparentIndexAndAWindowStaysInsideThePicture) {
  const std::vector<uint16_t> t = table();
  std::vector<uint8_t> image = picture(8, 8);
  image[9] = 200;  // (1, 1)
  pattern();
  const std::vector<uint16_t> before = screen();
  EXPECT_EQ(d2DrawImage(10, 10, 17, 17, image.data(), nullptr, t.data(), 0x300 | 200), 0);
  EXPECT_EQ(at(11, 11), before[(size_t)11 * kWidth + 11]) << "the transparent index (low byte)";
  EXPECT_EQ(at(12, 11), t[image[10]]);
  EXPECT_EQ(d2DrawImage(0, 0, 7, 7, nullptr, nullptr, t.data(), 0), -1);
  // A window reaching past the picture is cut to it.
  pattern();
  d2DrawImageStrip(-4, 5, 20, 20, 8, 8, 30, 30, image.data(), t.data(), nullptr);
  EXPECT_EQ(at(30, 30), t[image[5 * 8 + 0]]);
  EXPECT_EQ(at(37, 32), t[image[7 * 8 + 7]]);
  EXPECT_EQ(at(38, 30), (uint16_t)(0x0400 + 30 * kWidth + 38));
  EXPECT_EQ(at(30, 33), (uint16_t)(0x0400 + 33 * kWidth + 30));
  // Without a pixel cache the palette makes the table (high bytes).
  BmColor palette[256] = {};
  palette[image[0]] = BmColor{0xFF00, 0, 0};
  d2DrawImage(0, 0, 0, 0, image.data(), palette, nullptr, -1);
  EXPECT_EQ(at(0, 0), grRgbToPixel(255, 0, 0));
}

TEST_F(BlitTest, ALampIsAFilledEllipseKeptOnTheScreen) {
  clear(0);
  d2FillEllipse(20, 20, 6, 4, kInk);
  EXPECT_EQ(at(20, 20), kInk);
  EXPECT_EQ(at(14, 20), kInk);
  EXPECT_EQ(at(26, 20), kInk);
  EXPECT_EQ(at(20, 16), kInk);
  EXPECT_EQ(at(20, 24), kInk);
  EXPECT_EQ(at(14, 16), 0) << "the corners of its box stay";
  EXPECT_EQ(at(26, 24), 0);
  // Over the corner of the screen: what lies on it is drawn.
  d2FillEllipse(0, 0, 5, 5, kInk);
  EXPECT_EQ(at(0, 0), kInk);
}

}  // namespace
