// Presenting a frame drawn by the OpenGL device: the read-back and the copy
// into the window, at 640 x 480 and 1024 x 768, beside the driver's read-back
// alone. The counter share_of_60hz is the time of one frame's presentation as
// a share of a 60 Hz frame (16.7 ms). Runs under SDL's off-screen driver
// unless SDL_VIDEODRIVER names another.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <vector>

#include "platform/os/pf_device_gl.h"
#include "platform/os/pf_sdl.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_surface.h"
#include "platform/win/pf_window.h"

namespace {

PfResult plainProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) { return pfDefWindowProc(w, m, wp, lp); }

struct Stage {
  PfWindow window = 0;
  bool ok = false;
  Stage(int32_t width, int32_t height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (pfSdlStart() != 0) return;
    PfWindowClass wc = {"BenchPresent", plainProc, 0, 0};
    pfRegisterClass(&wc);
    window = pfCreateWindow(0, "BenchPresent", "present", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0, nullptr);
    ok = window && pfGlDevice()->start(PF_DEVICE_HARDWARE, width, height) == PF_SURFACE_OK;
    if (ok) pfGlClear(0xFF336699);
  }
  ~Stage() {
    pfGlDevice()->stop();
    if (window) pfDestroyWindow(window);
    pfUnregisterClass("BenchPresent");
    pfSdlStop();
  }
};

void report(benchmark::State& state) {
  // seconds of a 60 Hz frame per iteration, inverted: the time per frame over 1/60 s
  state.counters["share_of_60hz"] =
      benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Runs step(window, frame, width, height) once an iteration on a cleared
// frame of the benchmark's size.
template <typename Step>
void frames(benchmark::State& state, Step step) {
  int32_t width = (int32_t)state.range(0), height = (int32_t)state.range(1);
  Stage stage(width, height);
  if (!stage.ok) {
    state.SkipWithError("no OpenGL device or window");
    return;
  }
  std::vector<uint32_t> frame((size_t)width * (size_t)height);
  for (auto _ : state) {
    step(stage.window, frame.data(), width, height);
    benchmark::DoNotOptimize(frame.data());
  }
  report(state);
}

void BM_ReadBackAndPresent(benchmark::State& state) {
  frames(state, [](PfWindow window, uint32_t* frame, int32_t width, int32_t height) {
    pfGlDevice()->readFrame(frame);
    pfPresentPixels(window, frame, width, height, width);
  });
}

// The reference: the driver's read-back of the same frame (the device's
// framebuffer stays bound) and nothing else.
void BM_DriverReadBack(benchmark::State& state) {
  frames(state, [](PfWindow, uint32_t* frame, int32_t width, int32_t height) {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame);
  });
}

BENCHMARK(BM_ReadBackAndPresent)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverReadBack)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond);

}  // namespace
