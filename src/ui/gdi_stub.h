// Stand-ins for the window system's drawing calls that the skins make on a
// device context (bitmap copies, a copy with a transparent colour, fills and
// centred text) until the platform layer's drawing subset exists. They draw
// nothing; each call is kept in a short log so that what the skins draw can
// be followed. The drawing subset replaces this file.
#pragma once
#include "platform/pf_winmsg.h"
#include "ui/skin_bitmap.h"

#include <cstdint>

typedef uintptr_t GdDC;  // a device context, as a drawing request carries it

// Copies w x h pixels of the bitmap from (sx, sy) to (x, y).
void gdBlit(GdDC dc, int32_t x, int32_t y, int32_t w, int32_t h, SkBitmap bitmap, int32_t sx, int32_t sy);
// The same, leaving out pixels of the key colour (0x00RRGGBB).
void gdBlitKeyed(GdDC dc, int32_t x, int32_t y, int32_t w, int32_t h, SkBitmap bitmap, int32_t sx, int32_t sy,
                 uint32_t key);
void gdFillRect(GdDC dc, const PfRect* rect, uint32_t rgb);
// Text centred on x with its top at y, on a transparent background.
void gdTextCentred(GdDC dc, int32_t x, int32_t y, const char* text, uint32_t rgb);
int32_t gdTextHeight(GdDC dc);

enum GdStubCallKind { GD_CALL_BLIT, GD_CALL_BLIT_KEYED, GD_CALL_FILL, GD_CALL_TEXT };
enum { GD_STUB_LOG = 32, GD_STUB_TEXT = 64 };
struct GdStubCall {
  GdStubCallKind kind;
  GdDC dc;
  int32_t a[7];  // x, y, w, h, bitmap, sx, sy (a fill: its rectangle)
  uint32_t color;
  char text[GD_STUB_TEXT];
};
int gdStubLogCount();
const GdStubCall* gdStubLogEntry(int index);
void gdStubLogClear();
