// The player-id dialog and the head-to-head set-up dialogs.
#include "shell/h2h_dialogs.h"

#include "net/gameid.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "shell/mainwnd.h"
#include "shell/program.h"

#include <cstdio>

namespace {

enum { ID_DIALOG = 110, HTH_ROLE_DIALOG = 126, HTH_LINK_DIALOG = 127, HTH_ADDRESS_DIALOG = 128 };
enum { ID_EDIT = 1000, ID_OK = 1002, ID_CANCEL = 1003 };
enum { ROLE_CLIENT = 1018, ROLE_HOST = 1019, ROLE_MODEM = 3, ROLE_SERIAL = 4 };
enum { LINK_TCP = 1020, LINK_DIRECTPLAY = 1021 };
enum { ADDRESS_EDIT = 1001, ADDRESS_OK = 1, ADDRESS_CANCEL = 2 };
enum { ID_ANSWER_SIZE = 128, ID_LOGIN_SIZE = 64 };

// What dialog 110 keeps while it is open.
struct {
  int connection;
  char login[ID_LOGIN_SIZE];
} gIdDialog;

PfResult wsIdDlgProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam) {
  if (message == WM_INITDIALOG) return 1;
  if (message != WM_COMMAND) return 0;
  int32_t id = (int32_t)(wParam & 0xFFFF);
  if (id == ID_OK) {
    char handle[GAME_ID_LENGTH + 1];
    pfGetDlgItemText(dialog, ID_EDIT, handle, sizeof handle);
    // A refusal leaves the answer as it is, so it starts with a text of its own.
    char answer[ID_ANSWER_SIZE] = "The server refused this id";
    if (giRequestNewId(gIdDialog.connection, gIdDialog.login, handle, answer, sizeof answer) == 1)
      pfEndDialog(dialog, 0);
    else
      pfMessageBox(dialog, answer, "Error", MB_OK);
    return 1;
  }
  // Esc and closing the window cancel as the Cancel button does.
  if (id == ID_CANCEL || id == IDCANCEL) {
    pfEndDialog(dialog, 1);
    return 1;
  }
  return 0;
}

// The head-to-head dialogs: the choices so far and the result the open
// dialog ends with.
enum { HTH_CHOSEN = 0, HTH_CANCELLED = 1, HTH_IGNORED = -1 };
struct {
  HthSetup setup;
  int result;
} gHth;

// What a button of a head-to-head dialog means: HTH_CHOSEN, HTH_CANCELLED or
// HTH_IGNORED.
typedef int (*HthAnswer)(PfWindow dialog, int32_t button);

// Centres the dialog on the screen without resizing it. A dialog is placed
// in its owner's client coordinates.
void centreOnScreen(PfWindow dialog) {
  int32_t screenW, screenH;
  pfGetScreenSize(&screenW, &screenH);
  PfRect outer;
  pfGetWindowRect(dialog, &outer);
  PfPoint at = {(screenW - (outer.right - outer.left)) / 2, (screenH - (outer.bottom - outer.top)) / 2};
  PfWindow owner = pfGetParent(dialog);
  if (owner) pfScreenToClient(owner, &at);
  pfSetWindowPos(dialog, HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The frame the three dialogs share: centred on the screen, painted by
// nobody, closed by an answer with the answer's result.
PfResult hthFrame(PfWindow dialog, uint32_t message, PfWParam wParam, HthAnswer answer) {
  switch (message) {
    case WM_INITDIALOG:
      gHth.result = HTH_CANCELLED;
      centreOnScreen(dialog);
      return 1;
    case WM_PAINT:
      pfValidateRect(dialog, nullptr);
      return 1;
    case WM_COMMAND: {
      int result = answer(dialog, (int32_t)(wParam & 0xFFFF));
      if (result != HTH_IGNORED) {
        gHth.result = result;
        pfPostMessage(dialog, WM_CLOSE, 0, 0);
      }
      return 1;
    }
    case WM_CLOSE:
      pfEndDialog(dialog, gHth.result);
      return 1;
  }
  return 0;
}

int answerRole(PfWindow, int32_t button) {
  if (button == ROLE_CLIENT) gHth.setup.role = 1;
  else if (button == ROLE_HOST) gHth.setup.role = 0;
  else return HTH_CANCELLED;
  return HTH_CHOSEN;
}

int answerLink(PfWindow, int32_t button) {
  if (button == LINK_TCP) gHth.setup.transport = 0;
  else if (button == LINK_DIRECTPLAY) gHth.setup.transport = 1;
  else return HTH_CANCELLED;
  return HTH_CHOSEN;
}

int answerAddress(PfWindow dialog, int32_t button) {
  if (button == ADDRESS_CANCEL) return HTH_CANCELLED;
  if (button != ADDRESS_OK) return HTH_IGNORED;
  pfGetDlgItemText(dialog, ADDRESS_EDIT, gHth.setup.hostAddress, sizeof gHth.setup.hostAddress);
  return HTH_CHOSEN;
}

PfResult wsHthRoleDlgProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam) {
  if (message == WM_INITDIALOG) {
    pfEnableWindow(pfGetDlgItem(dialog, ROLE_MODEM), 0);
    pfEnableWindow(pfGetDlgItem(dialog, ROLE_SERIAL), 0);
  }
  return hthFrame(dialog, message, wParam, answerRole);
}

PfResult wsHthLinkDlgProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam) {
  return hthFrame(dialog, message, wParam, answerLink);
}

PfResult wsHthAddressDlgProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam) {
  // The field takes no more than is read from it.
  if (message == WM_INITDIALOG) pfSendDlgItemMessage(dialog, ADDRESS_EDIT, EM_LIMITTEXT, HTH_HOST_ADDRESS_LENGTH, 0);
  return hthFrame(dialog, message, wParam, answerAddress);
}

int runHthDialog(uint16_t id, PfDlgProc proc) {
  return pfDialogBox(gDialogLibrary, id, gMainWindow, proc, 0) == HTH_CHOSEN ? 0 : -1;
}

}  // namespace

int wsRunIdDialog(int connection, const char* login) {
  gIdDialog.connection = connection;
  snprintf(gIdDialog.login, sizeof gIdDialog.login, "%s", login ? login : "");
  return pfDialogBox(gDialogLibrary, ID_DIALOG, gMainWindow, wsIdDlgProc, 0);
}

int wsRunHthSetup(HthSetup* out) {
  if (!out) return -1;
  gHth.setup = HthSetup{};
  if (runHthDialog(HTH_ROLE_DIALOG, wsHthRoleDlgProc) != 0) return -1;
  if (runHthDialog(HTH_LINK_DIALOG, wsHthLinkDlgProc) != 0) return -1;
  if (gHth.setup.role == 1 && gHth.setup.transport == 0 &&
      runHthDialog(HTH_ADDRESS_DIALOG, wsHthAddressDlgProc) != 0)
    return -1;
  *out = gHth.setup;
  return 0;
}
