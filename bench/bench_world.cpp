// One whole frame of the generated world at 1024 x 768 on the OpenGL device
// (Mesa under SDL's off-screen driver): the scene's per-frame update and the
// drawing of view 0 (sky, sea squares, terrain cells within the detail
// range), then the flip that reads the frame back and presents it. The
// empty frame (scene brackets and flip only) is the reference of the run.
#include "platform/os/pf_device_gl.h"
#include "platform/win/pf_surface.h"
#include "render/color.h"
#include "render/device.h"
#include "render/display_lock.h"
#include "render/display_state.h"
#include "render/view_light.h"
#include "scene/archives.h"
#include "scene/field_models.h"
#include "scene/materials.h"
#include "scene/nodes.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "core/matab.h"
#include "core/pack.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

enum { WIDTH = 1024, HEIGHT = 768 };

void fail(const char* what) {
  fprintf(stderr, "bench_world: %s\n", what);
  exit(1);
}

void startWorld() {
  static bool started;
  if (started) return;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  pfResetDisplay();
  if (pfOpenDisplay(-1) != PF_SURFACE_OK || pfSetDisplayMode(WIDTH, HEIGHT, 16) != PF_SURFACE_OK ||
      pfCreatePrimary(&gDisplay.surfaces[GR_SLOT_FRONT].surface, &gDisplay.surfaces[GR_SLOT_BACK].surface) !=
          PF_SURFACE_OK)
    fail("the display cannot be opened");
  gDisplay.width = WIDTH;
  gDisplay.height = HEIGHT;
  rnResetLightFog();
  pfSetDeviceBackend(pfGlDevice());
  if (rnInitDevice(WIDTH, HEIGHT, 0, 0) != 0) fail("no OpenGL 3.3 core device here");
  if (!obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex")) fail("no object archives");
  if (!maInit(2000) || !coInit() || !obInit()) fail("a module did not start");
  obLoadMaterials("STDOBJ.mat");
  if (!vwInitScene(3, 12) || !rnNewPort(0, WIDTH * 2, 0, 0, WIDTH, HEIGHT)) fail("no scene");
  vwSetViewFov(0, 0x4000);
  PackFile* trn = pkOpen(TV_GAME_DIR "/tvawt3.trn", 0);
  PackFile* tex = pkOpen(TV_GAME_DIR "/tvawt3.TEX", 0);
  if (!trn || !tex || !trLoadMaps(trn)) fail("no terrain");
  trLoadFieldTextures(tex, 0);
  wdLoadFieldModels(trn);
  vwSetSkyFlags(96);
  vwSetSkyDetail(1, 3);
  vwSetClock(14, 0, 0);
  if (!vwInitViewer()) fail("no viewer");
  // 1,500 feet over the main island's south, looking north-east 5 degrees down.
  WorldVector p = {1 << 19, 180000, -20 << 19};
  AngleTriple a = {0, -910, 4096};
  obSetPosition(gObserverNode, &p);
  obSetOrientation(gObserverNode, &a);
  vwSetFixedCamera(0, gObserverNode, nullptr, nullptr);
  vwUpdateViews();
  started = true;
}

void drawWorld() {
  vwFrameUpdate();
  rnBeginScene();
  vwClearViewport(0);
  vwRenderView(0);
  rnEndScene();
}

void BM_EmptyFrame(benchmark::State& state) {
  startWorld();
  for (auto _ : state) {
    rnBeginScene();
    rnEndScene();
    grFlip();
  }
  state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// Building the frame: the CPU's transform, lighting and fog, and the
// device's submissions, without the flip.
void BM_WorldFrameBuild(benchmark::State& state) {
  startWorld();
  for (auto _ : state) drawWorld();
  state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// The whole frame as a session shows it: built and flipped.
void BM_WorldFrame(benchmark::State& state) {
  startWorld();
  for (auto _ : state) {
    drawWorld();
    grFlip();
  }
  state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldFrameBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
