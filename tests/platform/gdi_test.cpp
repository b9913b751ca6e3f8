// The drawing subset on the headless window system: bitmaps of every depth,
// copies, fills, lines, text, window canvases and what is presented.
#include "gdi_bytes.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_commctl_paint.h"
#include "platform/win/pf_control_paint.h"
#include "platform/window_fixture.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gdi_bytes::dib;

// A memory context over a new bitmap of one colour.
struct Surface {
  Surface(int32_t width, int32_t height, uint32_t rgb = 0xFFFFFF) : bitmap(pfCreateBitmap(width, height)) {
    EXPECT_NE(bitmap, 0u);
    pfSelectBitmap(dc, bitmap);
    fill(PfRect{0, 0, width, height}, rgb);
  }
  ~Surface() {
    pfDeleteDC(dc);
    pfDeleteBitmap(bitmap);
  }
  void fill(PfRect r, uint32_t rgb) const {
    PfGdiObj brush = pfCreateSolidBrush(rgb);
    pfFillRect(dc, &r, brush);
    pfDeleteObject(brush);
  }
  uint32_t at(int32_t x, int32_t y) const { return pfGetPixel(dc, x, y); }
  PfBitmap bitmap;
  PfDC dc = pfCreateCompatibleDC(0);
};

// The pixels of a bitmap made from bytes, row by row from the top.
std::vector<uint32_t> pixelsOf(const std::vector<uint8_t>& bytes, int32_t width, int32_t height) {
  PfBitmap b = pfCreateBitmapFromDib(bytes.data(), (uint32_t)bytes.size());
  EXPECT_NE(b, 0u);
  PfDC dc = pfCreateCompatibleDC(0);
  pfSelectBitmap(dc, b);
  std::vector<uint32_t> out;
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) out.push_back(pfGetPixel(dc, x, y));
  pfDeleteDC(dc);
  pfDeleteBitmap(b);
  return out;
}

const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

TEST(GdiBitmap, EveryDepthGivesTheSamePixels) {
  // 3 x 2 pictures: top row red, green, blue; bottom row white, black, red.
  const std::vector<uint32_t> expected = {R, G, B, W, K, R};
  const std::vector<uint32_t> table = {K, R, G, B, W};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"8 bits, bottom-up", dib(3, 2, 8, 0, table, {4, 0, 1, 0, 1, 2, 3, 0})},
      {"8 bits, top-down", dib(3, -2, 8, 0, table, {1, 2, 3, 0, 4, 0, 1, 0})},
      {"4 bits", dib(3, 2, 4, 0, table, {0x40, 0x10, 0, 0, 0x12, 0x30, 0, 0})},
      {"1 bit", dib(3, 2, 1, 0, {K, W}, {0x80, 0, 0, 0, 0, 0, 0, 0})},
      {"RLE8", dib(3, 2, 8, 1, table, {1, 4, 1, 0, 1, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1})},
      {"24 bits", dib(3, 2, 24, 0, {}, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0,
                                          0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0})},
      {"32 bits", dib(3, 2, 32, 0, {}, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0,
                                          0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0})},
      {"16 bits 5-5-5", dib(3, 2, 16, 0, {}, {0xFF, 0x7F, 0, 0, 0, 0x7C, 0, 0, 0, 0x7C, 0xE0, 0x03, 0x1F, 0, 0, 0})},
      {"16 bits 5-6-5 fields", dib(3, 2, 16, 3, {}, {0xFF, 0xFF, 0, 0, 0, 0xF8, 0, 0, 0, 0xF8, 0xE0, 0x07, 0x1F, 0, 0, 0},
                                   {0xF800, 0x07E0, 0x001F})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t width, height, bits;
    PfBitmap b = pfCreateBitmapFromDib(c.bytes.data(), (uint32_t)c.bytes.size());
    ASSERT_TRUE(pfGetBitmapInfo(b, &width, &height, &bits));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    pfDeleteBitmap(b);
    if (std::string(c.what) == "1 bit")  // two colours only: white at the top left, black elsewhere
      EXPECT_EQ(pixelsOf(c.bytes, 3, 2), (std::vector<uint32_t>{K, K, K, W, K, K}));
    else
      EXPECT_EQ(pixelsOf(c.bytes, 3, 2), expected);
  }
}

