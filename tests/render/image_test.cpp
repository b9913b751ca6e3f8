// Start pictures (RLE8), screenshots (16-bit BMP) and PCX pictures.
#include "render/image.h"
#include "render/pixel_format.h"
#include "core/alloc.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <fstream>
#include "support/case_name.h"

#include <gtest/gtest.h>
#include <iterator>
#include <vector>

// Checks the picture code against bytes built by hand: each decoder gets a small picture whose
// expected pixels can be worked out on paper, and each writer's file is read back and compared
// field by field. The builders startPicture and pcx put a minimal header before the given data, so
// a case needs to state only what it varies. Parameterised tables cover RLE8 and PCX decoding,
// while single tests cover palettes, files and failures. Decoded PCX blocks belong to the caller
// and are released with utFree.
typedef std::vector<uint8_t> Bytes;

// A file that cannot be opened comes back as an empty vector, so the tests assert the size before
// they index into the result.
static Bytes readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// The top byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by
// 24 would not fit a signed int. The other three bytes fit.
static uint32_t le32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24; }
static uint16_t le16(const Bytes& b, size_t at) { return (uint16_t)(b[at] | b[at + 1] << 8); }

// ---- RLE8 ----

// A surface of 4 x 3 pixels, 6 to a line; 0xEEEE marks untouched pixels.
struct Rle8Case {
  const char* name;
  Bytes data;
  int result;
  std::vector<uint16_t> rows;  // 3 rows of 4, top row first; empty: untouched
};

static const uint16_t U = 0xEEEE;

class Rle8 : public ::testing::TestWithParam<Rle8Case> {};

TEST_P(Rle8, Decodes) {
  const Rle8Case& c = GetParam();
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);
  // Channels are 16 bits wide with the 8-bit value in the high byte. Entries left at zero come out
  // as black, which the cases call K.
  BmColor palette[BM_PALETTE_COLORS] = {};
  palette[1] = BmColor{0xFF00, 0, 0};  // red: 0xF800
  palette[2] = BmColor{0, 0xFF00, 0};  // green: 0x07E0
  palette[3] = BmColor{0, 0, 0xFF00};  // blue: 0x001F
  std::vector<uint16_t> surface(6 * 3, U);
  EXPECT_EQ(bmDecodeRle8ToSurface(surface.data(), 4, 3, 6, palette, c.data.data(), (int32_t)c.data.size()), c.result);
  for (int y = 0; y < 3; y++) {
    for (int x = 0; x < 6; x++) {
      // Columns 4 and 5 lie past the picture in the 6-pixel line and must keep U in each case.
      // Empty rows ask for U everywhere, so refused data may not leave a half-drawn picture, even
      // when a good run comes first, as in {2, 1, 0}.
      uint16_t want = x < 4 && !c.rows.empty() ? c.rows[y * 4 + x] : U;
      EXPECT_EQ(surface[y * 6 + x], want) << "at " << x << "," << y;
    }
  }
}

static const uint16_t R = 0xF800, G = 0x07E0, B = 0x001F, K = 0x0000;

