// The title animation of the front-end form: the title strip (bitmap 103 of
// "title.dll") scrolls up through the title rectangle one line per paint,
// driven by the 10 ms title timer; its end brings up the main menu.
#include "platform/pf_queue.h"
#include "platform/pf_resource.h"
#include "platform/pf_window.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "ui/skin_bitmap.h"

namespace {

enum { TITLE_BITMAP = 103, TITLE_TOP = 221, TITLE_BOTTOM = 370 };

struct TitleState {
  SkBitmap strip;   // 0 until the first step
  int32_t height;   // lines of the strip
  int32_t offset;   // lines scrolled so far
};
TitleState gTitle;

// The strip and its height; 0 when it is missing or malformed.
int loadStrip() {
  int32_t width;
  gTitle.strip = skLoadBitmap(gTitleLibrary, pfResNum(TITLE_BITMAP), nullptr);
  if (!skBitmapSize(gTitle.strip, &width, &gTitle.height)) return 0;
  gTitle.offset = 0;
  return 1;
}

int endTitle() {
  skDeleteBitmap(gTitle.strip);
  gTitle = TitleState{};
  gTitleRunning = 0;
  gBannerShown = 1;
  pfKillTimer(gMainWindow, WS_TITLE_TIMER);
  pfInvalidateRect(gMainWindow, nullptr, 1);
  if (!gInFlightWindow) pfPostMessage(gMainWindow, WM_COMMAND, WS_CMD_MAIN_MENU, 0);
  return 1;
}

}  // namespace

int wsDrawTitleAnimation(int stop) {
  const int32_t rectHeight = TITLE_BOTTOM - TITLE_TOP;
  if (stop || (gTitle.strip && gTitle.offset + rectHeight >= gTitle.height)) return endTitle();
  if (!gTitle.strip && !loadStrip()) return -1;
  gTitle.offset++;
  return 0;
}
