// The plane selector sheet. Offline it is a modal sheet of the Plane, Field
// and Game pages opened by the session's start; Fly applies every page and
// starts the flight, Cancel leaves the player in the world without flying.
#include "ui/selector.h"

#include "core/program_vars.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_window.h"
#include "ui/chat.h"
#include "ui/selector_internal.h"
#include "ui/ui.h"
#include "ai/offline.h"

#include <cstdio>

namespace {

struct SelectorState {
  int32_t open;
};
SelectorState gSelector;

void nameFlyButton(PfWindow sheet, uint32_t message, PfLParam) {
  if (message == PSCB_INITIALIZED) pfSetDlgItemText(sheet, IDOK, "Fly");
}

}  // namespace

void feResetSelector() {
  feCloseSelector();
  gSelector = SelectorState{};
  ofResetSettings();
}

void feSubmit(const char* format, int32_t value) {
  char line[40];
  snprintf(line, sizeof line, format, value);
  cmSubmitLine(line);
}

void feOpenPlaneSelector(int32_t start) {
  ssLogStep("feOpenPlaneSelector");
  // Online the sheet is the overlay toolkit's modeless one.
  if (gNetworkActive) {
    feOpenOnlineSelector(start);
    return;
  }
  // Without the dialog library there are no pages to show.
  if (gSelector.open || !gDialogLibrary) return;
  const PfPropSheetPage pages[FE_OFFLINE_PAGES] = {
      {PSP_USETITLE, gDialogLibrary, FE_DLG_PLANE, nullptr, 0, fePlanePageProc, "Plane", 0},
      {PSP_USETITLE, gDialogLibrary, FE_DLG_FIELD, nullptr, 0, feFieldPageProc, "Field", 0},
      {PSP_USETITLE, gDialogLibrary, FE_DLG_GAME, nullptr, 0, feGamePageProc, "Game", 0},
  };
  PfPropSheetHeader header{PSH_NOAPPLYNOW | PSH_USECALLBACK, gMainWindow, "PLANE SELECTOR", FE_OFFLINE_PAGES, 2,
                           pages, nameFlyButton};
  gSelector.open = 1;
  PfResult result = pfPropertySheet(&header);
  gSelector.open = 0;
  if (result == 1) cmSubmitLine(".fly");
}
