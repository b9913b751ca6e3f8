// The menu panel between flights: five skinned buttons along the top of the
// screen.
#include "core/program_vars.h"
#include "core/steplog.h"
#include "platform/os/pf_spawn.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/setup.h"
#include "ui/skin.h"
#include "ui/ui.h"

#include <cstdio>

namespace {

enum : uint16_t { MENU_TEMPLATE = 109, MENU_SKIN = 107 };
enum { BTN_PLANE_SELECTOR = 3, BTN_HELP = 4, BTN_SETUP = 5, BTN_FLY = 1014, BTN_EXIT = 1015 };
// Redraw all on removal, window panel, show request, the pass outside the scene.
const char kManualName[] = "manual.md";
// How long Help waits to hear whether the document opener failed.
constexpr int32_t kOpenerWaitMs = 3000;
constexpr uint32_t kMenuPanelFlags =
    UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_SHOW | UI_PANEL_GDI_PASS;

// State of the one menu panel. The help opener is not part of opening and closing: it stays set
// from one panel to the next.
struct MenuPanel {
  PfWindow window;
  OverlayPanel panel;
  ButtonSkin skin;
  ApHelpOpener helpOpener;
};
MenuPanel gMenu;

// Other screens are closed before a new one opens, so that they do not lie over each other. Fly
// and Exit open nothing here; they go through the command line like a typed dot command.
void command(int32_t id) {
  switch (id) {
    case BTN_PLANE_SELECTOR:
      apCloseKeyReference();
      apCloseDisplayViewer();
      suCloseSetup();
      apCloseResultsPanels();
      feOpenPlaneSelector(0);
      break;
    case BTN_HELP:
      apCloseKeyReference();
      apCloseDisplayViewer();
      apCloseResultsPanels();
      (gMenu.helpOpener ? gMenu.helpOpener : apOpenManual)();
      break;
    case BTN_SETUP:
      apCloseKeyReference();
      apCloseDisplayViewer();
      apCloseResultsPanels();
      suOpenSetup(0);
      break;
    case BTN_FLY:
      cmSubmitLine(".FLY");
      break;
    case BTN_EXIT:
      cmSubmitLine(".EXIT");
      break;
    default:
      break;
  }
}

PfResult menuProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  uiPanelDialogHook(w, m, wp, lp, &gMenu.panel);
  switch (m) {
    case WM_INITDIALOG:
      skLayoutDialog(gDialogLibrary, MENU_TEMPLATE, w);
      gMenu.skin = ButtonSkin{};
      // Set before loading, as a zeroed skin would hold 0 and not the -1 that marks no texture.
      gMenu.skin.texture = -1;
      skLoadButton(gButtonLibrary, MENU_SKIN, &gMenu.skin);
      pfSetFocus(pfGetDlgItem(w, BTN_PLANE_SELECTOR));
      return 0;
    case UIM_PAINT:
      uiDrawDialogBackground(w);
      return 1;
    case UIM_DRAWITEM: {
      const OwnerDrawRequest* req = (const OwnerDrawRequest*)lp;
      // Picture 1 of the skin is the pressed button, 0 the released one.
      skDrawPushButton(req->control, &gMenu.skin, (req->state & UI_ODS_SELECTED) ? 1 : 0);
      return 1;
    }
    case WM_DRAWITEM: {  // the 2D client's buttons, drawn by the window system
      const PfDrawItem* item = (const PfDrawItem*)lp;
      skDrawOwnerButton(item->dc, item->control, &gMenu.skin, (item->itemState & ODS_SELECTED) ? 1 : 0);
      return 1;
    }
    case WM_COMMAND:
      // The control's id is in the low 16 bits; the rest is the notification code. So 0x000103F6
      // gives 0x3F6, which is 1014, the Fly button.
      command((int32_t)(wp & 0xFFFF));
      return 1;
    case WM_DESTROY:
      skFreeButton(&gMenu.skin);
      apUnregisterDialog(w);
      if (gMenu.window == w) gMenu.window = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void apOpenManual() {
  char file[300];
  snprintf(file, sizeof file, "%s/%s", gProgramFolder, kManualName);
  // The path is an argument of its own, so blanks in the folder's name need no quoting. The list
  // must end in null.
  const char* const argv[] = {"xdg-open", file, nullptr};
  PfProcess opener = 0;
  char text[400];
  if (pfStartProcess(argv, gProgramFolder, &opener) != PF_SPAWN_OK) {
    snprintf(text, sizeof text, "No program to open the manual was found (xdg-open).\n\nThe manual is %s.", file);
    pfMessageBox(gMainWindow, text, "Help", MB_OK);
    return;
  }
  // The opener hands the file to the desktop's viewer and ends at once, or
  // ends with a failure (no viewer for it, no desktop). Still running after
  // the wait, it shows the manual itself.
  int status = 0;
  // Says nothing in two cases: the opener is still running after three seconds, or it ended with
  // status 0. Only an end with another status goes on to the message.
  if (pfWaitProcess(opener, kOpenerWaitMs, &status) != PF_SPAWN_OK || status == 0) return;
  snprintf(text, sizeof text,
           "The manual could not be opened: the document opener (xdg-open) ended with status %d.\n\nThe manual is %s.",
           status, file);
  pfMessageBox(gMainWindow, text, "Help", MB_OK);
}

// Returns -1 both when the panel is already open and when it cannot be made, otherwise 0.
int apOpenMenuPanelDlg() {
  if (gMenu.window && pfIsWindow(gMenu.window)) return -1;
  gMenu.panel = OverlayPanel{};
  // The flags must be in place before the window is created, since menuProc passes the panel to
  // the panel list with each message.
  gMenu.panel.flags = kMenuPanelFlags;
  gMenu.window = apCreatePanelDialogPlain(gDialogLibrary, MENU_TEMPLATE, gMainWindow, menuProc);
  if (!gMenu.window) return -1;
  apRegisterDialog(gMenu.window, 0);
  return 0;
}

void apCloseMenuPanel() {
  if (gMenu.window && pfIsWindow(gMenu.window)) pfDestroyWindow(gMenu.window);
  gMenu.window = 0;
}

PfWindow apMenuPanelWindow() { return gMenu.window && pfIsWindow(gMenu.window) ? gMenu.window : 0; }

// Moves a window to the left edge, gap pixels under the menu panel, and keeps its size. With the
// panel's bottom at 60 and a gap of 4 the top is at 64 on the screen. Without a panel, menu stays
// zero and the top is at gap.
void apPlaceBelowMenuPanel(PfWindow window, int32_t gap) {
  PfRect r, menu = {0, 0, 0, 0};
  if (!pfGetWindowRect(window, &r)) return;
  if (PfWindow m = apMenuPanelWindow()) pfGetWindowRect(m, &menu);
  PfPoint at = {0, menu.bottom + gap};
  // The rectangles are in screen coordinates, while a move is relative to the parent, so the
  // height is converted first.
  pfScreenToClient(pfGetParent(window), &at);
  pfMoveWindow(window, 0, at.y, r.right - r.left, r.bottom - r.top);
}

// Null brings back apOpenManual.
void apSetHelpOpener(ApHelpOpener opener) { gMenu.helpOpener = opener; }
