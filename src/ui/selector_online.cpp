// The plane selector of a network game: a modeless overlay sheet of five
// pages below the menu panel. The server's answers reach it as private
// messages (net/frontend_records.h), which it hands to its current page as
// WM_NOTIFY with the message's number as the code.
#include "core/program_vars.h"
#include "core/steplog.h"
#include "flight/fly_step.h"
#include "net/frontend_records.h"
#include "net/gameid.h"
#include "net/net.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/chat.h"
#include "ui/panel_list.h"
#include "ui/panels.h"
#include "ui/property_sheet.h"
#include "ui/selector.h"
#include "ui/selector_internal.h"
#include "ui/ui.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// Opens, feeds and closes the one selector sheet a network game can have. gOnline.window is the
// switch for all of it: while it is 0 notes are dropped and a new sheet may open. The hook relays
// timers and server notes to the page in front only, so a page that was hidden has to ask for its
// data when it becomes active. The small helpers at the end serve the pages themselves.
static_assert(offsetof(UiNotifyHeader, code) == offsetof(PfNmHdr, code) && sizeof(UiNotifyHeader) == sizeof(PfNmHdr),
              "the pages read both sheets' notifications alike");

namespace {

constexpr uint32_t kPanelFlags = UI_PANEL_DIRTY_ALL_ON_REMOVE | UI_PANEL_WINDOW | UI_PANEL_TIMER | UI_PANEL_SHOW;

struct OnlineSelector {
  PfWindow window;  // 0 while closed
  OverlayPanel panel;
};
OnlineSelector gOnline;

PfResult hook(PfWindow sheet, uint32_t message, PfWParam wParam, PfLParam lParam) {
  uiPanelDialogHook(sheet, message, wParam, lParam, &gOnline.panel);
  switch (message) {
    case WM_INITDIALOG:
      // Set here already, so that notes reach the sheet before uiCreatePropertySheet has returned
      // to the opener.
      gOnline.window = sheet;
      apRegisterDialog(sheet, 1);
      return 0;
    case WM_DESTROY:
      apUnregisterDialog(sheet);
      // The test keeps the end of one sheet from wiping the handle of another.
      if (gOnline.window == sheet) gOnline.window = 0;
      return 0;
    case WM_TIMER:
      if (PfWindow page = uiSheetCurrentPage(sheet)) pfSendMessage(page, WM_TIMER, wParam, lParam);
      return 1;
    default:
      break;
  }
  if (message >= FE_NOTE_FIRST && message <= FE_NOTE_LAST) {
    if (PfWindow page = uiSheetCurrentPage(sheet)) {
      // The header lives on the stack, which is enough because pfSendMessage returns after the
      // page has handled it; a page must not keep the pointer.
      UiNotifyHeader header = {sheet, 0, (int32_t)message};
      pfSendMessage(page, WM_NOTIFY, 0, (PfLParam)&header);
    }
    return 1;
  }
  return 0;
}

}  // namespace

void feNotifySelector(uint32_t note) {
  if (gOnline.window) pfSendMessage(gOnline.window, note, 0, 0);
}

void feApplyPlaneSettings(int32_t plane, int32_t fuelPercent, int32_t loadout) {
  // Dividing by 100.0 keeps the fraction: 75 gives 0.75, where whole numbers would give 0.
  fmSetFuelFraction(fuelPercent / 100.0);
  fmSetLoadout(plane, loadout);
}

void feOpenOnlineSelector(int32_t startPage) {
  if (gOnline.window || !gDialogLibrary) return;
  // The panel starts blank for each sheet and must be ready before creation, as the hook passes it
  // on with every message.
  gOnline.panel = OverlayPanel{};
  gOnline.panel.flags = kPanelFlags;
  static const UiSheetPage kPages[FE_ONLINE_PAGES] = {
      {PSP_USETITLE, FE_DLG_PLANE, fePlanePageProc, "Plane", 0},
      {PSP_USETITLE, FE_DLG_FIELD, feFieldPageProc, "Field", 0},
      {PSP_USETITLE, FE_DLG_PILOT, fePilotPageProc, "Pilot", 0},
      {PSP_USETITLE, FE_DLG_GUNNER, feGunnerPageProc, "Gunner", 0},
      {PSP_USETITLE, FE_DLG_SCORE, feScorePageProc, "Score", 0},
  };
  UiSheetHeader header = {gMainWindow, gDialogLibrary, FE_ONLINE_PAGES, startPage, kPages, hook, "PLANE SELECTOR"};
  PfWindow sheet = uiCreatePropertySheet(&header);
  if (!sheet) return;
  gOnline.window = sheet;
  apPlaceBelowMenuPanel(sheet, 0);
}

void feCloseSelector() {
  // The sheet may already be gone, so the handle is tested before it is destroyed.
  if (gOnline.window && pfIsWindow(gOnline.window)) pfDestroyWindow(gOnline.window);
  gOnline.window = 0;
}

uint32_t feSelectorWindow() { return gOnline.window; }

// ---- What the online pages share ----

int32_t feNotifyCode(PfLParam lParam) { return lParam ? ((const PfNmHdr*)lParam)->code : 0; }

// The format must hold exactly one %s; the finished line keeps at most 127 characters.
void feSubmitText(const char* format, const char* text) {
  char line[128];
  snprintf(line, sizeof line, format, text);
  cmSubmitLine(line);
}

void feOwnHandle(char* out) { giIdToText(arGetOwnPlayerId(), out); }

void feString(uint16_t id, char* out, int size) {
  if (size <= 0) return;
  out[0] = 0;
  if (!gDialogLibrary || pfLoadString(gDialogLibrary, id, out, size) <= 0) out[0] = 0;
}

void feEditText(PfWindow page, int32_t id, char* out, int most) {
  out[0] = 0;
  // The count includes the closing zero, so out needs most + 1 bytes: 80 for a limit of 79.
  pfGetDlgItemText(page, id, out, most + 1);
}

void feHandleAfterColon(const char* line, char* out, int size) {
  out[0] = 0;
  const char* colon = strchr(line, ':');
  if (!colon) return;
  colon++;
  while (*colon == ' ') colon++;
  snprintf(out, (size_t)size, "%s", colon);
}
