// The records behind the drawing subset, shared by its files and by the
// window system and back ends of the platform layer (not for use outside
// src/platform/).
#pragma once
#include "platform/pf_gdi.h"

// The free list and handles of a fixed pool: a handle is the slot's index + 1
// in its low 16 bits with a 15-bit serial above, so a stale handle does not
// name a newer object.
struct PfHandlePool {
  int32_t* next;  // the free list's links, one per slot
  int32_t size;
  int32_t freeHead;
  uint32_t serial;
  int32_t ready;
};
// A free slot, with a new handle for it; -1 when the pool is full.
int32_t pfPoolTake(PfHandlePool* pool, uint32_t* handle);
void pfPoolGive(PfHandlePool* pool, int32_t slot);
// The slot a handle would name (the caller compares the handle it keeps there); -1 when out of range.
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
// Takes the bitmap out of every memory context that holds it.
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
// The window's top-level window must be shown anew.
void pfCanvasTouch(PfWindow window);
// Presents every top-level window touched since it was last presented: its
// canvas with its visible descendants' canvases laid over it. The back ends
// call it whenever they poll for events.
void pfPresentCanvases();
// The back end's copy of the last frame presented to a window goes.
void pfPresentForget(PfWindow window);
