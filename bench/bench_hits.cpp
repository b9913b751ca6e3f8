// The hit tests of one frame with the pools full: 512 local rounds that test
// for hits (and 140 remote ones that do not) among 64 aircraft and the
// generated field's ground objects: the gathering and the exact test of
// every flying projectile. The reference of the run is the plain distance
// check of every projectile against every aircraft and object.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/clock.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "core/timerq.h"
#include "render/color.h"
#include "scene/archives.h"
#include "scene/grid.h"
#include "scene/ground_objects.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/scene.h"
#include "weapons/hit_tests.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"
#include "weapons/weapons_imports.h"

namespace {

constexpr int kAircraft = 64;
constexpr int kGun = 36;

void fail(const char* what) {
  fprintf(stderr, "bench_hits: %s\n", what);
  exit(1);
}

SceneNode* gPlanes[kAircraft];
uint8_t gGrid[kHitGridBytes];

int aircraftOf(SceneNode* node, WpHitAircraft* out) {
  for (SceneNode* n : gPlanes)
    if (n == node) {
      out->id = 1000;
      out->previous = {node->position.x, node->position.y, node->position.z - 2000};
      out->velocity = {0, 0, 50000};
      out->hitGrid = gGrid;
      return 1;
    }
  return 0;
}

void start() {
  static bool started;
  if (started) return;
  started = true;
  if (chdir(TV_GAME_DIR) != 0) fail("no game folder");
  if (!obOpenArchives("def3d.trn", "def3d.tex") || maInit(2000) != 1 || coInit() != 1 || !obInit())
    fail("no scene");
  tmInit();
  gClock.nowMs = 100000;
  gClock.frameMs = 16;
  if (wdLoadField("tvawt3.trn", "tvawt3") != 0 || gGroundObjectCount <= 0) fail("no field");
  wpInit();
  // A hit grid with a fuselage of parts along the middle.
  for (int c = 4; c < 28; c++)
    for (int l = 1; l < 4; l++) gGrid[c + kHitGridColumns * (16 + kHitGridRows * l)] = (uint8_t)(1 + c % 8);
  WeaponsImports imports = gWeaponsImports;  // the program's wiring, with this bench's aircraft
  imports.hitAircraft = aircraftOf;
  wpSetImports(&imports);
  // The aircraft over the field's objects, in the grid's free list.
  for (int i = 0; i < kAircraft; i++) {
    SceneModel* m = obLoadObject("TRACKER");
    if (!m || !obLinkObject(m)) fail("no aircraft model");
    SceneNode* n = obFirstNode(m);
    const SceneNode* over = gGroundObjectNodes[i % gGroundObjectCount];
    WorldVector at = {over->position.x + 3000 * (i / gGroundObjectCount), over->position.y + 60000, over->position.z};
    obSetPosition(n, &at);
    n->flags |= OB_NODE_AIRCRAFT;
    n->radius = 3000;
    obGridInsert(1, n);
    gPlanes[i] = n;
  }
  // Rounds aimed through the aircraft and at the objects.
  for (int i = 0; i < kLocalProjectiles; i++) {
    Projectile* source = wpListFirst(kListLocalFree);
    source->weapon = wpWeapon(kGun);
    source->rounds = 1;
    LaunchInfo launch{};
    launch.flags = kLaunchPlayerShot;
    launch.plainRound = 1;
    const SceneNode* near = i % 2 ? gPlanes[i % kAircraft] : gGroundObjectNodes[i % gGroundObjectCount];
    launch.position = {near->position.x + (i % 7 - 3) * 400, near->position.y + 2000, near->position.z - 8000};
    launch.angles = {0, (int16_t)(-400 - 50 * (i % 5)), 0};
    launch.fireTime = gClock.nowMs;
    launch.factor = 1.0;
    if (!wpSpawnProjectile(source, &launch, kListFlying, 1)) fail("a local spawn failed");
  }
  for (int i = 0; i < kRemoteProjectiles; i++) {
    const SceneNode* near = gPlanes[i % kAircraft];
    WorldVector at = {near->position.x, near->position.y, near->position.z - 6000}, v = {0, 0, 330000};
    if (!wpSpawnRemoteShot(kGun, 9000 + i, &at, &v, 2 << 5, 5)) fail("a remote spawn failed");
  }
  for (int i = 0; i < kProjectiles; i++) {
    Projectile* p = wpProjectile(i);
    p->armingLeft = 0;
    p->speed = 330000;
    p->previousPosition = {p->position.x, p->position.y, p->position.z - 5000};
    p->position.z += 1000;
  }
  if (wpListCount(kListFlying) != kProjectiles) fail("the pools are not full");
}

void BM_HitTestsFullPools(benchmark::State& state) {
  start();
  int64_t hits = 0, candidates = 0;
  for (auto _ : state) {
    for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p)) {
      SceneNode* list[kHitCandidates];
      int n = wpGatherCandidates(p, list, kHitCandidates);
      candidates += n;
      int32_t part = 0;
      WorldVector point{};
      if (n > 0 && wpHitTest(p, list, n, &part, &point)) hits++;
    }
  }
  state.counters["hits/frame"] = benchmark::Counter((double)hits / (double)state.iterations());
  state.counters["candidates/frame"] = benchmark::Counter((double)candidates / (double)state.iterations());
}
BENCHMARK(BM_HitTestsFullPools)->Unit(benchmark::kMicrosecond);

// The reference: every projectile's squared distance to every aircraft and
// ground object, compared with the search radius.
void BM_DistanceCheckReference(benchmark::State& state) {
  start();
  std::vector<const SceneNode*> targets(gPlanes, gPlanes + kAircraft);
  for (int32_t i = 0; i < gGroundObjectCount; i++) targets.push_back(gGroundObjectNodes[i]);
  int64_t near = 0;
  for (auto _ : state) {
    for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p)) {
      for (const SceneNode* t : targets) {
        double dx = (double)t->position.x - p->position.x, dy = (double)t->position.y - p->position.y;
        double dz = (double)t->position.z - p->position.z;
        near += dx * dx + dy * dy + dz * dz < 36000.0 * 36000.0;
      }
    }
    benchmark::DoNotOptimize(near);
  }
  state.counters["targets"] = (double)targets.size();
}
BENCHMARK(BM_DistanceCheckReference)->Unit(benchmark::kMicrosecond);

}  // namespace
