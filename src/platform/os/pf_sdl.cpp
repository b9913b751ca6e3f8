#include "platform/os/pf_sdl.h"
#include "platform/os/pf_mouse.h"

#include "platform/win/pf_backend.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/os/pf_process.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "platform/win/pf_winpool.h"
#include "platform/os/pf_library.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <cstdio>
#include <cstring>

namespace {

enum { MAX_SYSTEM_WINDOWS = 16 };

struct SystemWindow {
  PfWindow window;  // 0 while free
  SDL_Window* sdl;
  // The surface last lent by keptPixels, and whether SDL may have made it
  // anew since (the window's size changed).
  SDL_Surface* lent;
  int resized;
};

SystemWindow gSystem[MAX_SYSTEM_WINDOWS];
int gActive = 0;
// The display connection's descriptor, waited on between events; -1 while
// not known (no window yet, or not X).
int gDisplayFd = -1;
// When the canvases were last presented (pfTimeMs).
uint32_t gPresentedAt = 0;
// A frame held back while more is being drawn goes out after this at most.
const uint32_t kMaxHoldMs = 50;

SystemWindow* byWindow(PfWindow window) {
  for (SystemWindow& s : gSystem)
    if (s.window && s.window == window) return &s;
  return nullptr;
}

PfWindow byId(Uint32 id) {
  for (SystemWindow& s : gSystem)
    if (s.window && SDL_GetWindowID(s.sdl) == id) return s.window;
  return 0;
}

// Makes the system window follow the window's caption, style, place and size.
// A system window is made with all of them at once, and afterwards only what
// differs from the system window is changed: on X a move or a resize waits
// for the server's answer, even to the place or size it already has.
void windowChanged(PfWindow window, int destroyed) {
  SystemWindow* s = byWindow(window);
  if (destroyed) {
    if (s) SDL_DestroyWindow(s->sdl), *s = SystemWindow{};
    return;
  }
  PfRect client;
  PfPoint origin = {0, 0};
  pfGetClientRect(window, &client);
  pfClientToScreen(window, &origin);
  const int visible = pfIsWindowVisible(window);
  const int w = client.right > 0 ? client.right : 1, h = client.bottom > 0 ? client.bottom : 1;
  char title[PF_MAX_TEXT];
  pfGetWindowText(window, title, sizeof title);
  const uint32_t style = (uint32_t)pfGetWindowLong(window, GWL_STYLE);
  const SDL_bool bordered = (style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE;
  const SDL_bool topmost = pfIsTopmost(window) ? SDL_TRUE : SDL_FALSE;
  if (!s) {
    if (!visible) return;
    for (SystemWindow& f : gSystem)
      if (!f.window) {
        s = &f;
        break;
      }
    if (!s) return pfDebugOutput("sdl: too many top-level windows\n");
    const Uint32 flags =
        SDL_WINDOW_SHOWN | (bordered ? 0 : SDL_WINDOW_BORDERLESS) | (topmost ? SDL_WINDOW_ALWAYS_ON_TOP : 0);
    s->sdl = SDL_CreateWindow(title, origin.x, origin.y, w, h, flags);
    if (!s->sdl) return pfDebugOutput("sdl: a window cannot be opened\n");
    s->window = window;
    return;
  }
  const char* shownTitle = SDL_GetWindowTitle(s->sdl);
  if (!shownTitle || strcmp(shownTitle, title) != 0) SDL_SetWindowTitle(s->sdl, title);
  SDL_SetWindowBordered(s->sdl, bordered);  // each of these two does nothing when it is already so
  int oldW = 0, oldH = 0, oldX = 0, oldY = 0;
  SDL_GetWindowSize(s->sdl, &oldW, &oldH);
  if (oldW != w || oldH != h) {
    s->resized = 1;  // its surface is made anew
    SDL_SetWindowSize(s->sdl, w, h);
  }
  SDL_GetWindowPosition(s->sdl, &oldX, &oldY);
  if (oldX != origin.x || oldY != origin.y) SDL_SetWindowPosition(s->sdl, origin.x, origin.y);
  SDL_SetWindowAlwaysOnTop(s->sdl, topmost);
  if (visible) SDL_ShowWindow(s->sdl);
  else SDL_HideWindow(s->sdl);
}

void keyEvent(const SDL_KeyboardEvent& e) {
  PfWindow top = byId(e.windowID);
  int scan, vk;
  if (!top || !pfKeyFromUsage((int)e.keysym.scancode, &scan, &vk)) return;
  int alt = (e.keysym.mod & KMOD_ALT) != 0 || (vk == VK_MENU && e.type == SDL_KEYDOWN);
  pfTypeKey(top, scan, vk, e.type == SDL_KEYDOWN, e.repeat, alt);
}

PfWParam mouseFlags(Uint32 buttons) {
  PfWParam flags = 0;
  if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  SDL_Keymod mod = SDL_GetModState();
  if (mod & KMOD_SHIFT) flags |= MK_SHIFT;
  if (mod & KMOD_CTRL) flags |= MK_CONTROL;
  return flags;
}

// A mouse event at client point (x, y) of the top-level window.
void mouseEvent(Uint32 windowId, int x, int y, uint32_t message, Uint32 buttons) {
  if (PfWindow top = byId(windowId)) pfPostMouse(top, PfPoint{x, y}, message, mouseFlags(buttons));
}

void buttonEvent(const SDL_MouseButtonEvent& e) {
  int left = e.button == SDL_BUTTON_LEFT, right = e.button == SDL_BUTTON_RIGHT;
  if (!left && !right) return;
  PfWindow top = byId(e.windowID);
  PfWindow target = top ? pfChildWindowFromPoint(top, PfPoint{e.x, e.y}) : 0;
  int dbl = e.type == SDL_MOUSEBUTTONDOWN && e.clicks == 2 && (pfGetClassStyle(target) & CS_DBLCLKS);
  uint32_t message = e.type == SDL_MOUSEBUTTONUP ? (left ? WM_LBUTTONUP : WM_RBUTTONUP)
                     : dbl                       ? (left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK)
                                                 : (left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN);
  mouseEvent(e.windowID, e.x, e.y, message, SDL_GetMouseState(nullptr, nullptr));
}

void windowEvent(const SDL_WindowEvent& e) {
  PfWindow top = byId(e.windowID);
  if (!top) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!gActive) gActive = 1, pfAppActivated(1);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (gActive) gActive = 0, pfAppActivated(0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      pfPostMessage(top, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The window's surface and the canvases still hold what was drawn:
      // shown again, nothing repainted (a surface made anew is repainted
      // by the window system when it is next drawn into or shown).
      pfCanvasTouch(top);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (SystemWindow* s = byWindow(top)) s->resized = 1;
      break;
    default:
      break;
  }
}

void poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: keyEvent(e.key); break;
      case SDL_MOUSEMOTION:
        // Held for steering, the pointer does not move: its motions are the stick's.
        if (pfMouseRelative())
          pfMouseAddMotion(e.motion.xrel, e.motion.yrel);
        else
          mouseEvent(e.motion.windowID, e.motion.x, e.motion.y, WM_MOUSEMOVE, e.motion.state);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: buttonEvent(e.button); break;
      case SDL_WINDOWEVENT: windowEvent(e.window); break;
      default: break;
    }
  }
  // What was drawn goes out once the window system has drawn all that waits
  // (a dialog and its controls in one frame), or after kMaxHoldMs at most.
  const uint32_t now = pfTimeMs();
  if (!pfQueueBusy() || now - gPresentedAt >= kMaxHoldMs) {
    gPresentedAt = now;
    pfPresentCanvases();
  }
}

