// The switch between the window's front-end form and its flight form.
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "shell/mainwnd.h"
#include "shell/program.h"

namespace {

int32_t gCursorHidden;  // the flight form hid the pointer

}  // namespace

int wsEnterFlightWindow(int32_t kind) {
  gLastSessionKind = kind;
  gInFlightWindow = 1;
  int32_t width, height;
  wsFlightScreenSize(&width, &height);
  pfSetWindowLong(gMainWindow, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  pfSetWindowPos(gMainWindow, HWND_TOP, 0, 0, width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
  if (!gCursorHidden) {
    pfShowCursor(0);
    gCursorHidden = 1;
  }
  wsInstallKeyboardHook();
  wsInstallMouseHook();
  return 1;
}

int wsLeaveFlightWindow() {
  gInFlightWindow = 0;
  wsRemoveMouseHook();
  wsRemoveKeyboardHook();
  pfShowWindow(gMainWindow, SW_HIDE);
  pfSetWindowLong(gMainWindow, GWL_STYLE, WS_CAPTION);
  wsSetClientSize(gMainWindow, 640, 480);
  wsCentreWindow(gMainWindow);
  pfInvalidateRect(gMainWindow, nullptr, 1);
  pfSetWindowPos(gMainWindow, HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  // The pointer the flight form hid comes back with the front-end form.
  if (gCursorHidden) {
    pfShowCursor(1);
    gCursorHidden = 0;
  }
  wsPumpMessages();
  return 0;
}
