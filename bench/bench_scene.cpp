// Scene costs that run per object and per frame: rotating vectors, and
// copying a model for an effect or a round of ordnance.
#include "model_source.h"
#include "scene/model.h"
#include "scene/transform.h"
#include "core/matab.h"
#include "core/pack.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// The archive is opened before maInit, and the flag is set only after both succeed.
static void loadTables() {
  static bool loaded;
  if (loaded) return;
  if (pkOpenMain(TV_GAME_DIR "/def3d.trn", 0) != 1 || maInit(2000) != 1) {
    fprintf(stderr, "bench_scene: cannot load the math tables from " TV_GAME_DIR "/def3d.trn\n");
    exit(1);
  }
  loaded = true;
}

// An aircraft-sized model: a fuselage, wings, tail and 20 small parts.
static std::vector<uint8_t> sampleMember() {
  std::string text = "node PLANE kind 7\n box -60 -40 -400 60 40 400 part 101\n";
  text += " prism -10 10 -600 -50 600 -50 600 50 -600 50 part 102\n wedge -10 40 300 10 160 400 part 103\n";
  for (int i = 0; i < 20; i++) {
    // The boxes are 20 wide and start 50 apart, from x = -500 to 450, with part numbers 104 to 123
    // following the three parts above.
    int x = -500 + 50 * i;
    text += " box " + std::to_string(x) + " -30 -20 " + std::to_string(x + 20) + " -10 20 part " +
            std::to_string(104 + i) + "\n";
  }
  text += "end\n";
  McModel model;
  std::vector<uint8_t> member;
  std::string error;
  // Compiling runs only if parsing succeeded; either failure leaves its reason in error.
  if (!mcParse(text, &model, &error) || !mcCompile(model, &member, &error)) {
    fprintf(stderr, "bench_scene: %s\n", error.c_str());
    exit(1);
  }
  return member;
}

static void BM_ToWorld(benchmark::State& state) {
  loadTables();
  AngleTriple a = {1234, -4321, 30000};
  WorldVector v = {120000, -3500, 77000}, out;
  for (auto _ : state) {
    obToWorld(&out, &v, &a);
    benchmark::DoNotOptimize(out);
    // Turning the heading gives each pass a new input, so the result of one rotation can't be
    // reused for the next.
    a.heading += 7;
  }
}
BENCHMARK(BM_ToWorld);

static void BM_ConvertModel(benchmark::State& state) {
  std::vector<uint8_t> member = sampleMember();
  // Each iteration times a conversion together with freeing its result, so models don't pile up;
  // the member is compiled once, outside the loop.
  for (auto _ : state) obFreeObject(obConvertModel(member.data(), (uint32_t)member.size(), "PLANE"));
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)member.size());
}
BENCHMARK(BM_ConvertModel);

static void BM_CloneModel(benchmark::State& state) {
  std::vector<uint8_t> member = sampleMember();
  obInit();
  SceneModel* source = obConvertModel(member.data(), (uint32_t)member.size(), "PLANE");
  // Made with a null target before the timing starts, so the loop measures cloning into an
  // existing object. The loop drops the returned pointer and only this copy is freed afterwards.
  SceneModel* copy = obCloneObject(nullptr, source);
  for (auto _ : state) benchmark::DoNotOptimize(obCloneObject(copy, source));  // resetting an earlier copy
  // Both models are released while the object module is still up, before obShutdown.
  obFreeObject(copy);
  obFreeObject(source);
  obShutdown();
}
BENCHMARK(BM_CloneModel);