// Data starts at the bottom row, while the expected rows are listed from the top. A pair (n, c)
// draws n pixels of colour c; 0,0 ends a row, 0,1 ends the picture, 0,2,dx,dy moves, and 0,n with
// n of 3 or more copies n bytes, padded to an even count. So 0,2,2,1 then 2,1 puts two red pixels
// at columns 2 and 3 of the middle row. Ending the top row also ends the picture, so the stray 9,9
// after it is ignored. In the overrun case 2 + 3 = 5 pixels exceed the width of 4.
static const Rle8Case kRle8Cases[] = {
    {"runs bottom up", {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 0, 0, 1}, 0, {K, K, K, K, G, G, B, B, R, R, R, R}},
    {"absolute run with padding", {0, 3, 1, 2, 3, 0, 1, 3, 0, 1}, 0, {U, U, U, U, U, U, U, U, R, G, B, B}},
    {"top row ends the picture", {0, 0, 0, 0, 1, 3, 0, 0, 9, 9}, 0, {B, U, U, U, U, U, U, U, U, U, U, U}},
    {"delta moves right and up", {0, 2, 2, 1, 2, 1, 0, 1}, 0, {U, U, U, U, U, U, R, R, U, U, U, U}},
    {"row overrun is refused", {2, 1, 3, 2, 0, 1}, -1, {}},
    {"absolute run overrun is refused", {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}, -1, {}},
    {"truncated run is refused", {2, 1, 0}, -1, {}},
    {"truncated absolute run is refused", {0, 4, 1, 2}, -1, {}},
    {"missing end is refused", {2, 1}, -1, {}},
    {"empty data is refused", {}, -1, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Rle8, ::testing::ValuesIn(kRle8Cases), [](const auto& info) { return caseName(info.param.name); });

// Builds a 4 x 3 picture of 8 bits per pixel behind a 40-byte bitmap header. The fields are
// little-endian and the block starts zeroed, so writing the low byte is enough for values below
// 256. Compression 1 is RLE8.
static Bytes startPicture(uint32_t compression, uint32_t colorsUsed, const Bytes& colors, const Bytes& bits) {
  Bytes b(40, 0);
  b[0] = 40;
  b[4] = 4;
  b[8] = 3;
  b[12] = 1;
  b[14] = 8;
  b[16] = (uint8_t)compression;
  b[32] = (uint8_t)colorsUsed;
  b.insert(b.end(), colors.begin(), colors.end());
  b.insert(b.end(), bits.begin(), bits.end());
  return b;
}

TEST(StartPicture, UsesItsColourTableAndLeavesOtherEntriesBlack) {
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);
  // Entry 0 blue, entry 1 red (blue, green, red, spare); entry 2 not given.
  Bytes pic = startPicture(1, 2, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}, {1, 0, 1, 1, 2, 2, 0, 1});
  std::vector<uint16_t> surface(4 * 3, U);
  ASSERT_EQ(bmDrawStartPicture(pic.data(), (int32_t)pic.size(), surface.data(), 4, 3, 4), 0);
  // The bottom row starts at index 2 * 4 = 8. The data draws one pixel of entry 0, one of entry 1
  // and two of entry 2, which has no colour in the table and so must be black.
  EXPECT_EQ(surface[8], B);
  EXPECT_EQ(surface[9], R);
  EXPECT_EQ(surface[10], K);
  EXPECT_EQ(surface[11], K);
  EXPECT_EQ(surface[0], U);
}

TEST(StartPicture, RefusesOtherCompressionsAndDamage) {
  std::vector<uint16_t> surface(4 * 3, U);
  Bytes plain = startPicture(0, 0, {}, {0, 1});
  EXPECT_EQ(bmDrawStartPicture(plain.data(), (int32_t)plain.size(), surface.data(), 4, 3, 4), -1);
  Bytes manyColors = startPicture(1, 200, {}, {0, 1});  // table longer than the resource
  EXPECT_EQ(bmDrawStartPicture(manyColors.data(), (int32_t)manyColors.size(), surface.data(), 4, 3, 4), -1);
  // The block holds a whole header, but the call declares only 20 of its 40 bytes, so the header
  // counts as cut short.
  Bytes header = startPicture(1, 0, {}, {});
  EXPECT_EQ(bmDrawStartPicture(header.data(), 20, surface.data(), 4, 3, 4), -1);
  // The three refused calls share one surface, so this single pass shows that none of them drew
  // anything.
  for (uint16_t p : surface) EXPECT_EQ(p, U);
}

// ---- screenshot ----

