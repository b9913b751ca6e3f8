// The display device: adapters, opening and closing, the screen mode, the
// primary surface and its flip, and the failures a test can ask for.
#include "platform/win/pf_surface_pool.h"

#include <cstdio>
#include <cstring>

static const char* const kBuiltInAdapter = "Talvenor display";

static char gAdapters[PF_MAX_ADAPTERS][PF_ADAPTER_NAME];
static int gAdapterCount = -1;  // -1 until set: the built-in adapter
static int gOpen;
// All 0 while no mode is set; pfCreatePrimary tests the bits for that.
static int32_t gModeWidth, gModeHeight, gModeBits;
// For each kind: 0 for no failure, a positive number for that many failures to come, a negative
// one for failing until it is changed.
static int32_t gFaults[PF_FAULT_KINDS];

int pfDisplayAdapterCount() {
  if (gAdapterCount < 0) pfSetDisplayAdapters(nullptr, 0);
  return gAdapterCount;
}

int pfDisplayAdapterName(int index, char* out, int size) {
  if (index < 0 || index >= pfDisplayAdapterCount() || size <= 0) return -1;
  snprintf(out, (size_t)size, "%s", gAdapters[index]);
  return (int)strlen(out);
}

void pfSetDisplayAdapters(const char* const* names, int count) {
  if (!names) {
    snprintf(gAdapters[0], PF_ADAPTER_NAME, "%s", kBuiltInAdapter);
    gAdapterCount = 1;
    return;
  }
  // A count of 0 with a non-null list is kept as it is, which makes pfOpenDisplay answer
  // PF_DISPLAY_NO_ADAPTER.
  gAdapterCount = count < 0 ? 0 : count > PF_MAX_ADAPTERS ? PF_MAX_ADAPTERS : count;
  for (int i = 0; i < gAdapterCount; i++) snprintf(gAdapters[i], PF_ADAPTER_NAME, "%s", names[i]);
}

int pfOpenDisplay(int adapter) {
  if (pfDisplayAdapterCount() == 0) return PF_DISPLAY_NO_ADAPTER;
  // The fault is taken last, so a call refused for another reason does not use one up. An adapter
  // of -1 is accepted too.
  if (gOpen || adapter < -1 || adapter >= gAdapterCount || pfTakeDisplayFault(PF_FAULT_OPEN)) return PF_DISPLAY_FAILED;
  gOpen = 1;
  return PF_SURFACE_OK;
}

int pfDisplayOpen() { return gOpen; }

void pfCloseDisplay() {
  // Closing also forgets the mode, so after reopening pfSetDisplayMode has to come before
  // pfCreatePrimary.
  pfReleaseAllSurfaces();
  gModeWidth = gModeHeight = gModeBits = 0;
  gOpen = 0;
}

int pfSetDisplayMode(int32_t width, int32_t height, int32_t bits) {
  if (!gOpen) return PF_DISPLAY_NOT_OPEN;
  if (bits != 16 || width <= 0 || height <= 0 || width > PF_MAX_SURFACE_SIDE || height > PF_MAX_SURFACE_SIDE ||
      pfTakeDisplayFault(PF_FAULT_MODE))
    return PF_DISPLAY_MODE_REFUSED;
  gModeWidth = width;
  gModeHeight = height;
  gModeBits = bits;
  return PF_SURFACE_OK;
}

void pfGetDisplayMode(int32_t* width, int32_t* height, int32_t* bits) {
  *width = gModeWidth;
  *height = gModeHeight;
  *bits = gModeBits;
}

int pfCreatePrimary(PfSurface* front, PfSurface* back) {
  *front = *back = 0;
  if (!gOpen) return PF_DISPLAY_NOT_OPEN;
  if (gModeBits == 0) return PF_SURFACE_INVALID;
  if (pfFindRole(PF_ROLE_FRONT)) return PF_DISPLAY_PRIMARY_EXISTS;
  if (pfTakeDisplayFault(PF_FAULT_PRIMARY)) return PF_SURFACE_NO_MEMORY;
  PfSurfaceRec* f = pfNewSurface(gModeWidth, gModeHeight, PF_PIXELS_565, PF_ROLE_FRONT);
  if (!f) return PF_SURFACE_NO_MEMORY;
  PfSurfaceRec* b = pfNewSurface(gModeWidth, gModeHeight, PF_PIXELS_565, PF_ROLE_BACK);
  if (!b) {
    // Without this the lone front surface would make the next try fail with
    // PF_DISPLAY_PRIMARY_EXISTS.
    pfFreeSurface(f);
    return PF_SURFACE_NO_MEMORY;
  }
  *front = f->handle;
  *back = b->handle;
  return PF_SURFACE_OK;
}

int pfFlip(PfSurface front) {
  PfSurfaceRec* f = pfSurfaceRecord(front);
  PfSurfaceRec* b = pfFindRole(PF_ROLE_BACK);
  if (!f || f->role != PF_ROLE_FRONT || !b) return PF_SURFACE_INVALID;
  if (f->lost || b->lost) return PF_SURFACE_LOST;
  // Swapping under a held lock would leave the holder of the back buffer's pixels writing into the
  // shown image.
  if (b->lockCount > 0 || pfSurfaceBusy(f)) return PF_SURFACE_BUSY;
  // Only the pixel pointers change places; handles and roles stay. After a flip the back surface
  // therefore holds the image shown before, not a copy of the new one.
  uint8_t* shown = b->pixels;
  b->pixels = f->pixels;
  f->pixels = shown;
  return PF_SURFACE_OK;
}

void pfSetDisplayFault(PfDisplayFault fault, int32_t count) {
  if (fault >= 0 && fault < PF_FAULT_KINDS) gFaults[fault] = count;
}

int pfTakeDisplayFault(PfDisplayFault fault) {
  if (fault < 0 || fault >= PF_FAULT_KINDS || gFaults[fault] == 0) return 0;
  // A count of 2 strikes twice and then stays at 0; a negative count is never used up.
  if (gFaults[fault] > 0) gFaults[fault]--;
  return 1;
}

void pfResetDisplay() {
  pfCloseDisplay();
  for (int32_t& f : gFaults) f = 0;
  pfSetDisplayAdapters(nullptr, 0);
}
