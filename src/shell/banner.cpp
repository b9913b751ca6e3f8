// The banner of the front-end form: "tvbanner.bmp" beside the program holds
// 468 x 60 pictures one under the other; every front-end paint after the
// title shows the next one, and the banner timer repaints it every 3 seconds.
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_queue.h"
#include "shell/mainwnd.h"
#include "shell/program.h"

namespace {

enum { BANNER_LEFT = 87, BANNER_TOP = 4, BANNER_RIGHT = 555, BANNER_BOTTOM = 64, STRIP = 60 };
enum { BANNER_INTERVAL_MS = 3000, MAX_BANNER_BITS = 8 };

struct BannerState {
  PfBitmap bitmap;
  int32_t reload;   // load the file at the next paint
  int32_t offset;   // first line of the next picture
  int32_t timerOn;  // the banner timer was started
};
BannerState gBanner = {0, 1, 0, 0};
PfRect gBannerRect = {BANNER_LEFT, BANNER_TOP, BANNER_RIGHT, BANNER_BOTTOM};

// The banner file; only palette pictures of at most 8 bits a pixel count.
PfBitmap load() {
  int32_t width, height, bits;
  PfBitmap bitmap = pfLoadBitmapFile("tvbanner.bmp");
  if (!pfGetBitmapInfo(bitmap, &width, &height, &bits)) return 0;
  if (bits > MAX_BANNER_BITS) {
    pfDeleteBitmap(bitmap);
    return 0;
  }
  gBannerRect.right = gBannerRect.left + width;
  return bitmap;
}

}  // namespace

int wsDrawBanner(PfDC dc, int stop) {
  if (stop) {
    pfDeleteBitmap(gBanner.bitmap);
    gBanner.bitmap = 0;
    gBanner.reload = 1;
    gBanner.timerOn = 0;
    gBannerShown = 1;
    return 0;
  }
  if (gBanner.reload) {
    gBanner.reload = 0;
    gBanner.bitmap = load();
  }
  if (!gBanner.timerOn) gBanner.timerOn = pfSetTimer(gMainWindow, WS_BANNER_TIMER, BANNER_INTERVAL_MS);
  int32_t width, height;
  if (!pfGetBitmapInfo(gBanner.bitmap, &width, &height, nullptr)) return 0;
  if (gBanner.offset + STRIP > height) gBanner.offset = 0;
  PfDC source = pfCreateCompatibleDC(dc);
  pfSelectBitmap(source, gBanner.bitmap);
  pfBitBlt(dc, gBannerRect.left, gBannerRect.top, width, STRIP, source, 0, gBanner.offset, SRCCOPY);
  pfDeleteDC(source);
  gBanner.offset += STRIP;
  return 0;
}

const PfRect* wsBannerRect() { return &gBannerRect; }