TEST(Screenshot, LayoutOfA640x480Shot) {
  ScratchDir scratch;
  const int32_t w = 640, h = 480, perLine = 656;  // lines longer than the screen
  std::vector<uint16_t> screen(perLine * h);
  // Picture values reach at most 479 * 7 + 639 = 3992, so 0xDEAD from the end of a line cannot be
  // mistaken for a pixel.
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < perLine; x++) screen[y * perLine + x] = (uint16_t)(x < w ? y * 7 + x : 0xDEAD);
  ASSERT_EQ(bmWriteScreenBmp("Scr0000.bmp", screen.data(), w, h, perLine, 0xF800, 0x07E0, 0x001F), 0);
  Bytes f = readFile("Scr0000.bmp");
  // 14 bytes of file header, 40 of picture header, 12 of colour masks and 640 * 480 * 2 = 614400
  // of pixels make 614466.
  ASSERT_EQ(f.size(), 614466u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(le32(f, 2), 614466u);
  EXPECT_EQ(le32(f, 6), 0u);
  EXPECT_EQ(le32(f, 10), 66u);
  EXPECT_EQ(le32(f, 14), 40u);
  EXPECT_EQ(le32(f, 18), 640u);
  EXPECT_EQ(le32(f, 22), 480u);
  EXPECT_EQ(le16(f, 26), 1);
  EXPECT_EQ(le16(f, 28), 16);
  // Compression 3 means that three colour masks follow the header, which is why they stand at 54
  // and the pixels begin at 66 rather than 54.
  EXPECT_EQ(le32(f, 30), 3u);
  for (size_t at = 34; at < 54; at += 4) EXPECT_EQ(le32(f, at), 0u);
  EXPECT_EQ(le32(f, 54), 0xF800u);
  EXPECT_EQ(le32(f, 58), 0x07E0u);
  EXPECT_EQ(le32(f, 62), 0x001Fu);
  // The first stored row is the bottom screen row; the padding never shows.
  EXPECT_EQ(le16(f, 66), (uint16_t)(479 * 7));
  EXPECT_EQ(le16(f, 66 + 2 * 639), (uint16_t)(479 * 7 + 639));
  // A row takes 1280 bytes, already a multiple of 4, so the next row up follows without padding.
  EXPECT_EQ(le16(f, 66 + 2 * 640), (uint16_t)(478 * 7));
  EXPECT_EQ(le16(f, f.size() - 2), (uint16_t)639);
}

TEST(Screenshot, FailuresAreReported) {
  ScratchDir scratch;
  uint16_t px[4] = {};
  EXPECT_EQ(bmWriteScreenBmp("no/such/folder/Scr0001.bmp", px, 2, 2, 2, 0x7C00, 0x03E0, 0x1F), -1);
  EXPECT_EQ(bmWriteScreenBmp("Scr0001.bmp", px, 2, 2, 1, 0x7C00, 0x03E0, 0x1F), -1);  // lines shorter than the width
  // The short line length must be refused before the file is created, or an empty file would be
  // left behind.
  EXPECT_FALSE(std::filesystem::exists("Scr0001.bmp"));
}

// ---- PCX ----

static Bytes pcx(int version, int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax, const Bytes& data) {
  // Only the fields these cases need are set: signature, version, run-length coding, 8 bits, the
  // window and one plane. The window's corners are inclusive, so the width is xmax - xmin + 1. The
  // bytes-per-line field at 66 stays zero, and the decoder must manage without it.
  Bytes b(BM_PCX_HEADER, 0);
  b[0] = 10;
  b[1] = (uint8_t)version;
  b[2] = 1;
  b[3] = 8;
  auto put = [&](size_t at, int16_t v) { b[at] = (uint8_t)v, b[at + 1] = (uint8_t)((uint16_t)v >> 8); };
  put(4, xmin);
  put(6, ymin);
  put(8, xmax);
  put(10, ymax);
  b[65] = 1;
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

struct PcxCase {
  const char* name;
  Bytes image;
  int32_t width, height;  // 0: refused
  Bytes pixels;
};

// A byte of 0xC0 or more is a run whose low six bits count copies of the next byte; lower bytes
// are single pixels. In the first case xmax 4 gives 5 pixels, rounded up to 6 with a zero at each
// row's end, and 0xC5, 9 fills the second row with five nines. A pixel of 0xC0 or more has to be
// written as a run, as 200 is. The huge case is 65536 x 65536, whose product wraps to 0 in 32
// bits.
static const PcxCase kPcxCases[] = {
    {"odd width rounds up", pcx(5, 0, 0, 4, 1, {1, 2, 3, 4, 5, 0xC5, 9}), 6, 2, {1, 2, 3, 4, 5, 0, 9, 9, 9, 9, 9, 0}},
    {"version 2 and an offset origin", pcx(2, 10, 20, 11, 20, {0xC2, 200}), 2, 1, {200, 200}},
    {"empty run skips its byte", pcx(5, 0, 0, 1, 0, {0xC0, 77, 0xC1, 191, 5}), 2, 1, {191, 5}},
    {"run past the row end", pcx(5, 0, 0, 1, 1, {0xC3, 1, 0xC1, 2}), 0, 0, {}},
    {"data ends early", pcx(5, 0, 0, 3, 1, {1, 2, 3, 4, 5}), 0, 0, {}},
    {"data ends inside a run", pcx(5, 0, 0, 1, 0, {0xC2}), 0, 0, {}},
    {"no height", pcx(5, 0, 5, 3, 4, {1}), 0, 0, {}},
    {"negative width", pcx(5, 100, 0, -100, 0, {1}), 0, 0, {}},
    {"huge picture from a few bytes", pcx(5, -32768, -32768, 32767, 32767, {0xFF, 1}), 0, 0, {}},
    {"not a PCX", Bytes(BM_PCX_HEADER + 4, 0), 0, 0, {}},
    {"header cut short", Bytes{10, 5, 1, 8}, 0, 0, {}},
};

class Pcx : public ::testing::TestWithParam<PcxCase> {};

TEST_P(Pcx, Decodes) {
  const PcxCase& c = GetParam();
  int32_t w = -1, h = -1;
  uint8_t* px = bmDecodePcx(c.image.data(), (int32_t)c.image.size(), nullptr, &w, &h);
  if (c.width == 0) {
    EXPECT_EQ(px, nullptr);
    return;
  }
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, c.width);
  EXPECT_EQ(h, c.height);
  EXPECT_EQ(Bytes(px, px + w * h), c.pixels);
  utFree(px);
}

