// Property sheets: a captioned window of pages under a tab control, with
// OK, Cancel and Apply. Each page is a dialog from a template with its own
// procedure; it hears of the sheet through WM_NOTIFY (wParam 0, lParam a
// PfPshNotify whose header comes from the sheet) and answers through
// DWL_MSGRESULT (pf_dialog.h):
//   PSN_SETACTIVE   the page is about to show (after creation: the start page)
//   PSN_KILLACTIVE  the page is left; a non-zero answer keeps it
//   PSN_APPLY       OK or Apply: every page in order, before any page is
//                   destroyed; PSNRET_INVALID keeps the sheet open on it
//   PSN_QUERYCANCEL Cancel was asked for; a non-zero answer refuses it
//   PSN_RESET       the sheet is cancelled (nothing was applied by it)
// A tab switch sends one PSN_KILLACTIVE to the page left and one
// PSN_SETACTIVE to the page shown. OK sends PSN_KILLACTIVE, then PSN_APPLY to
// every page (lParam 1), then closes; Apply does the same (lParam 0) and
// activates the page again; Cancel, Esc and closing the window send
// PSN_QUERYCANCEL to the current page and PSN_RESET to every page. Pages send
// PSM_CHANGED to make Apply available.
//
// A modal sheet runs its own message loop and returns 1 when something was
// applied, 0 when not, -1 when it could not be built. A modeless sheet
// (PSH_MODELESS) returns its window; the caller's loop hands messages to it
// with PSM_ISDIALOGMESSAGE and, once PSM_GETCURRENTPAGEHWND answers 0 (its
// pages are gone after OK or Cancel), destroys it.
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_dialog.h"

enum : uint32_t { PSP_USETITLE = 0x0008 };
enum : uint32_t { PSH_NOAPPLYNOW = 0x0080, PSH_USECALLBACK = 0x0100, PSH_MODELESS = 0x0400 };

struct PfPropSheetPage {
  uint32_t flags;
  PfResLib lib;           // the library of the template, with templateId ...
  uint16_t templateId;
  const uint8_t* tmpl;    // ... or the template's bytes
  uint32_t tmplSize;
  PfDlgProc proc;
  const char* title;      // the tab's label with PSP_USETITLE, else the page's caption
  PfLParam param;         // for the page; WM_INITDIALOG gets a pointer to this record
};

// Called with PSCB_INITIALIZED once the sheet and its pages are built.
enum { PSCB_INITIALIZED = 1 };
typedef void (*PfPropSheetCallback)(PfWindow sheet, uint32_t message, PfLParam param);

struct PfPropSheetHeader {
  uint32_t flags;  // PSH_
  PfWindow parent;
  const char* caption;
  uint32_t pages, startPage;
  const PfPropSheetPage* page;
  PfPropSheetCallback callback;  // with PSH_USECALLBACK
};

enum {
  PSN_SETACTIVE = -200, PSN_KILLACTIVE = -201, PSN_APPLY = -202, PSN_RESET = -203, PSN_QUERYCANCEL = -209,
};
enum { PSNRET_NOERROR = 0, PSNRET_INVALID = 1, PSNRET_INVALID_NOCHANGEPAGE = 2 };
struct PfPshNotify {
  PfNmHdr hdr;
  PfLParam lParam;  // PSN_APPLY: 1 when the sheet closes after it
};

enum : uint32_t {
  PSM_SETCURSEL = WM_USER + 101,   // wParam the page: switches as a click on its tab does
  PSM_CHANGED = WM_USER + 104,     // Apply becomes available
  PSM_UNCHANGED = WM_USER + 109,
  PSM_APPLY = WM_USER + 110,       // as the Apply button; 1 when every page took it
  PSM_PRESSBUTTON = WM_USER + 112, // wParam PSBTN_
  PSM_GETTABCONTROL = WM_USER + 116,
  PSM_ISDIALOGMESSAGE = WM_USER + 117,   // lParam the PfMsg; 1 when the sheet took it
  PSM_GETCURRENTPAGEHWND = WM_USER + 118,
};
enum { PSBTN_OK = 3, PSBTN_APPLYNOW = 4, PSBTN_CANCEL = 5 };
// The sheet's own controls.
enum { PF_SHEET_TAB_ID = 0x3020, PF_SHEET_APPLY_ID = 0x3021 };
enum { PF_SHEETS = 4, PF_SHEET_PAGES = 16 };

PfResult pfPropertySheet(const PfPropSheetHeader* header);
