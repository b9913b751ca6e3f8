// Pixel words of 5:6:5 and 5:5:5 screens.
#include "render/pixel_format.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

// Each row pairs a set of channel masks with a colour, its packed pixel and the colour unpacked
// again. The masks are global state, so each test sets them before converting. Packing keeps only
// the top bits of a component, so the way back returns the truncated value, not the one that went
// in.
struct PixelCase {
  const char* name;
  uint32_t masks[3];
  int32_t r, g, b;
  uint16_t pixel;
  uint16_t back[3];  // grPixelToRgb, high bytes
};

// Worked through for "565 mixed": 0x84 >> 3 = 16 gives 0x8000, 0x42 >> 2 = 16 gives 0x0200 and
// 0x21 >> 3 = 4, together 0x8204. Components are taken modulo 256, so 511 acts as 255 and -256 as
// 0.
static const PixelCase kCases[] = {
    {"565 white", {0xF800, 0x07E0, 0x001F}, 255, 255, 255, 0xFFFF, {0xF8, 0xFC, 0xF8}},
    {"565 black", {0xF800, 0x07E0, 0x001F}, 0, 0, 0, 0x0000, {0, 0, 0}},
    {"565 red", {0xF800, 0x07E0, 0x001F}, 255, 0, 0, 0xF800, {0xF8, 0, 0}},
    {"565 green", {0xF800, 0x07E0, 0x001F}, 0, 255, 0, 0x07E0, {0, 0xFC, 0}},
    {"565 blue", {0xF800, 0x07E0, 0x001F}, 0, 0, 255, 0x001F, {0, 0, 0xF8}},
    {"565 mixed", {0xF800, 0x07E0, 0x001F}, 0x84, 0x42, 0x21, 0x8204, {0x80, 0x40, 0x20}},
    {"565 wraps components", {0xF800, 0x07E0, 0x001F}, 256 + 255, -256, 0, 0xF800, {0xF8, 0, 0}},
    {"555 white", {0x7C00, 0x03E0, 0x001F}, 255, 255, 255, 0x7FFF, {0xF8, 0xF8, 0xF8}},
    {"555 red", {0x7C00, 0x03E0, 0x001F}, 255, 0, 0, 0x7C00, {0xF8, 0, 0}},
    {"555 green", {0x7C00, 0x03E0, 0x001F}, 0, 255, 0, 0x03E0, {0, 0xF8, 0}},
    {"555 low bits dropped", {0x7C00, 0x03E0, 0x001F}, 7, 7, 7, 0x0000, {0, 0, 0}},
    {"555 mixed", {0x7C00, 0x03E0, 0x001F}, 0x10, 0x20, 0x30, 0x0886, {0x10, 0x20, 0x30}},
};

class PixelFormat : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelFormat, ConvertsBothWays) {
  const PixelCase& c = GetParam();
  grSetPixelMasks(c.masks[0], c.masks[1], c.masks[2]);
  EXPECT_EQ(grRgbToPixel(c.r, c.g, c.b), c.pixel);
  // Starting at 1 shows that zero channels are written too.
  uint16_t r = 1, g = 1, b = 1;
  grPixelToRgb(c.pixel, &r, &g, &b);
  EXPECT_EQ(r, c.back[0] << 8);
  EXPECT_EQ(g, c.back[1] << 8);
  EXPECT_EQ(b, c.back[2] << 8);
}

// Test names may hold only letters, digits and underscores, and the table's names contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PixelFormat, ::testing::ValuesIn(kCases), [](const auto& info) { return caseName(info.param.name); });

TEST(PixelChannels, DescribeTheMasks) {
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);
  const PixelChannel* red = grPixelChannel(0);
  EXPECT_EQ(red->shift, 11);
  EXPECT_EQ(red->width, 5);
  EXPECT_EQ(red->top, 0xF8);
  // The shift that takes the kept top bits of a byte to their place in the pixel: 11 - (8 - 5) =
  // 8, as in 0xF8 << 8 = 0xF800.
  EXPECT_EQ(red->excess, 8);
  const PixelChannel* green = grPixelChannel(1);
  EXPECT_EQ(green->shift, 5);
  EXPECT_EQ(green->width, 6);
  EXPECT_EQ(green->top, 0xFC);
  uint32_t m[3];
  grGetPixelMasks(&m[0], &m[1], &m[2]);
  EXPECT_EQ(m[0], 0xF800u);
  EXPECT_EQ(m[2], 0x001Fu);
}

TEST(PixelChannels, EmptyMaskContributesNothing) {
  // A mask of zero has no lowest bit to find, so the channel must come out with no width.
  grSetPixelMasks(0, 0x07E0, 0x001F);
  EXPECT_EQ(grRgbToPixel(255, 0, 0), 0);
  uint16_t r, g, b;
  grPixelToRgb(0xFFFF, &r, &g, &b);
  // The pixel's upper five bits are set but belong to no mask, so they must not leak into red.
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 0xFC00);
}
