// The TALK window: a panel dialog that answers talk requests and sends the
// partner list.
#include "core/program_vars.h"
#include "devices/voice.h"
#include "net/gameid.h"
#include "net/net.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_window.h"
#include "ui/console_lines.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/tuner.h"

#include <cstring>

namespace {

// The answer that refuses a talk request.
constexpr int32_t kRefuseTalk = 4;
// The units are pixels: the window's right edge stays 8 in from the screen's right edge, its top
// 60 below the screen's top.
constexpr int32_t kRightMargin = 8, kTop = 60;
const int32_t kPartnerFields[FE_TALK_PARTNERS] = {FE_ID_PARTNER1, FE_ID_PARTNER2, FE_ID_PARTNER3};

// Redraw all on removal, window panel, show request.
constexpr uint32_t kTalkFlags = UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_SHOW;

// Zero means that no window is open. feOpenTalkWindow and feCloseTalkWindow both decide by this
// value.
PfWindow gTalkWindow;
OverlayPanel gTalkPanel;

// Shows the request at index 0, the one that has waited longest. With no request the field is
// emptied, and answerRequest takes an empty field as nothing to answer.
void showRequest(PfWindow dialog) {
  pfSetDlgItemText(dialog, FE_ID_REQUEST, feTalkRequestCount() ? feTalkRequest(0) : "");
}

// The partner fields into the slots, and the ".TALK" line.
void sendPartners(PfWindow dialog) {
  for (int i = 0; i < FE_TALK_PARTNERS; i++) {
    char text[FE_HANDLE_SLOT];
    pfGetDlgItemText(dialog, kPartnerFields[i], text, sizeof text);
    feSetTalkPartner(i, text);
  }
  feSendTalkPartners();
}

// Works from the handle shown in the dialog, turned back into a player id. While requests remain,
// the window stays open and shows the next one; after the last answer the partners are sent and
// the window closes.
void answerRequest(PfWindow dialog, int accept) {
  char handle[FE_HANDLE_SLOT];
  pfGetDlgItemText(dialog, FE_ID_REQUEST, handle, sizeof handle);
  if (!handle[0]) return;
  int32_t player = (int32_t)giTextToId(handle);
  if (accept) {
    feAddTalkPartner(player);
    // The fields must follow the stored partners at once, because sendPartners later copies the
    // fields back over the slots and a stale field would wipe out the new partner.
    for (int i = 0; i < FE_TALK_PARTNERS; i++) pfSetDlgItemText(dialog, kPartnerFields[i], feTalkPartner(i));
  } else {
    send_voxTUNE_RESPONSE(gGameConnection, kRefuseTalk, player);
  }
  // Removal packs the list, so the next request moves to index 0, where showRequest looks.
  feRemoveTalkRequest(player);
  if (feTalkRequestCount()) {
    showRequest(dialog);
    return;
  }
  // The fields are read from the dialog, so this must come before the window is destroyed.
  sendPartners(dialog);
  feCloseTalkWindow();
  feSetTalkWaiting(0);
}

PfResult talkProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam lParam) {
  if (apPanelDialogCommon(dialog, message, wParam, lParam, &gTalkPanel, kTalkFlags)) return 1;
  switch (message) {
    case WM_INITDIALOG: {
      gTalkWindow = dialog;
      PfRect own, screen;
      pfGetWindowRect(dialog, &own);
      apScreenRect(&screen);
      PfPoint at = {screen.right - (own.right - own.left) - kRightMargin, screen.top + kTop};
      // The corner is worked out in screen coordinates and then converted to the client area of
      // the parent.
      pfScreenToClient(pfGetParent(dialog), &at);
      pfSetWindowPos(dialog, 0, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      showRequest(dialog);
      for (int i = 0; i < FE_TALK_PARTNERS; i++) pfSetDlgItemText(dialog, kPartnerFields[i], feTalkPartner(i));
      pfSetFocus(pfGetDlgItem(dialog, FE_ID_PARTNER1));
      // Zero tells the dialog manager to keep the focus set above instead of choosing its own
      // control.
      return 0;
    }
    case WM_COMMAND:
      switch ((int32_t)(wParam & 0xFFFF)) {
        case FE_ID_SEND: sendPartners(dialog); break;
        case IDOK:
        case FE_ID_SEND_CLOSE:
          sendPartners(dialog);
          feCloseTalkWindow();
          break;
        case IDCANCEL:
        case FE_ID_CLOSE: feCloseTalkWindow(); break;
        case FE_ID_REFUSE: answerRequest(dialog, 0); break;
        case FE_ID_ACCEPT: answerRequest(dialog, 1); break;
        case FE_ID_AUTO_OPEN:
          feSetTalkAutoOpen(!feTalkAutoOpen());
          if (feTalkAutoOpen()) feSetTalkWaiting(0);
          break;
        default: break;
      }
      return 1;
    case WM_DESTROY:
      // feCloseTalkWindow has already cleared the handle; this covers a dialog destroyed in
      // another way.
      if (gTalkWindow == dialog) gTalkWindow = 0;
      return 0;
    default: return 0;
  }
}

}  // namespace

int feOpenTalkWindow() {
  // Only an open window gives -1; a dialog that could not be created gives 0, as success does.
  if (gTalkWindow) return -1;
  PfWindow window = apCreatePanelDialogPlain(gDialogLibrary, FE_TALK_DIALOG, gMainWindow, talkProc);
  if (!window) return 0;
  gTalkWindow = window;
  pfShowWindow(window, SW_SHOW);
  return 0;
}

int feCloseTalkWindow() {
  if (gTalkWindow) {
    PfWindow window = gTalkWindow;
    // Cleared before the destroy call, so that a nested close during destruction finds nothing
    // left to destroy.
    gTalkWindow = 0;
    pfDestroyWindow(window);
  }
  return 0;
}

PfWindow feTalkWindow() { return gTalkWindow; }
