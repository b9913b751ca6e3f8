#include "scene/terrain_map.h"

#include <cmath>
#include <cstring>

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

// The normal of triangle t of a cell, from its centre code and the codes of
// its first and second corners.
void triangleNormal(int t, int32_t centreCode, int32_t aCode, int32_t cCode, int16_t* out) {
  const int8_t* a = kCorners[t][0];
  const int8_t* c = kCorners[t][1];
  double centre = codeY(centreCode);
  double ax = a[0] * (double)TR_HALF_CELL, az = a[1] * (double)TR_HALF_CELL;
  double ay = codeY(aCode);
  double cxv = c[0] * (double)TR_HALF_CELL, czv = c[1] * (double)TR_HALF_CELL;
  double cy = codeY(cCode);
  double u[3] = {-ax, centre - ay, -az};
  double v[3] = {cxv - ax, cy - ay, czv - az};
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  out[0] = (int16_t)std::trunc(n[0] * 16384 / length);
  out[1] = (int16_t)std::trunc(n[1] * 16384 / length);
  out[2] = (int16_t)std::trunc(n[2] * 16384 / length);
}

// The normals worked out, kept by their triangle's codes: one per slot, the
// latest (key -1: none).
enum { SLOT_BITS = 12, SLOTS = 1 << SLOT_BITS };
struct NormalSlots {
  int32_t keys[4][SLOTS];
  int16_t normals[4][SLOTS][3];
};

// Triangle T of a cell into out (the cell's 12 words), from its slot when its
// codes are there.
template <int T>
inline void slotNormal(NormalSlots& slots, int32_t centreCode, int32_t aCode, int32_t cCode, int16_t* out) {
  int32_t key = centreCode << 16 | aCode << 8 | cCode;
  uint32_t slot = ((uint32_t)key * 2654435761u) >> (32 - SLOT_BITS);
  int16_t* kept = slots.normals[T][slot];
  if (slots.keys[T][slot] != key) {
    triangleNormal(T, centreCode, aCode, cCode, kept);
    slots.keys[T][slot] = key;
  }
  out[3 * T] = kept[0], out[3 * T + 1] = kept[1], out[3 * T + 2] = kept[2];
}

// The codes a cell's normals are made of: its centre code and the codes of
// its four corners (a corner's code is byte 0 of the cell whose (-x, -z)
// corner it is; the map repeats, so the last cells take the first ones').
struct CellCodes {
  int32_t centre, low, lowX, high, highZ;
};

inline CellCodes cellCodes(const uint8_t* map, int32_t cx, int32_t cz) {
  int32_t nextX = (cx + 1) & 0xFF, nextZ = (cz + 1) & 0xFF;
  return {map[4 * (cx << 8 | cz) + 1], map[4 * (cx << 8 | cz)], map[4 * (nextX << 8 | cz)],
          map[4 * (nextX << 8 | nextZ)], map[4 * (cx << 8 | nextZ)]};
}

}  // namespace

void trCellNormals(const uint8_t* map, int32_t cell, int16_t out[12]) {
  CellCodes k = cellCodes(map, (cell >> 8) & 0xFF, cell & 0xFF);
  // The first and second corners of each triangle, as kCorners orders them.
  triangleNormal(0, k.centre, k.high, k.highZ, out);
  triangleNormal(1, k.centre, k.low, k.lowX, out + 3);
  triangleNormal(2, k.centre, k.lowX, k.high, out + 6);
  triangleNormal(3, k.centre, k.highZ, k.low, out + 9);
}

void trComputeNormals(const uint8_t* map) {
  // A triangle's normal depends only on its orientation and three height
  // codes: flat land and sea, most of a map, and repeated slopes take a
  // normal kept by those codes instead of working it out again.
  static NormalSlots slots;
  memset(slots.keys, 0xFF, sizeof slots.keys);
  for (int32_t cx = 0; cx < 256; cx++) {
    for (int32_t cz = 0; cz < 256; cz++) {
      CellCodes k = cellCodes(map, cx, cz);
      int16_t* out = gTerrainNormals + 12 * (cx << 8 | cz);
      // As trCellNormals, each triangle from its slot when its codes are there.
      slotNormal<0>(slots, k.centre, k.high, k.highZ, out);
      slotNormal<1>(slots, k.centre, k.low, k.lowX, out);
      slotNormal<2>(slots, k.centre, k.lowX, k.high, out);
      slotNormal<3>(slots, k.centre, k.highZ, k.low, out);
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
