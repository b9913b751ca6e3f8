// Bitmap resources written byte by byte (info header, colour table, rows),
// and a resource library of skin bitmaps and definitions for the skin tests.
#pragma once
#include "platform/res/pf_reswrite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skin_bytes {

inline void put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; i++) b->push_back((uint8_t)(v >> (8 * i)));
}

// An uncompressed 8-bit bitmap with the colours (0x00RRGGBB) in its table.
inline std::vector<uint8_t> bitmap8(int32_t width, int32_t height, const std::vector<uint32_t>& colors) {
  std::vector<uint8_t> b;
  put32(&b, 40), put32(&b, (uint32_t)width), put32(&b, (uint32_t)height);
  b.push_back(1), b.push_back(0), b.push_back(8), b.push_back(0);
  put32(&b, 0), put32(&b, 0), put32(&b, 0), put32(&b, 0);
  put32(&b, (uint32_t)colors.size()), put32(&b, 0);
  for (uint32_t c : colors) put32(&b, c);
  b.resize(b.size() + (size_t)((width + 3) & ~3) * (size_t)(height < 0 ? -height : height), 0);
  return b;
}

// The same with each pixel's colour index given by pick(x, y), y counted from the top row.
template <typename Pick>
std::vector<uint8_t> bitmap8(int32_t width, int32_t height, const std::vector<uint32_t>& colors, Pick pick) {
  std::vector<uint8_t> b = bitmap8(width, height, colors);
  size_t stride = (size_t)((width + 3) & ~3), pixels = b.size() - stride * (size_t)height;
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) b[pixels + stride * (size_t)(height - 1 - y) + (size_t)x] = pick(x, y);
  return b;
}

struct Resource {
  uint16_t type, id;
  std::vector<uint8_t> bytes;
};

inline Resource text(uint16_t id, const std::string& s) { return Resource{RT_STRING, id, {s.begin(), s.end()}}; }

// Writes the resources as a library file; true when written.
inline bool writeLibrary(const char* path, const std::vector<Resource>& resources) {
  std::vector<PfResEntry> entries;
  for (const Resource& r : resources)
    entries.push_back(PfResEntry{pfResNum(r.type), pfResNum(r.id), r.bytes.data(), (uint32_t)r.bytes.size()});
  return pfResWrite(path, entries.data(), (int)entries.size(), nullptr) == PF_RESW_OK;
}

}  // namespace skin_bytes
