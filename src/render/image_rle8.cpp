// The start picture: RLE8 bitmap data drawn bottom-up into a 16-bit surface.
#include "render/image.h"

#include "core/byteorder.h"
#include "render/pixel_format.h"

struct Rle8Target {
  uint16_t* pixels;  // null: only check the data
  int32_t width, height, pixelsPerLine;
  const uint16_t* colors;
};

// Walks the RLE8 pairs; draws when the target has pixels. 0 at the end of the
// picture, -1 for a line past the right edge or data that ends too soon.
static int walk(const Rle8Target* t, const uint8_t* data, int32_t size) {
  int32_t row = t->height - 1, x = 0, pos = 0;
  while (row >= 0) {
    if (size - pos < 2) return -1;
    int32_t a = data[pos], b = data[pos + 1];
    pos += 2;
    if (a > 0) {
      if (a > t->width - x) return -1;
      if (t->pixels)
        for (int32_t i = 0; i < a; i++) t->pixels[row * t->pixelsPerLine + x + i] = t->colors[b];
      x += a;
    } else if (b == 0) {  // end of line
      row--;
      x = 0;
    } else if (b == 1) {  // end of bitmap
      return 0;
    } else if (b == 2) {  // delta: right and up
      if (size - pos < 2) return -1;
      int32_t dx = data[pos], dy = data[pos + 1];
      pos += 2;
      if (dx > t->width - x) return -1;
      x += dx;
      row -= dy;
    } else {  // absolute run of b pixels, padded to a whole word
      int32_t used = b + (b & 1);
      if (size - pos < used) return -1;
      if (b > t->width - x) return -1;
      if (t->pixels)
        for (int32_t i = 0; i < b; i++) t->pixels[row * t->pixelsPerLine + x + i] = t->colors[data[pos + i]];
      x += b;
      pos += used;
    }
  }
  return 0;
}

int bmDecodeRle8ToSurface(uint16_t* pixels, int32_t width, int32_t height, int32_t pixelsPerLine,
                          const BmColor* palette, const uint8_t* data, int32_t size) {
  if (!pixels || !data || width <= 0 || height <= 0 || pixelsPerLine < width || size < 0) return -1;
  uint16_t colors[BM_PALETTE_COLORS];
  for (int i = 0; i < BM_PALETTE_COLORS; i++)
    colors[i] = grRgbToPixel(palette[i].red >> 8, palette[i].green >> 8, palette[i].blue >> 8);
  Rle8Target check = {nullptr, width, height, pixelsPerLine, colors};
  if (walk(&check, data, size) != 0) return -1;
  Rle8Target draw = {pixels, width, height, pixelsPerLine, colors};
  return walk(&draw, data, size);
}

int bmDrawStartPicture(const uint8_t* bitmap, int32_t size, uint16_t* pixels, int32_t width, int32_t height,
                       int32_t pixelsPerLine) {
  enum { INFO_HEADER = 40, BI_RLE8 = 1 };
  if (!bitmap || size < INFO_HEADER) return -1;
  uint32_t headerSize = utGetLE32(bitmap);
  uint32_t compression = utGetLE32(bitmap + 16);
  uint32_t colorsUsed = utGetLE32(bitmap + 32);
  if (compression != BI_RLE8 || headerSize < INFO_HEADER || colorsUsed > BM_PALETTE_COLORS) return -1;
  uint64_t start = (uint64_t)headerSize + 4 * colorsUsed;
  if (start > (uint64_t)size) return -1;
  BmColor palette[BM_PALETTE_COLORS] = {};
  for (uint32_t i = 0; i < colorsUsed; i++) {
    const uint8_t* quad = bitmap + headerSize + 4 * i;  // blue, green, red, spare
    palette[i] = BmColor{(uint16_t)(quad[2] << 8), (uint16_t)(quad[1] << 8), (uint16_t)(quad[0] << 8)};
  }
  return bmDecodeRle8ToSurface(pixels, width, height, pixelsPerLine, palette, bitmap + start, size - (int32_t)start);
}
