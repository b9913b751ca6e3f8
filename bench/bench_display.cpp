// Frames a second of the OpenGL device at 1024 x 768 (Mesa under SDL's
// off-screen driver unless SDL_VIDEODRIVER says otherwise): 2,000 textured
// fans a frame beside an empty frame, each frame flipped (read back and
// presented) as a session does.
#include "platform/os/pf_device_gl.h"
#include "platform/win/pf_surface.h"
#include "render/device.h"
#include "render/display_lock.h"
#include "render/display_state.h"
#include "render/primitive.h"
#include "render/render_state.h"
#include "render/view_light.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

enum { WIDTH = 1024, HEIGHT = 768, FANS = 2000, TEXTURE = 64 };

// Runs once for both cases. The texture is uploaded here, after the device is up and outside the
// timed loop, so a frame only selects it.
void startDisplay() {
  static bool started;
  if (started) return;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  pfResetDisplay();
  if (pfOpenDisplay(-1) != PF_SURFACE_OK || pfSetDisplayMode(WIDTH, HEIGHT, 16) != PF_SURFACE_OK ||
      pfCreatePrimary(&gDisplay.surfaces[GR_SLOT_FRONT].surface, &gDisplay.surfaces[GR_SLOT_BACK].surface) !=
          PF_SURFACE_OK) {
    fprintf(stderr, "bench_display: the display cannot be opened\n");
    exit(1);
  }
  gDisplay.width = WIDTH;
  gDisplay.height = HEIGHT;
  rnResetLightFog();
  pfSetDeviceBackend(pfGlDevice());
  if (rnInitDevice(WIDTH, HEIGHT, 0, 0) != 0) {
    fprintf(stderr, "bench_display: no OpenGL 3.3 core device here\n");
    exit(1);
  }
  rnSetViewport(0, 0, WIDTH - 1, HEIGHT - 1, 1.0f);
  static uint16_t texels[TEXTURE * TEXTURE];
  // The shift binds tighter than the xor, so this compares the low bits of column and row, a
  // checker of single texels: i = 1 and i = 64 give magenta, i = 0 and i = 65 give green.
  for (int i = 0; i < TEXTURE * TEXTURE; i++) texels[i] = (uint16_t)((i ^ i >> 6) & 1 ? 0xF81F : 0x07E0);
  rnUploadTexture(1, TEXTURE, TEXTURE, PF_TEXELS_565, texels, TEXTURE * 2);
  started = true;
}

// Fan i: a 40-pixel square somewhere on the screen, the texture over it.
void drawFans() {
  // Texture 1 is selected once for all the fans and cleared after them, so that nothing drawn
  // later inherits it.
  rnSetRenderState(RN_RS_TEXTUREHANDLE, 1);
  for (int i = 0; i < FANS; i++) {
    // The remainders stay below 984 and 728, which keeps each square on the screen. Fan 27 lands
    // at x = 999 % 984 = 15, y = 1431 % 728 = 703.
    float x = (float)(i * 37 % (WIDTH - 40)), y = (float)(i * 53 % (HEIGHT - 40));
    // Zeroed first, so the fields not set below hold 0.
    RenderVertex v[4] = {};
    const float corners[4][4] = {{x, y, 0, 0}, {x + 40, y, 1, 0}, {x + 40, y + 40, 1, 1}, {x, y + 40, 0, 1}};
    for (int k = 0; k < 4; k++) {
      v[k].x = corners[k][0], v[k].y = corners[k][1], v[k].u = corners[k][2], v[k].v = corners[k][3];
      v[k].r = v[k].g = v[k].b = v[k].a = 1.0f;
    }
    rnDrawPolygon2D(RN_PRIM_FAN, v, 4, 0);
  }
  rnSetRenderState(RN_RS_TEXTUREHANDLE, 0);
}

// Both cases share the scene calls and the flip, so their difference is the cost of the fans.
void frames(benchmark::State& state, bool fans) {
  startDisplay();
  for (auto _ : state) {
    rnBeginScene();
    if (fans) drawFans();
    rnEndScene();
    grFlip();
  }
  state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_EmptyFrame(benchmark::State& state) { frames(state, false); }
void BM_TwoThousandTexturedFans(benchmark::State& state) { frames(state, true); }

}  // namespace

// Wall time is used so that waits and work on driver threads count too.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoThousandTexturedFans)->Unit(benchmark::kMillisecond)->UseRealTime();
