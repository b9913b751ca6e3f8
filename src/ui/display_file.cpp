// The viewer of the text file a server sends: its lines in a list below the
// menu panel. The file is always "display.txt" in the program's folder; a
// server never chooses a local path.
#include "core/program_vars.h"
#include "core/steplog.h"
#include "platform/os/pf_path.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/color.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/text_lines.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint16_t { VIEWER_TEMPLATE = 136 };
enum { VIEWER_LIST = 1037, TEXT_COLOR = 11, BACK_COLOR = 1 };
// Redraw all on removal, window panel, show request.
constexpr uint32_t kViewerFlags = UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_SHOW;
const char kDisplayFile[] = "display.txt";
static_assert((int)AP_DISPLAY_LINE == (int)AP_TEXT_LINE, "a display line is a text line");

struct Viewer {
  PfWindow window;
  OverlayPanel panel;
};
Viewer gViewer;

void addToList(const char* line, void* list) { pfSendMessage((PfWindow)(uintptr_t)list, LB_ADDSTRING, 0, (PfLParam)line); }

// Empties the list and adds every line of the file; a file that cannot be
// opened leaves the list empty.
void loadFile(PfWindow list) {
  pfSendMessage(list, LB_RESETCONTENT, 0, 0);
  apReadDisplayFile(addToList, (void*)(uintptr_t)list);
}

}  // namespace

int32_t apReadDisplayFile(void (*addLine)(const char* line, void* context), void* context) {
  FILE* f = pfOpenFile(kDisplayFile, "rb");
  return f ? apReadTextLines(f, addLine, context) : -1;
}

namespace {

PfResult viewerProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  uiPanelDialogHook(w, m, wp, lp, &gViewer.panel);
  switch (m) {
    case WM_INITDIALOG:
      loadFile(pfGetDlgItem(w, VIEWER_LIST));
      return 0;
    case UIM_PAINT:
      uiDrawDialogBackground(w);
      return 1;
    case UIM_LISTCOLORS:
    case UIM_EDITCOLORS:
    case UIM_STATICCOLORS: {
      ColorQuery* q = (ColorQuery*)lp;
      q->text = coGetColor(TEXT_COLOR);
      q->back = coGetColor(BACK_COLOR);
      return 1;
    }
    case WM_COMMAND:
      if ((wp & 0xFFFF) != IDCANCEL) return 0;
      pfDestroyWindow(w);
      return 1;
    case WM_CLOSE:
      pfDestroyWindow(w);
      return 1;
    case WM_DESTROY:
      apUnregisterDialog(w);
      if (gViewer.window == w) gViewer.window = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void apShowDisplayFile(const char*) {
  ssLogStep("apShowDisplayFile");
  if (PfWindow open = apDisplayViewerWindow()) return loadFile(pfGetDlgItem(open, VIEWER_LIST));
  gViewer.panel = OverlayPanel{};
  gViewer.panel.flags = kViewerFlags;
  gViewer.window = apCreatePanelDialog(gDialogLibrary, VIEWER_TEMPLATE, gMainWindow, viewerProc, 0);
  if (!gViewer.window) return;
  apRegisterDialog(gViewer.window, 0);
  apPlaceBelowMenuPanel(gViewer.window, 0);
}

PfWindow apDisplayViewerWindow() { return gViewer.window && pfIsWindow(gViewer.window) ? gViewer.window : 0; }

void apCloseDisplayViewer() {
  if (PfWindow w = apDisplayViewerWindow()) pfDestroyWindow(w);
  gViewer.window = 0;
}
