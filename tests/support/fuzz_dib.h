// Fuzz targets of readers of bitmap files: how many pixels a file's
// information header declares, so that a target can pass over the files
// whose few bytes declare a picture far larger than the reader is meant for
// (a run-length bitmap of a dozen bytes may declare 8192 x 8192; the
// decoder's own target meets those, a reader around it would only clear
// memory).
#pragma once
#include <cstddef>
#include <cstdint>

// The pixels the information header of a bitmap file (after its 14-byte file
// header) declares; 0 when the file is too short to have one.
inline int64_t fuzzDeclaredPixels(const uint8_t* file, size_t size) {
  if (size < 26) return 0;
  auto le32 = [&](size_t at) {
    return (int32_t)((uint32_t)file[at] | (uint32_t)file[at + 1] << 8 | (uint32_t)file[at + 2] << 16 |
                     (uint32_t)file[at + 3] << 24);
  };
  if (le32(14) < 40) return 0;
  int64_t width = le32(18), height = le32(22);
  return (width < 0 ? -width : width) * (height < 0 ? -height : height);
}
