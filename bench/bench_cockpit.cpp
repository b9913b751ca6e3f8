// The cockpit's share of a frame on the OpenGL device at 1024 x 768 (Mesa
// under SDL's off-screen driver): the F6F5 front panel alone, and the panel
// with every instrument and the gunsight drawn, each frame flipped as a
// session does. The ratio of the two is the instruments' cost.
#include "core/console.h"
#include "core/matab.h"
#include "core/pack.h"
#include "platform/os/pf_device_gl.h"
#include "platform/win/pf_surface.h"
#include "render/cockpit.h"
#include "render/color.h"
#include "render/device.h"
#include "render/display_lock.h"
#include "render/display_state.h"
#include "render/render_port.h"
#include "render/texture_panel.h"
#include "render/view_light.h"
#include "shell/links.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

enum { WIDTH = 1024, HEIGHT = 768 };
RenderPort* gPort;

// Set-up runs once per process, from whichever case comes first; the flag is set only at the end,
// and a failed step ends the whole process instead of skipping one case.
void start() {
  static bool started;
  if (started) return;
  // The final 0 keeps an SDL_VIDEODRIVER already in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The folder is changed first because the archive name is relative; the first failure stops the
  // chain.
  if (chdir(TV_GAME_DIR) != 0 || pkOpenMain("def3d.trn", 0) != 1 || !maInit(2000)) {
    fprintf(stderr, "bench_cockpit: the demo data is missing\n");
    exit(1);
  }
  pkCloseMain();
  pfResetDisplay();
  if (pfOpenDisplay(-1) != PF_SURFACE_OK || pfSetDisplayMode(WIDTH, HEIGHT, 16) != PF_SURFACE_OK ||
      pfCreatePrimary(&gDisplay.surfaces[GR_SLOT_FRONT].surface, &gDisplay.surfaces[GR_SLOT_BACK].surface) !=
          PF_SURFACE_OK) {
    fprintf(stderr, "bench_cockpit: the display cannot be opened\n");
    exit(1);
  }
  gDisplay.width = WIDTH;
  gDisplay.height = HEIGHT;
  rnResetLightFog();
  pfSetDeviceBackend(pfGlDevice());
  if (rnInitDevice(WIDTH, HEIGHT, 0, 0) != 0 || !coInit()) {
    fprintf(stderr, "bench_cockpit: no OpenGL 3.3 core device here\n");
    exit(1);
  }
  rnSetViewport(0, 0, WIDTH - 1, HEIGHT - 1, 1.0f);
  // The port's 1024 * 2 = 2048 is a row's bytes at 16 bits a pixel.
  gPort = rnAllocPort(0, WIDTH * 2, 0, 0, WIDTH, HEIGHT);
  ssWireProgram(SS_PROGRAM_3D);
  // A copy of the current imports with one entry replaced, so the others keep their values. The
  // hook ignores its index and returns gPort, which must therefore be set first.
  RenderImports imports = gRenderImports;
  imports.viewport = [](int32_t) { return gPort; };
  rnSetImports(&imports);
  apSetPrintSink([](int, const char*) {});
  ckInit();
  ckLoadArt("F6F5");
  int32_t* g = ckGaugeTable();
  g[12] = 12345, g[13] = 250, g[14] = 60, g[26] = 90, g[27] = 1500, g[0] = 80, g[1] = 80;
  started = true;
}

void frames(benchmark::State& state, bool instruments) {
  start();
  int32_t step = 0;
  for (auto _ : state) {
    // Entry 13 differs from one frame to the next: step 0 gives 100, step 299 gives 399, step 300
    // gives 100 again.
    ckGaugeTable()[13] = 100 + step++ % 300;
    rnBeginScene();
    // The fixed instruments go before the panel and ckUpdate after it, all inside one scene.
    if (instruments) ckDrawFixedInstruments(0);
    rnDrawPanel();
    if (instruments) ckUpdate();
    rnEndScene();
    grFlip();
  }
  // kIsRate divides by the measured time: 500 frames in 2 s give 250.
  state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_PanelOnly(benchmark::State& state) { frames(state, false); }
void BM_PanelAndInstruments(benchmark::State& state) { frames(state, true); }

}  // namespace

BENCHMARK(BM_PanelOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PanelAndInstruments)->Unit(benchmark::kMillisecond)->UseRealTime();
