// The main window's class, procedure and placement.
#include "shell/mainwnd.h"

#include "devices/devices.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "devices/voice.h"
#include "display2d/display2d.h"
#include "render/display_input.h"
#include "core/config.h"
#include "core/keys.h"
#include "shell/program.h"
#include "render/font_atlas.h"
#include "ui/ui.h"
#include "shell/session.h"

#include "ui/skin.h"

#include <cstdio>

// Turns the main window's messages into work according to its form, which gInFlightWindow selects.
// In the front-end form, painting shows the version line, title and banner, timers invalidate
// their areas, and posted commands alternate the menu with acting on its result. In the flight
// form painting is only acknowledged, since wsFlightLoop draws the frames, and a close ends the
// session instead of the window. Creation loads the resource libraries that the painting and the
// menu read; destruction posts the quit message that ends the loops.
int32_t gInFlightWindow;
int32_t gLastSessionKind;
int32_t gRestorePending;
int32_t gBannerShown;
PfResLib gTitleLibrary;

namespace {

// The version line at the bottom left of the front-end form.
const int32_t kVersionX = 10, kVersionY = 460;
const uint32_t kVersionColor = 0xA0A8B4;

PfResult onCreate(PfWindow window) {
  gTitleLibrary = pfResLoad("title.dll");
  gButtonLibrary = pfResLoad("bitbut.dll");
  gDialogBitmapLibrary = pfResLoad("dlgbit.dll");
  gDialogLibrary = pfResLoad("tvdlgs.dll");
  // gTitleRunning must be set before the window is created, or the title's timer is not started
  // here.
  if (gTitleRunning) pfSetTimer(window, WS_TITLE_TIMER, 10);
  return 0;
}

void onDestroy() {
  if (!gClient2D) uiDeleteFonts();
  // Makes wsFrontEndLoop or wsFlightLoop return 1.
  pfPostQuitMessage(0);
  pfResFree(gTitleLibrary);
  gTitleLibrary = 0;
}

void drawVersion(PfDC dc) {
  char text[48];
  // 272000 gives 272000 / 100000 = 2 and 272 % 100 = 72, so "Version 2.72".
  snprintf(text, sizeof text, "Version %d.%02d", WS_CLIENT_VERSION / 100000, WS_CLIENT_VERSION / 1000 % 100);
  int mode = pfSetBkMode(dc, TRANSPARENT);
  uint32_t color = pfSetTextColor(dc, kVersionColor);
  pfTextOut(dc, kVersionX, kVersionY, text, -1);
  pfSetTextColor(dc, color);
  pfSetBkMode(dc, mode);
}

void onPaint(PfWindow window) {
  PfPaintInfo paint;
  pfBeginPaint(window, &paint);
  drawVersion(paint.dc);
  // With stop 0 each paint also moves the title on by one step, so the timer's invalidations set
  // its pace.
  if (gTitleRunning) wsDrawTitleAnimation(paint.dc, 0);
  if (gBannerShown) wsDrawBanner(paint.dc, 0);
  pfEndPaint(window, &paint);
}

void onActivateApp(int active) {
  if (active) {
    grSetActive();
    // wsFlightLoop repaints the cockpit once, after its next frame, and clears this.
    gRestorePending = 1;
    // Keys let go while another program had the focus sent no release here and would otherwise
    // stay held.
    kbReleaseAll();
  } else {
    grSetInactive();
  }
}

}  // namespace

