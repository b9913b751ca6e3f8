#include "scene/terrain_map.h"

#include <cmath>

uint8_t* gTerrainMap;
int16_t gTerrainNormals[TR_MAP_CELLS * 4 * 3];

namespace {

// The corners of each triangle as (x, z) signs, in the order first corner,
// second corner; the centre lies between them.
const int8_t kCorners[4][2][2] = {
    {{+1, +1}, {-1, +1}},
    {{-1, -1}, {+1, -1}},
    {{+1, -1}, {+1, +1}},
    {{-1, +1}, {-1, -1}},
};

double codeY(int32_t code) { return (double)code * code * 64; }

// The corner code of the corner (sx, sz) of cell (cx, cz): byte 0 of the
// cell whose (-x, -z) corner it is.
int32_t cornerCode(const uint8_t* map, int32_t cx, int32_t cz, int sx, int sz) {
  int32_t x = (cx + (sx > 0)) & 0xFF, z = (cz + (sz > 0)) & 0xFF;
  return map[4 * (x << 8 | z)];
}

}  // namespace

void trComputeNormals(const uint8_t* map) {
  // A triangle's normal depends only on its three height codes: neighbours
  // of the same codes (flat land and sea, most of a map) take the last
  // triangle's normal of that orientation instead of working it out again.
  int32_t lastKey[4] = {-1, -1, -1, -1};
  const int16_t* lastNormal[4] = {};
  for (int32_t cx = 0; cx < 256; cx++) {
    for (int32_t cz = 0; cz < 256; cz++) {
      int32_t cell = cx << 8 | cz;
      int32_t centreCode = map[4 * cell + 1];
      double centre = codeY(centreCode);
      for (int t = 0; t < 4; t++) {
        const int8_t* a = kCorners[t][0];
        const int8_t* c = kCorners[t][1];
        int32_t aCode = cornerCode(map, cx, cz, a[0], a[1]), cCode = cornerCode(map, cx, cz, c[0], c[1]);
        int32_t key = centreCode << 16 | aCode << 8 | cCode;
        int16_t* out = gTerrainNormals + 3 * (4 * cell + t);
        if (key == lastKey[t]) {
          for (int k = 0; k < 3; k++) out[k] = lastNormal[t][k];
          continue;
        }
        double ax = a[0] * (double)TR_HALF_CELL, az = a[1] * (double)TR_HALF_CELL;
        double ay = codeY(aCode);
        double cxv = c[0] * (double)TR_HALF_CELL, czv = c[1] * (double)TR_HALF_CELL;
        double cy = codeY(cCode);
        double u[3] = {-ax, centre - ay, -az};
        double v[3] = {cxv - ax, cy - ay, czv - az};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (int k = 0; k < 3; k++) out[k] = (int16_t)std::trunc(n[k] * 16384 / length);
        lastKey[t] = key;
        lastNormal[t] = out;
      }
    }
  }
}

uint8_t* trMapBlock() {
  // One map at a time, always of one size: kept for the session, so a field
  // change neither takes memory nor faults in fresh pages.
  static uint8_t block[TR_MAP_BYTES];
  return block;
}

int trFreeMaps() {
  gTerrainMap = nullptr;
  return 0;
}
