/*
 * Brings each page into gFrame as 32-bit pixels, from the device's read-back or from the flipped
 * surfaces, and hands it to the main window. grLock reports back to this code: locking the back
 * buffer sets gBackDrawn, which forces the next page through the flip, and locking the front one
 * fills it from gFrame if gFrontBehind is set.
 */
#include "render/display_present.h"

#include "platform/win/pf_present.h"
#include "platform/win/pf_surface.h"
#include "render/device.h"
#include "render/display_lock.h"
#include "render/display_state.h"
#include "core/program_vars.h"

static uint32_t gFrame[GR_MAX_FRAME_PIXELS];
static int gFrameShown;
static int gBackDrawn;   // the CPU drew into the back buffer since the last flip
static int gFrontBehind; // the front surface does not hold the page shown yet

// Repeats each channel's top bits in its low bits so that full scale stays full: red 31 gives 248
// | 7 = 255.
static uint32_t rgbOf565(uint16_t p) {
  uint32_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Drops the low bits of each channel: 0xFF8040 becomes 0xFC08.
static uint16_t rgbTo565(uint32_t rgb) {
  return (uint16_t)((rgb >> 8 & 0xF800) | (rgb >> 5 & 0x07E0) | (rgb >> 3 & 0x001F));
}

// The flip chain's own pages: the back page becomes the front one.
static int flipSurfaces(int32_t width, int32_t height) {
  int result = pfFlip(gDisplay.surfaces[GR_SLOT_FRONT].surface);
  if (result != PF_SURFACE_OK) return result;
  // Must come before grLock, which would otherwise have grCatchUpFront write the old gFrame over
  // the page just flipped in.
  gBackDrawn = gFrontBehind = 0;
  const uint8_t* pixels = grLock(GR_SLOT_FRONT);
  if (!pixels) return PF_SURFACE_BUSY;
  int32_t pitch = gDisplay.surfaces[GR_SLOT_FRONT].pitch;
  for (int32_t y = 0; y < height; y++) {
    const uint16_t* row = (const uint16_t*)(const void*)(pixels + (int64_t)y * pitch);
    uint32_t* out = gFrame + (int64_t)y * width;
    for (int32_t x = 0; x < width; x++) out[x] = rgbOf565(row[x]);
  }
  grUnlock(GR_SLOT_FRONT);
  return PF_SURFACE_OK;
}

int grPresentNextPage() {
  int32_t width = gDisplay.width, height = gDisplay.height;
  // gFrame is a fixed array, so a larger screen is refused before anything is written to it.
  if (!gDisplay.surfaces[GR_SLOT_FRONT].surface || width <= 0 || height <= 0 ||
      (int64_t)width * height > GR_MAX_FRAME_PIXELS)
    return PF_SURFACE_INVALID;
  const PfDeviceBackend* device = rnGetDevice();
  int result;
  if (device && device->readFrame && !gBackDrawn) {
    result = device->readFrame(gFrame) == 0 ? PF_SURFACE_OK : PF_SURFACE_INVALID;
    if (result == PF_SURFACE_OK) gFrontBehind = 1;
  } else {
    result = flipSurfaces(width, height);
  }
  if (result != PF_SURFACE_OK) return result;
  gFrameShown = 1;
  // Headless there is no system window; the window system keeps the frame anyway.
  pfPresentPixels(gMainWindow, gFrame, width, height, width);
  return PF_SURFACE_OK;
}

const uint32_t* grShownFrame() { return gFrameShown ? gFrame : nullptr; }

void grNoteBackDrawn() { gBackDrawn = 1; }

void grCatchUpFront(uint8_t* pixels, int32_t pitch) {
  if (!gFrontBehind) return;
  gFrontBehind = 0;
  for (int32_t y = 0; y < gDisplay.height; y++) {
    // Surface rows are pitch bytes apart, while gFrame rows are packed at the screen width.
    uint16_t* row = (uint16_t*)(void*)(pixels + (int64_t)y * pitch);
    const uint32_t* in = gFrame + (int64_t)y * gDisplay.width;
    for (int32_t x = 0; x < gDisplay.width; x++) row[x] = rgbTo565(in[x]);
  }
}

void grResetPresent() { gFrameShown = gBackDrawn = gFrontBehind = 0; }
