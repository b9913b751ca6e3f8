// The colour module: the program's named colours (packed 0x00BBGGRR words),
// the gamma curve, the world and display ramps that colours pass through on
// their way to the screen, and the two blend layers that pull both ramps
// toward a colour (haze, blackout and red-out).
#pragma once
#include <cstdint>

enum CoDefaultColor {
  CO_WHITE, CO_LIGHT_GREY, CO_GREY, CO_DARK_GREY, CO_RED, CO_GREEN, CO_DARK_GREEN, CO_BLUE,
  CO_YELLOW, CO_PALE_YELLOW, CO_ORANGE, CO_PURPLE, CO_AZURE, CO_TAN, CO_OLIVE, CO_BROWN,
  CO_DEFAULT_COLORS
};

enum {
  CO_TABLE_COLORS = 22,  // named colours 1..21 (0 is not used)
  CO_COUNTRIES = 5,
};

// The built-in colours the colour table starts from.
extern const uint32_t gDefaultColors[CO_DEFAULT_COLORS];
// Colour-table black, the dark end of every sky blend.
extern const uint32_t gColorBlack;
// The table index of each country's colour (country 0..4).
extern const int32_t gCountryColor[CO_COUNTRIES];

struct ColorRampEntry {
  uint16_t r, g, b;  // each 0..255
};
struct ColorRamp {
  ColorRampEntry entries[256];
};
extern ColorRamp gWorldRamp;
extern ColorRamp gDisplayRamp;

// Starts the module: gamma, table from the defaults and color.cfg, ramps.
// Non-zero on success.
int coInit();
// Ends it; returns 1 (a second call does nothing).
int coShutdown();
// 1 between coInit and coShutdown (render ports need the module started).
int coStarted();
// The panel and dialog background translucency (0..255) that coInit took
// from color.cfg's sixth factor (180 by default).
int32_t coPanelAlpha();

// Table access; the index is taken as index & 0xFF and named colours are 1..21.
int32_t coSetColor(int32_t index, uint32_t color);
uint32_t coGetColor(int32_t index);
uint32_t coGetColorEntry(int32_t index);

// Display pixels (never 0 or 2: those come out as 1).
uint16_t coGetPixel(int32_t index);            // table colour through the display ramp
uint16_t coRgbToPixel(uint32_t color);         // packed colour through the display ramp
uint16_t coRgbToPixelDirect(uint32_t color);   // packed colour without the ramp
uint32_t coApplyRamp(uint32_t color);          // packed colour through the display ramp
uint32_t coPixelToRgb(uint16_t pixel);         // display pixel back to a packed colour

// Blend requests: layer 0 (sky and time of day) or any other value for layer 1
// (blackout and red-out); amounts 0..255 toward the colour.
void coSetBlend(int32_t layer, int32_t worldAmount, int32_t displayAmount, uint32_t color);
// Rebuilds the ramps whose requested amounts changed; cheap when none did.
void coUpdateRamps();
// Fills a ramp from the gamma curve pulled toward colour A, then colour B.
void coBuildRamp(ColorRamp* ramp, int32_t amountA, uint32_t colorA, int32_t amountB, uint32_t colorB);
// Layer 1 toward black by the same amount on both ramps.
void coSetTintAmount(int32_t amount);
// The sky code's tint hook; it does nothing.
int32_t coSetSkyTint(int32_t target, uint32_t color);
// Rebuilds the gamma curve as g[i] = i^(1-a) x 256^a with a = (percent - 100)
// / 100 (110 is the built-in curve); the ramps follow at their next rebuild.
void coSetGamma(int32_t percent);
// Gamma curve entry i (0..255).
uint8_t coGamma(int32_t i);

// Colour arithmetic on packed colours, per component, each kept in 0..255.
uint32_t coBlendRgb(int32_t amount, uint32_t from, uint32_t to);  // from + (to - from) x amount / 256
uint32_t coScaleRgb(int32_t factor, uint32_t color);              // component x factor / 256
