/*
 * Draws a bitmap resource into the locked back buffer and flips it onto the screen if the drawing
 * succeeded.
 */
#include "render/start_picture.h"

#include "render/display_lock.h"
#include "render/display_state.h"
#include "render/image.h"

int grDrawResourceBitmap(PfResLib library, uint16_t id) {
  PfResource res = pfResFind(library, pfResNum(RT_BITMAP), pfResNum(id));
  const uint8_t* bitmap = (const uint8_t*)pfResLock(library, res);
  uint32_t size = pfResSize(library, res);
  if (!bitmap || size > INT32_MAX) return -1;
  uint8_t* pixels = grLockBack();
  if (!pixels) return -1;
  // The pitch is in bytes and the picture is drawn in 16-bit pixels, so 1280 bytes become 640
  // pixels a line.
  int result = bmDrawStartPicture(bitmap, (int32_t)size, (uint16_t*)(void*)pixels, gDisplay.width, gDisplay.height,
                                  gDisplay.pitch / 2);
  // Unlocked whatever the result, and before the flip.
  grUnlockBack();
  // Drawn into the back buffer it would stay unseen until the first frame.
  if (result == 0) grFlip();
  return result;
}
