// The display back end on SDL's dummy video driver: system windows follow the
// window system's top-level windows, and SDL's events become input messages.
#include "platform/win/pf_keys.h"
#include "platform/os/pf_sdl.h"
#include "platform/win/pf_backend.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_present.h"
#include "window_fixture.h"

#include <SDL.h>
#include <cstring>

namespace {

using W = WindowSystem;

class PfSdl : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pfSdlStart(), 0); }
  void TearDown() override { pfResetWindowSystem(), pfSdlStop(); }

  // The system window with the title, or null.
  static SDL_Window* systemWindow(const char* title) {
    for (Uint32 id = 1; id < 64; id++) {
      SDL_Window* s = SDL_GetWindowFromID(id);
      if (s && strcmp(SDL_GetWindowTitle(s), title) == 0) return s;
    }
    return nullptr;
  }
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

  // The main window: captioned, client area 640 x 480, at (100, 50).
  PfWindow makeMain() {
    PfRect r = {0, 0, 640, 480};
    pfAdjustWindowRect(&r, WS_CAPTION);
    PfWindow w = pfCreateWindow(0, "Test", "Talvenor", WS_CAPTION, 100, 50, r.right - r.left, r.bottom - r.top, 0, 0,
                                nullptr);
    pfShowWindow(w, SW_SHOW);
    return w;
  }
  WindowSystem ws_;
};

