// Loose 8-bit BMP files become texture images whole or are refused, never
// read past their bytes.
#include "render/texture.h"
#include "core/alloc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  ImageBuffer* image = rnImageFromBmpBytes(data, (int32_t)size, data, (int32_t)size, 0);
  if (!image) image = rnImageFromBmpBytes(data, (int32_t)size, nullptr, 0, -1);
  if (image) {
    if (image->width <= 0 || image->height <= 0 || image->stride < image->width) abort();
    volatile uint8_t last = rnImagePixels(image)[(size_t)image->stride * image->height - 1];
    (void)last;
    utFree(image);
  }
  return 0;
}
