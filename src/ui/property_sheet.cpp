/*
 * Runs tabbed sheets whose pages are separate dialogs, with state in a fixed table of slots looked
 * up by window handle. WM_INITDIALOG claims a slot, copies the caller's header and page records
 * and builds the pages; WM_DESTROY clears it. Clicks, Ctrl+Tab, messages and the public calls all
 * switch pages through select(), which leaves the old page before entering the new one. Painting
 * goes from the sheet to its current page. Closing applies the pages, unless cancelled, and
 * destroys them, but leaves the sheet's own window standing.
 */
#include "ui/property_sheet.h"

#include "core/program_vars.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/texture_font.h"
#include "ui/overlay_controls.h"
#include "ui/overlay_dialog.h"
#include "ui/panels.h"
#include "ui/skin.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

static_assert(sizeof(UiNotifyHeader) == sizeof(PfNmHdr) && offsetof(UiNotifyHeader, code) == offsetof(PfNmHdr, code),
              "pages read the sheet's notifications as the window system's");

namespace {

enum {
  MAX_SHEETS = 4,
  TAB_SKIN = 107,
  TAB_HEIGHT = 24,
  TAB_MIN_WIDTH = 52,
  TAB_PADDING = 14,
  MARGIN = 4,
  TITLE_TEXT = 64,
  LABEL_FONT = 1,
};

// One open sheet. The tab labels and page records are kept here, so the caller's may go once the
// sheet is created.
struct Sheet {
  PfWindow window;  // 0 while free
  UiSheetHeader header;
  UiSheetPage pages[UI_SHEET_MAX_PAGES];
  char titles[UI_SHEET_MAX_PAGES][TITLE_TEXT];
  PfWindow pageWindows[UI_SHEET_MAX_PAGES];
  int32_t pageCount;
  int32_t current;
  PfRect tabs[UI_SHEET_MAX_PAGES];  // in the sheet's client coordinates
};

struct Sheets {
  Sheet sheets[MAX_SHEETS];
  int32_t initialising;  // move, size and tab changes are ignored meanwhile
  UiSharedSkin tabSkin;
};
Sheets gSheets;

// The test for a null window matters: free slots hold window 0 and would otherwise match it.
Sheet* sheetOf(PfWindow window) {
  for (Sheet& s : gSheets.sheets)
    if (window && s.window == window) return &s;
  return nullptr;
}

// Does nothing for a page that could not be created. The header can live on the stack because a
// sent message is handled before the call returns.
void notifyPage(Sheet* s, int32_t page, int32_t code) {
  if (page < 0 || page >= s->pageCount || !s->pageWindows[page]) return;
  UiNotifyHeader hdr = {s->window, 0, code};
  pfSendMessage(s->pageWindows[page], WM_NOTIFY, 0, (PfLParam)&hdr);
}

// The page is already hidden when it hears PSN_KILLACTIVE, and its answer is not read, so a page
// cannot refuse to be left.
void leavePage(Sheet* s) {
  PfWindow page = s->current < s->pageCount ? s->pageWindows[s->current] : 0;
  if (page) pfShowWindow(page, SW_HIDE);
  notifyPage(s, s->current, PSN_KILLACTIVE);
}

void enterPage(Sheet* s) {
  PfWindow page = s->current < s->pageCount ? s->pageWindows[s->current] : 0;
  if (page) pfShowWindow(page, SW_SHOW);
  notifyPage(s, s->current, PSN_SETACTIVE);
}

// A click beside the tabs arrives here as -1 and is turned away. Choosing the current page
// succeeds without sending any notification.
int select(Sheet* s, int32_t index) {
  if (index < 0 || index >= s->pageCount) return -1;
  if (index == s->current || gSheets.initialising) return 0;
  leavePage(s);
  s->current = index;
  enterPage(s);
  return 0;
}

// A label 20 pixels wide needs 20 + 14 = 34 and is raised to 52, so the first tab spans x 4 to 56
// and the second starts at 58.
void layoutTabs(Sheet* s) {
  int32_t x = MARGIN, size = rnGetFontSize(LABEL_FONT);
  for (int32_t i = 0; i < s->pageCount; i++) {
    int32_t width = rnTextWidth(s->titles[i], (int32_t)strlen(s->titles[i]), size) + TAB_PADDING;
    if (width < TAB_MIN_WIDTH) width = TAB_MIN_WIDTH;
    s->tabs[i] = PfRect{x, MARGIN, x + width, MARGIN + TAB_HEIGHT};
    x += width + 2;
  }
}

void paintTabs(Sheet* s) {
  PfPoint origin = {0, 0};
  pfClientToScreen(s->window, &origin);
  for (int32_t i = 0; i < s->pageCount; i++) {
    // Tabs are stored in client coordinates and shifted at each paint, so they follow the sheet
    // without a new layout.
    PfRect r = {s->tabs[i].left + origin.x, s->tabs[i].top + origin.y, s->tabs[i].right + origin.x,
                s->tabs[i].bottom + origin.y};
    skDrawButtonTexture(uiUseSharedSkin(&gSheets.tabSkin, TAB_SKIN), i == s->current ? 1 : 0, s->titles[i], &r);
  }
}

// Builds the pages, sizes the sheet round the largest and puts the close
// button at the top right.
void buildPages(Sheet* s) {
  int32_t maxWidth = 0, maxHeight = 0;
  for (int32_t i = 0; i < s->pageCount; i++) {
    UiSheetPage* page = &s->pages[i];
    // The page gets a pointer to the slot's own copy of its record, valid until the slot is
    // cleared. A page that cannot be made keeps its tab, with window 0.
    PfWindow w = apCreatePanelDialog(s->header.module, page->templateId, s->window, page->proc, (PfLParam)page);
    s->pageWindows[i] = w;
    if ((page->flags & PSP_USETITLE) && page->title)
      snprintf(s->titles[i], TITLE_TEXT, "%s", page->title);
    else if (w)
      pfGetWindowText(w, s->titles[i], TITLE_TEXT);
    PfRect r = {0, 0, 0, 0};
    if (w) pfGetWindowRect(w, &r);
    if (r.right - r.left > maxWidth) maxWidth = r.right - r.left;
    if (r.bottom - r.top > maxHeight) maxHeight = r.bottom - r.top;
  }
  // Needs every title, so it follows the loop; the width below in turn needs the right edge of the
  // last tab.
  layoutTabs(s);
  int32_t tabsRight = s->pageCount ? s->tabs[s->pageCount - 1].right : MARGIN;
  PfWindow close = pfGetDlgItem(s->window, UI_SHEET_CLOSE_ID);
  PfRect closeRect = {0, 0, 0, 0};
  if (close) pfGetWindowRect(close, &closeRect);
  int32_t closeWidth = closeRect.right - closeRect.left, closeHeight = closeRect.bottom - closeRect.top;
  int32_t width = maxWidth + 2 * MARGIN;
  // Wide enough for the tabs plus the close button: a 300-pixel page, tabs ending at 330 and a
  // 20-pixel button give 358, not 308.
  if (width < tabsRight + closeWidth + 2 * MARGIN) width = tabsRight + closeWidth + 2 * MARGIN;
  int32_t pageTop = MARGIN + TAB_HEIGHT + 2;
  int32_t height = pageTop + maxHeight + MARGIN;
  pfMoveWindow(s->window, 0, 20, width, height);
  for (int32_t i = 0; i < s->pageCount; i++)
    if (s->pageWindows[i]) pfMoveWindow(s->pageWindows[i], MARGIN, pageTop, maxWidth, maxHeight);
  // The close button stays on the screen (the parent's client area).
  PfRect screen = {0, 0, 0, 0};
  if (!pfGetClientRect(pfGetParent(s->window), &screen) || screen.right <= 0)
    pfGetScreenSize(&screen.right, &screen.bottom);
  int32_t right = width - MARGIN;
  // The sheet lies at x 0 of its parent, so the two widths compare directly: an 800-pixel sheet on
  // a 640-pixel screen has the button end at 639 instead of 796.
  if (screen.right > 0 && right > screen.right - 1) right = screen.right - 1;
  if (close) pfMoveWindow(close, right - closeWidth, 5, closeWidth, closeHeight);
}

void applyPages(Sheet* s) {
  for (int32_t i = 0; i < s->pageCount; i++) notifyPage(s, i, PSN_APPLY);
}

// Close: every page is told to apply (unless cancelled) before any page is
// destroyed.
void closePages(Sheet* s, int apply = 1) {
  if (apply) applyPages(s);
  int32_t count = s->pageCount;
  // The count drops to 0 before the first page is destroyed, so messages arriving meanwhile find a
  // sheet without pages rather than a half-destroyed set.
  s->pageCount = 0;
  s->current = 0;
  for (int32_t i = 0; i < count; i++) {
    if (s->pageWindows[i] && pfIsWindow(s->pageWindows[i])) pfDestroyWindow(s->pageWindows[i]);
    s->pageWindows[i] = 0;
  }
}

int tabAt(const Sheet* s, PfLParam lp) {
  // The casts keep the sign: a position just left of the client area arrives as 0xFFFF and must
  // read as -1, not 65535.
  int32_t x = (int16_t)(lp & 0xFFFF), y = (int16_t)((lp >> 16) & 0xFFFF);
  for (int32_t i = 0; i < s->pageCount; i++)
    if (x >= s->tabs[i].left && x < s->tabs[i].right && y >= s->tabs[i].top && y < s->tabs[i].bottom) return i;
  return -1;
}

// The keyboard of the sheet: Ctrl+Tab steps the pages; the current page's
// controls take the keys before the sheet's own.
int dialogMessage(Sheet* s, const PfMsg* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && pfGetKeyState(VK_CONTROL) && s->pageCount > 0) {
    // Stepping back adds pageCount - 1 so the remainder never goes negative: with 4 pages, page 0
    // goes to (0 + 3) % 4 = 3.
    int32_t step = pfGetKeyState(VK_SHIFT) ? s->pageCount - 1 : 1;
    select(s, (s->current + step) % s->pageCount);
    return 1;
  }
  if (s->current < s->pageCount && s->pageWindows[s->current] && pfIsDialogMessage(s->pageWindows[s->current], msg))
    return 1;
  return pfIsDialogMessage(s->window, msg);
}

