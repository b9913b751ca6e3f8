// The 2D client's display layer: one 16-bit surface of the platform's
// display device is the screen, locked for the rasteriser and the blits,
// shown in the main window through the drawing subset a changed row at a
// time, written out as a screenshot; the system cursor with a hide count;
// the instruments' and the console's fonts.
#include "display2d/display2d.h"

#include "core/alloc.h"
#include "core/config.h"
#include "core/console.h"
#include "core/program_vars.h"
#include "core/session_flags.h"
#include "platform/os/pf_font.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_surface.h"
#include "platform/win/pf_window.h"
#include "render/display_lock.h"
#include "render/display_state.h"
#include "render/image.h"
#include "render/pixel_format.h"

#include <cstring>

namespace {

enum { DIB_HEADER = 40, DIB_MASKS = 12, FONTS = 3 };

struct Display2D {
  int32_t started;
  PfSurface surface;
  uint8_t* lockPointer;
  int32_t lockCount;
  int32_t cursorCount;
  int32_t cursorRemoved;  // the system cursor is hidden by this layer
  int fonts[FONTS];       // pf font handles, -1: none; index 0 holds none
  int32_t fontHeight[FONTS];
  int32_t consoleFontHeight;
  int32_t dirtyFirst, dirtyEnd;  // rows to show at the next present
  uint8_t* dib;                  // a header, the masks and the rows shown
  int32_t dibBytes;
};

Display2D gD2 = {0, 0, nullptr, 0, 0, 0, {-1, -1, -1}, {0, 0, 0}, 0, 0, 0, nullptr, 0};

void putLE32(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v, p[1] = (uint8_t)(v >> 8), p[2] = (uint8_t)(v >> 16), p[3] = (uint8_t)(v >> 24);
}

void releaseAtExit() { d2Release(0); }

void closeFonts() {
  for (int i = 0; i < FONTS; i++) {
    if (gD2.fonts[i] >= 0) pfFontClose(gD2.fonts[i]);
    gD2.fonts[i] = -1;
    gD2.fontHeight[i] = 0;
  }
}

// Fonts by screen width: the console's at the video settings' size, the
// instruments' 10 pixels high at 640 and 12 at 1024; other widths none.
void openFonts(int32_t width) {
  closeFonts();
  if (width != 640 && width != 1024) return;
  int height = 0, unused = 0;
  cfGetFontSize(&height, &unused);
  if (height <= 0) height = width == 640 ? 14 : 16;
  gD2.consoleFontHeight = height;
  gD2.fonts[D2_FONT_COURIER] = pfFontOpen(height, 0);
  gD2.fontHeight[D2_FONT_COURIER] = height;
  const int32_t terminal = width == 640 ? 10 : 12;
  gD2.fonts[D2_FONT_TERMINAL] = pfFontOpen(terminal, 0);
  gD2.fontHeight[D2_FONT_TERMINAL] = terminal;
}

// The cursor as the count says: the arrow at 0 or below, none above.
void applyCursor(bool shown) {
  if (shown && gD2.cursorRemoved) {
    pfShowCursor(1);
    gD2.cursorRemoved = 0;
  } else if (!shown && !gD2.cursorRemoved) {
    pfShowCursor(0);
    gD2.cursorRemoved = 1;
  }
}

}  // namespace

int d2Init(int32_t width, int32_t height) {
  if (gD2.started) return D2_ERR_STARTED;
  gD2.started = 1;
  utAtExit(releaseAtExit);
  gDisplay.width = width;
  gDisplay.height = height;
  // The flight window came without a pointer: the arrow shows over it.
  gD2.cursorRemoved = 1;
  gD2.cursorCount = 0;
  applyCursor(true);
  if (pfOpenDisplay(-1) != PF_SURFACE_OK) {
    d2Release(1);
    return D2_ERR_DEVICE;
  }
  if (pfSetDisplayMode(width, height, 16) != PF_SURFACE_OK) {
    d2Release(3);
    return D2_ERR_MODE;
  }
  gD2.surface = pfCreateSurface(width, height, PF_PIXELS_565);
  if (!gD2.surface) {
    grReportError(PF_SURFACE_NO_MEMORY, "grInit: Std-");
    d2Release(4);
    return D2_ERR_SURFACE;
  }
  PfSurfaceInfo info;
  pfSurfaceInfo(gD2.surface, &info);
  gDisplay.pitch = info.pitch;
  if (pfIsSurfaceLost(gD2.surface) == PF_SURFACE_LOST && pfRestoreSurface(gD2.surface) != PF_SURFACE_OK) {
    d2Release(12);
    return D2_ERR_RESTORE;
  }
  openFonts(width);
  for (int tries = 0; tries < GR_LOCK_TRIES; tries++) {
    int result = pfFillSurface(gD2.surface, nullptr, 0);
    if (result == PF_SURFACE_LOST) pfRestoreSurface(gD2.surface);
    if (result != PF_SURFACE_BUSY) break;
  }
  grSetPixelMasks(info.redMask, info.greenMask, info.blueMask);
  gD2.dibBytes = DIB_HEADER + DIB_MASKS + width * height * 2;
  utFree(gD2.dib);
  gD2.dib = (uint8_t*)utAllocUncleared(gD2.dibBytes);
  d2MarkAll();
  return 0;
}

