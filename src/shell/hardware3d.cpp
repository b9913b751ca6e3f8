// The 3D client's question whether a hardware 3D device exists. It is
// answered by a short-lived copy of the program, beside the title and the
// menu: the front end does not wait for it. The copy is started by the main
// window's timer once the front end's first frames are out (a copy building
// a 3D device at the same moment would hold them up), and the same timer
// looks for the answer; a session start takes it, asking at once and
// waiting when it has not come yet. "No" shows its box and closes the main
// window, whenever it comes, and always before a session starts.
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/device.h"
#include "shell/mainwnd.h"
#include "shell/program.h"

namespace {

enum Hardware3D { HW3D_NOT_ASKED, HW3D_TO_ASK, HW3D_ASKED, HW3D_YES, HW3D_NO };

struct Hardware3DState {
  Hardware3D state;
};
Hardware3DState g3D;

const uint32_t kAskAfterMs = 250;  // the front end's first frames come well within this
const uint32_t kLookEveryMs = 20;

// "No": the box, then the window is closed and the loops end.
void refuse() {
  g3D.state = HW3D_NO;
  if (gMainWindow) pfKillTimer(gMainWindow, WS_HARDWARE3D_TIMER);
  pfMessageBox(0, "Talvenor requires 3D acceleration, please use the 2d version.", "No 3D Acceleration", MB_OK);
  if (gMainWindow) pfPostMessage(gMainWindow, WM_CLOSE, 0, 0);
  else pfPostQuitMessage(0);
}

void accept() {
  g3D.state = HW3D_YES;
  if (gMainWindow) pfKillTimer(gMainWindow, WS_HARDWARE3D_TIMER);
}

}  // namespace

void wsAskHardware3D() { g3D.state = HW3D_TO_ASK; }

void wsWatchHardware3D() {
  if (g3D.state == HW3D_TO_ASK && gMainWindow) pfSetTimer(gMainWindow, WS_HARDWARE3D_TIMER, kAskAfterMs);
}

void wsLookForHardware3D() {
  if (g3D.state == HW3D_TO_ASK) {
    rnProbeHardware3DAhead();
    g3D.state = HW3D_ASKED;
    if (gMainWindow) pfSetTimer(gMainWindow, WS_HARDWARE3D_TIMER, kLookEveryMs);
    return;
  }
  if (g3D.state != HW3D_ASKED) return;
  int answer = rnPollHardware3D();
  if (answer == 1) accept();
  else if (answer == 0) refuse();
}

int wsRequireHardware3D() {
  if (g3D.state == HW3D_TO_ASK || g3D.state == HW3D_ASKED) {
    if (rnProbeHardware3D()) accept();
    else refuse();
  }
  return g3D.state != HW3D_NO;
}

int wsRefusedHardware3D() { return g3D.state == HW3D_NO; }

void wsForgetHardware3D() {
  if (g3D.state == HW3D_ASKED) rnForgetHardware3D();
  g3D = Hardware3DState{};
}
