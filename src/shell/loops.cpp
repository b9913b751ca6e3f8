// The two message loops of the main window and the message pump.
#include "net/net.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "render/cockpit.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "ui/ui.h"

#include <cstring>

namespace {

struct SystemMessage {
  char text[256];
  int32_t pending;
};
SystemMessage gSystemMessage;

}  // namespace

void wsDeliverMessage(const PfMsg* msg) {
  if (apPreTranslateMessage(msg)) return;
  pfTranslateMessage(msg);
  pfDispatchMessage(msg);
}

void wsSetSystemMessage(const char* text) {
  strncpy(gSystemMessage.text, text, sizeof gSystemMessage.text - 1);
  gSystemMessage.text[sizeof gSystemMessage.text - 1] = 0;
  gSystemMessage.pending = 1;
}

void wsPumpMessages() { pfPumpMessages(); }

int wsFrontEndLoop() {
  if (gLaunchMode == 32 || !gTitleRunning) {
    if (gLastSessionKind == 1 || gLaunchMode == 0)
      pfPostMessage(gMainWindow, WM_COMMAND, WS_CMD_MAIN_MENU, 0);
    else
      pfPostMessage(gMainWindow, WM_COMMAND, WS_CMD_MENU_RESULT, 1);
  }
  PfMsg msg;
  while (!gInFlightWindow) {
    // 0 is WM_QUIT; -1 means nothing can ever arrive, which ends the program too.
    if (pfGetMessage(&msg) <= 0) return 1;
    wsDeliverMessage(&msg);
  }
  return 0;
}

int wsFlightLoop() {
  PfMsg msg;
  while (gInFlightWindow) {
    // A look first, then the take: the hooks see input both ways, and what
    // they swallow at the take is simply gone.
    if (pfPeekMessage(&msg, PM_NOREMOVE)) {
      if (pfPeekMessage(&msg, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return 1;
        wsDeliverMessage(&msg);
      }
    } else {
      ssFrame();
      if (gRestorePending) {
        ckRepaint(0);
        gRestorePending = 0;
      }
    }
    lsKeepAlive();
  }
  if (gSystemMessage.pending) {
    pfMessageBox(gMainWindow, gSystemMessage.text, "SYSTEM MESSAGE", MB_OK);
    gSystemMessage.pending = 0;
  }
  if (gLaunchMode == 32) pfPostMessage(gMainWindow, WM_CLOSE, 0, 0);
  return 0;
}
