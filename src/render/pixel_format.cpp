/*
 * Converts between 8-bit colour channels and the surface's 16-bit pixel words. grSetPixelMasks
 * must run first: it fills the channel records and tables that both conversions read.
 */
#include "render/pixel_format.h"

static PixelChannel gChannels[3];
static uint16_t gChannelTables[3][256];

// Mask 0x07E0 gives shift 5, width 6, top 0xFC and excess 3. An empty mask ends with shift 16,
// width 0 and top 0.
void grDescribeChannel(uint32_t mask, PixelChannel* c) {
  int32_t shift = 0, width = 0;
  while (shift < 16 && !(mask >> shift & 1)) shift++;
  while (width < 16 && shift + width < 32 && (mask >> (shift + width) & 1)) width++;
  c->mask = mask;
  c->shift = shift;
  c->width = width;
  // A channel wider than 8 bits keeps its top 8 bits in the words.
  c->top = (int32_t)(width <= 8 ? (mask >> shift) << (8 - width) : (mask >> shift) >> (width - 8)) & 0xFF;
  c->excess = shift + width - 8;
}

static void setChannel(int index, uint32_t mask) {
  PixelChannel* c = &gChannels[index];
  grDescribeChannel(mask, c);
  int32_t shift = c->shift, width = c->width;
  for (uint32_t i = 0; i < 256; i++) {
    // Narrow channels drop low bits: with mask 0x07E0, 203 becomes 50, stored as 50 << 5 = 0x0640.
    uint32_t bits = width == 0 ? 0 : width <= 8 ? i >> (8 - width) : i << (width - 8);
    gChannelTables[index][i] = (uint16_t)(shift < 32 ? bits << shift : 0);
  }
}

void grSetPixelMasks(uint32_t red, uint32_t green, uint32_t blue) {
  setChannel(0, red);
  setChannel(1, green);
  setChannel(2, blue);
}

void grGetPixelMasks(uint32_t* red, uint32_t* green, uint32_t* blue) {
  *red = gChannels[0].mask;
  *green = gChannels[1].mask;
  *blue = gChannels[2].mask;
}

const PixelChannel* grPixelChannel(int channel) { return &gChannels[channel < 0 ? 0 : channel > 2 ? 2 : channel]; }

uint16_t grRgbToPixel(int32_t r, int32_t g, int32_t b) {
  return (uint16_t)(gChannelTables[0][r & 0xFF] | gChannelTables[1][g & 0xFF] | gChannelTables[2][b & 0xFF]);
}

static uint16_t channelValue(const PixelChannel* c, uint16_t pixel) {
  uint32_t bits = c->shift < 32 ? (uint32_t)pixel >> c->shift : 0;
  // Undoes the table's shift: 0x0640 gives 50, then 200, so the lost low bits return as 0. The
  // mask with top below removes bits of neighbouring channels.
  uint32_t value = c->width <= 8 ? bits << (8 - c->width) : bits >> (c->width - 8);
  return (uint16_t)((value & (uint32_t)c->top) << 8);
}

void grPixelToRgb(uint16_t pixel, uint16_t* r, uint16_t* g, uint16_t* b) {
  *r = channelValue(&gChannels[0], pixel);
  *g = channelValue(&gChannels[1], pixel);
  *b = channelValue(&gChannels[2], pixel);
}