// A picture drawn straight onto a context gives the pixels a bitmap made
// from it and copied there gives: whole on the surface (made into pixels in
// place, a run-length one with black where its runs leave gaps), or hanging
// over any edge (only the part on the surface lands).
TEST(GdiBitmap, DrawnStraightOntoAContextAsACopyOfItsBitmapWould) {
  const std::vector<uint32_t> table = {K, R, G, B, W};
  const std::vector<std::vector<uint8_t>> pictures = {
      dib(3, 2, 8, 0, table, {4, 0, 1, 0, 1, 2, 3, 0}),
      dib(3, -2, 8, 0, table, {1, 2, 3, 0, 4, 0, 1, 0}),
      dib(3, 2, 8, 1, table, {1, 1, 0, 0, 3, 3, 0, 1}),  // the lower row's gap stays black
      dib(3, 2, 24, 0, {}, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0}),
  };
  const PfPoint places[] = {{0, 0}, {2, 1}, {3, 3}, {-1, -1}, {-2, 2}, {4, -1}, {5, 4}, {6, 0}, {-3, 0}};
  for (size_t p = 0; p < pictures.size(); p++)
    for (const PfPoint& at : places) {
      SCOPED_TRACE(testing::Message() << "picture " << p << " at " << at.x << "," << at.y);
      const std::vector<uint8_t>& bytes = pictures[p];
      Surface drawn(6, 5, 0x336699), copied(6, 5, 0x336699);
      PfBitmap b = pfCreateBitmapFromDib(bytes.data(), (uint32_t)bytes.size());
      PfDC source = pfCreateCompatibleDC(0);
      pfSelectBitmap(source, b);
      const int blitted = pfBitBlt(copied.dc, at.x, at.y, 3, 2, source, 0, 0, SRCCOPY);
      EXPECT_EQ(pfDrawDib(drawn.dc, at.x, at.y, bytes.data(), (uint32_t)bytes.size()), blitted);
      pfDeleteDC(source);
      pfDeleteBitmap(b);
      for (int32_t y = 0; y < 5; y++)
        for (int32_t x = 0; x < 6; x++) ASSERT_EQ(drawn.at(x, y), copied.at(x, y)) << "pixel " << x << "," << y;
    }
  // Malformed bytes draw nothing.
  Surface s(4, 4, 0x336699);
  std::vector<uint8_t> cut = pictures[0];
  cut.resize(cut.size() - 3);
  EXPECT_EQ(pfDrawDib(s.dc, 0, 0, cut.data(), (uint32_t)cut.size()), 0);
  EXPECT_EQ(pfDrawDib(s.dc, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(s.at(0, 0), 0x336699u);
}

TEST(GdiBitmap, IndicesOutsideTheColourTableAreBlack) {
  // A two-colour table: every other index, in each indexed depth, draws black.
  const std::vector<uint32_t> table = {R, G};
  EXPECT_EQ(pixelsOf(dib(4, 1, 8, 0, table, {0, 1, 2, 255}), 4, 1), (std::vector<uint32_t>{R, G, K, K}));
  EXPECT_EQ(pixelsOf(dib(4, 1, 4, 0, table, {0x01, 0x2F, 0, 0}), 4, 1), (std::vector<uint32_t>{R, G, K, K}));
  EXPECT_EQ(pixelsOf(dib(4, 1, 8, 1, table, {2, 1, 1, 7, 1, 0, 0, 1}), 4, 1), (std::vector<uint32_t>{G, G, K, R}));
}

TEST(GdiBitmap, Rle8RunsEscapesAndCuts) {
  const std::vector<uint32_t> table = {K, R, G, B};
  struct Case {
    const char* what;
    std::vector<uint8_t> runs;
    std::vector<uint32_t> expected;  // 4 x 3, top row first
  };
  const Case cases[] = {
      // A delta moves 2 right and 1 up; skipped pixels stay black, a run past the edge is cut.
      {"delta", {1, 1, 0, 2, 2, 1, 2, 3, 0, 1}, {K, K, K, K, K, K, K, B, R, K, K, K}},
      // An odd literal run is padded to a whole word before the next code.
      {"padded literal", {0, 3, 1, 2, 3, 0, 1, 2, 0, 1}, {K, K, K, K, K, K, K, K, R, G, B, G}},
      // A run past the right edge is cut; the end of the stream ends the picture.
      {"run past the edge", {9, 3, 0, 0, 2, 1}, {K, K, K, K, R, R, K, K, B, B, B, B}},
      // A literal run that the stream does not hold is not read past its end.
      {"truncated literal", {1, 2, 0, 5, 1}, {K, K, K, K, K, K, K, K, G, K, K, K}},
      // Moving above the top row ends the drawing without writing outside.
      {"delta above the top", {0, 2, 0, 9, 1, 1}, {K, K, K, K, K, K, K, K, K, K, K, K}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pixelsOf(dib(4, 3, 8, 1, table, c.runs), 4, 3), c.expected);
  }
}

TEST(GdiBitmap, MalformedBitmapsAreRefused) {
  const std::vector<uint8_t> good = dib(3, 2, 8, 0, {K, R}, std::vector<uint8_t>(8, 1));
  ASSERT_TRUE(pfDibInfo(good.data(), (uint32_t)good.size(), nullptr));
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  };
  const Case cases[] = {
      {"header longer than the bytes", 0, 0xFF}, {"width 0", 4, 0}, {"height 0", 8, 0},
      {"7 bits a pixel", 14, 7},                  {"RLE4", 16, 2},   {"colour count 300", 33, 1},
      {"huge width", 7, 0x7F},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.offset] = c.value;
    EXPECT_FALSE(pfDibInfo(bad.data(), (uint32_t)bad.size(), nullptr)) << c.what;
    EXPECT_EQ(pfCreateBitmapFromDib(bad.data(), (uint32_t)bad.size()), 0u) << c.what;
  }
  EXPECT_FALSE(pfDibInfo(good.data(), (uint32_t)good.size() - 1, nullptr)) << "rows cut";
  const std::vector<uint8_t> topDownRle = dib(3, -2, 8, 1, {K}, {0, 1});
  EXPECT_FALSE(pfDibInfo(topDownRle.data(), (uint32_t)topDownRle.size(), nullptr));
  const std::vector<uint8_t> rle24 = dib(3, 2, 24, 1, {}, {0, 1});
  EXPECT_FALSE(pfDibInfo(rle24.data(), (uint32_t)rle24.size(), nullptr));
  EXPECT_FALSE(pfDibInfo(nullptr, 100, nullptr));
  // A run-length picture's sides are not bounded by its bytes, only by the
  // largest side.
  const struct {
    int32_t width, height;
    bool valid;
  } sides[] = {{PF_MAX_BITMAP_SIDE, 1, true},      {PF_MAX_BITMAP_SIDE + 1, 1, false},
               {1, PF_MAX_BITMAP_SIDE, true},      {1, PF_MAX_BITMAP_SIDE + 1, false},
               {INT32_MAX, 1, false}};
  for (const auto& side : sides) {
    const std::vector<uint8_t> rle = dib(side.width, side.height, 8, 1, {K}, {0, 1});
    EXPECT_EQ(pfDibInfo(rle.data(), (uint32_t)rle.size(), nullptr), side.valid ? 1 : 0)
        << side.width << " x " << side.height;
  }
  EXPECT_EQ(pfCreateBitmap(0, 5), 0u);
  EXPECT_EQ(pfCreateBitmap(5, PF_MAX_BITMAP_SIDE + 1), 0u);
}

