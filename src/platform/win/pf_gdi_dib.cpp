// Device-independent bitmaps: checking their bytes and turning them into
// 32-bit pixels (colour-table, RLE8, 16-, 24- and 32-bit images).
#include "platform/win/pf_gdi_dib.h"

#include "platform/pf_bytes.h"

#include <cstring>

namespace {

enum : uint32_t { INFO_HEADER = 40, MASKS_END = INFO_HEADER + 12, BI_RGB = 0, BI_RLE8 = 1, BI_BITFIELDS = 3 };

// The colour-table size the header asks for; above 256 when it is not a valid count.
uint32_t tableColors(uint32_t bits, uint32_t used) {
  if (bits > 8) return used;
  uint32_t most = 1u << bits;
  return used == 0 ? most : used <= most ? used : 0x7FFFFFFF;
}

// The colour table as pixels, all 256 indices: those outside the table are black.
void makePalette(const uint8_t* table, uint32_t colors, uint32_t* palette) {
  uint32_t i = 0;
  for (; i < colors && i < 256; i++) {
    const uint8_t* q = table + 4 * i;  // blue, green, red, spare
    palette[i] = (uint32_t)q[2] << 16 | (uint32_t)q[1] << 8 | q[0];
  }
  for (; i < 256; i++) palette[i] = 0;
}

// A channel of mask width scaled to 8 bits.
uint32_t channel(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) shift++;
  uint32_t top = mask >> shift, v = (pixel & mask) >> shift;
  return top >= 255 ? v * 255 / top : (v * 255 + top / 2) / top;
}

struct Masks {
  uint32_t red, green, blue;
};

uint32_t maskedColor(uint32_t pixel, const Masks& m) {
  return channel(pixel, m.red) << 16 | channel(pixel, m.green) << 8 | channel(pixel, m.blue);
}

// RLE8 runs, bottom-up, into the image's rows; runs that leave the image are
// cut off. The pixels start black.
void decodeRle8(const uint8_t* p, const uint8_t* end, const uint32_t* palette, PfPixels* to) {
  int32_t x = 0, y = to->height - 1;
  auto put = [&](uint8_t index) {
    if (x < to->width && y >= 0) to->px[(int64_t)y * to->pitch + x] = palette[index];
    x++;
  };
  while (end - p >= 2 && y >= 0) {
    uint8_t count = p[0], value = p[1];
    p += 2;
    if (count) {
      for (int i = 0; i < count; i++) put(value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0, y--;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // move right and up
      if (end - p < 2) return;
      x += p[0], y -= p[1];
      p += 2;
    } else {  // a literal run, padded to a whole word
      if (end - p < value) return;
      for (int i = 0; i < value; i++) put(p[i]);
      p += value + (value & 1);
    }
  }
}

}  // namespace

int pfDibInfo(const uint8_t* dib, uint32_t size, PfDibInfo* info) {
  if (!dib || size < INFO_HEADER) return 0;
  uint32_t header = pfGetLE32(dib);
  int32_t width = (int32_t)pfGetLE32(dib + 4), height = (int32_t)pfGetLE32(dib + 8);
  uint32_t bits = pfGetLE16(dib + 14), compression = pfGetLE32(dib + 16);
  if (header < INFO_HEADER || header > size) return 0;
  if (width <= 0 || width > PF_MAX_BITMAP_SIDE || height == 0 || height < -PF_MAX_BITMAP_SIDE ||
      height > PF_MAX_BITMAP_SIDE)
    return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  uint64_t colors = tableColors(bits, pfGetLE32(dib + 32));
  if (colors > 256) return 0;
  // Bit fields: three masks after a 40-byte header, or the first fields of a
  // longer one; a header that ends inside the masks holds neither.
  if (compression == BI_BITFIELDS && header > INFO_HEADER && header < MASKS_END) return 0;
  uint64_t masks = compression == BI_BITFIELDS && header == INFO_HEADER ? 12 : 0;
  uint64_t pixels = header + masks + 4 * colors;
  if (pixels > size) return 0;
  if (compression == BI_RLE8) {
    if (bits != 8 || height < 0) return 0;
  } else if (compression == BI_BITFIELDS) {
    if (bits != 16 && bits != 32) return 0;
  } else if (compression != BI_RGB) {
    return 0;
  }
  int32_t rows = height < 0 ? -height : height;
  uint64_t stride = ((uint64_t)width * bits + 31) / 32 * 4;
  if (compression != BI_RLE8 && pixels + stride * (uint64_t)rows > size) return 0;
  if (info)
    *info = PfDibInfo{width, rows, (int32_t)bits, height < 0, compression, (uint32_t)colors,
                      (uint32_t)(header + masks), (uint32_t)pixels};
  return 1;
}

int pfDibDecode(const uint8_t* dib, uint32_t size, PfPixels* to) {
  PfDibInfo info;
  if (!pfDibInfo(dib, size, &info) || to->width != info.width || to->height != info.height) return 0;
  const uint8_t* bits = dib + info.pixelOffset;
  uint32_t palette[256];
  if (info.bits <= 8) makePalette(dib + info.tableOffset, info.colors, palette);
  if (info.compression == BI_RLE8) {
    // Runs need not cover the image: what they leave is black.
    for (int32_t y = 0; y < to->height; y++) memset(to->px + (int64_t)y * to->pitch, 0, (size_t)to->width * 4);
    decodeRle8(bits, dib + size, palette, to);
    return 1;
  }
  Masks m = {0x7C00, 0x03E0, 0x001F};  // 16 bits: 5-5-5
  if (info.bits == 32) m = {0xFF0000, 0x00FF00, 0x0000FF};
  if (info.compression == BI_BITFIELDS) {
    const uint8_t* q = dib + INFO_HEADER;  // after the header, or its own fields in a longer one
    m = {pfGetLE32(q), pfGetLE32(q + 4), pfGetLE32(q + 8)};
  }
  size_t stride = ((size_t)info.width * (size_t)info.bits + 31) / 32 * 4;
  for (int32_t row = 0; row < info.height; row++) {
    const uint8_t* s = bits + stride * (size_t)row;
    int32_t y = info.topDown ? row : info.height - 1 - row;
    uint32_t* d = to->px + (int64_t)y * to->pitch;
    const int32_t w = info.width;
    // One loop a depth: the title and the front end's pictures are 8-bit
    // and decoded while the player waits.
    switch (info.bits) {
      case 1:
        for (int32_t x = 0; x < w; x++) d[x] = palette[(s[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int32_t x = 0; x < w; x++) d[x] = palette[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
      case 8:
        for (int32_t x = 0; x < w; x++) d[x] = palette[s[x]];
        break;
      case 16:
        for (int32_t x = 0; x < w; x++) d[x] = maskedColor(pfGetLE16(s + 2 * x), m);
        break;
      case 24:
        for (int32_t x = 0; x < w; x++) d[x] = (uint32_t)s[3 * x + 2] << 16 | (uint32_t)s[3 * x + 1] << 8 | s[3 * x];
        break;
      default:
        for (int32_t x = 0; x < w; x++) d[x] = maskedColor(pfGetLE32(s + 4 * x), m);
        break;
    }
  }
  return 1;
}
