// Start-up: the hardware-3D probe beside what a bare program does first,
// opening an SDL window of the front end's size and showing it once. The
// probe is answered by a short-lived copy of this program, so each
// iteration includes starting it and the copy's first load of the driver;
// this process loads no driver. Runs under SDL's off-screen driver unless
// SDL_VIDEODRIVER names another. The whole start-up, to the first frame of
// the menu, is measured by bench_first_frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/os/pf_device_gl.h"

namespace {

void BM_BareSdlWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  for (auto _ : state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError("no video");
      return;
    }
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface) SDL_FillRect(surface, nullptr, 0), SDL_UpdateWindowSurface(window);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void BM_HardwareProbe(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  for (auto _ : state) {
    if (!pfGlDeviceAvailable()) {
      state.SkipWithError("no OpenGL 3.3 core context");
      return;
    }
  }
}

BENCHMARK(BM_BareSdlWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HardwareProbe)->Unit(benchmark::kMillisecond);

}  // namespace