// A bit-field bitmap whose header claims `header` bytes: the 40 bytes of the
// header, the three 5-6-5 masks cut or padded to the claimed size, then one
// 16-bit pixel (pure red) and its row padding. Nothing follows the pixels.
std::vector<uint8_t> fieldsWithHeader(uint32_t header) {
  std::vector<uint8_t> b = dib(1, 1, 16, 3, {}, {}, {0xF800, 0x07E0, 0x001F});
  b[0] = (uint8_t)header;
  b.resize(header);
  gdi_bytes::put32(&b, 0xF800);
  return b;
}

TEST(GdiBitmap, FieldMasksMustLieInsideTheHeaderOrAfterIt) {
  // A header ending inside the masks: the masks would be read past the bytes.
  for (uint32_t header : {41u, 44u, 47u, 51u}) {
    std::vector<uint8_t> bytes = fieldsWithHeader(header);  // exactly that long, on the heap
    EXPECT_FALSE(pfDibInfo(bytes.data(), (uint32_t)bytes.size(), nullptr)) << header;
    EXPECT_EQ(pfCreateBitmapFromDib(bytes.data(), (uint32_t)bytes.size()), 0u) << header;
  }
  // The reproducer a fuzzer found: a 47-byte header in 51 bytes.
  const std::vector<uint8_t> found = {
      0x2f, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02,
      0x00, 0x10, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0xbd, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2e, 0x7a, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x70, 0x00, 0x00, 0xff, 0xff, 0xff};
  ASSERT_EQ(found.size(), 51u);
  EXPECT_EQ(pfCreateBitmapFromDib(found.data(), (uint32_t)found.size()), 0u);
  // A header of 52 bytes or more holds the masks as its own fields.
  for (uint32_t header : {52u, 56u}) {
    SCOPED_TRACE(header);
    EXPECT_EQ(pixelsOf(fieldsWithHeader(header), 1, 1), std::vector<uint32_t>{R});
  }
}

TEST(GdiBitmap, BmpFilesLoadFromTheProgramsFolder) {
  ScratchDir scratch;
  std::vector<uint8_t> body = dib(3, 2, 8, 0, {K, R, G, B, W}, {4, 0, 1, 0, 1, 2, 3, 0});
  // A file whose pixels start 6 bytes after the colour table, as the header's offset says.
  const uint32_t gap = 6, offset = 14 + 40 + 5 * 4 + gap;
  std::vector<uint8_t> file = {'B', 'M'};
  gdi_bytes::put32(&file, (uint32_t)(14 + body.size() + gap));
  gdi_bytes::put32(&file, 0);
  gdi_bytes::put32(&file, offset);
  file.insert(file.end(), body.begin(), body.begin() + 60);
  file.insert(file.end(), gap, 0xEE);
  file.insert(file.end(), body.begin() + 60, body.end());
  FILE* f = fopen("Banner.BMP", "wb");
  ASSERT_NE(f, nullptr);
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
  PfBitmap b = pfLoadBitmapFile("banner.bmp");  // found without regard to case
  ASSERT_NE(b, 0u);
  PfDC dc = pfCreateCompatibleDC(0);
  pfSelectBitmap(dc, b);
  EXPECT_EQ(pfGetPixel(dc, 0, 0), R);
  EXPECT_EQ(pfGetPixel(dc, 2, 1), R);
  EXPECT_EQ(pfGetPixel(dc, 0, 1), W);
  pfDeleteDC(dc);
  pfDeleteBitmap(b);
  EXPECT_EQ(pfLoadBitmapFile("missing.bmp"), 0u);
  f = fopen("short.bmp", "wb");
  fwrite(file.data(), 1, 30, f);
  fclose(f);
  EXPECT_EQ(pfLoadBitmapFile("short.bmp"), 0u);
}

// A file as the screenshot key writes it: 16 bits with 5-6-5 masks after the
// 40-byte header (pixels at offset 66), rows bottom-up and padded to 4 bytes.
TEST(GdiBitmap, ScreenshotLayoutFilesReadBackThroughAMemoryContext) {
  ScratchDir scratch;
  // 3 x 2: top row red, green, blue; bottom row white, black, red.
  const std::vector<uint8_t> rows = {0xFF, 0xFF, 0x00, 0x00, 0x00, 0xF8, 0, 0,   // bottom row first
                                     0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};
  std::vector<uint8_t> body = dib(3, 2, 16, 3, {}, rows, {0xF800, 0x07E0, 0x001F});
  std::vector<uint8_t> file = {'B', 'M'};
  gdi_bytes::put32(&file, (uint32_t)(14 + body.size()));
  gdi_bytes::put32(&file, 0);
  gdi_bytes::put32(&file, 66);
  file.insert(file.end(), body.begin(), body.end());
  ASSERT_EQ(file.size(), 66u + rows.size());
  FILE* f = fopen("Scr0000.bmp", "wb");
  ASSERT_NE(f, nullptr);
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);

  PfBitmap shot = pfLoadBitmapFile("Scr0000.bmp");
  ASSERT_NE(shot, 0u);
  int32_t width, height, bits;
  ASSERT_TRUE(pfGetBitmapInfo(shot, &width, &height, &bits));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(bits, 16);
  PfDC dc = pfCreateCompatibleDC(0);
  EXPECT_NE(pfSelectBitmap(dc, shot), 0u) << "the stock bitmap was selected before";
  std::vector<uint32_t> seen;
  for (int32_t y = 0; y < 2; y++)
    for (int32_t x = 0; x < 3; x++) seen.push_back(pfGetPixel(dc, x, y));
  EXPECT_EQ(seen, (std::vector<uint32_t>{R, G, B, W, K, R}));
  pfDeleteDC(dc);
  pfDeleteBitmap(shot);
}

