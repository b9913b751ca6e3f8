// The ordnance update with both pools full: 512 local and 140 remote
// projectiles in flight over a level terrain (gun rounds, tracers, rockets
// and bombs), one frame of 16 ms each iteration. The reference of the run is
// a copy of the pools' bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/clock.h"
#include "core/matab.h"
#include "scene/archives.h"
#include "scene/model.h"
#include "scene/terrain_map.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"

namespace {

// Ends the whole process, so a setup step that fails can't leave a benchmark timing a half-built
// scene.
void fail(const char* what) {
  fprintf(stderr, "bench_ordnance: %s\n", what);
  exit(1);
}

struct Motion {
  WorldVector position, velocity;
  int32_t lifeLeft, speed;
  uint32_t flags;
};
// Filled by start() in record order, so gStart[i] belongs to wpProjectile(i); restore() depends on
// that match.
std::vector<Motion> gStart;

// Both benchmarks call this, and the static flag makes the second call return at once, because the
// pools are already full and gStart must not grow twice.
void start() {
  static bool started;
  if (started) return;
  started = true;
  if (!obOpenArchives(TV_GAME_DIR "/def3d.trn", nullptr) || !maInit(2000) || !obInit()) fail("no scene");
  gTerrainMap = (uint8_t*)utAlloc(TR_MAP_BYTES);
  if (!gTerrainMap) fail("no memory");
  for (int32_t c = 0; c < TR_MAP_CELLS; c++) {
    gTerrainMap[4 * c] = gTerrainMap[4 * c + 1] = 20;
    gTerrainMap[4 * c + 3] = 5 << 4;
  }
  trComputeNormals(gTerrainMap);
  gClock.nowMs = 100000;
  gClock.frameMs = 16;
  wpInit();
  // Local shots: rounds (one in four a tracer), rockets and bombs.
  const int kinds[] = {4, 4, 4, 36, 57, 67};
  // Weapons repeat every 6 shots and tracers every 4, so the mix repeats every 12.
  for (int i = 0; i < kLocalProjectiles; i++) {
    Projectile* source = wpListFirst(kListLocalFree);
    source->weapon = wpWeapon(kinds[i % 6]);
    source->rounds = 1;
    LaunchInfo launch{};
    launch.flags = 0x4047 | (i % 4 ? 0x20000 : 0);
    launch.plainRound = i % 4 != 0;
    // Shots stand in rows of 23, each 100 higher than the one before: i = 511 is column 5, row 22,
    // at height 1251100.
    launch.position = {(i % 23) * 50000, 1200000 + i * 100, (i / 23) * 50000};
    // The last angle passes the 16-bit range early (i = 12 gives 34908) and wraps in the cast,
    // which spreads the shots round the circle.
    launch.angles = {0, (int16_t)(i * 37), (int16_t)(i * 2909)};
    launch.carrierVelocity = {0, 0, 40000};
    launch.fireTime = gClock.nowMs;
    launch.factor = 1.0;
    if (!wpSpawnProjectile(source, &launch, kListFlying, 1)) fail("a local spawn failed");
  }
  for (int i = 0; i < kRemoteProjectiles; i++) {
    WorldVector at = {i * 30000, 900000, -i * 20000}, v = {i * 100, 2000, 330000};
    if (!wpSpawnRemoteShot(115 + i % 20, 9000 + i, &at, &v, 2 << 5, 5)) fail("a remote spawn failed");
  }
  // The long life keeps shots from expiring in the run. The records are changed before they are
  // saved, so restore() brings back these values and not the spawned ones.
  for (int i = 0; i < kProjectiles; i++) {
    Projectile* p = wpProjectile(i);
    p->lifeLeft = 1 << 30;
    p->armingLeft = 0;
    p->flags &= ~0x80u;
    gStart.push_back({p->position, p->velocity, p->lifeLeft, p->speed, p->flags});
  }
}

// Puts every shot back to its starting motion, so each timed frame does the same work instead of
// following shots down to the terrain. List membership is not restored.
void restore() {
  for (int i = 0; i < kProjectiles; i++) {
    Projectile* p = wpProjectile(i);
    const Motion& m = gStart[i];
    p->position = m.position;
    p->velocity = m.velocity;
    p->lifeLeft = m.lifeLeft;
    p->speed = m.speed;
    p->flags = m.flags;
  }
}

void BM_OrdnanceUpdateFullPools(benchmark::State& state) {
  start();
  for (auto _ : state) {
    state.PauseTiming();
    restore();
    state.ResumeTiming();
    wpUpdate();
  }
  // A shot that left the flying list would stay out of it, and later frames would be timed with
  // fewer shots, so the count is checked after the loop.
  if (wpListCount(kListFlying) != kProjectiles) fail("projectiles ended during the run");
  state.counters["flying"] = wpListCount(kListFlying);
}
BENCHMARK(BM_OrdnanceUpdateFullPools)->Unit(benchmark::kMicrosecond);

// The reference: the pools' records copied once.
void BM_CopyPoolBytes(benchmark::State& state) {
  start();
  static std::vector<uint8_t> copy(sizeof(Projectile) * kProjectiles);
  for (auto _ : state) {
    // Reads all records in one block from the first, which needs them to lie next to each other in
    // memory.
    memcpy(copy.data(), wpProjectile(0), copy.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyPoolBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
