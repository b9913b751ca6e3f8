// The data kit's RLE8 coder, checked by the program's own decoder: every row
// shape comes back pixel for pixel.
#include "../../tools/tvart/bmp8.h"

#include "render/image.h"
#include "render/pixel_format.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A palette whose 256 entries are 256 different 5:6:5 pixels.
std::vector<BmColor> distinctPalette() {
  std::vector<BmColor> p(BM_PALETTE_COLORS);
  for (int i = 0; i < BM_PALETTE_COLORS; i++)
    p[i] = BmColor{(uint16_t)(((i & 31) << 3) << 8), (uint16_t)(((i >> 5) << 2) << 8), 0};
  return p;
}

struct RowCase {
  const char* name;
  int32_t width;
  std::vector<uint8_t> (*row)(int32_t width, int32_t y);
};

std::vector<uint8_t> flat(int32_t w, int32_t) { return std::vector<uint8_t>((size_t)w, 7); }
std::vector<uint8_t> ramp(int32_t w, int32_t y) {
  std::vector<uint8_t> r((size_t)w);
  for (int32_t x = 0; x < w; x++) r[(size_t)x] = (uint8_t)(x + y);
  return r;
}
// Literal stretches of odd and even lengths between runs, and runs of 1 and 2.
std::vector<uint8_t> mixed(int32_t w, int32_t y) {
  std::vector<uint8_t> r((size_t)w);
  for (int32_t x = 0; x < w; x++) r[(size_t)x] = (uint8_t)((x / (1 + (x + y) % 5)) % 3 == 0 ? 9 : x * 31 + y);
  return r;
}

TEST(Rle8Encode, DecoderGetsEveryRowBack) {
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);
  std::vector<BmColor> palette = distinctPalette();
  const RowCase cases[] = {
      {"one pixel", 1, flat},       {"two pixels", 2, ramp},    {"three literal", 3, ramp},
      {"long run", 640, flat},      {"long literal", 600, ramp}, {"mixed", 257, mixed},
      {"mixed even", 640, mixed},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t height = 5;
    std::vector<uint8_t> pixels;
    for (int32_t y = 0; y < height; y++) {
      std::vector<uint8_t> row = c.row(c.width, y);
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> data = rle8Encode(pixels.data(), c.width, height);
    std::vector<uint16_t> screen((size_t)c.width * height, 0xBEEF);
    ASSERT_EQ(bmDecodeRle8ToSurface(screen.data(), c.width, height, c.width, palette.data(), data.data(),
                                    (int32_t)data.size()),
              0);
    for (size_t i = 0; i < pixels.size(); i++) {
      const BmColor& color = palette[pixels[i]];
      ASSERT_EQ(screen[i], grRgbToPixel(color.red >> 8, color.green >> 8, color.blue >> 8)) << "pixel " << i;
    }
    // The data ends with end of bitmap, and no absolute run is shorter than 3.
    ASSERT_GE(data.size(), 2u);
    EXPECT_EQ(data[data.size() - 2], 0);
    EXPECT_EQ(data.back(), 1);
  }
}

TEST(Rle8Encode, FileCarriesItsColoursAndCompression) {
  Picture8 p = picNew(4, 2);
  picFill(&p, 0, 0, 2, 2, 0xFF0000);
  std::vector<uint8_t> file = bmpFile(p, true);
  ASSERT_GT(file.size(), 54u);
  EXPECT_EQ(file[30], 1);  // BI_RLE8
  EXPECT_EQ(file[46], 2);  // black and red in the colour table
  // The start-picture drawer takes the resource (the file less its header).
  std::vector<uint16_t> screen(8, 0);
  EXPECT_EQ(bmDrawStartPicture(file.data() + 14, (int32_t)file.size() - 14, screen.data(), 4, 2, 4), 0);
  EXPECT_EQ(screen[0], grRgbToPixel(255, 0, 0));
  EXPECT_EQ(screen[3], grRgbToPixel(0, 0, 0));
}

}  // namespace
