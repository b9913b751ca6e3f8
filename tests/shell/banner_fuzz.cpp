// The banner file beside the program as any bytes, drawn as the front end
// draws it: read at the first paint, then one picture a paint, in turn. The
// file wrapper (its header, the rows moved up behind the colours, the cut
// into 60-line pictures of a file kept at its own depth) reads only the
// file, and the banner's rectangle stays as wide as the picture. Files that
// declare more than 32,768 pixels are passed over (a whole picture of 468 x
// 60, or several narrower ones), run-length files of more than 16,384 (two
// pictures of 136 x 60): a run-length file is made into pixels whole, and
// one of a few bytes may declare 8192 x 8192, which the bitmap decoder's own
// target meets; here it would only clear memory.
#include "platform/os/pf_path.h"
#include "platform/win/pf_gdi.h"
#include "shell/mainwnd.h"
#include "support/fuzz_dib.h"
#include "support/fuzz_windows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A small screen: the blits are clipped to it, the pictures are still made
// whole.
PfDC setUp() { return fuzzMainWindow(96, 8) ? pfGetDC(gMainWindow) : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PfDC dc = setUp();
  if (!dc) abort();
  const bool runLength = size >= 34 && (data[30] | data[31] | data[32] | data[33]) != 0;
  if (fuzzDeclaredPixels(data, size) > (runLength ? (1 << 14) : (1 << 15))) return 0;
  if (pfPutMemoryFile("tvbanner.bmp", data, size) != 0) abort();
  wsDrawBanner(0, 1);  // the file is read again at the next paint
  // Two paints: the first picture and the next, which is the first again
  // when there is only one.
  for (int paint = 0; paint < 2; paint++) {
    wsDrawBanner(dc, 0);
    const PfRect* r = wsBannerRect();
    if (r->right < r->left || r->bottom - r->top != 60) abort();
  }
  wsDrawBanner(0, 1);
  pfRemoveMemoryFile("tvbanner.bmp");
  return 0;
}
