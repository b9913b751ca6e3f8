// The overlay property sheet: a multi-page sheet painted into the 3D frame.
// The caller fills a header and one record per page, as for the window
// system's sheets; the sheet is an overlay dialog (template 111 of the
// dialog library: a close button, id 2, and room for the tab strip at the
// top) holding every page as an overlay dialog. The tab strip is the
// sheet's own: a row of skinned tabs along its top edge, clicked with the
// mouse or stepped with Ctrl+Tab. Pages get the usual notifications
// (WM_NOTIFY with an NMHDR): PSN_KILLACTIVE before they are left,
// PSN_SETACTIVE when shown, PSN_APPLY for every page before any is
// destroyed by the close button. The pages' own OK and Cancel reach the
// sheet as UI_PSM_PRESSBUTTON.
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_winmsg.h"

#include <cstdint>

enum : int32_t { PSN_SETACTIVE = -200, PSN_KILLACTIVE = -201, PSN_APPLY = -202 };
enum : uint32_t {
  PSM_ISDIALOGMESSAGE = 1141,      // lParam -> PfMsg; result 1 when a page or the sheet took it
  PSM_GETCURRENTPAGEHWND = 1142,   // result: the current page, 0 without pages
  PSM_SETCURSEL_INDEX = 0x0400 + 120,  // wParam: the page to switch to (the tab strip's click)
  // wParam UI_PSBTN_: OK applies every page and closes them (as the close
  // button), Apply applies every page, Cancel closes them without applying.
  UI_PSM_PRESSBUTTON = 0x0400 + 112,
  UI_PSM_SETCURSEL = 0x0400 + 101,  // as PSM_SETCURSEL_INDEX
};
enum { UI_PSBTN_OK = 3, UI_PSBTN_APPLYNOW = 4, UI_PSBTN_CANCEL = 5 };
enum : uint32_t { PSP_USETITLE = 8 };
enum { UI_SHEET_TEMPLATE = 111, UI_SHEET_TAB_ID = 1012, UI_SHEET_CLOSE_ID = 2, UI_SHEET_MAX_PAGES = 16 };

// What a page receives with WM_NOTIFY (wParam 0, lParam -> this): the
// window system's notification header, so that a page serves the window
// system's sheets and this one alike.
struct UiNotifyHeader {
  PfWindow from;  // the sheet
  uintptr_t id;   // 0 (laid out as the window system's notify header)
  int32_t code;   // PSN_...
};

struct UiSheetPage {
  uint32_t flags;       // PSP_USETITLE: the tab shows title
  uint16_t templateId;  // in the header's module
  PfDlgProc proc;
  const char* title;
  PfLParam param;       // the page's own data; the page's WM_INITDIALOG gets a pointer to this record
};

struct UiSheetHeader {
  PfWindow parent;
  PfResLib module;       // of the page templates
  int32_t pageCount;     // at most UI_SHEET_MAX_PAGES
  int32_t startPage;
  const UiSheetPage* pages;
  // Offered every message of the sheet first (WM_INITDIALOG included); a
  // non-zero answer ends the handling.
  PfWndProc preHandler;
  const char* caption;
};

// Creates the sheet (through apCreatePanelDialog) over header->parent; the
// window, or 0. The header and pages are copied.
PfWindow uiCreatePropertySheet(const UiSheetHeader* header);
// The sheet's current page (0 without pages) and page count.
PfWindow uiSheetCurrentPage(PfWindow sheet);
int32_t uiSheetPageCount(PfWindow sheet);
// The label of tab index; null outside.
const char* uiSheetTabTitle(PfWindow sheet, int32_t index);
// Where tab index is drawn, in screen coordinates: 1, or 0 outside.
int uiSheetTabRect(PfWindow sheet, int32_t index, PfRect* out);
// Switches to page index as a click on its tab does; 0, or -1 when out of range.
int uiSheetSelectPage(PfWindow sheet, int32_t index);
