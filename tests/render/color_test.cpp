// The colour table, its start from color.cfg, ramps, blends and pixels.
#include "render/color.h"
#include "render/pixel_format.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

// color.cfg lines: six factors, seven colours, the sight switch.
static void writeColorCfg(const char* text) {
  std::filesystem::create_directories("settings");
  FILE* f = fopen("settings/color.cfg", "w");
  ASSERT_NE(f, nullptr);
  fputs(text, f);
  fclose(f);
}

class ColorModule : public ::testing::Test {
 protected:
  void SetUp() override { grSetPixelMasks(0xF800, 0x07E0, 0x001F); }
  void TearDown() override { coShutdown(); }
  ScratchDir scratch;
};

TEST_F(ColorModule, DefaultTable) {
  ASSERT_NE(coInit(), 0);
  EXPECT_TRUE(coStarted());
  static const uint32_t expected[CO_TABLE_COLORS] = {
      0,        0x000000, 0xBEBEBE, 0x404040, 0x808080, 0xFFFFFF, 0xFF0000, 0x00FF00,
      0xAD33AB, 0x0000FF, 0x0686FF, 0x00FFFF, 0x006400, 0x80FFFF, 0xFF8C00, 0x0000FF,
      0x00FF00, 0x0686FF, 0xAD33AB, 0x709FBF, 0x4B9797, 0x003366};
  for (int i = 1; i < CO_TABLE_COLORS; i++) EXPECT_EQ(coGetColor(i), expected[i]) << "entry " << i;
  EXPECT_EQ(coPanelAlpha(), 180);
  for (int c = 0; c < CO_COUNTRIES; c++) EXPECT_EQ(coGetColor(gCountryColor[c]), expected[gCountryColor[c]]);
}

TEST_F(ColorModule, FactorsScaleTheCountryColoursAndClamp) {
  writeColorCfg("2.0\n0\n0.5\n1\n2.0\n1.0\n");
  ASSERT_NE(coInit(), 0);
  EXPECT_EQ(coGetColor(15), 0x0000FFu);  // red doubled stays 0xFF, not 0x1FE
  EXPECT_EQ(coGetColor(16), 0x000000u);  // factor 0: black
  EXPECT_EQ(coGetColor(17), 0x03437Fu);  // orange halved, truncated
  EXPECT_EQ(coGetColor(18), 0xAD33ABu);
  EXPECT_EQ(coGetColor(14), 0xFFFF00u);  // azure doubled: 0x8C -> 0xFF
  EXPECT_EQ(coPanelAlpha(), 255);
}

TEST_F(ColorModule, InitStartsFromTheDefaultsNotTheCurrentEntries) {
  writeColorCfg("0.5\n");
  ASSERT_NE(coInit(), 0);
  ASSERT_NE(coInit(), 0);
  EXPECT_EQ(coGetColor(15), 0x00007Fu);
}

TEST_F(ColorModule, IndicesAreTakenModulo256) {
  ASSERT_NE(coInit(), 0);
  EXPECT_EQ(coSetColor(256 + 5, 0x123456), 5);
  EXPECT_EQ(coGetColor(5), 0x123456u);
  EXPECT_EQ(coGetColorEntry(256 + 5), 0x123456u);
  EXPECT_EQ(coSetColor(200, 0x654321), 200);  // outside the named entries, but in bounds
  EXPECT_EQ(coGetColor(200), 0x654321u);
}

TEST_F(ColorModule, GammaCurve) {
  ASSERT_NE(coInit(), 0);
  EXPECT_EQ(coGamma(0), 0);
  EXPECT_EQ(coGamma(1), 1);
  EXPECT_EQ(coGamma(2), 3);
  EXPECT_EQ(coGamma(128), 137);
  EXPECT_EQ(coGamma(255), 255);
  coSetGamma(100);  // a straight line
  for (int i = 0; i < 256; i++) EXPECT_EQ(coGamma(i), i);
  coSetGamma(300);  // far too bright: clamped, never wrapped
  EXPECT_EQ(coGamma(255), 255);
  EXPECT_EQ(coGamma(128), 255);
}

TEST_F(ColorModule, UnblendedRampsFollowTheGammaCurve) {
  ASSERT_NE(coInit(), 0);
  for (int i = 0; i < 256; i++) {
    const ColorRampEntry& e = gDisplayRamp.entries[i];
    ASSERT_EQ(e.r, coGamma(i));
    ASSERT_EQ(e.g, coGamma(i));
    ASSERT_EQ(e.b, coGamma(i));
    ASSERT_EQ(gWorldRamp.entries[i].r, coGamma(i));
  }
}