TEST(GdiDraw, CopiesAreClippedAndOrWhenAsked) {
  Surface from(4, 4, 0x000011);
  from.fill(PfRect{0, 0, 2, 2}, 0x220000);
  Surface to(6, 6, 0x003300);
  // A copy hanging over the top left corner: only the part inside lands.
  EXPECT_EQ(pfBitBlt(to.dc, -1, -1, 4, 4, from.dc, 0, 0, SRCCOPY), 1);
  EXPECT_EQ(to.at(0, 0), 0x220000u);  // source (1, 1)
  EXPECT_EQ(to.at(1, 1), 0x000011u);  // source (2, 2)
  EXPECT_EQ(to.at(3, 3), 0x003300u);  // outside the copy
  // A source rectangle past the source's edge copies only what exists.
  EXPECT_EQ(pfBitBlt(to.dc, 4, 4, 4, 4, from.dc, 2, 2, SRCCOPY), 1);
  EXPECT_EQ(to.at(5, 5), 0x000011u);
  // SRCPAINT ORs the source onto the target.
  EXPECT_EQ(pfBitBlt(to.dc, 3, 0, 2, 2, from.dc, 0, 0, SRCPAINT), 1);
  EXPECT_EQ(to.at(3, 0), 0x223300u);
  EXPECT_EQ(pfBitBlt(to.dc, 0, 0, 1, 1, from.dc, 0, 0, 0x00BB0226), 0);  // not a supported operation
  EXPECT_EQ(pfBitBlt(to.dc, 0, 0, 1, 1, 12345, 0, 0, SRCCOPY), 0);
  // Keyed copies leave the key colour out.
  Surface keyed(2, 1, 0xFF00FF);
  keyed.fill(PfRect{1, 0, 2, 1}, 0x123456);
  EXPECT_EQ(pfTransparentBlt(to.dc, 0, 5, 2, 1, keyed.dc, 0, 0, 0xFF00FF), 1);
  EXPECT_EQ(to.at(0, 5), 0x003300u);
  EXPECT_EQ(to.at(1, 5), 0x123456u);
}

