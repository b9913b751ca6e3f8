// A top-level window draws straight into its system window's surface: no
// canvas of its own, what a child uncovers is painted again, a surface made
// anew is painted again in full, an uncovered window is shown again without
// a paint, and a test that keeps frames still gets whole frames. The back
// end's poll presents only once nothing waits to be painted.
#include "platform/os/pf_sdl.h"
#include "platform/win/pf_backend.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_present.h"
#include "window_fixture.h"

#include <SDL.h>
#include <cstring>

namespace {

const uint32_t kTopColour = 0xC04020, kChildColour = 0x30A050;

struct Painted {
  int paints;
};
Painted gPainted;

// Fills its whole client area with its colour (its extra word) at each paint.
PfResult fillProc(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam) {
  if (message == WM_PAINT) {
    PfPaintInfo paint;
    pfBeginPaint(window, &paint);
    PfRect all;
    pfGetClientRect(window, &all);
    PfGdiObj brush = pfCreateSolidBrush((uint32_t)pfGetWindowLong(window, GWL_USERDATA));
    pfFillRect(paint.dc, &all, brush);
    pfDeleteObject(brush);
    pfEndPaint(window, &paint);
    gPainted.paints++;
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return pfDefWindowProc(window, message, wParam, lParam);
}

class PfSdlKept : public ::testing::Test {
 protected:
  void SetUp() override {
    gPainted = Painted{};
    ASSERT_EQ(pfSdlStart(), 0);
    const PfWindowClass wc = {"Filled", fillProc, 0, 0};
    ASSERT_TRUE(pfRegisterClass(&wc));
  }
  void TearDown() override {
    pfKeepPresented(0);
    pfResetWindowSystem(), pfSdlStop();
  }

  static PfWindow make(PfWindow parent, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    PfWindow window = pfCreateWindow(0, "Filled", "Kept", parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE, x,
                                     y, w, h, parent, 0, nullptr);
    pfSetWindowLong(window, GWL_USERDATA, (PfLParam)colour);
    return window;
  }
  // Paints what waits and presents.
  static void settle() {
    WindowSystem::drain();
    pfPresentCanvases();
  }
  // The id of the test's system window, 0 when there is none.
  static Uint32 systemWindowId() {
    for (Uint32 id = 1; id < 64; id++)
      if (SDL_Window* w = SDL_GetWindowFromID(id); w && strcmp(SDL_GetWindowTitle(w), "Kept") == 0) return id;
    return 0;
  }
  // The system window's pixel at (x, y), or 0xFFFFFFFF when it cannot be read.
  static uint32_t shown(PfWindow top, int x, int y) {
    PfPixels p;
    if (!pfCanvasIsKept(top) || !pfCanvasPixels(top, &p) || x >= p.width || y >= p.height) return 0xFFFFFFFF;
    return p.px[(size_t)y * p.pitch + x] & 0xFFFFFF;
  }
  WindowSystem ws_;
};

TEST_F(PfSdlKept, TheTopLevelWindowDrawsIntoTheShownSurface) {
  PfWindow top = make(0, 10, 10, 320, 200, kTopColour);
  settle();
  ASSERT_TRUE(pfCanvasIsKept(top));
  PfPixels p;
  ASSERT_TRUE(pfCanvasPixels(top, &p));
  SDL_Window* s = SDL_GetWindowFromID(systemWindowId());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(p.px, (uint32_t*)SDL_GetWindowSurface(s)->pixels);
  EXPECT_EQ(shown(top, 0, 0), kTopColour);
  EXPECT_EQ(shown(top, 319, 199), kTopColour);
  EXPECT_EQ(pfLastPresented(top, nullptr, nullptr), nullptr);
}

TEST_F(PfSdlKept, WhatAChildUncoversIsPaintedAgain) {
  PfWindow top = make(0, 10, 10, 320, 200, kTopColour);
  PfWindow child = make(top, 40, 30, 50, 40, kChildColour);
  settle();
  ASSERT_EQ(shown(top, 60, 50), kChildColour);
  struct Step {
    const char* what;
    void (*act)(PfWindow);
  };
  const Step steps[] = {
      {"hidden", [](PfWindow c) { pfShowWindow(c, SW_HIDE); }},
      {"moved", [](PfWindow c) { pfSetWindowPos(c, 0, 150, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
      {"shrunk", [](PfWindow c) { pfSetWindowPos(c, 0, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER); }},
      {"destroyed", [](PfWindow c) { pfDestroyWindow(c); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    pfSetWindowPos(child, 0, 40, 30, 50, 40, SWP_NOZORDER);
    pfShowWindow(child, SW_SHOW);
    settle();
    ASSERT_EQ(shown(top, 60, 50), kChildColour);
    ASSERT_EQ(shown(top, 89, 69), kChildColour);
    const int before = gPainted.paints;
    step.act(child);
    settle();
    EXPECT_GT(gPainted.paints, before);
    EXPECT_EQ(shown(top, 60, 50), kTopColour);
    EXPECT_EQ(shown(top, 89, 69), kTopColour);
  }
}

TEST_F(PfSdlKept, ASurfaceMadeAnewIsPaintedAgainAndAnUncoveredOneIsNot) {
  PfWindow top = make(0, 10, 10, 320, 200, kTopColour);
  settle();
  ASSERT_EQ(shown(top, 5, 5), kTopColour);
  // Uncovered: shown again as it is.
  const int before = gPainted.paints;
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  e.window.windowID = systemWindowId();
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  pfGetBackend()->poll();
  settle();
  EXPECT_EQ(gPainted.paints, before);
  EXPECT_EQ(shown(top, 5, 5), kTopColour);
  // Resized: the system's surface is new and painted whole.
  pfSetWindowPos(top, 0, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
  settle();
  EXPECT_GT(gPainted.paints, before);
  EXPECT_EQ(shown(top, 5, 5), kTopColour);
  EXPECT_EQ(shown(top, 399, 299), kTopColour);
}

TEST_F(PfSdlKept, KeptFramesAreWholeFrames) {
  PfWindow top = make(0, 10, 10, 320, 200, kTopColour);
  PfWindow child = make(top, 40, 30, 50, 40, kChildColour);
  ASSERT_TRUE(child);
  settle();
  ASSERT_TRUE(pfCanvasIsKept(top));
  pfKeepPresented(1);
  pfCanvasTouch(top);
  settle();  // the canvas goes back to a block of its own, painted anew
  settle();
  EXPECT_FALSE(pfCanvasIsKept(top));
  int32_t width = 0, height = 0;
  const uint32_t* frame = pfLastPresented(top, &width, &height);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(width, 320);
  EXPECT_EQ(frame[5 * 320 + 5] & 0xFFFFFF, kTopColour);
  EXPECT_EQ(frame[50 * 320 + 60] & 0xFFFFFF, kChildColour);
  // Back to drawing in place: the window is painted there again.
  pfKeepPresented(0);
  pfCanvasTouch(top);
  pfInvalidateRect(top, nullptr, 1);
  settle();
  EXPECT_TRUE(pfCanvasIsKept(top));
  EXPECT_EQ(shown(top, 5, 5), kTopColour);
  EXPECT_EQ(shown(top, 60, 50), kChildColour);
}

TEST_F(PfSdlKept, AFrameGoesOutOnceNothingWaitsToBePainted) {
  PfWindow top = make(0, 10, 10, 320, 200, kTopColour);
  PfWindow child = make(top, 40, 30, 50, 40, kChildColour);
  settle();
  ASSERT_EQ(shown(top, 60, 50), kChildColour);
  const uint32_t newColour = 0x102030;
  pfSetWindowLong(child, GWL_USERDATA, (PfLParam)newColour);
  PfWindow second = make(top, 200, 100, 20, 20, kChildColour);
  pfInvalidateRect(child, nullptr, 1);
  PfMsg msg;
  ASSERT_TRUE(pfPeekMessage(&msg, PM_REMOVE));  // the first paint waiting: the child's
  pfDispatchMessage(&msg);
  pfGetBackend()->poll();  // the new window still waits to be painted: nothing shown yet
  EXPECT_EQ(shown(top, 60, 50), kChildColour);
  WindowSystem::drain();  // the last paint, then a poll with nothing waiting
  EXPECT_EQ(shown(top, 60, 50), newColour);
  EXPECT_EQ(shown(top, 205, 105), kChildColour);
  // Drawing that never stops waiting still goes out, after 50 ms at most.
  pfSetWindowLong(child, GWL_USERDATA, (PfLParam)kChildColour);
  pfInvalidateRect(child, nullptr, 1);
  pfInvalidateRect(second, nullptr, 1);
  ASSERT_TRUE(pfPeekMessage(&msg, PM_REMOVE));
  pfDispatchMessage(&msg);
  pfGetBackend()->poll();
  EXPECT_EQ(shown(top, 60, 50), newColour);
  WindowSystem::now += 50;
  pfGetBackend()->poll();
  EXPECT_EQ(shown(top, 60, 50), kChildColour);
  pfDestroyWindow(second);
}

}  // namespace