int d2Release(int32_t stepCode) {
  if (!gD2.started) return 0;
  gD2.started = 0;
  utRemoveExitHook(releaseAtExit);
  if (gD2.lockPointer) pfUnlockSurface(gD2.surface);
  gD2.lockPointer = nullptr;
  gD2.lockCount = 0;
  if (gD2.surface) pfReleaseSurface(gD2.surface);
  gD2.surface = 0;
  pfCloseDisplay();
  closeFonts();
  utFree(gD2.dib);
  gD2.dib = nullptr;
  gD2.dirtyFirst = gD2.dirtyEnd = 0;
  // The pointer is the flight window's again.
  applyCursor(false);
  gD2.cursorRemoved = 0;
  return stepCode == 0;
}

int d2Started() { return gD2.started; }

uint8_t* d2Lock() {
  if (!gD2.started || !gD2.surface) return nullptr;
  if (gD2.lockPointer) {
    gD2.lockCount++;
    return gD2.lockPointer;
  }
  // A lost surface is restored and a busy one tried again, a bounded number
  // of times, the window's messages pumped between.
  for (int attempt = 0; attempt < GR_LOCK_TRIES; attempt++) {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    int result = pfLockSurface(gD2.surface, &pixels, &pitch);
    if (result == PF_SURFACE_OK && pixels) {
      gD2.lockPointer = pixels;
      gD2.lockCount = 1;
      gDisplay.pitch = pitch;
      return pixels;
    }
    if (result == PF_SURFACE_OK) {
      pfUnlockSurface(gD2.surface);
      continue;
    }
    if (result == PF_SURFACE_LOST) {
      pfRestoreSurface(gD2.surface);
      d2MarkAll();
    } else {
      grReportError(result, "grLock");
      if (result != PF_SURFACE_BUSY) return nullptr;
    }
    pfPumpMessages();
  }
  return nullptr;
}

void d2Unlock() {
  if (!gD2.lockPointer) return;
  if (--gD2.lockCount > 0) return;
  gD2.lockCount = 0;
  gD2.lockPointer = nullptr;
  int result = pfUnlockSurface(gD2.surface);
  if (result == PF_SURFACE_LOST) pfRestoreSurface(gD2.surface);
  else if (result != PF_SURFACE_OK) grReportError(result, "grUnlock");
}

void d2MarkRows(int32_t first, int32_t end) {
  if (first < 0) first = 0;
  if (end > gDisplay.height) end = gDisplay.height;
  if (end <= first) return;
  if (gD2.dirtyEnd <= gD2.dirtyFirst) {
    gD2.dirtyFirst = first, gD2.dirtyEnd = end;
    return;
  }
  if (first < gD2.dirtyFirst) gD2.dirtyFirst = first;
  if (end > gD2.dirtyEnd) gD2.dirtyEnd = end;
}

void d2MarkAll() { d2MarkRows(0, gDisplay.height); }

