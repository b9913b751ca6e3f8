// The 2D client's flight window: its own rasteriser is not part of this
// version, so the window says so, and how to leave, instead of staying black.
#include "shell/session.h"

#include "core/program_vars.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_window.h"

namespace {

const char* const kNoticeLines[2] = {"This version of the 2D client does not draw the world.",
                                     "Press Esc or close the window to return to the front end."};
const uint32_t kNoticeRgb = 0x00FF00;

}  // namespace

void ssDrawNotice2D() {
  PfDC dc = pfGetDC(gMainWindow);
  if (!dc) return;
  PfRect client;
  pfGetClientRect(gMainWindow, &client);
  pfFillRect(dc, &client, pfGetStockObject(BLACK_BRUSH));
  int mode = pfSetBkMode(dc, TRANSPARENT);
  uint32_t color = pfSetTextColor(dc, kNoticeRgb);
  const int32_t x = client.right / 2 - 200, y = client.bottom / 2 - 30;
  pfTextOut(dc, x, y, kNoticeLines[0], -1);
  pfTextOut(dc, x, y + 32, kNoticeLines[1], -1);
  pfSetTextColor(dc, color);
  pfSetBkMode(dc, mode);
  pfReleaseDC(gMainWindow, dc);
}
