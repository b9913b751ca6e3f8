// The records behind the drawing subset, shared by its files and by the
// window system and back ends of the platform layer (not for use outside
// src/platform/).
#pragma once
#include "platform/win/pf_gdi.h"

// Handles of the drawing subset say what they name: the kind in the top 3
// bits, a 15-bit serial below it, so that a stale handle does not name a
// newer object, and the slot's index + 1 in the low 14 bits (a stock
// object's number for stock handles). No two kinds share a handle value, so
// a call handed a handle of another kind finds nothing and refuses it.
enum PfHandleKind : uint32_t {
  PF_HANDLE_DC = 1,
  PF_HANDLE_BITMAP,
  PF_HANDLE_BRUSH,
  PF_HANDLE_PEN,
  PF_HANDLE_FONT,
  PF_HANDLE_STOCK,  // stock brushes, pens and fonts, and the stock bitmap
};
enum : uint32_t { PF_HANDLE_KIND_SHIFT = 29, PF_HANDLE_SLOT_BITS = 14 };
constexpr uint32_t pfHandleKind(uint32_t handle) { return handle >> PF_HANDLE_KIND_SHIFT; }
constexpr uint32_t pfStockHandle(uint32_t which) { return (PF_HANDLE_STOCK << PF_HANDLE_KIND_SHIFT) | which; }
static_assert(PF_MAX_DCS < (1 << PF_HANDLE_SLOT_BITS) && PF_MAX_BITMAPS < (1 << PF_HANDLE_SLOT_BITS) &&
              PF_MAX_GDI_OBJECTS < (1 << PF_HANDLE_SLOT_BITS));

// The bitmap every memory context holds until another is selected: 1 x 1,
// shared by every context and never freed. It has no pixels to draw into,
// so a context holding it draws nothing.
enum : uint32_t { PF_STOCK_BITMAP_NUMBER = 0x100 };
constexpr PfBitmap pfStockBitmap() { return pfStockHandle(PF_STOCK_BITMAP_NUMBER); }

// The free list of a fixed pool.
struct PfHandlePool {
  int32_t* next;  // the free list's links, one per slot
  int32_t size;
  int32_t freeHead;
  uint32_t serial;
  int32_t ready;
};
// A free slot, with a new handle of the kind for it; -1 when the pool is full.
int32_t pfPoolTake(PfHandlePool* pool, PfHandleKind kind, uint32_t* handle);
void pfPoolGive(PfHandlePool* pool, int32_t slot);
// The slot a handle would name; -1 when out of range. The caller compares the
// whole handle it keeps there, which checks the kind and the serial too.
int32_t pfPoolSlot(const PfHandlePool* pool, uint32_t handle);

// A block of 0x00RRGGBB pixels.
struct PfPixels {
  uint32_t* px;
  int32_t width, height, pitch;  // pitch in pixels
};

// What a device context holds.
struct PfDcRec {
  PfDC handle;       // 0 while free
  PfWindow window;   // the window whose canvas it draws into, 0 for a memory context
  PfBitmap bitmap;   // a memory context's bitmap
  PfGdiObj brush, pen, font;
  uint32_t textColor, bkColor, align;
  int32_t bkMode;
  PfPoint penAt;
};
PfDcRec* pfDcRecord(PfDC dc);
// The surface the context draws into; 0 without one.
int pfDcSurface(PfDC dc, PfPixels* out);

// A new context for the window's canvas; and every context of a window that goes.
PfDC pfDcForWindow(PfWindow window);
void pfDcForgetWindow(PfWindow window);

// A bitmap's pixels; 0 for a bad handle.
int pfBitmapPixels(PfBitmap bitmap, PfPixels* out);
// Puts the stock bitmap in place of the bitmap in every memory context that holds it.
void pfDcDropBitmap(PfBitmap bitmap);

// Brushes, pens and fonts. A hollow brush or pen draws nothing.
enum PfGdiKind { PF_GDI_NONE, PF_GDI_BRUSH, PF_GDI_PEN, PF_GDI_FONT };
struct PfGdiRec {
  PfGdiKind kind;
  uint32_t rgb;
  int32_t width;   // a pen's width; a font's pixel height
  int32_t hollow;  // a brush or pen that draws nothing
  int32_t bold;
  int font;        // the opened face of a font, -1 until first used
};
// The object's record (stock objects too), or null.
PfGdiRec* pfGdiRecord(PfGdiObj object);
// The opened face of a font object (opened on first use); -1 when it cannot be opened.
int pfGdiFontFace(PfGdiObj font);

// Canvases: the window's canvas when it has one (no new canvas is made).
int pfCanvasPixels(PfWindow window, PfPixels* out);
// A window and its canvas go: frees the canvas and the contexts drawing into it.
void pfCanvasForget(PfWindow window);
// 1 when the window's canvas is the pixels its system window keeps (a
// top-level window drawing straight into what is shown).
int pfCanvasIsKept(PfWindow window);
// A child of a top-level window is about to be hidden, moved, sized or
// destroyed: when the top-level window draws straight into its system
// window's pixels, the area the child covers there is painted again.
void pfCanvasUncover(PfWindow window);
// The window's top-level window must be shown anew.
void pfCanvasTouch(PfWindow window);
// Presents every top-level window touched since it was last presented: its
// canvas with its visible descendants' canvases laid over it. The back ends
// call it whenever they poll for events.
void pfPresentCanvases();
// The back end's copy of the last frame presented to a window goes.
void pfPresentForget(PfWindow window);
