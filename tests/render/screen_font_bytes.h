// Screen font members written byte by byte (big-endian): a header of the
// advance (12.20 fixed point in the file), the cell height and 127 glyph
// offsets, then the glyphs, each a stroke count and 20-byte strokes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace screen_font_bytes {

struct Stroke {
  int32_t x, first, unused, end, slope;  // as stored
};

inline void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (24 - 8 * i));
}

inline std::string font(int32_t advancePixels, int32_t height, const std::map<int, std::vector<Stroke>>& glyphs) {
  std::string b(516, '\0');
  put32(b, 0, (uint32_t)advancePixels << 20);
  put32(b, 4, (uint32_t)height);
  for (const auto& [code, strokes] : glyphs) {
    put32(b, 8 + 4 * (size_t)code, (uint32_t)b.size());
    size_t at = b.size();
    b.resize(at + 2 + 20 * strokes.size());
    b[at] = (char)(strokes.size() >> 8);
    b[at + 1] = (char)strokes.size();
    for (size_t i = 0; i < strokes.size(); i++) {
      const Stroke& s = strokes[i];
      const int32_t v[5] = {s.x, s.first, s.unused, s.end, s.slope};
      for (int k = 0; k < 5; k++) put32(b, at + 2 + 20 * i + 4 * (size_t)k, (uint32_t)v[k]);
    }
  }
  return b;
}

// A bar one pixel wide from line -6 to the baseline line, at column x.
inline std::vector<Stroke> bar(int32_t x) { return {{x << 20, -6, 0, 1, 0}, {(x + 1) << 20, -6, 0, 1, 0}}; }

}  // namespace screen_font_bytes