TEST(GdiDraw, CopyWithinOneSurfaceMovesRowsDownIntact) {
  Surface s(2, 4, 0);
  for (int32_t y = 0; y < 4; y++) s.fill(PfRect{0, y, 2, y + 1}, (uint32_t)(y + 1));
  pfBitBlt(s.dc, 0, 1, 2, 3, s.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(s.at(0, 0), 1u);
  EXPECT_EQ(s.at(0, 1), 1u);
  EXPECT_EQ(s.at(0, 2), 2u);
  EXPECT_EQ(s.at(1, 3), 3u);
}

TEST(GdiDraw, FillsRectanglesLinesAndPixels) {
  Surface s(10, 10, W);
  PfGdiObj pen = pfCreatePen(1, R);
  PfGdiObj brush = pfCreateSolidBrush(B);
  pfSelectObject(s.dc, pen);
  EXPECT_EQ(pfSelectObject(s.dc, brush), pfGetStockObject(WHITE_BRUSH));
  pfRectangle(s.dc, 1, 1, 5, 5);
  EXPECT_EQ(s.at(1, 1), R);
  EXPECT_EQ(s.at(4, 4), R);
  EXPECT_EQ(s.at(2, 2), B);
  EXPECT_EQ(s.at(5, 5), W);  // right and bottom left out
  pfSelectObject(s.dc, pfGetStockObject(NULL_BRUSH));
  s.fill(PfRect{6, 0, 10, 4}, G);
  pfRectangle(s.dc, 6, 0, 10, 4);
  EXPECT_EQ(s.at(7, 1), G);  // a hollow brush leaves the inside
  pfMoveTo(s.dc, 0, 9);
  pfLineTo(s.dc, 9, 9);
  EXPECT_EQ(s.at(0, 9), R);
  EXPECT_EQ(s.at(8, 9), R);
  EXPECT_EQ(s.at(9, 9), W);  // the end point is left out
  pfMoveTo(s.dc, 6, 5);
  pfLineTo(s.dc, 9, 8);
  EXPECT_EQ(s.at(7, 6), R);
  EXPECT_EQ(s.at(8, 7), R);
  PfRect all = {-5, -5, 50, 50};
  EXPECT_EQ(pfFillRect(s.dc, &all, pfGetStockObject(BLACK_BRUSH)), 1);  // clipped, not outside
  EXPECT_EQ(s.at(9, 9), K);
  EXPECT_EQ(pfFillRect(s.dc, &all, pen), 0);  // a pen is not a brush
  EXPECT_EQ(pfSetPixel(s.dc, 3, 3, 0xFF123456), 0x123456u);
  EXPECT_EQ(s.at(3, 3), 0x123456u);
  EXPECT_EQ(pfGetPixel(s.dc, 10, 0), CLR_INVALID);
  EXPECT_EQ(pfGetPixel(s.dc, -1, 0), CLR_INVALID);
  pfDeleteObject(pen);
  pfDeleteObject(brush);
  EXPECT_EQ(pfDeleteObject(pfGetStockObject(BLACK_BRUSH)), 0);
}

// The dotted focus frame: every other pixel of the rectangle's inside edge,
// counted from its left and top, whatever part of it lies off the surface.
TEST(GdiDraw, FocusFrameDotsOnlyWhatLiesOnTheSurface) {
  const PfRect cases[] = {{1, 1, 8, 7},        {0, 0, 12, 9},        {-3, -2, 5, 6},       {-4, 3, 40, 30},
                          {2, -7, 9, 4000},    {-30001, -30000, 30000, 30001},             {5, 5, 5, 9},
                          {6, 6, 2, 2},        {11, 8, 20, 20},       {-9, -9, 0, 0},       {3, 4, 4, 5}};
  for (const PfRect& r : cases) {
    Surface got(12, 9, W), want(12, 9, W);
    pfDrawFocus(got.dc, r);
    for (int64_t x = r.left; x < r.right; x += 2)
      for (int64_t y : {(int64_t)r.top, (int64_t)r.bottom - 1})
        if (x >= 0 && x < 12 && y >= 0 && y < 9) pfSetPixel(want.dc, (int32_t)x, (int32_t)y, PF_DARK_COLOR);
    for (int64_t y = r.top; y < r.bottom; y += 2)
      for (int64_t x : {(int64_t)r.left, (int64_t)r.right - 1})
        if (x >= 0 && x < 12 && y >= 0 && y < 9) pfSetPixel(want.dc, (int32_t)x, (int32_t)y, PF_DARK_COLOR);
    for (int32_t y = 0; y < 9; y++)
      for (int32_t x = 0; x < 12; x++)
        EXPECT_EQ(got.at(x, y), want.at(x, y)) << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                               << " at " << x << "," << y;
  }
  pfDrawFocus(0, PfRect{0, 0, 4, 4});  // a stale context draws nothing
}

TEST(GdiDraw, ObjectHandlesStayTheirOwnThroughManyCreations) {
  PfGdiObj first = pfCreateSolidBrush(G);
  pfDeleteObject(first);
  // Past 32768 objects the serial wraps without a handle turning into a stock object's.
  for (int i = 0; i < 0x8000 + 8; i++) ASSERT_EQ(pfDeleteObject(pfCreateSolidBrush(G)), 1) << i;
  Surface s(2, 2, W);
  PfGdiObj brush = pfCreateSolidBrush(R);
  PfRect all = {0, 0, 2, 2};
  EXPECT_EQ(pfFillRect(s.dc, &all, brush), 1);
  EXPECT_EQ(s.at(1, 1), R);
  EXPECT_EQ(pfDeleteObject(first), 0);  // stale
  EXPECT_EQ(pfDeleteObject(brush), 1);
}

TEST(GdiDraw, ContextsWithoutSurfacesAndStaleHandles) {
  PfDC dc = pfCreateCompatibleDC(0);
  EXPECT_EQ(pfGetPixel(dc, 0, 0), CLR_INVALID);
  PfBitmap b = pfCreateBitmap(2, 2);
  EXPECT_NE(pfSelectBitmap(dc, b), 0u);
  PfDC other = pfCreateCompatibleDC(0);
  pfSelectBitmap(other, b);  // a bitmap is in one context at a time
  EXPECT_EQ(pfGetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(pfGetPixel(other, 0, 0), 0u);
  pfDeleteBitmap(b);
  EXPECT_EQ(pfGetPixel(other, 0, 0), CLR_INVALID);  // the deleted bitmap left the context
  EXPECT_EQ(pfDeleteDC(dc), 1);
  EXPECT_EQ(pfDeleteDC(dc), 0);
  EXPECT_EQ(pfSetTextColor(dc, 0), CLR_INVALID);
  pfDeleteDC(other);
}

TEST(GdiText, ExtentAndDrawing) {
  Surface s(200, 40, W);
  PfSize one, two, empty;
  ASSERT_TRUE(pfGetTextExtent(s.dc, "Exit", -1, &one));
  ASSERT_TRUE(pfGetTextExtent(s.dc, "Exit Exit", -1, &two));
  ASSERT_TRUE(pfGetTextExtent(s.dc, "", 0, &empty));
  EXPECT_GT(one.cx, 15);
  EXPECT_LT(one.cx, 50);
  EXPECT_GT(two.cx, 2 * one.cx);
  EXPECT_EQ(empty.cx, 0);
  EXPECT_GE(one.cy, 13);  // the default font's cell is 14 pixels or so
  EXPECT_LE(one.cy, 18);
  PfGdiObj big = pfCreateFont(28, 1);
  pfSelectObject(s.dc, big);
  PfSize large;
  pfGetTextExtent(s.dc, "Exit", -1, &large);
  EXPECT_GT(large.cx, one.cx * 3 / 2);
  pfSelectObject(s.dc, pfGetStockObject(DEFAULT_FONT));
  pfDeleteObject(big);

  // Transparent: only glyph pixels change, inside the text's cell; some at full cover.
  pfSetBkMode(s.dc, TRANSPARENT);
  pfSetTextColor(s.dc, B);
  ASSERT_TRUE(pfTextOut(s.dc, 20, 10, "Exit", -1));
  int inked = 0, full = 0;
  for (int32_t y = 0; y < 40; y++)
    for (int32_t x = 0; x < 200; x++) {
      uint32_t p = s.at(x, y);
      if (p == W) continue;
      inked++;
      full += p == B;
      EXPECT_TRUE(x >= 20 && x < 20 + one.cx + 1 && y >= 10 && y < 10 + one.cy) << x << "," << y;
    }
  EXPECT_GT(inked, 20);
  EXPECT_GT(full, 5);

  // Centred and opaque: the cell is filled with the background colour around x.
  Surface c(200, 40, W);
  pfSetTextAlign(c.dc, TA_CENTER | TA_TOP);
  pfSetBkColor(c.dc, G);
  pfTextOut(c.dc, 100, 5, "Exit", -1);
  EXPECT_EQ(c.at(100 - one.cx / 2 + 1, 5), G);
  EXPECT_EQ(c.at(100 + one.cx / 2 - 2, 5 + one.cy - 1), G);
  EXPECT_EQ(c.at(100 - one.cx / 2 - 2, 5), W);
  EXPECT_EQ(c.at(100, 5 + one.cy + 1), W);
}

// Text running off any edge of a surface: the part on it is what the same
// text drawn on a larger surface shows there, in either background mode.
TEST(GdiText, TextCutAtTheEdgesIsTheWholeTextCropped) {
  constexpr int32_t kW = 24, kH = 10, kMargin = 40;  // the larger surface: the small one at (kMargin, kMargin)
  struct Case {
    int32_t x, y;
    int mode;
  } const cases[] = {
      {-7, -5, TRANSPARENT}, {-7, -5, OPAQUE}, {kW - 9, kH - 6, TRANSPARENT}, {kW - 9, kH - 6, OPAQUE},
      {-3, 2, OPAQUE},       {4, -12, TRANSPARENT}, {-60, 0, OPAQUE},       {kW + 2, 0, OPAQUE},
  };
  for (const Case& c : cases) {
    Surface small(kW, kH, W), large(kW + 2 * kMargin, kH + 2 * kMargin, W);
    for (const Surface* s : {&small, &large}) {
      pfSetBkMode(s->dc, c.mode);
      pfSetBkColor(s->dc, G);
      pfSetTextColor(s->dc, B);
    }
    pfTextOut(small.dc, c.x, c.y, "Wqj", -1);
    pfTextOut(large.dc, c.x + kMargin, c.y + kMargin, "Wqj", -1);
    int differ = 0;
    for (int32_t y = 0; y < kH; y++)
      for (int32_t x = 0; x < kW; x++) differ += small.at(x, y) != large.at(x + kMargin, y + kMargin);
    EXPECT_EQ(differ, 0) << "text at " << c.x << "," << c.y << " mode " << c.mode;
  }
}

class GdiWindowTest : public ::testing::Test {
 protected:
  WindowSystem windows_;
};

TEST_F(GdiWindowTest, WindowCanvasesAreReadBackAndPresentedWithTheirChildren) {
  PfWindow top = WindowSystem::make();  // 200 x 100 client area
  PfWindow child = WindowSystem::make(top, 5);
  pfMoveWindow(child, 50, 20, 30, 10);
  WindowSystem::drain();
  PfDC dc = pfGetDC(top);
  PfRect all = {0, 0, 200, 100};
  pfFillRect(dc, &all, pfGetStockObject(GRAY_BRUSH));
  pfSetPixel(dc, 120, 60, R);
  // Read-back: the window's pixels under a rectangle into a bitmap.
  Surface copy(10, 10, 0);
  pfBitBlt(copy.dc, 0, 0, 10, 10, dc, 115, 55, SRCCOPY);
  EXPECT_EQ(copy.at(5, 5), R);
  EXPECT_EQ(copy.at(0, 0), 0x808080u);
  EXPECT_EQ(pfReleaseDC(child, dc), 0);  // not the child's
  EXPECT_EQ(pfReleaseDC(top, dc), 1);
  PfDC cdc = pfGetDC(child);
  PfRect mine = {0, 0, 30, 10};
  pfFillRect(cdc, &mine, pfGetStockObject(WHITE_BRUSH));
  pfReleaseDC(child, cdc);

  WindowSystem::drain();  // a get call presents what was drawn
  int32_t width, height;
  const uint32_t* frame = pfLastPresented(top, &width, &height);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(width, 200);
  ASSERT_EQ(height, 100);
  EXPECT_EQ(frame[60 * 200 + 120], R);
  EXPECT_EQ(frame[25 * 200 + 60], W);  // the child over its parent
  EXPECT_EQ(frame[19 * 200 + 60], 0x808080u);
  // Hiding the child shows the parent's own pixels again.
  pfShowWindow(child, SW_HIDE);
  WindowSystem::drain();
  frame = pfLastPresented(top, nullptr, nullptr);
  EXPECT_EQ(frame[25 * 200 + 60], 0x808080u);
  pfDestroyWindow(top);
  EXPECT_EQ(pfLastPresented(top, nullptr, nullptr), nullptr);
  EXPECT_EQ(pfGetDC(top), 0u);
}

TEST_F(GdiWindowTest, WindowsLargerThanTheScreenKeepScreenSizedPixels) {
  // A size such as a damaged dialog template gives (the screen is 1024 x 768).
  PfWindow top = pfCreateWindow(0, "Test", "big", WS_VISIBLE, 0, 0, 6000, 5000, 0, 0, nullptr);
  ASSERT_NE(top, 0u);
  PfWindow child = WindowSystem::make(top, 5);
  pfMoveWindow(child, -100, 0, 9000, 9000);
  WindowSystem::drain();
  for (PfWindow w : {top, child}) {
    PfDC dc = pfGetDC(w);
    ASSERT_NE(dc, 0u);
    PfRect all = {-10, -10, 9000, 9000};
    pfFillRect(dc, &all, pfGetStockObject(WHITE_BRUSH));
    pfSetPixel(dc, 8000, 8000, R);  // outside the kept pixels: dropped
    PfPixels px;
    ASSERT_TRUE(pfCanvasPixels(w, &px));
    EXPECT_LE(px.width, 1024);
    EXPECT_LE(px.height, 768);
    pfReleaseDC(w, dc);
  }
  WindowSystem::drain();
  int32_t width = 0, height = 0;
  const uint32_t* frame = pfLastPresented(top, &width, &height);
  ASSERT_NE(frame, nullptr);
  EXPECT_LE(width, 1024);
  EXPECT_LE(height, 768);
  EXPECT_EQ(frame[10 * width + 10], W);
  pfDestroyWindow(top);
}

// Windows that go leave their blocks to the windows made after them: a new
// canvas starts black whatever the block held, of whatever size it was.
TEST_F(GdiWindowTest, NewCanvasesStartBlackOnTheBlocksOfWindowsThatWent) {
  struct Size {
    int32_t width, height;
  };
  const Size gone[] = {{40, 30}, {12, 7}, {64, 64}, {3, 90}};
  const Size made[] = {{40, 30}, {10, 5}, {64, 64}, {1, 1}, {30, 40}, {12, 8}};
  for (int round = 0; round < 3; round++) {
    PfWindow top = WindowSystem::make();
    std::vector<PfWindow> children;
    for (const Size& s : gone) {
      PfWindow c = WindowSystem::make(top, 5);
      pfMoveWindow(c, 0, 0, s.width, s.height);
      PfDC dc = pfGetDC(c);
      PfRect all = {0, 0, s.width, s.height};
      pfFillRect(dc, &all, pfGetStockObject(WHITE_BRUSH));
      pfReleaseDC(c, dc);
      children.push_back(c);
    }
    for (PfWindow c : children) pfDestroyWindow(c);
    for (const Size& s : made) {
      PfWindow c = WindowSystem::make(top, 6);
      pfMoveWindow(c, 0, 0, s.width, s.height);
      PfDC dc = pfGetDC(c);
      PfPixels px;
      ASSERT_TRUE(pfCanvasPixels(c, &px));
      ASSERT_EQ(px.width, s.width);
      ASSERT_EQ(px.height, s.height);
      int lit = 0;
      for (int32_t y = 0; y < px.height; y++)
        for (int32_t x = 0; x < px.width; x++) lit += px.px[(size_t)y * px.pitch + x] != 0;
      EXPECT_EQ(lit, 0) << s.width << " x " << s.height << " round " << round;
      pfReleaseDC(c, dc);
    }
    pfDestroyWindow(top);
    WindowSystem::drain();
  }
}

TEST_F(GdiWindowTest, PaintingErasesThroughTheContextAndReleasesIt) {
  PfWindow w = WindowSystem::make();
  WindowSystem::drain();
  for (int i = 0; i < PF_MAX_DCS + 8; i++) {
    pfInvalidateRect(w, nullptr, 1);
    WindowSystem::log.clear();
    WindowSystem::drain();
    ASSERT_GE(WindowSystem::log.size(), 2u);
    bool erased = false;
    for (const LoggedMessage& m : WindowSystem::log)
      if (m.message == WM_ERASEBKGND) erased = m.wParam != 0;
    ASSERT_TRUE(erased) << i;  // a context every time: none leaked
  }
}

TEST_F(GdiWindowTest, PresentingRefusesBadArgumentsAndKeepsTheFrameHeadless) {
  PfWindow w = WindowSystem::make();
  const uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(pfPresentPixels(w, nullptr, 2, 2, 2), -1);
  EXPECT_EQ(pfPresentPixels(w, pixels, 0, 2, 2), -1);
  EXPECT_EQ(pfPresentPixels(w, pixels, 3, 2, 2), -1);  // pitch below the width
  EXPECT_EQ(pfPresentPixels(999, pixels, 2, 2, 2), -1);
  EXPECT_EQ(pfLastPresented(w, nullptr, nullptr), nullptr);
  EXPECT_EQ(pfPresentPixels(w, pixels, 2, 2, 3), -1);  // headless: no system window
  int32_t width, height;
  const uint32_t* kept = pfLastPresented(w, &width, &height);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(kept[2], 4u);  // the pitch was followed
}

// One object of every kind, made first in the process so that each pool's
// handles count alike: a stale bitmap, brush and context, then a live bitmap,
// brush and memory context with the same slots and serials, and a pen and a
// font. The live context holds the bitmap, the brush and the pen.
class GdiHandleKinds : public ::testing::Test {
 protected:
  GdiHandleKinds() {
    staleBitmap = pfCreateBitmap(1, 1);
    staleBrush = pfCreateSolidBrush(B);
    staleDc = pfCreateCompatibleDC(0);
    pfDeleteBitmap(staleBitmap);
    pfDeleteObject(staleBrush);
    pfDeleteDC(staleDc);
    bitmap = pfCreateBitmap(3, 2);
    brush = pfCreateSolidBrush(R);
    dc = pfCreateCompatibleDC(0);
    pen = pfCreatePen(1, G);
    font = pfCreateFont(12, 0);
    EXPECT_TRUE(bitmap && brush && dc && pen && font);
    pfSelectBitmap(dc, bitmap);
    pfSelectObject(dc, brush);
    pfSelectObject(dc, pen);
  }
  ~GdiHandleKinds() override {
    pfDeleteDC(dc);
    pfDeleteBitmap(bitmap);
    pfDeleteObject(brush);
    pfDeleteObject(pen);
    pfDeleteObject(font);
  }
  // Every live object still works: the bitmap keeps its size and stays in the
  // context, the brush fills red, the selected pen draws green, the font measures.
  void expectIntact() const {
    int32_t width = 0, height = 0;
    EXPECT_EQ(pfGetBitmapInfo(bitmap, &width, &height, nullptr), 1);
    EXPECT_EQ(width * 10 + height, 32);
    PfRect r = {0, 0, 3, 2};
    EXPECT_EQ(pfFillRect(dc, &r, brush), 1);
    EXPECT_EQ(pfGetPixel(dc, 2, 1), R) << "the brush fills with its colour";
    pfMoveTo(dc, 0, 0);
    pfLineTo(dc, 2, 0);
    EXPECT_EQ(pfGetPixel(dc, 1, 0), G) << "the selected pen draws";
    PfDC probe = pfCreateCompatibleDC(0);
    PfGdiObj was = pfSelectObject(probe, font);
    EXPECT_EQ(was, pfGetStockObject(DEFAULT_FONT));
    pfDeleteDC(probe);
  }
  PfBitmap staleBitmap, bitmap;
  PfGdiObj staleBrush, brush, pen, font;
  PfDC staleDc, dc;
};

TEST_F(GdiHandleKinds, WrongKindsAndStaleHandlesAreRefusedAndTouchNothing) {
  const PfRect all = {0, 0, 3, 2};
  struct Case {
    const char* what;
    std::function<uint32_t()> call;
    uint32_t failure;
  };
  const std::vector<Case> cases = {
      {"delete a brush as a bitmap", [&] { return (uint32_t)pfDeleteBitmap(brush); }, 0},
      {"delete a context as a bitmap", [&] { return (uint32_t)pfDeleteBitmap(dc); }, 0},
      {"delete a stock brush as a bitmap", [&] { return (uint32_t)pfDeleteBitmap(pfGetStockObject(WHITE_BRUSH)); }, 0},
      {"delete a stale bitmap", [&] { return (uint32_t)pfDeleteBitmap(staleBitmap); }, 0},
      {"delete a context as an object", [&] { return (uint32_t)pfDeleteObject(dc); }, 0},
      {"delete a stale brush", [&] { return (uint32_t)pfDeleteObject(staleBrush); }, 0},
      {"delete a stale bitmap as an object", [&] { return (uint32_t)pfDeleteObject(staleBitmap); }, 0},
      {"delete a bitmap as a context", [&] { return (uint32_t)pfDeleteDC(bitmap); }, 0},
      {"delete a brush as a context", [&] { return (uint32_t)pfDeleteDC(brush); }, 0},
      {"delete a stale context", [&] { return (uint32_t)pfDeleteDC(staleDc); }, 0},
      {"select a brush as a bitmap", [&] { return pfSelectBitmap(dc, brush); }, 0},
      {"select a stale bitmap", [&] { return pfSelectBitmap(dc, staleBitmap); }, 0},
      {"select into a bitmap as a context", [&] { return pfSelectBitmap(bitmap, bitmap); }, 0},
      {"select into a stale context", [&] { return pfSelectBitmap(staleDc, bitmap); }, 0},
      {"select a context as an object", [&] { return pfSelectObject(dc, dc); }, 0},
      {"select a stale brush", [&] { return pfSelectObject(dc, staleBrush); }, 0},
      {"select a stale bitmap as an object", [&] { return pfSelectObject(dc, staleBitmap); }, 0},
      {"select into a brush as a context", [&] { return pfSelectObject(brush, pen); }, 0},
      {"fill with a bitmap as a brush", [&] { return (uint32_t)pfFillRect(dc, &all, bitmap); }, 0},
      {"fill with a stale brush", [&] { return (uint32_t)pfFillRect(dc, &all, staleBrush); }, 0},
      {"fill a brush as a context", [&] { return (uint32_t)pfFillRect(brush, &all, brush); }, 0},
      {"copy from a bitmap as a context", [&] { return (uint32_t)pfBitBlt(dc, 0, 0, 3, 2, bitmap, 0, 0, SRCCOPY); }, 0},
      {"copy into a stale context", [&] { return (uint32_t)pfBitBlt(staleDc, 0, 0, 3, 2, dc, 0, 0, SRCCOPY); }, 0},
      {"draw a line in a bitmap as a context", [&] { return (uint32_t)pfLineTo(bitmap, 2, 2); }, 0},
      {"read a pixel of a brush as a context", [&] { return pfGetPixel(brush, 0, 0); }, CLR_INVALID},
      {"set a pixel of a stale context", [&] { return pfSetPixel(staleDc, 0, 0, B); }, CLR_INVALID},
      {"colour text of a bitmap as a context", [&] { return pfSetTextColor(bitmap, B); }, CLR_INVALID},
      {"ask a brush's size as a bitmap", [&] { return (uint32_t)pfGetBitmapInfo(brush, nullptr, nullptr, 0); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(), c.failure);
    expectIntact();
  }
}

TEST_F(GdiHandleKinds, DeletingABitmapAsAnObjectLeavesTheBrushOfTheSameSlot) {
  EXPECT_EQ(pfDeleteObject(bitmap), 1);
  EXPECT_EQ(pfGetBitmapInfo(bitmap, nullptr, nullptr, nullptr), 0);
  Surface s(2, 2, W);
  PfRect r = {0, 0, 2, 2};
  EXPECT_EQ(pfFillRect(s.dc, &r, brush), 1);
  EXPECT_EQ(s.at(1, 1), R);
  bitmap = 0;
}

TEST(GdiStockBitmap, FirstSelectionGivesTheStockBitmapBack) {
  PfDC dc = pfCreateCompatibleDC(0);
  Surface other(1, 1);
  PfBitmap a = pfCreateBitmap(2, 2), b = pfCreateBitmap(4, 4);
  PfBitmap stock = pfSelectBitmap(dc, a);
  ASSERT_NE(stock, 0u);
  int32_t width, height, bits;
  ASSERT_EQ(pfGetBitmapInfo(stock, &width, &height, &bits), 1);
  EXPECT_EQ(width * 10 + height, 11);
  EXPECT_EQ(pfSelectObject(other.dc, stock), other.bitmap) << "the stock bitmap may be in many contexts";
  EXPECT_EQ(pfSelectObject(dc, b), a);
  EXPECT_EQ(pfSelectBitmap(dc, stock), b);
  EXPECT_EQ(pfGetPixel(dc, 0, 0), CLR_INVALID) << "the stock bitmap is not drawn into";
  EXPECT_EQ(pfSelectBitmap(dc, a), stock);
  EXPECT_EQ(pfSelectBitmap(dc, a), a) << "selected again, it replaces itself";
  EXPECT_EQ(pfSelectBitmap(dc, 0), 0u);
  EXPECT_EQ(pfSelectBitmap(dc, pfGetStockObject(BLACK_BRUSH)), 0u);
  EXPECT_EQ(pfSelectBitmap(0, a), 0u);
  EXPECT_EQ(pfSelectBitmap(dc, b), a) << "failures leave the selection as it was";
  // A deleted bitmap leaves the stock bitmap behind in its context.
  pfDeleteBitmap(b);
  EXPECT_EQ(pfSelectBitmap(dc, a), stock);
  // Stock objects are never deleted.
  EXPECT_EQ(pfDeleteBitmap(stock), 0);
  EXPECT_EQ(pfDeleteObject(stock), 0);
  EXPECT_EQ(pfGetBitmapInfo(stock, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(pfSelectBitmap(dc, stock), a);
  pfDeleteBitmap(a);
  pfDeleteDC(dc);
}

}  // namespace
