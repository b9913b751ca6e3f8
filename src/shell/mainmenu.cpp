// The main menu of the front-end form (dialog 217) and what its choices start.
#include "net/launch.h"
#include "net/net.h"
#include "platform/os/pf_mem.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/service.h"
#include "shell/session.h"
#include "ui/ui.h"
#include "ui/skin.h"

#include <cstdio>

namespace {

enum { MENU_DIALOG = 217, MENU_BACKGROUND = 101, MENU_BUTTONS = 101, MENU_KEEPALIVE_TIMER = 1 };
// Once the menu's first frames are drawn, what they and the start-up freed
// goes back to the system (a timer's message comes after the paints).
enum { MENU_SETTLED_TIMER = 2, MENU_SETTLED_MS = 100 };
// Where the menu stands in the main window's client area.
enum { MENU_ORIGIN_X = 148, MENU_ORIGIN_Y = 188 };
enum {
  BTN_PLAY = 1020,
  BTN_HELP = 1024,
  BTN_SETUP = 5,
  BTN_OFFLINE = 1021,
  BTN_HEAD_TO_HEAD = 1022,
  BTN_EXIT = 1015,
  BTN_CREATE_ACCOUNT = 3,
  BTN_WEB_PAGE = 1025,
};
enum { MENU_EXIT = 0, MENU_PLAY = 1, MENU_OFFLINE = 2, MENU_HEAD_TO_HEAD = 3, MENU_CREATE_ACCOUNT = 6, MENU_WEB_PAGE = 7 };

// The skinned buttons, placed in this order.
const int32_t kButtons[] = {BTN_PLAY, BTN_HELP, BTN_SETUP, BTN_OFFLINE, BTN_HEAD_TO_HEAD, BTN_EXIT,
                            BTN_CREATE_ACCOUNT, BTN_WEB_PAGE};

// The menu's skin while it is open. Its background is made into pixels only
// while it is drawn: the dialog's canvas keeps what was drawn.
ButtonSkin gMenuButton;

// Buttons that end the menu with a result.
struct MenuChoice {
  int32_t button, result;
};

const MenuChoice kChoices[] = {
    {BTN_PLAY, MENU_PLAY},       {BTN_OFFLINE, MENU_OFFLINE},
    {BTN_HEAD_TO_HEAD, MENU_HEAD_TO_HEAD}, {BTN_EXIT, MENU_EXIT},
    {BTN_CREATE_ACCOUNT, MENU_CREATE_ACCOUNT}, {BTN_WEB_PAGE, MENU_WEB_PAGE},
};

void showMenuAgain() { pfPostMessage(gMainWindow, WM_COMMAND, WS_CMD_MAIN_MENU, 0); }

void skinMenu(PfWindow dialog) {
  SkBitmap background = skLoadBitmap(gDialogBitmapLibrary, pfResNum(MENU_BACKGROUND), nullptr);
  skFitWindowToBitmap(dialog, background);
  skDeleteBitmap(background);
  skLayoutDialog(gDialogLibrary, MENU_DIALOG, dialog);
  skLoadButton(gButtonLibrary, MENU_BUTTONS, &gMenuButton);
  for (int32_t id : kButtons) skPlaceButton(pfGetDlgItem(dialog, id), &gMenuButton);
}

PfResult wsMainMenuDlgProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam lParam) {
  switch (message) {
    case WM_INITDIALOG:
      skinMenu(dialog);
      // Offline games and account creation exist only in a plain start.
      if (gLaunchMode != 0) {
        static const int32_t kPlainStartOnly[] = {BTN_OFFLINE, BTN_HEAD_TO_HEAD, BTN_CREATE_ACCOUNT};
        for (int32_t id : kPlainStartOnly) pfShowWindow(pfGetDlgItem(dialog, id), SW_HIDE);
      }
      pfSetFocus(pfGetDlgItem(dialog, BTN_PLAY));
      pfSetTimer(dialog, MENU_KEEPALIVE_TIMER, 1000);
      // What the start-up, the title or a session freed, and what the first
      // frames freed, goes back once they are out: until then the menu's
      // first frames reuse it rather than fault in fresh pages.
      pfSetTimer(dialog, MENU_SETTLED_TIMER, MENU_SETTLED_MS);
      return 0;
    case WM_TIMER:
      if (wParam == MENU_SETTLED_TIMER) {
        pfKillTimer(dialog, MENU_SETTLED_TIMER);
        pfReturnFreeMemory();
      } else {
        lsKeepAlive();
      }
      return 1;
    case WM_ERASEBKGND:
      return skPaintTitle(gDialogBitmapLibrary, (PfDC)wParam, MENU_BACKGROUND);
    case WM_DRAWITEM: {
      const PfDrawItem* item = (const PfDrawItem*)lParam;
      skDrawOwnerButton(item->dc, item->control, &gMenuButton, (item->itemState & ODS_SELECTED) != 0);
      return 1;
    }
    case WM_COMMAND: {
      int32_t id = (int32_t)(wParam & 0xFFFF);
      for (const MenuChoice& c : kChoices)
        if (c.button == id) {
          pfEndDialog(dialog, c.result);
          return 1;
        }
      if (id == BTN_SETUP) suOpenSetup(1);
      else if (id == BTN_HELP) apOpenManual();
      return 1;
    }
    case WM_DESTROY:
      pfKillTimer(dialog, MENU_KEEPALIVE_TIMER);
      pfKillTimer(dialog, MENU_SETTLED_TIMER);
      skFreeButton(&gMenuButton);
      return 0;
  }
  return 0;
}

}  // namespace

int wsRunMainMenu() {
  skSetOrigin(MENU_ORIGIN_X, MENU_ORIGIN_Y);
  return pfDialogBox(gDialogLibrary, MENU_DIALOG, gMainWindow, wsMainMenuDlgProc, 0);
}

void wsMenuCommand(int32_t result) {
  switch (result) {
    case MENU_EXIT:
      pfPostMessage(gMainWindow, WM_CLOSE, 0, 0);
      break;
    case MENU_PLAY: {
      if (gLaunchMode == 0) {
        wsStartService();
        showMenuAgain();
        break;
      }
      int r = ssStartSession(1, gLaunchMode, &gLaunchRecord);
      if (gLaunchMode == 32 && r < 0) pfPostMessage(gMainWindow, WM_CLOSE, 0, 0);
      if (r != 0) showMenuAgain();
      break;
    }
    case MENU_OFFLINE:
      if (ssStartSession(3, 0, nullptr) != 0) showMenuAgain();
      break;
    case MENU_HEAD_TO_HEAD:
      if (ssStartSession(2, 0, nullptr) != 0) showMenuAgain();
      break;
    case MENU_CREATE_ACCOUNT:
      wsCreateAccount(gProgramFolder);
      showMenuAgain();
      break;
    case MENU_WEB_PAGE:
      wsOpenWebPage();
      showMenuAgain();
      break;
  }
}
