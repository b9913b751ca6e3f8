/*
 * Draws simple shapes into a palette picture. Gradients, frames, discs and aircraft all come down
 * to filled rectangles, and the fill is where clipping and the choice of palette index happen.
 * Colours join the palette in the order they are first drawn, so the drawing order decides which
 * ones are exact once 256 are in use.
 */
#include "picture.h"

#include <algorithm>
#include <cstdlib>

Picture8 picNew(int32_t width, int32_t height) {
  Picture8 p;
  p.width = width;
  p.height = height;
  p.pixels.assign((size_t)width * (size_t)height, 0);
  // The pixels all start at index 0, so changing this entry later recolours everything not yet
  // painted.
  p.palette.push_back(0);  // index 0 black
  return p;
}

uint8_t picColor(Picture8* p, uint32_t rgb) {
  // The top byte is dropped so that equal colours compare equal.
  rgb &= 0xFFFFFF;
  for (size_t i = 0; i < p->palette.size(); i++)
    if (p->palette[i] == rgb) return (uint8_t)i;
  if (p->palette.size() < 256) {
    p->palette.push_back(rgb);
    return (uint8_t)(p->palette.size() - 1);
  }
  // With the palette full, the entry with the smallest sum of squared channel differences stands
  // in; on a tie the lowest index wins.
  size_t best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < p->palette.size(); i++) {
    long d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      long c = (long)((p->palette[i] >> shift) & 0xFF) - (long)((rgb >> shift) & 0xFF);
      d += c * c;
    }
    if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return (uint8_t)best;
}

// Each channel moves on its own: from 0x10 to 0x30 at step 1 of 4 gives 0x18. t must stay within
// 0..steps, or a channel can spill into its neighbour.
uint32_t picBlend(uint32_t a, uint32_t b, int t, int steps) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int ca = (int)((a >> shift) & 0xFF), cb = (int)((b >> shift) & 0xFF);
    out |= (uint32_t)(ca + (cb - ca) * t / (steps > 0 ? steps : 1)) << shift;
  }
  return out;
}

void picFill(Picture8* p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) {
  // The colour is entered even when clipping leaves nothing to paint.
  uint8_t index = picColor(p, rgb);
  int32_t left = std::max(x, 0), right = std::min(x + w, p->width);
  int32_t top = std::max(y, 0), bottom = std::min(y + h, p->height);
  for (int32_t row = top; row < bottom; row++)
    for (int32_t col = left; col < right; col++) p->pixels[(size_t)row * (size_t)p->width + (size_t)col] = index;
}

void picGradient(Picture8* p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom, int steps) {
  for (int32_t row = 0; row < h; row++) {
    // Nine rows in 3 steps give three rows per band. The last band is steps - 1, which makes it
    // exactly the bottom colour; the 64-bit product cannot overflow.
    int band = (int)((int64_t)row * steps / (h > 0 ? h : 1));
    picFill(p, x, y + row, w, 1, picBlend(top, bottom, band, steps - 1));
  }
}

void picFrame(Picture8* p, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thick, uint32_t rgb) {
  picFill(p, x, y, w, thick, rgb);
  picFill(p, x, y + h - thick, w, thick, rgb);
  picFill(p, x, y, thick, h, rgb);
  picFill(p, x + w - thick, y, thick, h, rgb);
}

// Each row reaches the largest dx with dx² + dy² within r²: for r 5 and dy 3 that is 4, a row of 9
// pixels. The disc is 2r + 1 pixels across.
void picDisc(Picture8* p, int32_t cx, int32_t cy, int32_t r, uint32_t rgb) {
  for (int32_t dy = -r; dy <= r; dy++) {
    int32_t dx = 0;
    while ((dx + 1) * (dx + 1) + dy * dy <= r * r) dx++;
    picFill(p, cx - dx, cy + dy, 2 * dx + 1, 1, rgb);
  }
}

void picBiplane(Picture8* p, int32_t cx, int32_t cy, int32_t span, uint32_t rgb) {
  // All parts are multiples of this unit, at least 1 so that small aircraft keep every part. A
  // span of 96 gives 6, with the fin starting 36 above the centre and the wheels ending 30 below
  // it.
  int32_t unit = std::max(span / 16, 1);
  picFill(p, cx - span / 2, cy - 3 * unit, span, unit, rgb);            // upper wing
  picFill(p, cx - span / 2 + unit, cy + 2 * unit, span - 2 * unit, unit, rgb);  // lower wing
  picDisc(p, cx, cy, 2 * unit, rgb);                                     // engine
  picFill(p, cx - span / 4, cy - 2 * unit, unit / 2 + 1, 4 * unit, rgb);  // struts
  picFill(p, cx + span / 4, cy - 2 * unit, unit / 2 + 1, 4 * unit, rgb);
  picFill(p, cx - unit / 2, cy - 6 * unit, unit, 3 * unit, rgb);         // fin
  picFill(p, cx - 3 * unit, cy + 4 * unit, unit, unit, rgb);             // wheels
  picFill(p, cx + 2 * unit, cy + 4 * unit, unit, unit, rgb);
}
