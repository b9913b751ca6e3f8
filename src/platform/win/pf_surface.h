// The display device and its surfaces, kept in memory: pixel buffers in the
// four formats the program draws with, counted locks that hand out a pointer
// and the bytes per line, palettes of 8-bit surfaces, colour fills and
// copies, and a primary surface with one back buffer that Flip exchanges.
// Results follow the display API the program was written for: a lost surface
// must be restored, a busy one tried again.
//
// Nothing here fails by itself once the display is open, but a test can make
// it fail (pfSetDisplayFault, pfLoseSurfaces, pfSetDisplayAdapters) so that
// the callers' restore and retry paths run.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>

typedef uint32_t PfSurface;  // 0: none

enum PfPixelFormat {
  PF_PIXELS_INDEX8 = 1,  // 8-bit palette indices
  PF_PIXELS_565 = 2,     // 16-bit 5:6:5, the screen's format
  PF_PIXELS_1555 = 3,    // 16-bit with one alpha bit
  PF_PIXELS_4444 = 4,    // 16-bit with four alpha bits
};

enum PfSurfaceResult {
  PF_SURFACE_OK = 0,
  PF_SURFACE_LOST = -1,           // its memory went away: restore it, then try again
  PF_SURFACE_BUSY = -2,           // locked, or the device is busy: try again
  PF_SURFACE_INVALID = -3,        // a bad handle or bad arguments
  PF_SURFACE_NO_MEMORY = -4,
  PF_SURFACE_NOT_LOCKED = -5,
  PF_DISPLAY_MODE_REFUSED = -6,   // the screen mode cannot be set
  PF_DISPLAY_NO_ADAPTER = -7,     // no display adapter at all
  PF_DISPLAY_FAILED = -8,         // the device could not be started
  PF_DISPLAY_PRIMARY_EXISTS = -9,
  PF_DISPLAY_NOT_OPEN = -10,
};

enum {
  PF_MAX_SURFACES = 2048,
  PF_MAX_ADAPTERS = 16,
  PF_ADAPTER_NAME = 256,  // characters, terminator included
  PF_MAX_SURFACE_SIDE = 8192,
};

struct PfSurfaceInfo {
  int32_t width, height;
  int32_t pitch;  // bytes per line, at least width x bytes per pixel
  int32_t bytesPerPixel;
  PfPixelFormat format;
  uint32_t redMask, greenMask, blueMask, alphaMask;
};

// ---- the device ----

// The adapters' descriptions: the count, and the name of one (the length
// copied, or -1 for a bad index).
int pfDisplayAdapterCount();
int pfDisplayAdapterName(int index, char* out, int size);
// Opens the device on an adapter (-1: the default one): PF_SURFACE_OK,
// PF_DISPLAY_NO_ADAPTER or PF_DISPLAY_FAILED (a second open is refused too).
int pfOpenDisplay(int adapter);
// Releases every surface, restores the desktop's mode and closes the device.
void pfCloseDisplay();
int pfDisplayOpen();
// Sets the screen mode: 16 bits a pixel is taken, 32 is refused (the
// surfaces here carry 16-bit pixels at most). PF_DISPLAY_MODE_REFUSED or
// PF_DISPLAY_NOT_OPEN on failure.
int pfSetDisplayMode(int32_t width, int32_t height, int32_t bits);
// The mode set last (all 0 while the desktop's mode is in place).
void pfGetDisplayMode(int32_t* width, int32_t* height, int32_t* bits);

// ---- surfaces ----

// A new cleared surface; 0 when the device is not open, the size or format is
// bad, memory runs out or the pool is full.
PfSurface pfCreateSurface(int32_t width, int32_t height, PfPixelFormat format);
// The primary surface and its back buffer at the mode's size, 5:6:5.
int pfCreatePrimary(PfSurface* front, PfSurface* back);
// Frees a surface; releasing the primary frees its back buffer too, which
// cannot be released alone. PF_SURFACE_OK or PF_SURFACE_INVALID.
int pfReleaseSurface(PfSurface surface);
int pfSurfaceInfo(PfSurface surface, PfSurfaceInfo* out);

// Counted lock: the first lock maps the pixels, later ones return the same
// pointer; every lock needs its unlock. A lost surface answers
// PF_SURFACE_LOST and a busy one PF_SURFACE_BUSY, with *pixels null.
int pfLockSurface(PfSurface surface, uint8_t** pixels, int32_t* pitch);
int pfUnlockSurface(PfSurface surface);
int32_t pfSurfaceLockCount(PfSurface surface);
// PF_SURFACE_LOST while the surface is lost, else PF_SURFACE_OK.
int pfIsSurfaceLost(PfSurface surface);
// Gives a lost surface its memory back (cleared); the surface must be unlocked.
int pfRestoreSurface(PfSurface surface);

// Exchanges the primary's front and back buffers (neither may be locked).
int pfFlip(PfSurface front);

// Fills the rectangle (null: all) with a pixel value in the surface's format.
int pfFillSurface(PfSurface surface, const PfRect* rect, uint32_t pixel);
// Copies the source rectangle (null: all) to x, y of a surface of the same
// format, clipped to both.
int pfBlitSurface(PfSurface dest, int32_t x, int32_t y, PfSurface source, const PfRect* sourceRect);

// The palette of an 8-bit surface: count entries 0x00RRGGBB from first.
int pfSetSurfacePalette(PfSurface surface, int first, int count, const uint32_t* colors);
int pfGetSurfacePalette(PfSurface surface, int first, int count, uint32_t* colors);

// ---- failures for tests ----

enum PfDisplayFault {
  PF_FAULT_BUSY,     // locks, fills, copies and flips answer PF_SURFACE_BUSY
  PF_FAULT_MODE,     // pfSetDisplayMode refuses the mode
  PF_FAULT_OPEN,     // pfOpenDisplay fails
  PF_FAULT_PRIMARY,  // pfCreatePrimary fails
  PF_FAULT_DEVICE,   // the 3D device cannot be started on the display
  PF_FAULT_KINDS
};

// The next count calls of the fault's kind fail (-1: every call, 0: none).
void pfSetDisplayFault(PfDisplayFault fault, int32_t count);
// 1 when the fault strikes this call (one of its count is used up).
int pfTakeDisplayFault(PfDisplayFault fault);
// Every surface is lost, as when another program takes the screen.
void pfLoseSurfaces();
// The adapters the device reports (null: the one built-in adapter; a count
// of 0: none at all).
void pfSetDisplayAdapters(const char* const* names, int count);
// Back to the start: device closed, faults cleared, the built-in adapter.
void pfResetDisplay();