// The X connection's descriptor, once a system window can tell it.
int displayFd() {
  for (int i = 0; gDisplayFd < 0 && i < MAX_SYSTEM_WINDOWS; i++) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (gSystem[i].window && SDL_GetWindowWMInfo(gSystem[i].sdl, &info) && info.subsystem == SDL_SYSWM_X11)
      gDisplayFd = ConnectionNumber(info.info.x11.display);
  }
  return gDisplayFd;
}

// Waits in short slices and never in SDL's blocking wait. On X, while SDL
// blocks, each event it takes in makes it send a wake-up message to one of
// the windows through a second connection to the server; when the program
// then destroys that window (a click on Exit ends the program), the message
// may reach the server after the window, and the error it draws is read when
// that connection closes, where Xlib's handler ends the program with status 1.
// On X a slice ends as soon as the display connection has something to read
// (a key typed is taken at once); events from elsewhere wait a slice at most.
const Uint32 kWaitSliceMs = 4;

int wait(int32_t timeoutMs) {
  Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return 0;
    Uint32 waited = SDL_GetTicks() - start;
    if (timeoutMs >= 0 && waited >= (Uint32)timeoutMs) return 0;
    const Uint32 slice =
        timeoutMs >= 0 && (Uint32)timeoutMs - waited < kWaitSliceMs ? (Uint32)timeoutMs - waited : kWaitSliceMs;
    pollfd display = {displayFd(), POLLIN, 0};
    if (display.fd >= 0) ::poll(&display, 1, (int)slice);
    else SDL_Delay(slice);
  }
}

