// One frame of the generated world with the cockpit at 640 x 480 on the 2D
// client's display, on the one core the program draws with: the scene's
// per-frame update, view 0 through the span rasteriser (writing only the
// pixels that changed), the instruments with their saved backgrounds, and
// the changed rows shown in the main window. The camera turns a little every
// frame, as in a gentle turn, so that every frame changes; the still frame
// (nothing moves) shows what the span difference saves. The reference of the
// run is a memset of the same 16-bit surface.
//
//   ratio = frame time / memset time
//
// Figures (release build, taskset -c 0, load average 23):
//   memset 5.7 us; turning frame 3.88 ms (297 frames a second of CPU time,
//   about 680 memsets); still frame 0.47 ms (83 memsets).
#include "core/console.h"
#include "core/matab.h"
#include "core/pack.h"
#include "core/program_vars.h"
#include "display2d/display2d.h"
#include "platform/win/pf_window.h"
#include "render/cockpit.h"
#include "render/color.h"
#include "render/display_state.h"
#include "render/gr_init.h"
#include "render/stroke_font.h"
#include "scene/archives.h"
#include "scene/nodes.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "shell/links.h"
#include "shell/session.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

enum { WIDTH = 640, HEIGHT = 480 };

void fail(const char* what) {
  fprintf(stderr, "bench_display2d: %s\n", what);
  exit(1);
}

void start() {
  static bool started;
  if (started) return;
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (chdir(TV_GAME_DIR) != 0) fail("no program folder");
  apSetPrintSink([](int, const char*) {});
  ssWireProgram(SS_PROGRAM_2D);
  const PfWindowClass wc = {"Bench2D", pfDefWindowProc, 0, 0};
  pfRegisterClass(&wc);
  gMainWindow = pfCreateWindow(0, "Bench2D", "", WS_POPUP | WS_VISIBLE, 0, 0, WIDTH, HEIGHT, 0, 0, nullptr);
  if (!gMainWindow || grInit(WIDTH, HEIGHT, 0, 0) != 0) fail("the 2D display did not start");
  if (!obOpenArchives("defobj.trn", nullptr) || !maInit(2000) || !coInit() || !rnInit() || !obInit())
    fail("a module did not start");
  if (!vwInitScene(3, 12) || !rnNewPort(0, WIDTH * 2, 0, 0, WIDTH, HEIGHT)) fail("no scene");
  vwSetViewFov(0, 0x4000);
  vwSwapViewFlags(0, 0x4001C0);  // the cockpit's view, as a session sets it
  PackFile* trn = pkOpen("tvawt3.trn", 0);
  if (!trn || !trLoadMaps(trn)) fail("no terrain");
  vwSetSkyFlags(96);
  vwSetSkyDetail(1, 3);
  vwSetClock(14, 0, 0);
  if (!vwInitViewer()) fail("no viewer");
  ckInit();
  ckLoadArt("SPIT5");
  started = true;
}

// 1,500 feet over the main island's south, 5 degrees down, heading as given.
void place(int32_t heading) {
  WorldVector p = {1 << 19, 180000, -20 << 19};
  AngleTriple a = {0, -910, (int16_t)heading};
  obSetPosition(gObserverNode, &p);
  obSetOrientation(gObserverNode, &a);
  vwSetFixedCamera(0, gObserverNode, nullptr, nullptr);
}

void frame(int32_t step) {
  int32_t* g = ckGaugeTable();
  g[13] = 150 + step % 100, g[12] = 1500 + step, g[14] = 60;
  vwFrameUpdate();
  vwRenderView(0);
  ckUpdate();
  d2Present();
}

void BM_Frame2D(benchmark::State& state, bool turning) {
  start();
  place(4096);
  vwUpdateViews();
  int32_t step = 0;
  frame(step);
  for (auto _ : state) {
    if (turning) place(4096 + 40 * ++step);
    frame(step);
  }
  state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// The reference: the same surface set to one value.
void BM_MemsetSurface(benchmark::State& state) {
  start();
  int32_t step = 0;
  for (auto _ : state) {
    uint8_t* pixels = d2Lock();
    memset(pixels, ++step & 0xFF, (size_t)gDisplay.pitch * HEIGHT);
    benchmark::DoNotOptimize(pixels);
    d2Unlock();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * gDisplay.pitch * HEIGHT);
  state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MemsetSurface)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame2D, turning, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame2D, still, false)->Unit(benchmark::kMicrosecond);

}  // namespace
