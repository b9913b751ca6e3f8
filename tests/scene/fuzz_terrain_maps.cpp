// Terrain pictures come from downloaded archives: any bytes load as a map or
// are refused, never read or written outside the pictures. The input is
// split into the three members by the two lengths (little-endian 32-bit
// words without their top bits, cut to what is left) that start it. The
// members are loaded as a map when the top bit of the second word asks for
// it, else only checked: loading decodes every pixel of the three pictures
// whatever they hold, which costs many times a check, so only the inputs with
// that bit pay for it. The normals of a loaded map are worked out when the
// top bit of the first word asks for them as well, for the cells of the
// map's last row and last column (where it wraps to the first ones): a
// cell's normals come from its codes alone, which the input sets there as
// anywhere, and the whole map's (unit-tested to give each cell the same)
// would cost a hundred loads.
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  static bool quiet = freopen("/dev/null", "w", stderr) != nullptr;
  (void)quiet;
  auto word = [&](size_t at) { return (size_t)data[at] | (size_t)data[at + 1] << 8 | (size_t)data[at + 2] << 16 | (size_t)data[at + 3] << 24; };
  size_t rest = size - 8;
  bool normals = data[3] & 0x80;
  bool load = data[7] & 0x80;
  size_t first = word(0) & 0x7FFFFFFF, second = word(4) & 0x7FFFFFFF;
  size_t a = first < rest ? first : rest;
  size_t b = a + (second < rest - a ? second : rest - a);
  const uint8_t* bytes[3] = {data + 8, data + 8 + a, data + 8 + b};
  uint32_t sizes[3] = {(uint32_t)a, (uint32_t)(b - a), (uint32_t)(rest - b)};
  if (!load) {
    trCheckMaps(bytes, sizes);
    return 0;
  }
  if (trDecodeMaps(bytes, sizes) && normals) {
    int16_t out[12];
    for (int32_t i = 0; i < 256; i++) {
      trCellNormals(gTerrainMap, 255 << 8 | i, out);
      trCellNormals(gTerrainMap, i << 8 | 255, out);
    }
  }
  trFreeTerrain();
  return 0;
}
