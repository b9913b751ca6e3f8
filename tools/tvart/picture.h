// An 8-bit palette picture the art is drawn into, and the few shapes it is
// drawn with.
#pragma once
#include <cstdint>
#include <vector>

struct Picture8 {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB, at most 256 entries
  std::vector<uint8_t> pixels;    // rows top-down, width bytes each
};

Picture8 picNew(int32_t width, int32_t height);
// The palette index of a colour, added when it is new; the nearest entry once
// the palette is full.
uint8_t picColor(Picture8* p, uint32_t rgb);
// A colour between a and b, at t of steps (0: a, steps: b).
uint32_t picBlend(uint32_t a, uint32_t b, int t, int steps);

// Shapes, clipped to the picture; rectangles are left, top, width, height.
void picFill(Picture8* p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb);
// Rows shading from top colour to bottom colour in `steps` bands.
void picGradient(Picture8* p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t top, uint32_t bottom, int steps);
// A frame `thick` pixels wide inside the rectangle.
void picFrame(Picture8* p, int32_t x, int32_t y, int32_t w, int32_t h, int32_t thick, uint32_t rgb);
void picDisc(Picture8* p, int32_t cx, int32_t cy, int32_t r, uint32_t rgb);
// A plain biplane seen from the front, `span` pixels across, centred on cx, cy.
void picBiplane(Picture8* p, int32_t cx, int32_t cy, int32_t span, uint32_t rgb);
