// Gamma curve, ramps and the two blend layers.
#include "render/color.h"
#include "render/color_internal.h"

#include <cmath>

// A ramp is due for rebuilding when a requested amount differs from its built one; -1 in a built
// field forces that for the usual amounts of 0 to 255.
struct ColorBlendLayer {
  uint32_t color;
  int32_t worldAmount, displayAmount;            // requested
  int32_t builtWorldAmount, builtDisplayAmount;  // last built into the ramps
};

ColorRamp gWorldRamp;
ColorRamp gDisplayRamp;
static uint8_t gGamma[256];
static ColorBlendLayer gLayers[2];

static void buildGamma(double a) {
  double scale = std::pow(256.0, a);
  gGamma[0] = 0;  // black stays black at every gamma
  for (int i = 1; i < 256; i++) {
    // With a = 0.1, entry 128 is 128^0.9 x 256^0.1 = 137.19, stored as 137. The curve lifts the
    // middle tones and is cut off at 255.
    double g = std::pow((double)i, 1.0 - a) * scale;
    gGamma[i] = (uint8_t)(g >= 255.0 ? 255 : g <= 0.0 ? 0 : (int32_t)g);
  }
}

void coBuildDefaultGamma() { buildGamma(0.1); }

void coSetGamma(int32_t percent) { buildGamma((percent - 100) / 100.0); }

uint8_t coGamma(int32_t i) { return gGamma[i & 0xFF]; }

void coResetBlends() {
  for (ColorBlendLayer& layer : gLayers) {
    layer = ColorBlendLayer{gColorBlack, 0, 0, -1, -1};
  }
}

void coSetBlend(int32_t layer, int32_t worldAmount, int32_t displayAmount, uint32_t color) {
  ColorBlendLayer* l = &gLayers[layer == 0 ? 0 : 1];
  if (worldAmount > 255) worldAmount = 255;
  if (displayAmount > 255) displayAmount = 255;
  if (worldAmount == l->builtWorldAmount && displayAmount == l->builtDisplayAmount && color == l->color) return;
  // The amounts alone would not reveal a new colour, so the built ones are voided to make
  // coUpdateRamps rebuild both ramps.
  if (color != l->color) {
    l->builtWorldAmount = -1;
    l->builtDisplayAmount = -1;
  }
  l->worldAmount = worldAmount;
  l->displayAmount = displayAmount;
  l->color = color;
}

void coSetTintAmount(int32_t amount) { coSetBlend(1, amount, amount, gColorBlack); }

int32_t coSetSkyTint(int32_t, uint32_t) { return 0; }

void coUpdateRamps() {
  ColorBlendLayer* a = &gLayers[0];
  ColorBlendLayer* b = &gLayers[1];
  // Each ramp mixes both layers, so a change in either one rebuilds it and both amounts are
  // recorded as built. The world and display ramps are tested apart, so one can change without the
  // cost of the other.
  if (a->worldAmount != a->builtWorldAmount || b->worldAmount != b->builtWorldAmount) {
    a->builtWorldAmount = a->worldAmount;
    b->builtWorldAmount = b->worldAmount;
    coBuildRamp(&gWorldRamp, a->worldAmount, a->color, b->worldAmount, b->color);
  }
  if (a->displayAmount != a->builtDisplayAmount || b->displayAmount != b->builtDisplayAmount) {
    a->builtDisplayAmount = a->displayAmount;
    b->builtDisplayAmount = b->displayAmount;
    coBuildRamp(&gDisplayRamp, a->displayAmount, a->color, b->displayAmount, b->color);
  }
}

static int32_t component(uint32_t color, int k) { return (int32_t)(color >> (8 * k) & 0xFF); }

// c moved toward target by amount / 256; the shift rounds toward minus infinity.
static int32_t pull(int32_t c, int32_t target, int32_t amount) {
  // Half strength (128) takes 200 toward 0 down to 100. Because of the rounding, 255 takes 255
  // fully to 0 but 0 only up to 254.
  return (int32_t)(c + ((int64_t)(target - c) * amount >> 8));
}

void coBuildRamp(ColorRamp* ramp, int32_t amountA, uint32_t colorA, int32_t amountB, uint32_t colorB) {
  for (int i = 0; i < 256; i++) {
    int32_t c[3] = {gGamma[i], gGamma[i], gGamma[i]};
    for (int k = 0; k < 3; k++) {
      if (amountA != 0) c[k] = pull(c[k], component(colorA, k), amountA);
      // Layer B works on the result of layer A, so a strong blackout also darkens the haze;
      // swapping the two would let haze show through it.
      if (amountB != 0) c[k] = pull(c[k], component(colorB, k), amountB);
      // A negative amount pushes away from the colour: keep the result a colour.
      c[k] = coClampComponent(c[k]);
    }
    ramp->entries[i] = ColorRampEntry{(uint16_t)c[0], (uint16_t)c[1], (uint16_t)c[2]};
  }
}

static uint32_t pack(const int32_t c[3]) { return (uint32_t)c[0] | (uint32_t)c[1] << 8 | (uint32_t)c[2] << 16; }

uint32_t coBlendRgb(int32_t amount, uint32_t from, uint32_t to) {
  // Clamping the amount keeps the result between the two colours, and the most it can be is
  // 255/256 of the way.
  amount = coClampComponent(amount);
  int32_t c[3];
  for (int k = 0; k < 3; k++) c[k] = coClampComponent(pull(component(from, k), component(to, k), amount));
  return pack(c);
}

uint32_t coScaleRgb(int32_t factor, uint32_t color) {
  int32_t c[3];
  // A factor of 256 leaves the colour unchanged and 128 halves it; larger results stop at 255
  // instead of spilling into the next component.
  for (int k = 0; k < 3; k++) c[k] = coClampComponent((int32_t)((int64_t)component(color, k) * factor >> 8));
  return pack(c);
}
