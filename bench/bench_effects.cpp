// The effects' share of a frame: one fxUpdate with both pools full (512
// trackers: smoke puffs and seeded bursts; 1,536 particles with gravity and
// drag, each a clone it places) against two references in the same run:
// the update with the pools empty, and the bare motion of 2,048 points in
// plain arrays (what the update would cost without the scene's nodes).
#include "core/clock.h"
#include "core/matab.h"
#include "render/color.h"
#include "scene/archives.h"
#include "scene/model.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

void start() {
  static bool started;
  if (started) return;
  started = true;
  if (obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex") != 1 || !maInit(2000) || !coInit() ||
      !obInit()) {
    fprintf(stderr, "bench_effects: the demo data is missing\n");
    exit(1);
  }
  gClock.nowMs = 100000, gClock.frameMs = 40;
}

void fill() {
  fxInitPools();
  for (int32_t i = 0; gTrackersFree > 0; i++) {
    WorldVector p = {i * 1000, 500000, 0};
    if (i % 2) {
      fxSpawnSmoke(&p, 10, 1 << 30, FX_S_SCATTER, nullptr);
    } else if (fxSpawnExplosion(&p) != 0) {
      break;
    }
  }
  for (int32_t i = 0; gParticlesFree > 0; i++) {
    WorldVector p = {i * 500, 800000, 0}, v = {1000, 2000, 0};
    int16_t spin[3] = {100, 200, 300};
    if (fxSpawnParticle(&p, &v, i % 3 ? nullptr : spin, FX_P_GRAVITY | FX_P_DRAG, 0, 0.5, 1.0, 1 << 30, 1) != 0)
      break;
  }
}

void update(benchmark::State& state) {
  for (auto _ : state) {
    gClock.nowMs += 1;  // bursts and puffs live on
    fxUpdate();
  }
}

void BM_EffectsUpdateFull(benchmark::State& state) {
  start();
  fill();
  state.counters["trackers"] = FX_TRACKERS - gTrackersFree;
  state.counters["particles"] = FX_PARTICLES - gParticlesFree;
  update(state);
  fxFreePools();
}

void BM_EffectsUpdateEmpty(benchmark::State& state) {
  start();
  fxInitPools();
  update(state);
  fxFreePools();
}

void BM_PlainMotion(benchmark::State& state) {
  static int32_t p[2048][3], v[2048][3];
  for (int32_t i = 0; i < 2048; i++) p[i][0] = i, p[i][1] = 800000, v[i][0] = 1000, v[i][1] = 2000;
  for (auto _ : state) {
    for (int32_t i = 0; i < 2048; i++) {
      v[i][1] += 40 * -3864 / 1000;
      for (int32_t k = 0; k < 3; k++) {
        v[i][k] -= (int32_t)(v[i][k] * 0.5 * 40 / 1000.0);
        p[i][k] += v[i][k] * 40 / 1000;
      }
    }
    benchmark::DoNotOptimize(p);
  }
}

BENCHMARK(BM_PlainMotion);
BENCHMARK(BM_EffectsUpdateEmpty);
BENCHMARK(BM_EffectsUpdateFull);

}  // namespace