INSTANTIATE_TEST_SUITE_P(Cases, Pcx, ::testing::ValuesIn(kPcxCases), [](const auto& info) { return caseName(info.param.name); });

TEST(PcxFile, BadVersionIsReportedOnce) {
  Bytes image = pcx(3, 0, 0, 0, 0, {1});
  int32_t w, h;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(bmDecodePcx(image.data(), (int32_t)image.size(), nullptr, &w, &h), nullptr);
  // The whole captured output is compared, so a second message or any other text would fail the
  // test.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Bad PCX Version: 3\n");
}

TEST(PcxFile, PaletteOnlyWhenMarked) {
  Bytes image = pcx(5, 0, 0, 1, 0, {4, 5});
  // The palette is the last 769 bytes: the marker 12, then 256 triples of red, green and blue.
  // Each byte lands in the high half of its channel, so green 254 of entry 1 reads 0xFE00.
  image.push_back(12);
  for (int i = 0; i < 256; i++) image.insert(image.end(), {(uint8_t)i, (uint8_t)(255 - i), 7});
  BmColor palette[BM_PALETTE_COLORS] = {};
  int32_t w, h;
  uint8_t* px = bmDecodePcx(image.data(), (int32_t)image.size(), palette, &w, &h);
  ASSERT_NE(px, nullptr);
  utFree(px);
  EXPECT_EQ(palette[1].red, 0x0100);
  EXPECT_EQ(palette[1].green, 0xFE00);
  EXPECT_EQ(palette[255].blue, 0x0700);
  // A cut palette is not read.
  BmColor untouched[BM_PALETTE_COLORS] = {};
  // With one byte gone, the place 769 bytes from the end holds the pixel 5 instead of the marker.
  // The palette stays untouched, but the picture itself must still decode.
  image.resize(image.size() - 1);
  px = bmDecodePcx(image.data(), (int32_t)image.size(), untouched, &w, &h);
  ASSERT_NE(px, nullptr);
  utFree(px);
  EXPECT_EQ(untouched[1].red, 0);
}

