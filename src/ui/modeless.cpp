// The modeless dialog list, the panel dialog wrappers and the edit-focus test.
#include "core/program_vars.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/overlay_dialog.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/property_sheet.h"
#include "ui/ui.h"

#include <cstring>

namespace {

struct Modeless {
  PfWindow window;
  int32_t isSheet;
};

// The first count entries are in use, without gaps and in the order of registration; the slots
// behind them are kept zeroed.
struct ModelessList {
  Modeless entries[AP_MAX_MODELESS];
  int32_t count;
};
ModelessList gModeless;

// Drops entries whose window no longer exists and closes the gaps in place, keeping the order.
// With A, a dead window and C, kept ends at 2, C moves to slot 1, slot 2 is cleared and count
// becomes 2.
void purge() {
  int32_t kept = 0;
  for (int32_t i = 0; i < gModeless.count; i++)
    if (pfIsWindow(gModeless.entries[i].window)) gModeless.entries[kept++] = gModeless.entries[i];
  for (int32_t i = kept; i < gModeless.count; i++) gModeless.entries[i] = Modeless{};
  gModeless.count = kept;
}

int32_t indexOf(PfWindow window) {
  for (int32_t i = 0; i < gModeless.count; i++)
    if (gModeless.entries[i].window == window) return i;
  return -1;
}

}  // namespace

// Purging first lets the slots of dead windows be used again before the table is judged full.
// Returns -1 for a null window, one already listed or a full table, and 0 once the entry is added.
int apRegisterDialog(PfWindow window, int32_t isPropertySheet) {
  purge();
  if (!window || indexOf(window) >= 0 || gModeless.count >= AP_MAX_MODELESS) return -1;
  gModeless.entries[gModeless.count++] = Modeless{window, isPropertySheet ? 1 : 0};
  return 0;
}

int apUnregisterDialog(PfWindow window) {
  purge();
  // Looked up after purge, because purging can move entries. A window that purge has just dropped
  // gives -1.
  int32_t at = indexOf(window);
  if (at < 0) return -1;
  for (int32_t i = at; i + 1 < gModeless.count; i++) gModeless.entries[i] = gModeless.entries[i + 1];
  gModeless.entries[--gModeless.count] = Modeless{};
  return 0;
}

// Counts the living windows without purging, so the list is left as it stands.
int32_t apRegisteredDialogCount() {
  int32_t live = 0;
  for (int32_t i = 0; i < gModeless.count; i++) live += pfIsWindow(gModeless.entries[i].window) != 0;
  return live;
}

void apDestroyRegisteredDialogs() {
  // Destroying a dialog can run apUnregisterDialog and shrink the list under this loop. Going
  // backwards means that removing the current entry does not skip another, and the test against
  // count covers several going at once: if destroying entry 2 also removes entry 1, count is 1,
  // step 1 does nothing and step 0 goes on.
  for (int32_t i = gModeless.count - 1; i >= 0; i--) {
    PfWindow w = i < gModeless.count ? gModeless.entries[i].window : 0;
    if (w && pfIsWindow(w)) pfDestroyWindow(w);
  }
  purge();
}

// Offers the message to each registered dialog in turn and returns 1 as soon as one takes it; 0
// means the caller still has to dispatch it.
int apPreTranslateMessage(const PfMsg* msg) {
  // Handling a message may open or close dialogs: walk a copy.
  Modeless entries[AP_MAX_MODELESS];
  int32_t count = gModeless.count;
  memcpy(entries, gModeless.entries, sizeof(Modeless) * (size_t)count);
  for (int32_t i = 0; i < count; i++) {
    PfWindow w = entries[i].window;
    // An earlier dialog in this walk may have closed this one, and the copy would not show it.
    if (!pfIsWindow(w)) continue;
    if (entries[i].isSheet) {
      // Property sheets have their own message for this test; plain dialogs go through
      // pfIsDialogMessage below.
      if (!pfSendMessage(w, PSM_ISDIALOGMESSAGE, 0, (PfLParam)msg)) continue;
      // A sheet whose pages were closed goes with them.
      if (pfIsWindow(w) && !pfSendMessage(w, PSM_GETCURRENTPAGEHWND, 0, 0)) pfDestroyWindow(w);
      return 1;
    }
    if (pfIsDialogMessage(w, msg)) return 1;
  }
  return 0;
}

// With gClient2D set the window system creates the dialog; otherwise the toolkit's overlay version
// does, with the same arguments.
PfWindow apCreatePanelDialog(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc, PfLParam userData) {
  if (gClient2D) return pfCreateDialog(module, id, parent, proc, userData);
  return uiCreateDialog(module, id, parent, proc, userData);
}

int apPanelDialogCommon(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam lParam, OverlayPanel* panel,
                        uint32_t flags) {
  if (message == WM_INITDIALOG) {
    *panel = OverlayPanel{};
    // The panel is reset and given its flags before the hook below runs, so that the hook sees
    // them on the very first message.
    panel->flags = flags;
  }
  uiPanelDialogHook(dialog, message, wParam, lParam, panel);
  switch (message) {
    // Returns 0, so the panel's own procedure can tell that its setup is still to be done. Only
    // UIM_PAINT is reported as handled.
    case WM_INITDIALOG: apRegisterDialog(dialog, 0); return 0;
    case WM_DESTROY: apUnregisterDialog(dialog); return 0;
    case UIM_PAINT: uiDrawDialogBackground(dialog); return 1;
    default: return 0;
  }
}

PfWindow apCreatePanelDialogPlain(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc) {
  return apCreatePanelDialog(module, id, parent, proc, 0);
}

// Gives the main window's client area in screen coordinates: a client of 800 by 600 at 100, 50
// becomes 100, 50, 900, 650. When that area is empty or cannot be read, the whole screen size is
// used from 0, 0.
void apScreenRect(PfRect* out) {
  PfRect client = {0, 0, 0, 0};
  if (pfGetClientRect(gMainWindow, &client) && client.right > 0 && client.bottom > 0) {
    PfPoint origin = {0, 0};
    pfClientToScreen(gMainWindow, &origin);
    *out = PfRect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    return;
  }
  *out = PfRect{0, 0, 0, 0};
  pfGetScreenSize(&out->right, &out->bottom);
}

// Returns 1 when the focused control needs the keyboard for itself. The class name must match
// exactly, and no focus at all gives 0.
int apFocusIsEdit() {
  char name[PF_MAX_CLASS_NAME];
  PfWindow focus = pfGetFocus();
  if (!focus || pfGetClassName(focus, name, sizeof name) <= 0) return 0;
  if (strcmp(name, "Edit") == 0) return 1;
  // A dropped list takes the arrows, Enter and Esc that close it.
  return strcmp(name, "ComboBox") == 0 && pfSendMessage(focus, CB_GETDROPPEDSTATE, 0, 0) != 0;
}