TEST_F(ColorModule, BlackComesOutAsPixelOne) {
  ASSERT_NE(coInit(), 0);
  EXPECT_EQ(coRgbToPixel(0x000000), 1);
  EXPECT_EQ(coRgbToPixelDirect(0x000000), 1);
  EXPECT_EQ(coGetPixel(1), 1);
  EXPECT_EQ(coRgbToPixelDirect(0x080000), 1);  // blue 8 would be pixel 1 anyway
  EXPECT_EQ(coRgbToPixelDirect(0x100000), 1);  // would be pixel 2, which is reserved
  EXPECT_EQ(coRgbToPixelDirect(0xFFFFFF), 0xFFFF);
  EXPECT_EQ(coRgbToPixel(0xFFFFFF), 0xFFFF);
  EXPECT_EQ(coGetPixel(9), 0xF800);  // red
}

TEST_F(ColorModule, ApplyRampAndPixelBack) {
  ASSERT_NE(coInit(), 0);
  EXPECT_EQ(coApplyRamp(0x800201), (uint32_t)(coGamma(1) | coGamma(2) << 8 | coGamma(128) << 16));
  EXPECT_EQ(coPixelToRgb(0xF800), 0x0000F8u);
  EXPECT_EQ(coPixelToRgb(0x07E0), 0x00FC00u);
}

// Which ramps a blend request rebuilds: a change shows as a changed ramp entry.
TEST_F(ColorModule, BlendsRebuildOnlyWhatChanged) {
  ASSERT_NE(coInit(), 0);
  coSetBlend(1, 0, 128, 0x0000FF);
  coUpdateRamps();
  EXPECT_EQ(gDisplayRamp.entries[0].r, 127);  // black pulled halfway to red: 0 + (255 x 128 >> 8)
  EXPECT_EQ(gDisplayRamp.entries[0].g, 0);
  EXPECT_EQ(gWorldRamp.entries[0].r, 0);

  // Scribble on the ramps: only a rebuild puts the entries back.
  gDisplayRamp.entries[0].r = 7;
  gWorldRamp.entries[0].r = 7;
  coSetBlend(1, 0, 128, 0x0000FF);  // same request: nothing to do
  coUpdateRamps();
  EXPECT_EQ(gDisplayRamp.entries[0].r, 7);
  EXPECT_EQ(gWorldRamp.entries[0].r, 7);

  coSetBlend(1, 0, 128, 0xFF0000);  // only the colour changes: both ramps rebuilt
  coUpdateRamps();
  EXPECT_EQ(gDisplayRamp.entries[0].r, 0);
  EXPECT_EQ(gDisplayRamp.entries[0].b, 127);
  EXPECT_EQ(gWorldRamp.entries[0].r, 0);
}

TEST_F(ColorModule, AmountsAboveRangeClamp) {
  ASSERT_NE(coInit(), 0);
  coSetBlend(0, 1000, 1000, 0xFFFFFF);
  coUpdateRamps();
  EXPECT_EQ(gDisplayRamp.entries[0].r, 254);  // 255 x 255 >> 8
  coSetBlend(0, -600, -600, 0xFFFFFF);  // pushes away from white: stays black, never wraps
  coUpdateRamps();
  EXPECT_EQ(gDisplayRamp.entries[0].r, 0);
  EXPECT_EQ(gDisplayRamp.entries[10].r, 0);
  EXPECT_LT(gDisplayRamp.entries[200].r, coGamma(200));
  coSetTintAmount(255);
  coSetBlend(0, 0, 0, 0xFFFFFF);
  coUpdateRamps();
  EXPECT_EQ(gDisplayRamp.entries[255].g, 0);  // 255 + (-255 x 255 >> 8), rounded down
}

struct RgbCase {
  int32_t amount;
  uint32_t from, to, expected;
};

TEST(ColorArithmetic, BlendRgb) {
  static const RgbCase kCases[] = {
      {0, 0x102030, 0xFFFFFF, 0x102030},
      {256, 0x000000, 0xFFFFFF, 0xFEFEFE},   // clamped to 255
      {128, 0x000000, 0x0000FF, 0x00007F},
      {128, 0x0000FF, 0x000000, 0x00007F},   // (0 - 255) x 128 >> 8 = -128
      {-5, 0x102030, 0x000000, 0x102030},    // clamped to 0
      {64, 0x804020, 0x204080, 0x684038},
  };
  for (const RgbCase& c : kCases) EXPECT_EQ(coBlendRgb(c.amount, c.from, c.to), c.expected) << c.amount;
}

TEST(ColorArithmetic, ScaleRgbClampsInsteadOfWrapping) {
  static const RgbCase kCases[] = {
      {256, 0, 0x123456, 0x123456},
      {128, 0, 0xFF8002, 0x7F4001},
      {512, 0, 0x0000FF, 0x0000FF},  // twice as bright: 0xFF, not 0x1FE into green
      {512, 0, 0x404040, 0x808080},
      {-256, 0, 0xFFFFFF, 0x000000},
  };
  for (const RgbCase& c : kCases) EXPECT_EQ(coScaleRgb(c.amount, c.to), c.expected) << c.amount;
}

TEST(ColorArithmetic, SkyTintDoesNothing) { EXPECT_EQ(coSetSkyTint(3, 0xFFFFFF), 0); }
