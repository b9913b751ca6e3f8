// Device contexts: a fixed pool of records, each drawing into a window's
// canvas or into the bitmap selected into a memory context, with the
// selected brush, pen, font and text settings.
#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_window.h"

namespace {

// Shares its index with gLinks: slot i of the pool is gDcs[i]. A record is live while its handle
// is nonzero, so the zeroed array starts out all free.
PfDcRec gDcs[PF_MAX_DCS];
int32_t gLinks[PF_MAX_DCS];
PfHandlePool gPool = {gLinks, PF_MAX_DCS, -1, 0, 0};

// A nonzero window makes a window context with no bitmap; 0 makes a memory context that starts
// with the stock bitmap. Returns 0 when the pool is full.
PfDC allocate(PfWindow window) {
  uint32_t handle;
  int32_t slot = pfPoolTake(&gPool, PF_HANDLE_DC, &handle);
  if (slot < 0) return 0;
  PfDcRec* d = &gDcs[slot];
  *d = PfDcRec{};
  d->handle = handle;
  d->window = window;
  d->bitmap = window ? 0 : pfStockBitmap();
  d->brush = pfGetStockObject(WHITE_BRUSH);
  d->pen = pfGetStockObject(BLACK_PEN);
  d->font = pfGetStockObject(DEFAULT_FONT);
  d->textColor = 0x000000;
  d->bkColor = 0xFFFFFF;
  d->bkMode = OPAQUE;
  return d->handle;
}

// Clearing the record zeroes its handle, so pfDcRecord refuses the old handle even before the slot
// is taken again.
void release(PfDcRec* d) {
  *d = PfDcRec{};
  pfPoolGive(&gPool, (int32_t)(d - gDcs));
}

}  // namespace

// The slot comes from the low bits alone; comparing the whole handle turns away other kinds and
// old serials. A dc of 0 gets slot -1, so it never matches a free record.
PfDcRec* pfDcRecord(PfDC dc) {
  int32_t slot = pfPoolSlot(&gPool, dc);
  return slot >= 0 && gDcs[slot].handle == dc ? &gDcs[slot] : nullptr;
}

int pfDcSurface(PfDC dc, PfPixels* out) {
  const PfDcRec* d = pfDcRecord(dc);
  if (!d) return 0;
  return d->window ? pfCanvasPixels(d->window, out) : pfBitmapPixels(d->bitmap, out);
}

void pfDcDropBitmap(PfBitmap bitmap) {
  for (PfDcRec& d : gDcs)
    if (d.handle && !d.window && d.bitmap == bitmap) d.bitmap = pfStockBitmap();
}

// Window contexts: the canvas is made or resized by pfGetDC (pf_gdi_canvas.cpp).
PfDC pfDcForWindow(PfWindow window) { return allocate(window); }

// Refuses memory contexts and a window other than the context's own. The touch marks the window so
// that what was drawn is shown at the next present.
int pfReleaseDC(PfWindow window, PfDC dc) {
  PfDcRec* d = pfDcRecord(dc);
  if (!d || !d->window || d->window != window) return 0;
  pfCanvasTouch(window);
  release(d);
  return 1;
}

// Needs a real window: 0 is what every memory context holds in this field.
void pfDcForgetWindow(PfWindow window) {
  for (PfDcRec& d : gDcs)
    if (d.handle && d.window == window) release(&d);
}

PfDC pfCreateCompatibleDC(PfDC) { return allocate(0); }

int pfDeleteDC(PfDC dc) {
  PfDcRec* d = pfDcRecord(dc);
  if (!d || d->window) return 0;
  release(d);
  return 1;
}

PfBitmap pfSelectBitmap(PfDC dc, PfBitmap bitmap) {
  PfDcRec* d = pfDcRecord(dc);
  if (!d || d->window || !pfGetBitmapInfo(bitmap, nullptr, nullptr, nullptr)) return 0;
  // Read before the drop below: when this context already holds the bitmap, the drop swaps in the
  // stock one, and that would be returned instead.
  PfBitmap was = d->bitmap;
  if (bitmap != pfStockBitmap()) pfDcDropBitmap(bitmap);  // a bitmap is in one context at a time
  d->bitmap = bitmap;
  return was;
}

PfGdiObj pfSelectObject(PfDC dc, PfGdiObj object) {
  // The stock bitmap's handle is of the stock kind, so the kind test alone would miss it.
  if (pfHandleKind(object) == PF_HANDLE_BITMAP || object == pfStockBitmap()) return pfSelectBitmap(dc, object);
  PfDcRec* d = pfDcRecord(dc);
  const PfGdiRec* o = pfGdiRecord(object);
  if (!d || !o) return 0;
  PfGdiObj* slot = o->kind == PF_GDI_BRUSH ? &d->brush : o->kind == PF_GDI_PEN ? &d->pen : &d->font;
  PfGdiObj was = *slot;
  *slot = object;
  return was;
}

int pfGetSurfaceSize(PfDC dc, int32_t* width, int32_t* height) {
  PfPixels p;
  if (!pfDcSurface(dc, &p)) return 0;
  *width = p.width;
  *height = p.height;
  return 1;
}

// Sets one of the context's colours: the previous one, CLR_INVALID for a bad context.
static uint32_t setColor(PfDC dc, uint32_t PfDcRec::*field, uint32_t rgb) {
  PfDcRec* d = pfDcRecord(dc);
  if (!d) return CLR_INVALID;
  uint32_t was = d->*field;
  d->*field = rgb & 0xFFFFFF;
  return was;
}

uint32_t pfSetTextColor(PfDC dc, uint32_t rgb) { return setColor(dc, &PfDcRec::textColor, rgb); }
uint32_t pfSetBkColor(PfDC dc, uint32_t rgb) { return setColor(dc, &PfDcRec::bkColor, rgb); }

int pfSetBkMode(PfDC dc, int mode) {
  PfDcRec* d = pfDcRecord(dc);
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int was = d->bkMode;
  d->bkMode = mode;
  return was;
}

// A result of 0 can mean a bad context or a previous alignment of 0, which is what a new context
// has.
uint32_t pfSetTextAlign(PfDC dc, uint32_t align) {
  PfDcRec* d = pfDcRecord(dc);
  if (!d) return 0;
  uint32_t was = d->align;
  d->align = align;
  return was;
}
