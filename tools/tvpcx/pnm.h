// Binary PGM and PPM pictures (maxval 255) turned into 8-bit pictures with a
// palette: grey levels stand for themselves, RGB colours get palette entries
// in the order they first appear.
#pragma once
#include "render/image.h"

#include <cstdint>
#include <string>
#include <vector>

struct IndexedPicture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width x height, rows top-down
  BmColor palette[BM_PALETTE_COLORS] = {};
};

// Parses a P5 or P6 file image; on failure returns false with the reason.
bool pnmToIndexed(const std::vector<uint8_t>& file, IndexedPicture* out, std::string* error);
