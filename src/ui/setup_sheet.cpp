// The setup sheet: its pages, the modal and modeless forms, and the common
// run of a page procedure.
#include "ui/setup.h"

#include "core/console.h"
#include "core/program_vars.h"
#include "core/steplog.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_window.h"
#include "ui/setup_internal.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Opens the setup pages and drives them. suOpenSetup runs the modal property sheet over the whole
// page table, or hands over to the overlay sheet during a flight. Whichever sheet hosts a page,
// its messages pass through suRunPage, which turns them into calls of that page's SetupPageOps:
// open fills the controls, control follows the user's changes, apply stores them. The small
// helpers at the end move values between controls and variables, and the numeric ones clamp to a
// range given by the caller.
struct SheetState {
  int32_t modal;  // the pages belong to the modal sheet
};
SheetState gSheet;

}  // namespace

// The tabs' labels are short, so that the ten fit the 640-pixel front end;
// the pages' captions in the templates give the long names.
const SetupPageKind kSuPages[SU_PAGES] = {
    {SU_DLG_STICK, suStickPageProc, "Stick"},
    {SU_DLG_FLIGHT, suFlightPageProc, "Flight"},
    {SU_DLG_SOUND, suSoundPageProc, "Sound"},
    {SU_DLG_HTH, suHthPageProc, "HTH"},
    {SU_DLG_COLORS, suColorsPageProc, "Colors"},
    {SU_DLG_VIDEO, suVideoPageProc, "Video"},
    {SU_DLG_FORCE, suStickForcePageProc, "Force"},
    {SU_DLG_NETWORK, suNetworkPageProc, "Network"},
    {SU_DLG_KEYS, suKeyboardPageProc, "Keys"},
    {SU_DLG_BUTTONS, suJoystickMapperProc, "Buttons"},
};

const char* const kSuRouteHosts[3] = {"arena.talvenor.net", "192.0.2.17", "198.51.100.17"};

void suOpenSetup(int32_t modal) {
  ssLogStep("suOpenSetup");
  if (suSetupWindow()) return;
  if (!gDialogLibrary) {
    apMessageBox("The setup pages cannot be shown: the dialog library tvdlgs.dll is missing.", "Setup", AP_BOX_OK);
    return;
  }
  // Set before either sheet exists, because pages ask suModal while they open: suShowOverlayNotes
  // picks its text by it.
  gSheet.modal = modal ? 1 : 0;
  // In a flight: the modeless sheet of the first five pages over the 3D view.
  if (!modal) return suOpenOverlaySetup();
  // A local array is enough here, since the modal call below returns only after the sheet has
  // closed. The overlay's sheet outlives its opening call and so keeps its pages in a global.
  PfPropSheetPage pages[SU_PAGES];
  for (int i = 0; i < SU_PAGES; i++)
    pages[i] = PfPropSheetPage{PSP_USETITLE, gDialogLibrary, kSuPages[i].dialog, nullptr, 0, kSuPages[i].proc,
                               kSuPages[i].title, 1};
  PfPropSheetHeader header{0, gMainWindow, "Setup", (uint32_t)SU_PAGES, 0, pages, nullptr};
  pfPropertySheet(&header);
}

int suModal() { return gSheet.modal; }