void screenSize(int32_t* width, int32_t* height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  } else {
    *width = 1024;
    *height = 768;
  }
}

void showCursor(int visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

int messageBox(PfWindow owner, const char* text, const char* caption, uint32_t kind) {
  static const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
  static const SDL_MessageBoxButtonData okCancel[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                                                      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"}};
  static const SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"},
                                                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"}};
  SystemWindow* parent = nullptr;
  for (PfWindow w = owner; w && !parent; w = pfGetParent(w)) parent = byWindow(w);
  SDL_MessageBoxData box = {};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.window = parent ? parent->sdl : nullptr;
  box.title = caption;
  box.message = text;
  box.buttons = kind == MB_YESNO ? yesNo : kind == MB_OKCANCEL ? okCancel : ok;
  box.numbuttons = kind == MB_OK ? 1 : 2;
  int answer = 0;
  if (SDL_ShowMessageBox(&box, &answer) != 0 || answer < 0) {
    // No box can be shown: the text still reaches the user, and the
    // answer is the safe one.
    fprintf(stderr, "%s: %s\n", caption, text);
    return kind == MB_YESNO ? IDNO : kind == MB_OKCANCEL ? IDCANCEL : IDOK;
  }
  return answer;
}

// The frame goes to the window's surface (no GL context on the visible
// window): 1:1, or scaled with its aspect kept between black bars.
int present(PfWindow window, const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  SystemWindow* s = byWindow(window);
  SDL_Surface* target = s ? SDL_GetWindowSurface(s->sdl) : nullptr;
  if (!target) return -1;
  if (target->w == width && target->h == height && target->format->format == SDL_PIXELFORMAT_RGB888 &&
      SDL_LockSurface(target) == 0) {
    // The common case, the frame's own layout at its own size: one copy of
    // the rows, without a surface wrapped round the frame and a blit.
    for (int32_t y = 0; y < height; y++)
      memcpy((uint8_t*)target->pixels + (size_t)y * (size_t)target->pitch, pixels + (size_t)y * (size_t)pitch,
             (size_t)width * 4);
    SDL_UnlockSurface(target);
    return SDL_UpdateWindowSurface(s->sdl) == 0 ? 0 : -1;
  }
  SDL_Surface* frame =
      SDL_CreateRGBSurfaceWithFormatFrom((void*)pixels, width, height, 32, pitch * 4, SDL_PIXELFORMAT_RGB888);
  if (!frame) return -1;
  int result;
  if (target->w == width && target->h == height) {
    result = SDL_BlitSurface(frame, nullptr, target, nullptr);
  } else {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_Rect to = {0, 0, target->w, target->w * height / width};
    if (to.h > target->h) to.h = target->h, to.w = target->h * width / height;
    to.x = (target->w - to.w) / 2;
    to.y = (target->h - to.h) / 2;
    result = SDL_BlitScaled(frame, nullptr, target, &to);
  }
  SDL_FreeSurface(frame);
  if (result == 0) result = SDL_UpdateWindowSurface(s->sdl);
  return result == 0 ? 0 : -1;
}

// The window's surface when it has the frame's size and layout.
int lockFrame(PfWindow window, int32_t width, int32_t height, uint32_t** pixels, int32_t* pitch) {
  SystemWindow* s = byWindow(window);
  SDL_Surface* target = s ? SDL_GetWindowSurface(s->sdl) : nullptr;
  if (!target || target->w != width || target->h != height || target->format->format != SDL_PIXELFORMAT_RGB888 ||
      target->pitch % 4 != 0 || SDL_LockSurface(target) != 0)
    return 0;
  *pixels = (uint32_t*)target->pixels;
  *pitch = target->pitch / 4;
  return 1;
}

int showLockedFrame(PfWindow window) {
  SystemWindow* s = byWindow(window);
  SDL_Surface* target = s ? SDL_GetWindowSurface(s->sdl) : nullptr;
  if (!target) return -1;
  SDL_UnlockSurface(target);
  return SDL_UpdateWindowSurface(s->sdl) == 0 ? 0 : -1;
}

// The window's surface itself, when it needs no locking: SDL keeps it
// between frames and shows it again when the window is uncovered.
int keptPixels(PfWindow window, int32_t width, int32_t height, uint32_t** pixels, int32_t* pitch, int* fresh) {
  SystemWindow* s = byWindow(window);
  SDL_Surface* target = s ? SDL_GetWindowSurface(s->sdl) : nullptr;
  if (!target || target->w != width || target->h != height || target->format->format != SDL_PIXELFORMAT_RGB888 ||
      target->pitch % 4 != 0 || SDL_MUSTLOCK(target))
    return 0;
  *fresh = target != s->lent || s->resized;
  s->lent = target;
  s->resized = 0;
  *pixels = (uint32_t*)target->pixels;
  *pitch = target->pitch / 4;
  return 1;
}

const PfBackend gSdlBackend = {"sdl",      poll,    wait,      screenSize,      showCursor, windowChanged,
                               messageBox, present, lockFrame, showLockedFrame, keptPixels};

}  // namespace

int pfSdlStart() {
  if (pfGetBackend() == &gSdlBackend) return 0;
  // Ctrl+C and SIGTERM end the program as usual rather than turning into a
  // quit event that a modal loop may not be listening for.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Window surfaces stay plain system framebuffers: no renderer, and so no
  // GL context, is made behind them on the visible windows.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    char text[512];
    snprintf(text, sizeof text, "sdl: no display: %s\n", SDL_GetError());
    pfDebugOutput(text);
    return -1;
  }
  // SDL falls back to drivers that show nothing (offscreen, dummy) when no
  // window system answers; they are used only when the environment asks.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const char* driver = SDL_GetCurrentVideoDriver();
  if ((!asked || !asked[0]) && driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)) {
    SDL_Quit();
    pfDebugOutput(
        "sdl: no display: no window system answered (DISPLAY and WAYLAND_DISPLAY name none that can be "
        "opened)\n");
    return -1;
  }
  gActive = 1;
  pfSetBackend(&gSdlBackend);
  // Windows made before the display opened get their system windows now.
  for (int i = 0; i < PF_MAX_WINDOWS; i++) {
    const PfWindowRec* rec = pfWindowSlot(i);
    if (rec->handle && !rec->parent) windowChanged(rec->handle, 0), pfCanvasTouch(rec->handle);
  }
  return 0;
}

void pfSdlStop() {
  if (pfGetBackend() != &gSdlBackend) return;
  for (SystemWindow& s : gSystem)
    if (s.window) SDL_DestroyWindow(s.sdl), s = SystemWindow{};
  pfSetBackend(nullptr);
  gDisplayFd = -1;
  pfKeepLoadedLibraries();
  SDL_Quit();
}