TEST_F(PfSdl, SystemWindowFollowsTheTopLevelWindow) {
  PfWindow w = makeMain();
  SDL_Window* s = systemWindow("Talvenor");
  ASSERT_NE(s, nullptr);
  int width, height;
  SDL_GetWindowSize(s, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_NE(SDL_GetWindowFlags(s) & SDL_WINDOW_SHOWN, 0u);
  pfSetWindowLong(w, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  pfSetWindowPos(w, 0, 0, 0, 1024, 768, SWP_NOZORDER | SWP_FRAMECHANGED);
  SDL_GetWindowSize(s, &width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  pfShowWindow(w, SW_HIDE);
  EXPECT_EQ(SDL_GetWindowFlags(s) & SDL_WINDOW_SHOWN, 0u);
  pfSetWindowText(w, "Renamed");
  EXPECT_EQ(systemWindow("Renamed"), s);
  pfDestroyWindow(w);
  EXPECT_EQ(systemWindow("Renamed"), nullptr);
  int32_t sw, sh;
  pfGetScreenSize(&sw, &sh);
  EXPECT_GT(sw, 0);
  EXPECT_GT(sh, 0);
}

// A system window is made with the window's caption, style, place and size
// at once (a popup is borderless from the start, a topmost one on top), and
// follows later moves.
TEST_F(PfSdl, SystemWindowIsMadeWithTheWindowsStyleAndPlace) {
  PfWindow w = pfCreateWindow(0, "Test", "Popup", WS_POPUP, 30, 40, 200, 100, 0, 0, nullptr);
  pfSetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(systemWindow("Popup"), nullptr);  // none while hidden
  pfShowWindow(w, SW_SHOW);
  SDL_Window* s = systemWindow("Popup");
  ASSERT_NE(s, nullptr);
  const Uint32 flags = SDL_GetWindowFlags(s);
  EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
  EXPECT_NE(flags & SDL_WINDOW_ALWAYS_ON_TOP, 0u);
  EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(s, &x, &y);
  SDL_GetWindowSize(s, &width, &height);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 100);
  pfSetWindowPos(w, 0, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SDL_GetWindowPosition(s, &x, &y);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 80);
  pfSetWindowPos(w, 0, 70, 80, 200, 100, SWP_NOZORDER);  // where it is already
  SDL_GetWindowPosition(s, &x, &y);
  SDL_GetWindowSize(s, &width, &height);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(systemWindow("Popup"), s);
  pfDestroyWindow(w);
}

// A frame of the window's size lands in the window's surface as it is; the
// window system keeps a copy of it only when asked.
TEST_F(PfSdl, AFrameOfTheWindowsSizeIsShownAndKeptOnlyWhenAsked) {
  PfWindow w = makeMain();
  SDL_Window* s = systemWindow("Talvenor");
  ASSERT_NE(s, nullptr);
  std::vector<uint32_t> frame(640 * 480);
  for (size_t i = 0; i < frame.size(); i++) frame[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
  ASSERT_EQ(pfPresentPixels(w, frame.data(), 640, 480, 640), 0);
  EXPECT_EQ(pfLastPresented(w, nullptr, nullptr), nullptr);
  SDL_Surface* shown = SDL_GetWindowSurface(s);
  ASSERT_NE(shown, nullptr);
  if (shown->w == 640 && shown->h == 480 && shown->format->format == SDL_PIXELFORMAT_RGB888) {
    for (int y : {0, 1, 239, 479}) {
      const uint32_t* row = (const uint32_t*)((const uint8_t*)shown->pixels + (size_t)y * (size_t)shown->pitch);
      for (int x : {0, 1, 320, 639}) {
        EXPECT_EQ(row[x] & 0xFFFFFF, frame[(size_t)(y * 640 + x)]) << x << "," << y;
      }
    }
  }
  pfKeepPresented(1);
  frame[5] = 0x123456;
  ASSERT_EQ(pfPresentPixels(w, frame.data(), 640, 480, 640), 0);
  int32_t width = 0, height = 0;
  const uint32_t* kept = pfLastPresented(w, &width, &height);
  pfKeepPresented(0);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(kept[5], 0x123456u);
  pfDestroyWindow(w);
}

// The window system's own frame is put together straight in the window's
// surface: the top-level window's picture with its children over it, where
// they stand; no copy is kept.
TEST_F(PfSdl, TheComposedFrameLandsInTheSurfaceWithChildrenInPlace) {
  PfWindow w = makeMain();
  SDL_Window* s = systemWindow("Talvenor");
  ASSERT_NE(s, nullptr);
  PfWindow child = pfCreateWindow(0, "Test", "", WS_CHILD | WS_VISIBLE, 100, 120, 50, 40, w, 7, nullptr);
  ASSERT_TRUE(child);
  struct Paint {
    PfWindow window;
    uint32_t rgb;
  };
  for (Paint p : {Paint{w, 0x00C04020u}, Paint{child, 0x0030A050u}}) {
    PfDC dc = pfGetDC(p.window);
    ASSERT_TRUE(dc);
    PfRect all = {0, 0, 640, 480};
    PfGdiObj brush = pfCreateSolidBrush(p.rgb);
    pfFillRect(dc, &all, brush);
    pfDeleteObject(brush);
    pfReleaseDC(p.window, dc);
  }
  pfCanvasTouch(w);
  pfPresentCanvases();
  EXPECT_EQ(pfLastPresented(w, nullptr, nullptr), nullptr);
  SDL_Surface* shown = SDL_GetWindowSurface(s);
  ASSERT_NE(shown, nullptr);
  if (shown->w != 640 || shown->h != 480 || shown->format->format != SDL_PIXELFORMAT_RGB888)
    GTEST_SKIP() << "the dummy driver's surface has another layout here";
  struct Probe {
    int x, y;
    uint32_t rgb;
  };
  const Probe probes[] = {
      {0, 0, 0xC04020},   {639, 479, 0xC04020}, {99, 130, 0xC04020}, {100, 120, 0x30A050},
      {149, 159, 0x30A050}, {150, 159, 0xC04020}, {120, 160, 0xC04020},
  };
  for (const Probe& p : probes) {
    const uint32_t* row = (const uint32_t*)((const uint8_t*)shown->pixels + (size_t)p.y * (size_t)shown->pitch);
    EXPECT_EQ(row[p.x] & 0xFFFFFF, p.rgb) << p.x << "," << p.y;
  }
  pfDestroyWindow(w);
}

TEST_F(PfSdl, KeysGoToTheFocusWithTheirFlags) {
  PfWindow w = makeMain();
  PfWindow edit = W::make(w, 5);
  pfSetFocus(edit);
  W::drain();
  SDL_Event e = {};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(systemWindow("Talvenor"));
  e.key.keysym.scancode = SDL_SCANCODE_RCTRL;
  push(e);
  e.key.keysym.scancode = SDL_SCANCODE_A;
  e.key.repeat = 1;
  push(e);
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  push(e);
  PfMsg m;
  ASSERT_EQ(pfPeekMessage(&m, PM_REMOVE), 1);
  EXPECT_EQ(m.window, edit);
  EXPECT_EQ(m.message, (uint32_t)WM_KEYDOWN);
  EXPECT_EQ(m.wParam, (PfWParam)VK_CONTROL);
  EXPECT_EQ((uint32_t)m.lParam, 0x011D0001u);
  ASSERT_EQ(pfPeekMessage(&m, PM_REMOVE), 1);
  EXPECT_EQ(m.wParam, (PfWParam)'A');
  EXPECT_EQ((uint32_t)m.lParam, 0x401E0001u);  // a repeat: was down
  ASSERT_EQ(pfPeekMessage(&m, PM_REMOVE), 1);
  EXPECT_EQ(m.message, (uint32_t)WM_KEYUP);
  EXPECT_EQ((uint32_t)m.lParam, 0xC01E0001u);
}

TEST_F(PfSdl, ClicksGoToTheChildUnderThePointer) {
  PfWindow w = makeMain();
  PfWindow button = pfCreateWindow(0, "Test", "", WS_CHILD | WS_VISIBLE, 20, 30, 50, 50, w, 1020, nullptr);
  W::drain();
  W::log.clear();
  SDL_Event e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(systemWindow("Talvenor"));
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = 30;
  e.button.y = 45;
  push(e);
  e.button.x = 5;  // outside the child: the main window's
  push(e);
  PfMsg m;
  ASSERT_EQ(pfPeekMessage(&m, PM_REMOVE), 1);
  EXPECT_EQ(m.window, button);
  EXPECT_EQ(m.message, (uint32_t)WM_LBUTTONDOWN);
  EXPECT_EQ(m.lParam, (15 << 16) | 10);
  PfPoint origin = {0, 0};
  pfClientToScreen(w, &origin);
  EXPECT_EQ(m.pt.x, origin.x + 30);
  EXPECT_EQ(m.pt.y, origin.y + 45);
  ASSERT_FALSE(W::log.empty());  // the cursor was asked for first
  EXPECT_EQ(W::log[0].window, button);
  EXPECT_EQ(W::log[0].message, (uint32_t)WM_SETCURSOR);
  ASSERT_EQ(pfPeekMessage(&m, PM_REMOVE), 1);
  EXPECT_EQ(m.window, w);
}

TEST_F(PfSdl, FocusAndCloseEventsReachTheWindow) {
  PfWindow w = makeMain();
  W::drain();
  W::log.clear();
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(systemWindow("Talvenor"));
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(e);
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  push(e);
  PfMsg m;
  ASSERT_EQ(pfPeekMessage(&m, PM_REMOVE), 1);
  EXPECT_EQ(m.message, (uint32_t)WM_CLOSE);
  std::vector<PfWParam> activations;
  for (auto& l : W::log)
    if (l.window == w && l.message == WM_ACTIVATEAPP) activations.push_back(l.wParam);
  EXPECT_EQ(activations, (std::vector<PfWParam>{0, 1}));
}

// The wait ends when an event is waiting, whether it came before or while
// it waited, and when its time is up; the event stays for the next poll.
TEST_F(PfSdl, WaitEndsForAnEventAndWhenItsTimeIsUp) {
  makeMain();
  const PfBackend* backend = pfGetBackend();
  backend->poll();
  EXPECT_EQ(backend->wait(0), 0);
  EXPECT_EQ(backend->wait(20), 0);
  SDL_Event e = {};
  e.type = SDL_USEREVENT;
  push(e);
  EXPECT_EQ(backend->wait(-1), 0);  // returns at once: the event is waiting
  EXPECT_TRUE(SDL_HasEvent(SDL_USEREVENT));
  SDL_FlushEvent(SDL_USEREVENT);
  // An event pushed by another thread while the wait runs without a time-out.
  SDL_Thread* sender = SDL_CreateThread(
      [](void*) -> int {
        SDL_Delay(30);
        SDL_Event later = {};
        later.type = SDL_USEREVENT;
        return SDL_PushEvent(&later) == 1 ? 0 : 1;
      },
      "sender", nullptr);
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(backend->wait(-1), 0);
  int result = -1;
  SDL_WaitThread(sender, &result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(SDL_HasEvent(SDL_USEREVENT));
  SDL_FlushEvent(SDL_USEREVENT);
}

}  // namespace
