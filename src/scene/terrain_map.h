// The terrain map read by the ground queries: 256 x 256 cells of 2^19 units
// that repeat every 256 cells, four bytes a cell in map-index order (byte 0
// the corner height code, 1 the centre code, 2 the colour index, 3 the type
// code: its high nibble is the surface kind), and four triangle normals a
// cell. A cell is four triangles through its centre: 0 the +z side, 1 the -z
// side, 2 the +x side, 3 the -x side.
#pragma once
#include <cstdint>

constexpr int32_t TR_CELL_SHIFT = 19;
constexpr int32_t TR_CELL_SIZE = 1 << TR_CELL_SHIFT;
constexpr int32_t TR_HALF_CELL = TR_CELL_SIZE / 2;
constexpr int32_t TR_MAP_CELLS = 65536;
constexpr int32_t TR_MAP_BYTES = TR_MAP_CELLS * 4;

// Null while no terrain is loaded.
extern uint8_t* gTerrainMap;
// Per cell, four normals of 3 x 14-bit words, pointing up.
extern int16_t gTerrainNormals[TR_MAP_CELLS * 4 * 3];

inline int trHasMaps() { return gTerrainMap != nullptr; }
// The map index of the cell that holds a position.
inline int32_t trCellIndex(int32_t x, int32_t z) {
  return (((x >> TR_CELL_SHIFT) & 0xFF) << 8) | ((z >> TR_CELL_SHIFT) & 0xFF);
}
// The triangle of a cell that holds a position.
inline int32_t trTriangleOf(int32_t x, int32_t z) {
  int32_t fx = x & (TR_CELL_SIZE - 1), fz = z & (TR_CELL_SIZE - 1);
  if (fx > fz) return fx + fz > TR_CELL_SIZE ? 2 : 1;
  return fx + fz > TR_CELL_SIZE ? 0 : 3;
}
// The height in world units of an elevation code.
inline int32_t trCodeHeight(int32_t code) { return code * code * 64 - 24000; }

// Fills gTerrainNormals from a map.
void trComputeNormals(const uint8_t* map);
// The four normals of one cell of a map (12 words), the same trComputeNormals
// keeps for it, worked out alone.
void trCellNormals(const uint8_t* map, int32_t cell, int16_t out[12]);
// The block every map is kept in (TR_MAP_BYTES, not cleared): gTerrainMap
// points at it while a map is loaded. A loader fills it while nothing is
// loaded and then loads it by setting gTerrainMap.
uint8_t* trMapBlock();
// Unloads the map (nothing loaded afterwards). Returns 0.
int trFreeMaps();