// ops.other sees each message first and, by returning nonzero, ends the handling with the result
// it set. The control, close and other entries may be null; open and apply must be present.
PfResult suRunPage(const SetupPageOps& ops, PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  PfResult result = 0;
  if (ops.other && ops.other(page, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_INITDIALOG:
      ops.open(page);
      return 1;
    case WM_COMMAND:
      // OK or Cancel given to a page (not from one of its controls) is the sheet's.
      if (!lParam && ((wParam & 0xFFFF) == IDOK || (wParam & 0xFFFF) == IDCANCEL)) {
        // Posted rather than sent, so this procedure has returned before the sheet acts on the
        // button and perhaps destroys the page.
        pfPostMessage(pfGetParent(page), PSM_PRESSBUTTON, (wParam & 0xFFFF) == IDOK ? PSBTN_OK : PSBTN_CANCEL, 0);
        return 1;
      }
      if (ops.control) ops.control(page, (int32_t)(wParam & 0xFFFF), (int32_t)((wParam >> 16) & 0xFFFF));
      if (lParam) pfSendMessage(pfGetParent(page), PSM_CHANGED, (PfWParam)page, 0);
      return 1;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // For a trackbar the third argument is the scroll code, not a notification code, so a page's
      // control function must tell the two apart by id.
      if (ops.control && lParam)
        ops.control(page, (int32_t)pfGetWindowLong((PfWindow)lParam, GWL_ID), (int32_t)(wParam & 0xFFFF));
      pfSendMessage(pfGetParent(page), PSM_CHANGED, (PfWParam)page, 0);
      return 1;
    case WM_NOTIFY: {
      const PfNmHdr* header = (const PfNmHdr*)lParam;
      if (!header || header->code != PSN_APPLY) return 0;
      // A dialog procedure's return value only says that the message was handled; the sheet reads
      // the answer to PSN_APPLY from DWL_MSGRESULT.
      pfSetWindowLong(page, DWL_MSGRESULT, ops.apply(page));
      return 1;
    }
    case WM_DESTROY:
      if (ops.close) ops.close(page);
      return 0;
  }
  return 0;
}

int32_t suClamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

// Both limits are tested before the cast, so it cannot overflow. Adding 0.5 then rounds a positive
// value to the nearest: 2.4 gives 2, 2.5 gives 3.
int32_t suRound(double value, int32_t low, int32_t high) {
  if (!(value > low)) return low;  // NaN too
  if (value >= high) return high;
  return (int32_t)(value + 0.5);
}

// The range travels as two 16-bit halves, low end in the low word, so both ends must fit. It is
// set before the position, which the control would otherwise limit to its old range.
void suSetTrackbar(PfWindow page, int32_t id, int32_t low, int32_t high, int32_t position) {
  pfSendDlgItemMessage(page, id, TBM_SETRANGE, 0, (PfLParam)((uint32_t)low | (uint32_t)high << 16));
  pfSendDlgItemMessage(page, id, TBM_SETPOS, 1, suClamp(position, low, high));
}

int32_t suTrackbar(PfWindow page, int32_t id) { return (int32_t)pfSendDlgItemMessage(page, id, TBM_GETPOS, 0, 0); }

void suCheck(PfWindow page, int32_t id, int32_t on) { pfCheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED); }

int32_t suChecked(PfWindow page, int32_t id) { return (pfIsDlgButtonChecked(page, id) & BST_CHECKED) ? 1 : 0; }

void suChooseRadio(PfWindow page, const int32_t* ids, int count, int32_t index) {
  for (int i = 0; i < count; i++) suCheck(page, ids[i], i == index);
}

int32_t suChosenRadio(PfWindow page, const int32_t* ids, int count, int32_t fallback) {
  for (int i = 0; i < count; i++)
    if (suChecked(page, ids[i])) return i;
  return fallback;
}

void suSetInt(PfWindow page, int32_t id, int32_t value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  pfSetDlgItemText(page, id, text);
}

// Text without a leading number gives the fallback unclamped, so a caller can pass a value outside
// the range to detect it. With 0..100, "150" gives 100 and "12x" gives 12.
int32_t suGetInt(PfWindow page, int32_t id, int32_t low, int32_t high, int32_t fallback) {
  char text[32];
  pfGetDlgItemText(page, id, text, sizeof text);
  char* end = nullptr;
  long value = strtol(text, &end, 10);
  if (end == text) return fallback;
  return value < low ? low : value > high ? high : (int32_t)value;
}

void suShow(PfWindow page, int32_t id, int show) { pfShowWindow(pfGetDlgItem(page, id), show ? SW_SHOW : SW_HIDE); }
