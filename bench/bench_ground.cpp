// The surface query the flight model runs every 40 ms step and the weapons,
// effects and boats run for their moving objects: the free list, one cell
// of buildings and one terrain triangle.
#include "model_source.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/model.h"
#include "scene/terrain_map.h"
#include "core/alloc.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

static SceneModel* compiled(const std::string& text, const char* name) {
  McModel model;
  std::vector<uint8_t> member;
  std::string error;
  if (!mcParse(text, &model, &error) || !mcCompile(model, &member, &error)) {
    fprintf(stderr, "bench_ground: %s\n", error.c_str());
    exit(1);
  }
  return obConvertModel(member.data(), (uint32_t)member.size(), name);
}

// A level map, 8 aircraft in the free list and 40 buildings in one cell.
static void buildWorld() {
  static bool built;
  if (built) return;
  if (!obInit()) exit(1);
  gTerrainMap = (uint8_t*)utAlloc(TR_MAP_BYTES);
  for (int32_t c = 0; c < TR_MAP_CELLS; c++) gTerrainMap[4 * c + 1] = gTerrainMap[4 * c] = 40;
  trComputeNormals(gTerrainMap);
  for (int i = 0; i < 48; i++) {
    bool plane = i < 8;
    std::string text = "node B" + std::to_string(i) + " kind 8 at " + std::to_string(20000 + 11000 * (i % 40)) +
                       " 78400 " + std::to_string(30000 + 9000 * (i % 7)) +
                       "\n box -2000 0 -2000 2000 1500 2000\n"
                       " poly -2000 1600 -2000 -2000 1600 2000 2000 1600 2000 2000 1600 -2000 flags 1\nend\n";
    SceneModel* m = compiled(text, "BUILDING");
    obLinkObject(m);
    obGridInsert(plane, obFirstNode(m));
  }
  built = true;
}

static void BM_SurfaceHeight(benchmark::State& state) {
  buildWorld();
  WorldVector p = {20000, 90000, 30000};
  int32_t sum = 0;
  for (auto _ : state) {
    sum += obSurfaceHeight(&p, nullptr);
    p.x = 20000 + (p.x + 1237) % 450000;
    p.z = 30000 + (p.z + 733) % 60000;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SurfaceHeight);

static void BM_GroundHeight(benchmark::State& state) {
  buildWorld();
  WorldVector p = {0, 0, 0};
  int32_t sum = 0;
  for (auto _ : state) {
    sum += obGroundHeight(&p);
    p.x += 65537;
    p.z += 40961;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GroundHeight);