// Messages for a window without a slot are left unhandled; the slot is claimed in WM_INITDIALOG,
// whose lParam is the caller's header.
PfResult sheetProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  Sheet* s = sheetOf(w);
  if (m == WM_INITDIALOG && !s) {
    for (Sheet& free : gSheets.sheets)
      if (!free.window && !s) s = &free;
    if (!s || !lp) return 1;
    const UiSheetHeader* h = (const UiSheetHeader*)lp;
    *s = Sheet{};
    s->window = w;
    s->header = *h;
    s->pageCount = h->pageCount < 0 ? 0 : h->pageCount > UI_SHEET_MAX_PAGES ? UI_SHEET_MAX_PAGES : h->pageCount;
    for (int32_t i = 0; i < s->pageCount; i++) s->pages[i] = h->pages[i];
    // From here on the header must not point at the caller's array, which may vanish after
    // creation. Title strings are still the caller's until buildPages copies them.
    s->header.pages = s->pages;
    if (h->caption) pfSetWindowText(w, h->caption);
  }
  if (!s) return 0;
  if (s->header.preHandler) {
    if (PfResult r = s->header.preHandler(w, m, wp, lp)) return r;
    // The handler may have destroyed the sheet, which clears its slot, so the slot is looked up
    // again before use.
    if (!(s = sheetOf(w))) return 0;
  }
  switch (m) {
    case WM_INITDIALOG:
      // While this is set select() changes nothing, so a page that asks for a switch during its
      // own creation cannot disturb the half-built sheet.
      gSheets.initialising = 1;
      buildPages(s);
      if (s->header.startPage > 0 && s->header.startPage < s->pageCount) {
        // Switches by hand because select() ignores requests while initialising is set.
        leavePage(s);
        s->current = s->header.startPage;
        enterPage(s);
      }
      gSheets.initialising = 0;
      return 1;
    case WM_SHOWWINDOW:
      // Showing or hiding the whole sheet counts as entering or leaving its current page, with the
      // same notifications.
      if (wp) enterPage(s);
      else leavePage(s);
      return 1;
    case WM_LBUTTONDOWN:
      select(s, tabAt(s, lp));
      return 1;
    case WM_COMMAND:
      if ((wp & 0xFFFF) != UI_SHEET_CLOSE_ID) return 0;
      closePages(s);
      return 1;
    case UI_PSM_PRESSBUTTON:
      if (wp == UI_PSBTN_APPLYNOW) applyPages(s);
      else if (wp == UI_PSBTN_OK || wp == UI_PSBTN_CANCEL) closePages(s, wp == UI_PSBTN_OK);
      return 1;
    case PSM_ISDIALOGMESSAGE:
      // The answer goes through uiSetDialogResult because a dialog procedure's return value only
      // says whether the message was handled.
      uiSetDialogResult(w, lp ? dialogMessage(s, (const PfMsg*)lp) : 0);
      return 1;
    case PSM_GETCURRENTPAGEHWND:
      uiSetDialogResult(w, s->pageCount ? (PfResult)s->pageWindows[s->current] : 0);
      return 1;
    case PSM_SETCURSEL_INDEX:
    case UI_PSM_SETCURSEL:
      uiSetDialogResult(w, select(s, (int32_t)wp));
      return 1;
    case UIM_PAINT:
      uiDrawDialogBackground(w);
      paintTabs(s);
      // Only the current page is painted, and last, so that it lies over the background.
      if (s->current < s->pageCount && s->pageWindows[s->current])
        pfSendMessage(s->pageWindows[s->current], UIM_PAINT, wp, lp);
      return 1;
    case UIM_DRAWITEM:
      return 1;
    case UIM_GDIPASS:
      if (s->current < s->pageCount && s->pageWindows[s->current])
        pfSendMessage(s->pageWindows[s->current], UIM_GDIPASS, wp, lp);
      return 1;
    case WM_DESTROY:
      *s = Sheet{};
      // One skin serves all sheets. paintTabs asks for it anew for each tab and keeps no handle of
      // its own.
      uiFreeSharedSkin(&gSheets.tabSkin);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

PfWindow uiCreatePropertySheet(const UiSheetHeader* header) {
  if (!header) return 0;
  // WM_INITDIALOG is handled inside this call, so header, page array and strings need to live only
  // until it returns.
  return apCreatePanelDialog(gDialogLibrary, UI_SHEET_TEMPLATE, header->parent, sheetProc, (PfLParam)header);
}

PfWindow uiSheetCurrentPage(PfWindow sheet) {
  Sheet* s = sheetOf(sheet);
  return s && s->pageCount ? s->pageWindows[s->current] : 0;
}

int32_t uiSheetPageCount(PfWindow sheet) {
  Sheet* s = sheetOf(sheet);
  return s ? s->pageCount : 0;
}

// 0 does not prove a switch: it is also the answer for the page already current and for a request
// made while a sheet is being built.
int uiSheetSelectPage(PfWindow sheet, int32_t index) {
  Sheet* s = sheetOf(sheet);
  return s ? select(s, index) : -1;
}

const char* uiSheetTabTitle(PfWindow sheet, int32_t index) {
  Sheet* s = sheetOf(sheet);
  // Points into the sheet's slot: copy the text if it must outlive the sheet.
  return s && index >= 0 && index < s->pageCount ? s->titles[index] : nullptr;
}

int uiSheetTabRect(PfWindow sheet, int32_t index, PfRect* out) {
  Sheet* s = sheetOf(sheet);
  if (!s || index < 0 || index >= s->pageCount) return 0;
  PfPoint origin = {0, 0};
  pfClientToScreen(s->window, &origin);
  const PfRect& t = s->tabs[index];
  *out = PfRect{t.left + origin.x, t.top + origin.y, t.right + origin.x, t.bottom + origin.y};
  return 1;
}
