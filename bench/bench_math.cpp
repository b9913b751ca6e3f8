// Table trigonometry against the C library's, in the same run.
#include "core/matab.h"
#include "core/pack.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Opens the pack before maInit, and a failure of either ends the process. The library calls a
// benchmark function repeatedly while it settles the iteration count, so the static flag keeps the
// load to one.
static void loadTables() {
  static bool loaded;
  if (loaded) return;
  if (pkOpenMain(TV_GAME_DIR "/def3d.trn", 0) != 1 || maInit(2000) != 1) {
    fprintf(stderr, "bench_math: cannot load the math tables from " TV_GAME_DIR "/def3d.trn\n");
    exit(1);
  }
  loaded = true;
}

static void BM_TableSine(benchmark::State& state) {
  loadTables();
  int32_t a = 0, sum = 0;
  for (auto _ : state) {
    sum += maSin(a);
    a += 97;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TableSine);

static void BM_LibmSine(benchmark::State& state) {
  int32_t a = 0;
  double sum = 0;
  for (auto _ : state) {
    // The table's angles run 65536 to a turn, so 16384 becomes pi/2 here; the scaling is part of
    // the timed cost.
    sum += std::sin(a * (6.283185307179586 / 65536.0));
    a += 97;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_LibmSine);

static void BM_TableAtan2(benchmark::State& state) {
  loadTables();
  // The signs vary: x turns positive at the 33rd step, y negative at the 40th.
  int32_t x = -40000, y = 12345, sum = 0;
  for (auto _ : state) {
    sum += maAtan2(x, y);
    x += 1237;
    y -= 311;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TableAtan2);

static void BM_LibmAtan2(benchmark::State& state) {
  int32_t x = -40000, y = 12345;
  double sum = 0;
  for (auto _ : state) {
    sum += std::atan2((double)x, (double)y);
    x += 1237;
    y -= 311;
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_LibmAtan2);
