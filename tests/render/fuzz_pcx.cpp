// PCX pictures from outside bytes: decoded whole or refused.
#include "render/image.h"
#include "core/alloc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Feeds raw bytes to the PCX decoder. An accepted picture must have positive sizes and an even
// width, and reading its last pixel shows the block spans width times height.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  BmColor palette[BM_PALETTE_COLORS];
  int32_t width = 0, height = 0;
  uint8_t* pixels = bmDecodePcx(data, (int32_t)size, palette, &width, &height);
  if (pixels) {
    if (width <= 0 || height <= 0 || width % 2) abort();
    volatile uint8_t last = pixels[(size_t)width * height - 1];
    (void)last;
    utFree(pixels);
  }
  return 0;
}
