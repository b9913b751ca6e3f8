#include "render/display_lock.h"

#include "render/display_2d.h"
#include "render/display_present.h"
#include "core/console.h"
#include "render/display_state.h"
#include "render/image.h"
#include "render/pixel_format.h"

#include <cstdio>

uint8_t* grLock(int32_t slot) {
  // The 2D display has one surface, the screen itself.
  if (const RnDisplay2D* d = rnDisplay2D()) return slot >= 0 && slot < GR_SLOTS ? d->lock() : nullptr;
  if (slot < 0 || slot >= GR_SLOTS) return nullptr;
  SurfaceSlot* s = &gDisplay.surfaces[slot];
  if (!s->surface) return nullptr;
  if (s->lockPointer) {
    s->lockCount++;
    return s->lockPointer;
  }
  // A lost surface is restored and a busy one tried again, a bounded number
  // of times: a surface that never comes back must not hang the frame.
  for (int attempt = 0; attempt < GR_LOCK_TRIES; attempt++) {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    int result = pfLockSurface(s->surface, &pixels, &pitch);
    if (result == PF_SURFACE_OK && pixels) {
      s->lockPointer = pixels;
      s->pitch = pitch;
      gDisplay.pitch = pitch;
      s->lockCount++;
      if (slot == GR_SLOT_FRONT) grCatchUpFront(pixels, pitch);
      if (slot == GR_SLOT_BACK) grNoteBackDrawn();
      return pixels;
    }
    if (result == PF_SURFACE_OK) {
      pfUnlockSurface(s->surface);
      continue;
    }
    if (result == PF_SURFACE_LOST) {
      pfRestoreSurface(s->surface);
      continue;
    }
    grReportError(result, "grLock");
    if (result != PF_SURFACE_BUSY) return nullptr;
  }
  return nullptr;
}

void grUnlock(int32_t slot) {
  if (const RnDisplay2D* d = rnDisplay2D()) {
    if (slot >= 0 && slot < GR_SLOTS) d->unlock();
    return;
  }
  if (slot < 0 || slot >= GR_SLOTS) return;
  SurfaceSlot* s = &gDisplay.surfaces[slot];
  if (!s->lockPointer) return;
  if (--s->lockCount > 0) return;
  s->lockCount = 0;
  pfUnlockSurface(s->surface);
  s->lockPointer = nullptr;
}

uint8_t* grLockBack() { return grLock(GR_SLOT_BACK); }

void grUnlockBack() { grUnlock(GR_SLOT_BACK); }

// The 2D display has no pages: what changed on its surface is shown.
int grFlip() {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->present() >= 0 ? 0 : -1;
  return grPresentNextPage();
}

int grSaveScreenshot(const char* fileName) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->saveScreenshot(fileName);
  uint8_t* pixels = grLock(GR_SLOT_FRONT);
  if (!pixels) return -1;
  uint32_t red, green, blue;
  grGetPixelMasks(&red, &green, &blue);
  const SurfaceSlot* front = &gDisplay.surfaces[GR_SLOT_FRONT];
  // The lock's pitch is a whole number of 16-bit pixels.
  int result = bmWriteScreenBmp(fileName, (const uint16_t*)(const void*)pixels, gDisplay.width, gDisplay.height,
                                front->pitch / 2, red, green, blue);
  grUnlock(GR_SLOT_FRONT);
  return result;
}

// The 2D client prints its display's errors on the console; the 3D client
// shows them nowhere.
static const char* reported(const char* text) {
  if (rnDisplay2D()) apPrint(gConsoleChannel1, "\nVUZ Error: %s", text);
  return text;
}

const char* grReportError(int result, const char* label) {
  static const struct {
    int result;
    const char* format;
  } kTexts[] = {
      {PF_SURFACE_LOST, "ERROR: %s- DDERR_SURFACELOST"},
      {PF_SURFACE_BUSY, "ERROR: %s- DDERR_SURFACEBUSY"},
      {PF_SURFACE_INVALID, "ERROR: %s- DDERR_INVALIDPARAMS"},
      {PF_SURFACE_NO_MEMORY, "ERROR: %s- DDERR_OUTOFMEMORY"},
      {PF_SURFACE_NOT_LOCKED, "ERROR: %s- DDERR_NOTLOCKED"},
      {PF_DISPLAY_MODE_REFUSED, "ERROR: %s= DDERR_UNSUPPORTED"},
      {PF_DISPLAY_NO_ADAPTER, "ERROR: %s= DDERR_NODIRECTDRAWHW"},
      {PF_DISPLAY_FAILED, "ERROR: %s- DDERR_GENERIC"},
      {PF_DISPLAY_PRIMARY_EXISTS, "ERROR: %s= PRIMARYSURFACEALREADYEXISTS"},
      {PF_DISPLAY_NOT_OPEN, "ERROR: %s- DDERR_INVALIDOBJECT"},
  };
  static char text[80];
  text[0] = 0;
  if (result == PF_SURFACE_OK) return text;
  for (const auto& t : kTexts) {
    if (t.result == result) {
      snprintf(text, sizeof text, t.format, label);
      return reported(text);
    }
  }
  snprintf(text, sizeof text, "ERROR: %s- UNKNOWN %x", label, (unsigned)result);
  return reported(text);
}
