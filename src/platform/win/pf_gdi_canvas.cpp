// Window canvases: one 32-bit pixel block per window, of its client size,
// and the composing of a top-level window with its descendants for
// presenting. A top-level window whose system window keeps its own pixels
// between frames draws straight into them: no block of ours, and its
// children are laid over them at each presenting; what a child uncovers is
// painted again by the top-level window.
#include "platform/os/pf_mem.h"
#include "platform/win/pf_backend.h"
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_winpool.h"
#include "platform/win/pf_window.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Canvas {
  PfWindow window;  // the window the block belongs to, 0 for none
  PfPixels pixels;
  uint8_t touched;  // a top-level window to present again
  uint8_t kept;     // the pixels are the system window's (not ours to free)
};

Canvas gCanvases[PF_MAX_WINDOWS];
PfPixels gFrame;  // where frames are composed when the back end cannot lend its own pixels
PfPixels gTo;     // the frame being composed: gFrame, or the back end's pixels
bool gAnyTouched;  // some canvas may be touched: presenting has work to look for

int slotOf(const PfWindowRec* rec) { return (int)(rec - pfWindowSlot(0)); }

Canvas* canvasOf(PfWindow window) {
  const PfWindowRec* rec = pfWindowRecord(window);
  return rec ? &gCanvases[slotOf(rec)] : nullptr;
}

// Blocks that went with their windows, kept for the next ones: a dialog's
// controls come and go together, and a block taken again costs a clear
// rather than fresh memory. Only a few small blocks are kept (a control's, not
// a screen's). A kept block may be larger than what it holds: only the part
// in use may be touched (the address checks of a sanitized build see to it).
enum { MAX_SPARE = 16, MAX_SPARE_PIXELS = 128 * 128 };
struct Spare {
  uint32_t* px;
  size_t pixels;  // what the block can hold
};
Spare gSpare[MAX_SPARE];
int gSpareCount = 0;

// A black block of at least `pixels` pixels, or null when there is no memory for it.
uint32_t* takeBlock(size_t pixels) {
  int best = -1;
  for (int i = 0; i < gSpareCount; i++)
    if (gSpare[i].pixels >= pixels && (best < 0 || gSpare[i].pixels < gSpare[best].pixels)) best = i;
  if (best < 0) return (uint32_t*)calloc(pixels, 4);
  uint32_t* px = gSpare[best].px;
  pfMarkBufferUsed(px, pixels * 4, gSpare[best].pixels * 4);
  memset(px, 0, pixels * 4);
  gSpare[best] = gSpare[--gSpareCount];
  return px;
}

// Gives back a block of ours holding `pixels` pixels (it may hold more: they
// are not counted, and are lost to reuse). With every place taken the
// smallest block goes: a larger one serves more windows.
void giveBlock(uint32_t* px, size_t pixels) {
  if (!px) return;
  if (pixels > MAX_SPARE_PIXELS) return free(px);
  int at = gSpareCount;
  if (gSpareCount == MAX_SPARE) {
    at = 0;
    for (int i = 1; i < MAX_SPARE; i++)
      if (gSpare[i].pixels < gSpare[at].pixels) at = i;
    if (gSpare[at].pixels >= pixels) return free(px);
    free(gSpare[at].px);
  } else {
    gSpareCount++;
  }
  pfMarkBufferUsed(px, 0, pixels * 4);
  gSpare[at] = Spare{px, pixels};
}

// Makes the block hold width x height pixels, keeping the old ones where they
// fit and black elsewhere; 0 when there is no memory for it. No block is
// larger than the screen: a window's visible part never is, and a window's
// size may come from outside (a dialog template), so the part of a larger
// window beyond the screen's size is not kept.
int resize(PfPixels* p, int32_t width, int32_t height) {
  int32_t screenW = 0, screenH = 0;
  pfGetScreenSize(&screenW, &screenH);
  if (screenW > 0 && width > screenW) width = screenW;
  if (screenH > 0 && height > screenH) height = screenH;
  if (p->px && p->width == width && p->height == height) return 1;
  uint32_t* px = takeBlock((size_t)width * (size_t)height);
  if (!px) return 0;
  for (int32_t y = 0; p->px && y < height && y < p->height; y++)
    memcpy(px + (size_t)y * width, p->px + (size_t)y * p->pitch, (size_t)(width < p->width ? width : p->width) * 4);
  if (p->px) giveBlock(p->px, (size_t)p->width * (size_t)p->height);
  *p = PfPixels{px, width, height, width};
  return 1;
}

void dropPixels(Canvas* c) {
  if (!c->kept && c->pixels.px) giveBlock(c->pixels.px, (size_t)c->pixels.width * (size_t)c->pixels.height);
  *c = Canvas{};
}

int fitsScreen(int32_t width, int32_t height) {
  int32_t screenW = 0, screenH = 0;
  pfGetScreenSize(&screenW, &screenH);
  return (screenW <= 0 || width <= screenW) && (screenH <= 0 || height <= screenH);
}