// Rows need bytes: a picture whose data is shorter than its rows could be
// coded in is refused from its header; one of exactly that length decodes.
TEST(PcxRows, DataShorterThanTheRowsNeedIsRefusedFromTheHeader) {
  struct Case {
    const char* name;
    int16_t xmax, ymax;
    Bytes data;
    bool begins;
  };
  // A run covers at most 63 pixels in 2 bytes, and a single pixel takes 1. A row of 64 therefore
  // needs at least 2 + 1 = 3 bytes, and two such rows 6; a row of 65 needs two runs, 4 bytes. The
  // rounding to an even width does not count, as the 1 x 3 case shows.
  const Case kCases[] = {
      {"64 x 2 in 5 bytes", 63, 1, {0xFF, 9, 4, 0xFF, 9}, false},
      {"64 x 2 in 6 bytes", 63, 1, {0xFF, 9, 4, 0xFF, 9, 4}, true},
      {"65 x 1 in 3 bytes", 64, 0, {0xFF, 1, 0xC2}, false},
      {"65 x 1 in 4 bytes", 64, 0, {0xFF, 1, 0xC2, 3}, true},
      {"63 x 1 in 1 byte", 62, 0, {0xFF}, false},
      {"63 x 1 in 2 bytes", 62, 0, {0xFF, 6}, true},
      {"1 x 3 in 3 bytes", 0, 2, {1, 2, 3}, true},
  };
  for (const Case& c : kCases) {
    Bytes image = pcx(5, 0, 0, c.xmax, c.ymax, c.data);
    BmPcxReader reader;
    EXPECT_EQ(bmPcxBegin(&reader, image.data(), (int32_t)image.size()), c.begins ? 1 : 0) << c.name;
    int32_t w = 0, h = 0;
    uint8_t* px = bmDecodePcx(image.data(), (int32_t)image.size(), nullptr, &w, &h);
    EXPECT_EQ(px != nullptr, c.begins) << c.name;
    utFree(px);
  }
}

// Passing over rows without keeping them agrees with decoding them: the same
// rows refused, the same bytes used, on every kind of row end.
TEST(PcxRows, SkippingAgreesWithDecoding) {
  uint32_t seed = 12345;
  // The fixed seed makes each run test the same pictures, so a failing round number can be
  // reproduced. The upper bits are returned because the low bits of such a generator repeat
  // quickly.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  // Most widths lie close to one, two or three full runs of 63 pixels, where the least number of
  // bytes for a row changes.
  const int16_t kWidths[] = {1, 2, 3, 62, 63, 64, 65, 127, 128, 190, 191, 512};
  int refused = 0, read = 0;
  for (int round = 0; round < 4000; round++) {
    int16_t width = kWidths[next() % (sizeof kWidths / sizeof kWidths[0])];
    int16_t height = (int16_t)(1 + next() % 3);
    // Well-formed rows of single pixels, runs and empty runs, then often one
    // byte changed or the data cut short.
    Bytes data;
    for (int32_t y = 0; y < height; y++) {
      for (int32_t x = 0; x < width;) {
        uint32_t r = next();
        if (r % 4 == 0) {
          // Single pixels stay below 0xC0, since a higher byte would be taken for the start of a
          // run.
          data.push_back((uint8_t)((r >> 4) % 0xC0));
          x++;
          continue;
        }
        int32_t count = r % 5 == 0 ? 0 : (int32_t)(1 + (r >> 4) % 63);
        // Clipping makes each row end exactly at its width, so before spoiling no run crosses a
        // row end. An empty run leaves x alone, and the loop goes on with the next number.
        if (count > width - x) count = width - x;
        data.push_back((uint8_t)(0xC0 | count));
        data.push_back((uint8_t)(r >> 12));
        x += count;
      }
    }
    uint32_t spoil = next() % 3;
    if (spoil == 1 && !data.empty()) data[next() % data.size()] = (uint8_t)next();
    if (spoil == 2 && !data.empty()) data.resize(next() % data.size());
    Bytes image = pcx(5, 0, 0, (int16_t)(width - 1), (int16_t)(height - 1), data);
    BmPcxReader decoding, skipping;
    // Pictures refused from the header have no rows to compare and count in neither tally.
    if (!bmPcxBegin(&decoding, image.data(), (int32_t)image.size())) continue;
    ASSERT_EQ(bmPcxBegin(&skipping, image.data(), (int32_t)image.size()), 1);
    // Rows are written at their even width, so an odd picture needs room for one more byte than
    // its width.
    Bytes row((size_t)decoding.evenWidth);
    int decoded = 1;
    for (int32_t y = 0; y < height && decoded; y++) decoded = bmPcxNextRow(&decoding, row.data());
    int skipped = bmPcxSkipRows(&skipping, height);
    ASSERT_EQ(skipped, decoded) << "round " << round;
    // Position and bytes left are compared only after all rows were read; after a refusal just the
    // result has to agree.
    if (decoded) {
      EXPECT_EQ(skipping.data, decoding.data) << "round " << round;
      EXPECT_EQ(skipping.left, decoding.left) << "round " << round;
    }
    (decoded ? read : refused)++;
  }
  // Both outcomes came up often enough for the comparison to mean something.
  EXPECT_GT(read, 100);
  EXPECT_GT(refused, 100);
}

