// The colour table, the module's start and end, and pixel conversions.
#include "render/color.h"
#include "render/color_internal.h"
#include "render/pixel_format.h"
#include "core/config.h"
#include "render/color_config.h"

// Every index & 0xFF has a place, so a stray index cannot reach past the
// table; only 1..21 are named.
static uint32_t gColorTable[256];
static int gStarted;
static int32_t gPanelAlpha = 180;

// Entries 1..21 as coInit sets them before color.cfg (0 is not used).
static const uint32_t kTableDefaults[CO_TABLE_COLORS] = {
    0,
    gColorBlack,
    gDefaultColors[CO_LIGHT_GREY],
    gDefaultColors[CO_DARK_GREY],
    gDefaultColors[CO_GREY],
    gDefaultColors[CO_WHITE],
    gDefaultColors[CO_BLUE],
    gDefaultColors[CO_GREEN],
    gDefaultColors[CO_PURPLE],
    gDefaultColors[CO_RED],
    gDefaultColors[CO_ORANGE],
    gDefaultColors[CO_YELLOW],
    gDefaultColors[CO_DARK_GREEN],
    gDefaultColors[CO_PALE_YELLOW],
    gDefaultColors[CO_AZURE],
    gDefaultColors[CO_RED],
    gDefaultColors[CO_GREEN],
    gDefaultColors[CO_ORANGE],
    gDefaultColors[CO_PURPLE],
    gDefaultColors[CO_TAN],
    gDefaultColors[CO_OLIVE],
    gDefaultColors[CO_BROWN],
};

// The entries color.cfg brightens or darkens, with their factor (0-based).
static const struct {
  // index is a place in the colour table, factor a place in ColorConfig::factors.
  int32_t index, factor;
} kScaledEntries[] = {{15, 0}, {16, 1}, {17, 2}, {18, 3}, {14, 4}};

static uint32_t scaleByFactor(uint32_t color, double factor) {
  uint32_t out = 0;
  for (int k = 0; k < 3; k++) {
    double c = (double)(color >> (8 * k) & 0xFF) * factor;
    // Fractions are dropped and both ends are held: 190 x 0.5 gives 95, 190 x 1.5 gives 255, and a
    // negative factor gives 0.
    uint32_t v = c >= 255.0 ? 255 : c > 0.0 ? (uint32_t)c : 0;
    out |= v << (8 * k);
  }
  return out;
}

int coInit() {
  gStarted = 1;
  // The gamma curve must exist before coUpdateRamps below, which fills the ramps from it. The
  // reset marks both ramps as due, so that call builds them even at amount 0.
  coBuildDefaultGamma();
  coResetBlends();
  for (int i = 1; i < CO_TABLE_COLORS; i++) gColorTable[i] = kTableDefaults[i];
  ColorConfig config;
  // The result can be ignored, since cfReadColor fills in the defaults before it tries to open the
  // file.
  cfReadColor(&config);
  // Scaling starts from the defaults rather than the table, so running coInit again does not apply
  // a factor twice.
  for (const auto& e : kScaledEntries) gColorTable[e.index] = scaleByFactor(kTableDefaults[e.index], config.factors[e.factor]);
  double alpha = config.factors[5] * 255.0;
  gPanelAlpha = alpha >= 255.0 ? 255 : alpha > 0.0 ? (int32_t)alpha : 0;
  coUpdateRamps();
  return 1;
}

int coShutdown() {
  // Only the flag drops; the table and ramps keep their contents and can still be read.
  gStarted = 0;
  return 1;
}

int coStarted() { return gStarted; }

int32_t coPanelAlpha() { return gPanelAlpha; }

int32_t coSetColor(int32_t index, uint32_t color) {
  // The colour is stored without the ramp, which is applied at each pixel lookup, so no ramp
  // rebuild is needed. The return value is the place really used: index 257 writes and returns 1.
  gColorTable[index & 0xFF] = color;
  return index & 0xFF;
}

uint32_t coGetColor(int32_t index) { return gColorTable[index & 0xFF]; }

uint32_t coGetColorEntry(int32_t index) { return coGetColor(index); }

// 0 and 2 are reserved pixel values.
static uint16_t usable(uint16_t pixel) { return pixel == 0 || pixel == 2 ? 1 : pixel; }

uint32_t coApplyRamp(uint32_t color) {
  // Each component picks its own entry and reads only its own channel there, which lets a blend
  // tint the picture.
  const ColorRampEntry* e = gDisplayRamp.entries;
  return (uint32_t)(e[color & 0xFF].r & 0xFF) | (uint32_t)(e[color >> 8 & 0xFF].g & 0xFF) << 8 |
         (uint32_t)(e[color >> 16 & 0xFF].b & 0xFF) << 16;
}

uint16_t coRgbToPixelDirect(uint32_t color) {
  return usable(grRgbToPixel((int32_t)(color & 0xFF), (int32_t)(color >> 8 & 0xFF), (int32_t)(color >> 16 & 0xFF)));
}

uint16_t coRgbToPixel(uint32_t color) { return coRgbToPixelDirect(coApplyRamp(color)); }

uint16_t coGetPixel(int32_t index) { return coRgbToPixel(coGetColor(index)); }

uint32_t coPixelToRgb(uint16_t pixel) {
  uint16_t r, g, b;
  grPixelToRgb(pixel, &r, &g, &b);
  // The high byte of each 16-bit component is kept. The display ramp is not undone, so a colour
  // that went through coRgbToPixel does not come back as it was.
  return (uint32_t)(r >> 8) | (uint32_t)(g >> 8) << 8 | (uint32_t)(b >> 8) << 16;
}
