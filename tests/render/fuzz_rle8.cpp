// Start pictures from outside bytes: a bitmap resource drawn into a small
// surface must be drawn inside it or refused.
#include "render/image.h"
#include "render/pixel_format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);
  // Exact-size buffers so that the sanitizers see any write past the lines.
  std::vector<uint16_t> surface(24 * 16);
  bmDrawStartPicture(data, (int32_t)size, surface.data(), 20, 16, 24);
  if (size > 40) {
    BmColor palette[BM_PALETTE_COLORS] = {};
    std::vector<uint16_t> tight(7 * 5);
    bmDecodeRle8ToSurface(tight.data(), 7, 5, 7, palette, data + 40, (int32_t)(size - 40));
  }
  return 0;
}
