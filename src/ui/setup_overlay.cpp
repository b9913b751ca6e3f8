// The setup sheet of a flight session: a modeless overlay sheet of the first
// five pages, painted into the 3D frame, at the left edge just below the
// message console (above it when the console lies along the bottom edge).
// Its Close button applies every page; a page's Cancel (or Esc) closes the
// sheet without writing anything.
#include "core/program_vars.h"
#include "platform/win/pf_window.h"
#include "ui/console_lines.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/property_sheet.h"
#include "ui/setup.h"
#include "ui/setup_internal.h"

namespace {

constexpr uint32_t kSheetFlags = UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_SHOW;

struct OverlaySetup {
  PfWindow window;  // 0 while closed
  OverlayPanel panel;
  UiSheetPage pages[SU_OVERLAY_PAGES];
};
OverlaySetup gOverlay;

// Registers with the panel list and the modeless dialogs while it lives and
// forgets its window when destroyed.
PfResult suSetupSheetProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  if (m == WM_INITDIALOG) {
    gOverlay.panel = OverlayPanel{};
    gOverlay.panel.flags = kSheetFlags;
  }
  uiPanelDialogHook(w, m, wp, lp, &gOverlay.panel);
  switch (m) {
    case WM_INITDIALOG:
      apRegisterDialog(w, 1);
      return 0;
    case WM_DESTROY:
      apUnregisterDialog(w);
      if (gOverlay.window == w) gOverlay.window = 0;
      return 0;
    default:
      return 0;
  }
}

// Just below the console (the top without one), at the left edge, keeping
// its size. A console along the bottom edge of the flight screen leaves no
// room below it: the sheet then stands just above it.
void place(PfWindow sheet) {
  PfRect r, console, screen;
  if (!pfGetWindowRect(sheet, &r)) return;
  apScreenRect(&screen);
  int32_t height = r.bottom - r.top, top = screen.top;
  if (apGetConsoleRect(&console) == 0) {
    top = console.bottom;
    if (top + height > screen.bottom) top = console.top - height;
    if (top < screen.top) top = screen.top;
  }
  PfPoint at = {screen.left, top};
  pfScreenToClient(pfGetParent(sheet), &at);
  pfMoveWindow(sheet, at.x, at.y, r.right - r.left, height);
}

}  // namespace

void suOpenOverlaySetup() {
  if (suSetupWindow()) return;
  for (int i = 0; i < SU_OVERLAY_PAGES; i++)
    gOverlay.pages[i] = UiSheetPage{PSP_USETITLE, kSuPages[i].dialog, kSuPages[i].proc, kSuPages[i].title, 0};
  UiSheetHeader header = {gMainWindow, gDialogLibrary, SU_OVERLAY_PAGES, 0, gOverlay.pages, suSetupSheetProc, "Setup"};
  gOverlay.window = uiCreatePropertySheet(&header);
  if (gOverlay.window) place(gOverlay.window);
}

void suCloseSetup() {
  if (PfWindow sheet = suSetupWindow()) pfDestroyWindow(sheet);
  gOverlay.window = 0;
}

uint32_t suSetupWindow() { return gOverlay.window && pfIsWindow(gOverlay.window) ? gOverlay.window : 0; }

void suShowOverlayNotes(PfWindow page) {
  int overlay = !suModal();
  pfSetDlgItemText(page, 1424, overlay ? "For the video, stick force, network and key settings, leave the" : "");
  pfSetDlgItemText(page, 1425, overlay ? "session and choose Setup on the main menu." : "");
}