// Makes a top-level window's canvas the pixels its system window keeps, when
// the back end has them at the client's size (and no test keeps copies of
// the frames): 1 when the canvas is those pixels now. Pixels new to the
// canvas take what its own block held (black elsewhere), and the block goes;
// when the system made them anew, or takes them back, what was drawn is
// lost and the window is painted again.
int useKeptPixels(Canvas* c, const PfWindowRec* rec) {
  if (rec->parent) return 0;
  PfRect client;
  pfGetClientRect(rec->handle, &client);
  const PfBackend* backend = pfGetBackend();
  uint32_t* px = nullptr;
  int32_t pitch = 0;
  int fresh = 0;
  if (client.right <= 0 || client.bottom <= 0 || !fitsScreen(client.right, client.bottom) || pfPresentKeeps() ||
      !backend->keptPixels || !backend->showLockedFrame ||
      !backend->keptPixels(rec->handle, client.right, client.bottom, &px, &pitch, &fresh)) {
    if (c->kept) {
      *c = Canvas{rec->handle, PfPixels{}, c->touched, 0};
      pfInvalidateRect(rec->handle, nullptr, 1);
    }
    return 0;
  }
  const PfPixels kept = {px, client.right, client.bottom, pitch};
  if (!c->kept || fresh) {
    for (int32_t y = 0; y < kept.height; y++) memset(kept.px + (size_t)y * kept.pitch, 0, (size_t)kept.width * 4);
    if (c->kept) pfInvalidateRect(rec->handle, nullptr, 1);
  }
  if (!c->kept && c->window == rec->handle && c->pixels.px) {
    for (int32_t y = 0; y < kept.height && y < c->pixels.height; y++)
      memcpy(kept.px + (size_t)y * kept.pitch, c->pixels.px + (size_t)y * c->pixels.pitch,
             (size_t)(kept.width < c->pixels.width ? kept.width : c->pixels.width) * 4);
    giveBlock(c->pixels.px, (size_t)c->pixels.width * (size_t)c->pixels.height);
  }
  c->window = rec->handle;
  c->pixels = kept;
  c->kept = 1;
  return 1;
}

// Topmost windows (a dropped list) met while composing: laid over
// everything else once the rest of the frame is done, anywhere in it.
struct Deferred {
  const PfWindowRec* rec;
  int32_t x, y;
};
enum { MAX_DEFERRED = 16 };
Deferred gDeferred[MAX_DEFERRED];
int gDeferredCount = 0;

// Lays the window's canvas at (x, y) of the frame, inside clip, then its
// visible children over it.
void compose(const PfWindowRec* rec, int32_t x, int32_t y, PfRect clip) {
  PfRect client;
  pfGetClientRect(rec->handle, &client);
  PfRect r = {x > clip.left ? x : clip.left, y > clip.top ? y : clip.top,
              x + client.right < clip.right ? x + client.right : clip.right,
              y + client.bottom < clip.bottom ? y + client.bottom : clip.bottom};
  if (r.left >= r.right || r.top >= r.bottom) return;
  const Canvas* c = &gCanvases[slotOf(rec)];
  if (c->window == rec->handle && c->pixels.px && c->pixels.px != gTo.px) {
    int32_t right = x + c->pixels.width < r.right ? x + c->pixels.width : r.right;
    for (int32_t row = r.top; row < r.bottom && row - y < c->pixels.height && right > r.left; row++)
      memcpy(gTo.px + (size_t)row * gTo.pitch + r.left,
             c->pixels.px + (size_t)(row - y) * c->pixels.pitch + (r.left - x), (size_t)(right - r.left) * 4);
  }
  PfPoint origin = {0, 0};
  pfClientToScreen(rec->handle, &origin);
  for (PfWindow child = pfGetFirstChild(rec->handle); child; child = pfGetNextSibling(child)) {
    const PfWindowRec* cr = pfWindowRecord(child);
    if (!cr || !(cr->style & WS_VISIBLE)) continue;
    PfPoint at = {0, 0};
    pfClientToScreen(child, &at);
    int32_t cx = x + at.x - origin.x, cy = y + at.y - origin.y;
    if (cr->topmost && gDeferredCount < MAX_DEFERRED) gDeferred[gDeferredCount++] = Deferred{cr, cx, cy};
    else compose(cr, cx, cy, r);
  }
}

void composeAll(PfWindowRec* rec, PfRect client, bool clear) {
  for (int32_t y = 0; clear && y < gTo.height; y++) memset(gTo.px + (size_t)y * gTo.pitch, 0, (size_t)gTo.width * 4);
  gDeferredCount = 0;
  compose(rec, 0, 0, client);
  for (int i = 0; i < gDeferredCount; i++) compose(gDeferred[i].rec, gDeferred[i].x, gDeferred[i].y, client);
}

