// Triangle normals of the terrain map: a triangle's normal is that of its
// three height codes wherever it lies, whether the cells before it had the
// same codes (flat stretches) or not.
#include "terrain_fixture.h"

#include <cstring>
#include <vector>

namespace {

// Corner code of cell (x, z), its centre code: runs of equal cells broken by
// changes of the centre alone, of the corners alone, and of both.
uint8_t cornerAt(int32_t x, int32_t z) { return (uint8_t)(100 + (x / 4) % 2 * 20 + (z / 7) % 2 * 10); }
uint8_t centreAt(int32_t x, int32_t z) { return (uint8_t)(100 + (z / 3) % 2 * 30 + (x / 5) % 2 * 5); }

int32_t cellIndex(int32_t x, int32_t z) { return (x & 0xFF) << 8 | (z & 0xFF); }

TEST(TerrainNormals, EveryTriangleHasTheNormalOfItsOwnCodes) {
  makeLevelMap(0);
  for (int32_t x = 0; x < 256; x++)
    for (int32_t z = 0; z < 256; z++) setCell(cellIndex(x, z), centreAt(x, z), cornerAt(x, z), 5);
  trComputeNormals(gTerrainMap);
  std::vector<int16_t> patterned(gTerrainNormals, gTerrainNormals + TR_MAP_CELLS * 12);

  // Each probed cell again as the first cell of an otherwise level map, its
  // normals worked out with nothing before it.
  const int32_t probes[][2] = {{3, 2}, {3, 3}, {3, 4}, {3, 6}, {3, 7}, {4, 3}, {4, 6}, {4, 7},
                               {7, 2}, {7, 3}, {8, 5}, {8, 6}, {9, 13}, {9, 14}, {200, 41}, {255, 255}};
  for (const auto& p : probes) {
    int32_t x = p[0], z = p[1];
    makeLevelMap(0);
    setCell(0, centreAt(x, z), cornerAt(x, z), 5);
    setCell(cellIndex(1, 0), 0, cornerAt(x + 1, z), 5);
    setCell(cellIndex(0, 1), 0, cornerAt(x, z + 1), 5);
    setCell(cellIndex(1, 1), 0, cornerAt(x + 1, z + 1), 5);
    trComputeNormals(gTerrainMap);
    EXPECT_EQ(memcmp(gTerrainNormals, patterned.data() + 12 * cellIndex(x, z), 12 * sizeof(int16_t)), 0)
        << "cell " << x << "," << z;
  }
  trFreeMaps();
}

// The whole map's normals, with normals kept by their codes, are those each
// cell gives worked out alone: on maps whose cells repeat (every triangle
// kept), whose codes are all different (hardly any), and with the highest
// codes and the map's wrap at its last row and column.
TEST(TerrainNormals, TheWholeMapGivesEachCellItsOwnNormals) {
  struct Case {
    const char* name;
    uint8_t (*corner)(int32_t x, int32_t z);
    uint8_t (*centre)(int32_t x, int32_t z);
  };
  const Case cases[] = {
      {"patterned", cornerAt, centreAt},
      {"scrambled", [](int32_t x, int32_t z) { return (uint8_t)((x * 7919 + z * 104729) >> 3); },
       [](int32_t x, int32_t z) { return (uint8_t)((x * 31 + z * 17) ^ (x * z)); }},
      {"highest beside lowest", [](int32_t x, int32_t z) { return (uint8_t)((x + z) % 2 ? 255 : 0); },
       [](int32_t x, int32_t) { return (uint8_t)(x == 255 ? 0 : 255); }},
  };
  for (const Case& c : cases) {
    makeLevelMap(0);
    for (int32_t x = 0; x < 256; x++)
      for (int32_t z = 0; z < 256; z++) setCell(cellIndex(x, z), c.centre(x, z), c.corner(x, z), 5);
    trComputeNormals(gTerrainMap);
    int mismatched = 0;
    for (int32_t cell = 0; cell < TR_MAP_CELLS; cell++) {
      int16_t alone[12] = {};
      trCellNormals(gTerrainMap, cell, alone);
      if (memcmp(alone, gTerrainNormals + 12 * cell, sizeof alone) != 0 && mismatched++ < 3)
        ADD_FAILURE() << c.name << ": cell " << (cell >> 8) << "," << (cell & 0xFF);
    }
    EXPECT_EQ(mismatched, 0) << c.name;
  }
  trFreeMaps();
}

}  // namespace
