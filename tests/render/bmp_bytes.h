// Uncompressed 8-bit BMP files built in memory for the texture tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

namespace bmp_bytes {

inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
}

// Rows as stored in the file, first to last; colours 0x00RRGGBB. A negative
// height marks top-down rows.
inline std::vector<uint8_t> bmp8(int32_t width, int32_t height, const std::vector<uint32_t>& colours,
                                 const std::vector<std::vector<uint8_t>>& rows, uint16_t bits = 8,
                                 uint32_t compression = 0) {
  int32_t stride = (width + 3) & ~3;
  size_t table = 14 + 40, pixels = table + 4 * colours.size();
  std::vector<uint8_t> b(pixels + (size_t)stride * rows.size(), 0);
  b[0] = 'B', b[1] = 'M';
  put32(b, 2, (uint32_t)b.size());
  put32(b, 10, (uint32_t)pixels);
  put32(b, 14, 40);
  put32(b, 18, (uint32_t)width);
  put32(b, 22, (uint32_t)height);
  b[26] = 1;
  b[28] = (uint8_t)bits;
  put32(b, 30, compression);
  put32(b, 46, (uint32_t)colours.size());
  for (size_t i = 0; i < colours.size(); i++) put32(b, table + 4 * i, colours[i]);
  for (size_t r = 0; r < rows.size(); r++)
    for (size_t x = 0; x < rows[r].size(); x++) b[pixels + r * stride + x] = rows[r][x];
  return b;
}

// Writes the bytes to a file in the current folder; false when it cannot.
inline bool writeFile(const char* name, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(name, "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

}  // namespace bmp_bytes
