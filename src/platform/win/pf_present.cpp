// Presenting frames: each frame is handed to the back end; the last frame of
// each top-level window is kept for tests (headless, or when asked).
#include "platform/win/pf_present.h"

#include "platform/win/pf_backend.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_window.h"

#include <cstdlib>
#include <cstring>

namespace {

enum { MAX_PRESENTED = 16 };

struct Presented {
  PfWindow window;  // 0 while free
  PfPixels pixels;
};

Presented gPresented[MAX_PRESENTED];
int gKeepAsked;

Presented* find(PfWindow window) {
  for (Presented& p : gPresented)
    if (p.window && p.window == window) return &p;
  return nullptr;
}

// The window's copy made ready for width x height pixels; null when no slot or memory is left.
Presented* copyFor(PfWindow window, int32_t width, int32_t height) {
  Presented* p = find(window);
  // A free slot whose block is of this size first, else any free slot.
  for (int i = 0; !p && i < MAX_PRESENTED; i++)
    if (!gPresented[i].window && gPresented[i].pixels.width == width && gPresented[i].pixels.height == height)
      p = &gPresented[i];
  for (int i = 0; !p && i < MAX_PRESENTED; i++)
    if (!gPresented[i].window) p = &gPresented[i];
  if (!p) return nullptr;
  if (!p->pixels.px || p->pixels.width != width || p->pixels.height != height) {
    free(p->pixels.px);
    p->pixels = PfPixels{(uint32_t*)malloc((size_t)width * (size_t)height * 4), width, height, width};
    if (!p->pixels.px) {
      *p = Presented{};
      return nullptr;
    }
  }
  p->window = window;
  return p;
}

}  // namespace

int pfPresentPixels(PfWindow window, const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  if (!pfIsWindow(window) || !pixels || width <= 0 || height <= 0 || pitch < width ||
      width > PF_MAX_BITMAP_SIDE || height > PF_MAX_BITMAP_SIDE)
    return -1;
  const PfBackend* backend = pfGetBackend();
  // A system window shows the frame: no copy unless a test asked for one.
  if (!backend->present || gKeepAsked)
    if (Presented* p = copyFor(window, width, height))
      for (int32_t y = 0; y < height; y++)
        memcpy(p->pixels.px + (size_t)y * width, pixels + (size_t)y * (size_t)pitch, (size_t)width * 4);
  return backend->present ? backend->present(window, pixels, width, height, pitch) : -1;
}

void pfKeepPresented(int keep) { gKeepAsked = keep != 0; }

int pfPresentKeeps() { return !pfGetBackend()->present || gKeepAsked; }

const uint32_t* pfLastPresented(PfWindow window, int32_t* width, int32_t* height) {
  const Presented* p = find(window);
  if (!p) return nullptr;
  if (width) *width = p->pixels.width;
  if (height) *height = p->pixels.height;
  return p->pixels.px;
}

// The slot's block stays for the next window's frames: windows that come and
// go (dialogs) are mostly of the same size.
void pfPresentForget(PfWindow window) {
  if (Presented* p = find(window)) p->window = 0;
}
