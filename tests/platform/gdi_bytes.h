// Device-independent bitmaps written byte by byte for the drawing tests and
// the seed corpus of the bitmap fuzz target.
#pragma once
#include <cstdint>
#include <vector>

namespace gdi_bytes {

inline void put16(std::vector<uint8_t>* b, uint32_t v) {
  b->push_back((uint8_t)v), b->push_back((uint8_t)(v >> 8));
}
inline void put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; i++) b->push_back((uint8_t)(v >> (8 * i)));
}

// Information header, colour table (0x00RRGGBB entries), the bit-field masks
// when given, then the pixel bytes as they are stored.
inline std::vector<uint8_t> dib(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                const std::vector<uint32_t>& colors, const std::vector<uint8_t>& pixels,
                                const std::vector<uint32_t>& masks = {}) {
  std::vector<uint8_t> b;
  put32(&b, 40), put32(&b, (uint32_t)width), put32(&b, (uint32_t)height);
  put16(&b, 1), put16(&b, bits);
  put32(&b, compression), put32(&b, (uint32_t)pixels.size()), put32(&b, 0), put32(&b, 0);
  put32(&b, (uint32_t)colors.size()), put32(&b, 0);
  for (uint32_t m : masks) put32(&b, m);
  for (uint32_t c : colors) put32(&b, c);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

}  // namespace gdi_bytes
