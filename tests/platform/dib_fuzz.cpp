// Outside bytes as a device-independent bitmap: checked, decoded, drawn.
#include "platform/win/pf_gdi.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PfBitmap b = pfCreateBitmapFromDib(data, (uint32_t)size);
  if (b) {
    PfDC dc = pfCreateCompatibleDC(0);
    pfSelectBitmap(dc, b);
    pfGetPixel(dc, 0, 0);
    pfDeleteDC(dc);
    pfDeleteBitmap(b);
  }
  return 0;
}
