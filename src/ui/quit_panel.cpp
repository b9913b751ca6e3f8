// The quit confirmation: OK leaves the game, Cancel goes back to the menu panel.
#include "core/program_vars.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/caller_dialogs.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/ui.h"

namespace {

// Runs the quit dialog as a single overlay panel. Opening fails while the remembered window is
// still live; otherwise the display viewer and player report are closed, the panel record is
// reset, and the dialog is created and registered. The procedure passes each message to the
// overlay hook before handling it. Both buttons destroy the window, and WM_DESTROY then undoes the
// registration and clears the stored handle.
enum : uint16_t { QUIT_TEMPLATE = 138 };
// Redraw all on removal, window panel, show request.
constexpr uint32_t kQuitFlags = UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_SHOW;

struct QuitPanel {
  PfWindow window;
  OverlayPanel panel;
};
QuitPanel gQuit;

PfResult quitProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  uiPanelDialogHook(w, m, wp, lp, &gQuit.panel);
  switch (m) {
    case UIM_PAINT:
      uiDrawDialogBackground(w);
      return 1;
    case WM_COMMAND:
      if ((wp & 0xFFFF) == IDOK) {
        cmSubmitLine(".EXIT");
        pfPostQuitMessage(0);
        pfDestroyWindow(w);
        return 1;
      }
      if ((wp & 0xFFFF) != IDCANCEL) return 0;
      pfDestroyWindow(w);
      apOpenMenuPanel();
      return 1;
    case WM_DESTROY:
      apUnregisterDialog(w);
      if (gQuit.window == w) gQuit.window = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int apOpenQuitConfirmation() {
  if (gQuit.window && pfIsWindow(gQuit.window)) return -1;
  apCloseDisplayViewer();
  apClosePlayerReport();
  // Reset and flagged before creation, because messages sent while the dialog is being created
  // already reach the hook with this record.
  gQuit.panel = OverlayPanel{};
  gQuit.panel.flags = kQuitFlags;
  gQuit.window = apCreatePanelDialogPlain(gDialogLibrary, QUIT_TEMPLATE, gMainWindow, quitProc);
  if (!gQuit.window) return -1;
  apRegisterDialog(gQuit.window, 0);
  // Centred over the main window.
  PfRect main, r;
  pfGetClientRect(gMainWindow, &main);
  pfGetWindowRect(gQuit.window, &r);
  int32_t width = r.right - r.left, height = r.bottom - r.top;
  // A client rectangle starts at 0,0, so right and bottom are its size: a 400-wide panel over a
  // 1024-wide client area gets x = 312.
  pfMoveWindow(gQuit.window, (main.right - width) / 2, (main.bottom - height) / 2, width, height);
  return 0;
}

PfWindow apQuitConfirmationWindow() { return gQuit.window && pfIsWindow(gQuit.window) ? gQuit.window : 0; }
