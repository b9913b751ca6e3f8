// A small synthetic terrain map for the ground queries: every cell at one
// elevation code unless a test sets its own.
#pragma once
#include "scene/terrain_map.h"

#include <gtest/gtest.h>
#include <cstring>

// Sets the centre code, corner code and surface kind of one cell (map index).
inline void setCell(int32_t cell, uint8_t centre, uint8_t corner, uint8_t kind) {
  gTerrainMap[4 * cell + 0] = corner;
  gTerrainMap[4 * cell + 1] = centre;
  gTerrainMap[4 * cell + 3] = (uint8_t)(kind << 4);
}

// Builds a level map at code, surface kind 5, with its normals.
inline void makeLevelMap(uint8_t code) {
  trFreeMaps();
  gTerrainMap = trMapBlock();
  memset(gTerrainMap, 0, TR_MAP_BYTES);
  for (int32_t c = 0; c < TR_MAP_CELLS; c++) setCell(c, code, code, 5);
  trComputeNormals(gTerrainMap);
}