TEST(PcxFile, WrittenPicturesReadBack) {
  ScratchDir scratch;
  const int32_t w = 130, h = 3;  // runs longer than 63, bytes of 64 and more
  std::vector<uint8_t> px(w * h);
  // From pixel 100 on, neighbours differ by 13, so no runs form there. Values of 0xC0 and more
  // must still be written as runs of one: pixel 114 is 1482 mod 256 = 0xCA, stored as 0xC1, 0xCA.
  for (int32_t i = 0; i < w * h; i++) px[i] = (uint8_t)(i < 100 ? 7 : i * 13);
  BmColor palette[BM_PALETTE_COLORS];
  for (int i = 0; i < BM_PALETTE_COLORS; i++)
    palette[i] = BmColor{(uint16_t)(i << 8), (uint16_t)((255 - i) << 8), (uint16_t)((i / 2) << 8)};
  ASSERT_EQ(bmWritePcx("map.pcx", px.data(), w, h, palette), 1);
  Bytes f = readFile("map.pcx");
  ASSERT_GE(f.size(), 128u + 769u);
  EXPECT_EQ(le16(f, 8), w - 1);
  EXPECT_EQ(le16(f, 12), 72);
  EXPECT_EQ(le16(f, 66), w);
  EXPECT_EQ(le16(f, 68), 1);
  EXPECT_EQ(f[65], 1);
  // The first row opens with runs of 63 and 37 sevens.
  EXPECT_EQ(f[128], 0xC0 | 63);
  EXPECT_EQ(f[129], 7);
  EXPECT_EQ(f[130], 0xC0 | 37);
  EXPECT_EQ(f[f.size() - 769], 12);

  BmColor back[BM_PALETTE_COLORS];
  int32_t rw, rh;
  uint8_t* read = bmReadPcxFile("map.pcx", back, &rw, &rh);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  // The width of 130 is even, so reading back adds no column and the blocks can be compared
  // directly.
  EXPECT_EQ(Bytes(read, read + w * h), px);
  utFree(read);
  for (int i = 0; i < BM_PALETTE_COLORS; i++) {
    EXPECT_EQ(back[i].red, palette[i].red);
    EXPECT_EQ(back[i].blue, palette[i].blue);
  }
}

TEST(PcxFile, MissingFilesAndFailedWrites) {
  ScratchDir scratch;
  int32_t w, h;
  EXPECT_EQ(bmReadPcxFile("missing.pcx", nullptr, &w, &h), nullptr);
  uint8_t px[4] = {};
  BmColor palette[BM_PALETTE_COLORS] = {};
  EXPECT_EQ(bmWritePcx("no/such/folder/x.pcx", px, 2, 2, palette), 0);
  EXPECT_EQ(bmWritePcx("x.pcx", px, 0, 2, palette), 0);
  // 70000 does not fit the header's 16-bit fields. The buffer holds only 4 pixels, so the refusal
  // must come before any row is read.
  EXPECT_EQ(bmWritePcx("x.pcx", px, 70000, 1, palette), 0);
  int32_t size = 0;
  EXPECT_EQ(bmLoadFile("missing.pcx", &size), nullptr);
}

TEST(PcxFile, LoadFileKeepsSlackAfterTheBytes) {
  ScratchDir scratch;
  FILE* f = fopen("five", "wb");
  fputs("abcde", f);
  fclose(f);
  int32_t size = 0;
  uint8_t* block = bmLoadFile("five", &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(block[4], 'e');
  // Index 104 is the last of the 5 + 100 bytes.
  EXPECT_EQ(block[104], 0);  // the 100 extra bytes are there and zero
  utFree(block);
}