PfResult wsMainWndProc(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam) {
  switch (message) {
    case WM_CREATE:
      onCreate(window);
      break;
    case WM_CLOSE:
      // Closing the flight form ends the session as its own end does; the
      // front end comes back. Closing the front end ends the program.
      if (gInFlightWindow) {
        ssRequestQuit();
        return 0;
      }
      break;
    case WM_DESTROY:
      onDestroy();
      break;
    case WM_PAINT:
      if (gInFlightWindow) {
        // What a dialog uncovered is shown again from the 2D client's screen.
        if (gClient2D) d2MarkAll();
        // No begin and end of painting happens here, so the area must be validated: WM_PAINT would
        // otherwise keep coming, and wsFlightLoop steps a frame only when no message waits.
        pfValidateRect(window, nullptr);
      } else {
        onPaint(window);
      }
      return 1;
    case WM_ERASEBKGND:
      // The start picture while the title runs, else the front end's background.
      if (!gInFlightWindow) {
        if (gTitleRunning) skPaintTitle(gTitleLibrary, (PfDC)wParam, 101);
        else skPaintTitle(gDialogBitmapLibrary, (PfDC)wParam, 103);
      }
      return 1;
    case WM_ACTIVATEAPP:
      if (gInFlightWindow) onActivateApp(wParam != 0);
      break;
    case WM_SETCURSOR:
      if (!gInFlightWindow) break;
      grHideCursor();
      grShowCursor();
      return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A click on the flight window itself (no dialog under it) may be on
      // the message console's buttons, unless the mouse is steering.
      if (gInFlightWindow && !inMouseHeld()) {
        // The signed 16-bit casts keep negative coordinates: 0xFFFF becomes -1, not 65535.
        PfPoint at = {(int16_t)(lParam & 0xFFFF), (int16_t)((lParam >> 16) & 0xFFFF)};
        pfClientToScreen(window, &at);
        apConsoleClick(at.x, at.y);
        return 0;
      }
      if (message == WM_LBUTTONDOWN && gTitleRunning && gLaunchMode != 32) wsDrawTitleAnimation(0, 1);
      break;
    case WM_KEYDOWN:
      if (gTitleRunning && gLaunchMode != 32) wsDrawTitleAnimation(0, 1);
      break;
    case WM_COMMAND:
      if ((wParam & 0xFFFF) == WS_CMD_MAIN_MENU) {
        int result = wsRunMainMenu();
        // Posted rather than called, so this handler returns before a session starts;
        // wsMenuCommand in turn posts WS_CMD_MAIN_MENU when the menu is to come back.
        pfPostMessage(window, WM_COMMAND, WS_CMD_MENU_RESULT, result);
        return 0;
      }
      if ((wParam & 0xFFFF) == WS_CMD_MENU_RESULT) {
        wsMenuCommand((int32_t)lParam);
        return 0;
      }
      break;
    case WM_TIMER:
      // Only marks the area, without erasing; the drawing happens in onPaint.
      if (wParam == WS_TITLE_TIMER) pfInvalidateRect(window, wsTitleRect(), 0);
      else if (wParam == WS_BANNER_TIMER) pfInvalidateRect(window, wsBannerRect(), 0);
      else if (wParam == WS_HARDWARE3D_TIMER) wsLookForHardware3D();
      break;
    case MM_WIM_OPEN:
    case MM_WIM_CLOSE:
      vxCaptureMessage(message, 0);
      break;
    case MM_WIM_DATA:
      vxCaptureMessage(message, lParam);
      break;
  }
  return pfDefWindowProc(window, message, wParam, lParam);
}

PfWindow wsCreateMainWindow() {
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all.
  const PfWindowClass wc = {"TVClass", wsMainWndProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, 0};
  if (!pfRegisterClass(&wc)) return 0;
  return pfCreateWindow(0, "TVClass", "Talvenor", WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, 0, 0, nullptr);
}

void wsSetClientSize(PfWindow window, int32_t width, int32_t height) {
  PfRect outer, client;
  pfGetWindowRect(window, &outer);
  pfGetClientRect(window, &client);
  // Outer size less client size is the frame: with 646 outside and 640 inside, a width of 1024
  // needs 1030.
  int32_t w = width + (outer.right - outer.left) - client.right;
  int32_t h = height + (outer.bottom - outer.top) - client.bottom;
  pfSetWindowPos(window, HWND_TOP, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
}

void wsCentreWindow(PfWindow window) {
  int32_t screenW, screenH;
  pfGetScreenSize(&screenW, &screenH);
  PfRect outer;
  pfGetWindowRect(window, &outer);
  int32_t w = outer.right - outer.left, h = outer.bottom - outer.top;
  pfSetWindowPos(window, HWND_TOP, (screenW - w) / 2, (screenH - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void wsFlightScreenSize(int32_t* width, int32_t* height) {
  VideoConfig video;
  cfReadVideo(&video);
  // Both numbers must match: 1024 x 600 still gives 640 x 480.
  int big = video.width == 1024 && video.height == 768;
  *width = big ? 1024 : 640;
  *height = big ? 768 : 480;
}