int32_t d2Present() {
  const int32_t first = gD2.dirtyFirst, end = gD2.dirtyEnd, width = gDisplay.width;
  if (!gD2.started || !gD2.dib || end <= first) return 0;
  const uint8_t* pixels = d2Lock();
  if (!pixels) return -1;
  // The changed rows as a top-down 16-bit bitmap with the surface's masks.
  const int32_t rows = end - first, pitch = gDisplay.pitch;
  uint8_t* h = gD2.dib;
  memset(h, 0, DIB_HEADER);
  putLE32(h, DIB_HEADER);
  putLE32(h + 4, (uint32_t)width);
  putLE32(h + 8, (uint32_t)-rows);
  h[12] = 1, h[14] = 16;
  putLE32(h + 16, 3);  // bit fields
  putLE32(h + 20, (uint32_t)(rows * width * 2));
  uint32_t red, green, blue;
  grGetPixelMasks(&red, &green, &blue);
  putLE32(h + DIB_HEADER, red), putLE32(h + DIB_HEADER + 4, green), putLE32(h + DIB_HEADER + 8, blue);
  uint8_t* out = h + DIB_HEADER + DIB_MASKS;
  for (int32_t y = first; y < end; y++) memcpy(out + (int64_t)(y - first) * width * 2, pixels + (int64_t)y * pitch, (size_t)width * 2);
  d2Unlock();
  gD2.dirtyFirst = gD2.dirtyEnd = 0;
  PfDC dc = pfGetDC(gMainWindow);
  if (!dc) return -1;
  pfDrawDib(dc, 0, first, h, (uint32_t)(DIB_HEADER + DIB_MASKS + rows * width * 2));
  pfReleaseDC(gMainWindow, dc);
  return rows;
}

int d2SaveScreenshot(const char* fileName) {
  const uint8_t* pixels = d2Lock();
  if (!pixels) return -1;
  uint32_t red, green, blue;
  grGetPixelMasks(&red, &green, &blue);
  int result = bmWriteScreenBmp(fileName, (const uint16_t*)(const void*)pixels, gDisplay.width, gDisplay.height,
                                gDisplay.pitch / 2, red, green, blue);
  d2Unlock();
  return result;
}

int32_t d2ShowCursor() {
  if (gD2.cursorCount-- == 1) applyCursor(true);
  return gD2.cursorCount;
}

int32_t d2HideCursor() {
  if (gD2.cursorCount == 0) applyCursor(false);
  return ++gD2.cursorCount;
}

int32_t d2CursorCount() { return gD2.cursorCount; }
int32_t d2CursorShown() { return !gD2.cursorRemoved; }

void d2SetInactive() { gDisplayInactive = 1; }

// The count is kept: a hidden cursor is taken off the screen again.
void d2SetActive() {
  if (gD2.cursorCount > 0) {
    d2ShowCursor();
    d2HideCursor();
  }
  gDisplayInactive = 0;
}

int32_t d2FontHeight(int32_t font) { return font > 0 && font < FONTS && gD2.fonts[font] >= 0 ? gD2.fontHeight[font] : 0; }
int32_t d2ConsoleFontHeight() { return gD2.consoleFontHeight; }

void d2Text(const char* text, int32_t x, int32_t y, int32_t font, uint16_t pixel) {
  if (!text || font <= 0 || font >= FONTS || gD2.fonts[font] < 0) return;
  uint8_t* surface = d2Lock();
  if (!surface) return;
  const int handle = gD2.fonts[font];
  int32_t ascent = 0, descent = 0, line = 0;
  pfFontMetrics(handle, &ascent, &descent, &line);
  // The bottom of the text at y: the baseline above the descent.
  const int32_t baseline = y - descent;
  uint8_t coverage[64 * 64];
  int32_t pen = x, top = gDisplay.height, bottom = 0;
  for (const char* c = text; *c; c++) {
    PfGlyph g;
    if (pfFontGlyph(handle, pfCp1252ToUnicode((uint8_t)*c), &g, coverage, (int32_t)sizeof coverage) != 0) continue;
    for (int32_t row = 0; row < g.height; row++) {
      const int32_t sy = baseline - g.top + row;
      if (sy < 0 || sy >= gDisplay.height) continue;
      uint16_t* out = (uint16_t*)(void*)(surface + (int64_t)sy * gDisplay.pitch);
      for (int32_t col = 0; col < g.width; col++) {
        const int32_t sx = pen + g.left + col;
        if (sx < 0 || sx >= gDisplay.width || coverage[row * g.width + col] < 112) continue;
        out[sx] = pixel;
      }
      if (sy < top) top = sy;
      if (sy + 1 > bottom) bottom = sy + 1;
    }
    pen += g.advance;
  }
  d2MarkRows(top, bottom);
  d2Unlock();
}
