// Outside bytes as a device-independent bitmap: checked, decoded, drawn.
//
// A run-length picture needs no bytes for what its runs leave black, so a few
// dozen bytes can ask for a picture of 8192 x 8192: made and cleared, it
// costs a quarter of a gigabyte and more time than a million small ones, and
// takes the same paths as a small one. Pictures of more than kMaxPixels are
// checked (pfDibInfo) but not made; the sides' limits are the tests' to check.
#include "platform/win/pf_gdi.h"

#include <cstddef>
#include <cstdint>

namespace {
enum { kMaxPixels = 256 * 256 };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PfDibInfo info;
  if (!pfDibInfo(data, (uint32_t)size, &info) || (int64_t)info.width * info.height > kMaxPixels) return 0;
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