// The frame put together in the system window's own pixels (cleared first,
// or laid over what the top-level window drew there) and shown.
void showInPlace(PfWindowRec* rec, PfRect client, PfPixels shown, bool clear) {
  gTo = shown;
  composeAll(rec, client, clear);
  gTo = PfPixels{};
  pfGetBackend()->showLockedFrame(rec->handle);
  if (gFrame.px) giveBlock(gFrame.px, (size_t)gFrame.width * (size_t)gFrame.height);
  gFrame = PfPixels{};
}

// The frame is put together in the system window's own pixels when the back
// end lends them (no frame-sized block of our own, no copy), else in gFrame
// and handed over.
void present(PfWindowRec* rec) {
  PfRect client;
  pfGetClientRect(rec->handle, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  const PfBackend* backend = pfGetBackend();
  Canvas* own = &gCanvases[slotOf(rec)];
  // The window drew into the shown pixels: its children go over them.
  if (own->kept && useKeptPixels(own, rec)) return showInPlace(rec, client, own->pixels, false);
  uint32_t* lent = nullptr;
  int32_t pitch = 0;
  if (fitsScreen(client.right, client.bottom) && backend->lockFrame && backend->showLockedFrame &&
      !pfPresentKeeps() && backend->lockFrame(rec->handle, client.right, client.bottom, &lent, &pitch))
    return showInPlace(rec, client, PfPixels{lent, client.right, client.bottom, pitch}, true);
  if (!resize(&gFrame, client.right, client.bottom)) return;
  client.right = gFrame.width, client.bottom = gFrame.height;
  gTo = gFrame;
  composeAll(rec, client, true);
  gTo = PfPixels{};
  pfPresentPixels(rec->handle, gFrame.px, gFrame.width, gFrame.height, gFrame.pitch);
}

}  // namespace

PfDC pfGetDC(PfWindow window) {
  Canvas* c = canvasOf(window);
  PfRect client;
  if (!c || !pfGetClientRect(window, &client)) return 0;
  if (c->window != window) dropPixels(c), c->window = window;
  if (useKeptPixels(c, pfWindowRecord(window))) return pfDcForWindow(window);
  int32_t width = client.right > 0 ? client.right : 1, height = client.bottom > 0 ? client.bottom : 1;
  if (!resize(&c->pixels, width, height)) return 0;
  return pfDcForWindow(window);
}

int pfCanvasPixels(PfWindow window, PfPixels* out) {
  Canvas* c = canvasOf(window);
  if (!c || c->window != window || !c->pixels.px) return 0;
  // The system's pixels are asked for again each time: it may have made them anew.
  if (c->kept && !useKeptPixels(c, pfWindowRecord(window))) return 0;
  *out = c->pixels;
  return 1;
}

int pfCanvasIsKept(PfWindow window) {
  const Canvas* c = canvasOf(window);
  return c && c->window == window && c->kept;
}

void pfCanvasUncover(PfWindow window) {
  const PfWindowRec* rec = pfWindowRecord(window);
  const PfWindowRec* top = rec ? pfWindowRecord(rec->parent) : nullptr;
  // What a deeper window uncovers is its parent's canvas, which keeps it.
  if (!top || top->parent || !pfIsWindowVisible(window)) return;
  const Canvas* c = &gCanvases[slotOf(top)];
  if (!c->kept || c->window != top->handle) return;
  PfRect r;
  pfGetWindowRect(window, &r);
  PfPoint a = {r.left, r.top}, b = {r.right, r.bottom};
  pfScreenToClient(top->handle, &a);
  pfScreenToClient(top->handle, &b);
  const PfRect area = {a.x, a.y, b.x, b.y};
  pfInvalidateRect(top->handle, &area, 1);
}

void pfCanvasForget(PfWindow window) {
  pfDcForgetWindow(window);
  pfPresentForget(window);
  Canvas* c = canvasOf(window);
  if (c) dropPixels(c);
}

void pfCanvasTouch(PfWindow window) {
  PfWindowRec* rec = pfWindowRecord(window);
  while (rec && pfWindowRecord(rec->parent)) rec = pfWindowRecord(rec->parent);
  if (!rec) return;
  Canvas* c = &gCanvases[slotOf(rec)];
  if (c->window != rec->handle) dropPixels(c), c->window = rec->handle;
  c->touched = 1;
  gAnyTouched = true;
}

void pfPresentCanvases() {
  if (!gAnyTouched) return;  // called on every poll: most find nothing to do
  gAnyTouched = false;
  // A canvas belongs to the window in the same pool slot: none beyond the slots used.
  for (int i = 0, used = pfWindowSlotsUsed(); i < used; i++) {
    Canvas* c = &gCanvases[i];
    if (!c->touched) continue;
    c->touched = 0;
    PfWindowRec* rec = pfWindowRecord(c->window);
    if (rec && !rec->parent && (rec->style & WS_VISIBLE)) present(rec);
  }
}
