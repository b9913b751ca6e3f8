/*
 * Builds a BMP file as bytes in memory and writes it in one go. The pixel data, plain or RLE8, is
 * made first because the headers need its size; headers, palette and data are then joined in that
 * order. Pictures hold their top row first while the file wants the bottom row first, so both
 * forms walk the rows backwards.
 */
#include "bmp8.h"

#include <cstdio>

namespace {

// Low byte first, as BMP fields are stored: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back((uint8_t)v);
  out->push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>* out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Length of the run of equal bytes at row[x], at most 255.
int32_t runAt(const uint8_t* row, int32_t x, int32_t width) {
  // The caller keeps x below width, so the run is at least 1. The cap fits the count into one
  // byte: 600 equal pixels become runs of 255, 255 and 90.
  int32_t n = 1;
  while (x + n < width && n < 255 && row[x + n] == row[x]) n++;
  return n;
}

// The row 7 7 7 7 1 2 3 becomes 4 7 for the run, then 0 3 1 2 3 and a padding 0 for the literals.
// Runs never cross into the next row.
void encodeRow(const uint8_t* row, int32_t width, std::vector<uint8_t>* out) {
  int32_t x = 0;
  while (x < width) {
    int32_t run = runAt(row, x, width);
    if (run >= 3 || width - x < 3) {
      // Short tails go as runs too: absolute runs need 3 bytes at least.
      out->push_back((uint8_t)run);
      out->push_back(row[x]);
      x += run;
      continue;
    }
    // Gather literal bytes until a run of 3 or more starts.
    int32_t end = x;
    while (end < width && end - x < 255 && runAt(row, end, width) < 3) end++;
    int32_t count = end - x;
    // After a 0, the counts 0, 1 and 2 mean end of line, end of bitmap and delta, so one or two
    // literals must go as runs of length 1.
    if (count < 3) {
      for (int32_t i = 0; i < count; i++) out->push_back(1), out->push_back(row[x + i]);
    } else {
      out->push_back(0);
      out->push_back((uint8_t)count);
      out->insert(out->end(), row + x, row + end);
      // The padding byte is not part of the count; without it a decoder would read the next pair
      // one byte off.
      if (count & 1) out->push_back(0);
    }
    x = end;
  }
}

}  // namespace

std::vector<uint8_t> rle8Encode(const uint8_t* pixels, int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  for (int32_t row = height - 1; row >= 0; row--) {
    encodeRow(pixels + (size_t)row * (size_t)width, width, &out);
    // Row 0 is stored last and is closed by the end of bitmap alone.
    if (row > 0) out.push_back(0), out.push_back(0);  // end of line
  }
  out.push_back(0);
  out.push_back(1);  // end of bitmap
  return out;
}

std::vector<uint8_t> bmpFile(const Picture8& picture, bool rle8) {
  std::vector<uint8_t> bits;
  if (rle8) {
    bits = rle8Encode(picture.pixels.data(), picture.width, picture.height);
  } else {
    // Rounds up to a multiple of 4: a width of 151 gives 152, one zero byte after each row.
    int32_t stride = (picture.width + 3) & ~3;
    for (int32_t row = picture.height - 1; row >= 0; row--) {
      const uint8_t* line = picture.pixels.data() + (size_t)row * (size_t)picture.width;
      bits.insert(bits.end(), line, line + picture.width);
      bits.resize(bits.size() + (size_t)(stride - picture.width), 0);
    }
  }
  uint32_t colors = (uint32_t)picture.palette.size();
  // The pixel data follows both headers and 4 bytes per colour; with 256 colours it starts at
  // 1078.
  uint32_t offset = 14 + 40 + 4 * colors;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  put32(&out, offset + (uint32_t)bits.size());
  put32(&out, 0);
  put32(&out, offset);
  put32(&out, 40);
  put32(&out, (uint32_t)picture.width);
  put32(&out, (uint32_t)picture.height);  // positive: rows bottom-up
  put16(&out, 1);
  put16(&out, 8);
  put32(&out, rle8 ? 1 : 0);  // BI_RLE8 or BI_RGB
  put32(&out, (uint32_t)bits.size());
  put32(&out, 2835);  // 72 dpi
  put32(&out, 2835);
  put32(&out, colors);
  put32(&out, 0);
  for (uint32_t rgb : picture.palette) {
    out.push_back((uint8_t)rgb);          // blue
    out.push_back((uint8_t)(rgb >> 8));   // green
    out.push_back((uint8_t)(rgb >> 16));  // red
    out.push_back(0);
  }
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the test so that the file is closed even after a short write, and its
  // result counts because buffered data may fail only then.
  return fclose(f) == 0 && ok;
}
