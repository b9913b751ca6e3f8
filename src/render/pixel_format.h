// The screen's 16-bit pixel words: every 2D drawing operation takes colours in
// this form, made from 8-bit red, green and blue through per-channel tables
// that are built from the display surface's channel masks.
#pragma once
#include <cstdint>

struct PixelChannel {
  uint32_t mask;   // the surface's bit mask for the channel
  int32_t top;     // the largest 8-bit value the channel can hold
  int32_t excess;  // shift + width - 8
  int32_t width;   // number of mask bits
  int32_t shift;   // position of the lowest mask bit
};

// Describes one channel from its bit mask (shift and width counted up to 16
// bits each).
void grDescribeChannel(uint32_t mask, PixelChannel* out);
// Builds the channels and their tables from the surface's red, green and blue
// masks (the display start does this once the primary surface exists).
void grSetPixelMasks(uint32_t red, uint32_t green, uint32_t blue);
// The masks last set, red, green and blue (0 before any).
void grGetPixelMasks(uint32_t* red, uint32_t* green, uint32_t* blue);
// The channel record: 0 red, 1 green, 2 blue.
const PixelChannel* grPixelChannel(int channel);

// The pixel word of r, g, b (each taken modulo 256).
uint16_t grRgbToPixel(int32_t r, int32_t g, int32_t b);
// The channels of a pixel word, each as its 8-bit value shifted left by 8.
void grPixelToRgb(uint16_t pixel, uint16_t* r, uint16_t* g, uint16_t* b);
