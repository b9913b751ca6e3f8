// The title animation of the front-end form: the title strip (bitmap 103 of
// "title.dll") is ORed over the window's own picture and scrolls up through
// the title rectangle one line per paint, driven by the 10 ms title timer;
// its end brings up the main menu.
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "shell/mainwnd.h"
#include "shell/program.h"

namespace {

enum { TITLE_BITMAP = 103, TITLE_LEFT = 12, TITLE_TOP = 221, TITLE_RIGHT = 163, TITLE_BOTTOM = 370 };

struct TitleState {
  PfBitmap strip;   // 0 until the first step
  PfBitmap saved;   // the window's pixels under the rectangle
  PfBitmap work;    // where a step is put together
  int32_t height;   // lines of the strip
  int32_t offset;   // lines scrolled so far
};
TitleState gTitle;
PfRect gTitleRect = {TITLE_LEFT, TITLE_TOP, TITLE_RIGHT, TITLE_BOTTOM};

// The strip, its size, and the window's pixels under it; 0 when the strip is
// missing or malformed.
int start(PfDC dc) {
  int32_t width, bits;
  gTitle.strip = pfLoadBitmapResource(gTitleLibrary, pfResNum(TITLE_BITMAP));
  if (!pfGetBitmapInfo(gTitle.strip, &width, &gTitle.height, &bits)) return 0;
  gTitleRect.right = gTitleRect.left + width;
  int32_t rectHeight = gTitleRect.bottom - gTitleRect.top;
  gTitle.saved = pfCreateBitmap(width, rectHeight);
  gTitle.work = pfCreateBitmap(width, rectHeight);
  PfDC saved = pfCreateCompatibleDC(dc);
  pfSelectBitmap(saved, gTitle.saved);
  pfBitBlt(saved, 0, 0, width, rectHeight, dc, gTitleRect.left, gTitleRect.top, SRCCOPY);
  pfDeleteDC(saved);
  gTitle.offset = 0;
  return 1;
}

// One step: the saved background, the strip's lines from the offset ORed
// onto it, the result into the rectangle.
void step(PfDC dc) {
  int32_t width = gTitleRect.right - gTitleRect.left, rectHeight = gTitleRect.bottom - gTitleRect.top;
  PfDC work = pfCreateCompatibleDC(dc), source = pfCreateCompatibleDC(dc);
  pfSelectBitmap(work, gTitle.work);
  pfSelectBitmap(source, gTitle.saved);
  pfBitBlt(work, 0, 0, width, rectHeight, source, 0, 0, SRCCOPY);
  pfSelectBitmap(source, gTitle.strip);
  pfBitBlt(work, 0, 0, width, rectHeight, source, 0, gTitle.offset, SRCPAINT);
  pfBitBlt(dc, gTitleRect.left, gTitleRect.top, width, rectHeight, work, 0, 0, SRCCOPY);
  pfDeleteDC(source);
  pfDeleteDC(work);
}

int endTitle() {
  pfDeleteBitmap(gTitle.strip);
  pfDeleteBitmap(gTitle.saved);
  pfDeleteBitmap(gTitle.work);
  gTitle = TitleState{};
  gTitleRunning = 0;
  gBannerShown = 1;
  pfKillTimer(gMainWindow, WS_TITLE_TIMER);
  pfInvalidateRect(gMainWindow, nullptr, 1);
  if (!gInFlightWindow) pfPostMessage(gMainWindow, WM_COMMAND, WS_CMD_MAIN_MENU, 0);
  return 1;
}

}  // namespace

int wsDrawTitleAnimation(PfDC dc, int stop) {
  const int32_t rectHeight = gTitleRect.bottom - gTitleRect.top;
  if (stop || (gTitle.strip && gTitle.offset + rectHeight >= gTitle.height)) return endTitle();
  if (!gTitle.strip && !start(dc)) {
    // Without its strip there is no title to wait for: the menu comes now
    // rather than at the first key or click (a launch of the service keeps
    // its title running, as it ignores keys).
    pfDeleteBitmap(gTitle.strip);
    gTitle.strip = 0;
    if (gLaunchMode != 32) endTitle();
    return -1;
  }
  step(dc);
  gTitle.offset++;
  return 0;
}

const PfRect* wsTitleRect() { return &gTitleRect; }
