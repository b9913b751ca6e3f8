/*
 * Builds a window of tabbed dialog pages with its buttons and, for a modal sheet, runs a message
 * loop until the sheet ends. Open sheets live in a fixed table of slots that the dialog procedure
 * searches by window; build takes a slot and WM_DESTROY clears it. Tab clicks, buttons, keys and
 * PSM_ messages arrive at that procedure, which asks the pages through WM_NOTIFY and acts on their
 * answers. Ending a sheet destroys its pages but not its window: pfPropertySheet destroys that for
 * a modal sheet, the caller for a modeless one.
 */
#include "platform/win/pf_propsheet.h"

#include "platform/win/pf_controls.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstdio>
#include <cstring>

namespace {

enum { MARGIN = 8, BUTTON_W = 88, BUTTON_H = 26, BUTTON_GAP = 6 };

// pages[i], page[i] and tab i share one index. pages[i] is 0 when that page's dialog could not be
// made, and current is -1 before the start page is chosen and after finish.
struct Sheet {
  PfWindow window;  // 0 while free
  PfWindow tab;
  uint32_t flags;
  int32_t count, current;
  PfWindow pages[PF_SHEET_PAGES];
  PfPropSheetPage page[PF_SHEET_PAGES];
  uint8_t modal, ended, applied;
};
Sheet gSheets[PF_SHEETS];

Sheet* sheetOf(PfWindow w) {
  for (Sheet& s : gSheets)
    if (w && s.window == w) return &s;
  return nullptr;
}

// A page that could not be created answers 0, so it refuses nothing and counts as having taken
// PSN_APPLY. The notification lives on this stack frame, so a page must not keep the pointer.
PfResult tellPage(Sheet* s, int32_t i, int32_t code, PfLParam lParam = 0) {
  if (i < 0 || i >= s->count || !pfIsWindow(s->pages[i])) return 0;
  PfPshNotify n = {};
  n.hdr.from = s->window;
  n.hdr.code = code;
  n.lParam = lParam;
  return pfSendMessage(s->pages[i], WM_NOTIFY, 0, (PfLParam)&n);
}

// Shows or hides page i; the focus leaves a page that hides for the tabs.
void showPage(Sheet* s, int32_t i, int show) {
  if (i < 0 || i >= s->count || !pfIsWindow(s->pages[i])) return;
  if (!show && pfIsChild(s->pages[i], pfGetFocus())) pfSetFocus(s->tab);
  pfShowWindow(s->pages[i], show ? SW_SHOW : SW_HIDE);
}

// Moves from the current page to page i: one PSN_KILLACTIVE to the page left
// (which may refuse), one PSN_SETACTIVE to the page shown. 1 when it moved.
int switchTo(Sheet* s, int32_t i) {
  if (i < 0 || i >= s->count || i == s->current) return 0;
  if (tellPage(s, s->current, PSN_KILLACTIVE)) return 0;
  int32_t old = s->current;
  s->current = i;
  pfSendMessage(s->tab, TCM_SETCURSEL, (PfWParam)i, 0);
  tellPage(s, i, PSN_SETACTIVE);
  // The new page is shown before the old one is hidden, so there is no moment without a page
  // between the two.
  showPage(s, i, 1);
  showPage(s, old, 0);
  return 1;
}

void enableApply(Sheet* s, int on) {
  if (PfWindow apply = pfGetDlgItem(s->window, PF_SHEET_APPLY_ID)) {
    pfEnableWindow(apply, on);
    pfInvalidateRect(apply, nullptr, 1);
  }
}

// The sheet is done: its pages go (after every notification), a modal loop ends.
void finish(Sheet* s, int result) {
  for (int32_t i = 0; i < s->count; i++)
    if (pfIsWindow(s->pages[i])) pfDestroyWindow(s->pages[i]);
  // A count of 0 marks the ended sheet: the modal loop stops, apply and cancel do nothing more,
  // and PSM_GETCURRENTPAGEHWND answers 0, which tells a modeless caller to destroy the window.
  s->count = 0;
  s->current = -1;
  s->ended = 1;
  s->applied = (uint8_t)result;
}

// OK (close 1) or Apply: 1 when every page took it.
int apply(Sheet* s, int close) {
  if (s->count == 0 || tellPage(s, s->current, PSN_KILLACTIVE)) return 0;
  for (int32_t i = 0; i < s->count; i++) {
    PfResult r = tellPage(s, i, PSN_APPLY, close);
    // PSNRET_INVALID brings the refusing page to the front; PSNRET_INVALID_NOCHANGEPAGE leaves the
    // current one there. If page 1 of three refuses, page 0 has already had its PSN_APPLY and page
    // 2 is not asked.
    if (r == PSNRET_INVALID || r == PSNRET_INVALID_NOCHANGEPAGE) {
      if (r == PSNRET_INVALID && i != s->current) {
        int32_t old = s->current;
        s->current = i;
        pfSendMessage(s->tab, TCM_SETCURSEL, (PfWParam)i, 0);
        showPage(s, i, 1);
        showPage(s, old, 0);
      }
      // The PSN_KILLACTIVE sent at the start is undone by activating the page that now shows.
      tellPage(s, s->current, PSN_SETACTIVE);
      return 0;
    }
  }
  // Remembered past this call, so that Cancel after an earlier Apply still ends the sheet with
  // result 1.
  s->applied = 1;
  enableApply(s, 0);
  if (close) finish(s, 1);
  else tellPage(s, s->current, PSN_SETACTIVE);
  return 1;
}

void cancel(Sheet* s) {
  if (s->count == 0 || tellPage(s, s->current, PSN_QUERYCANCEL)) return;
  for (int32_t i = 0; i < s->count; i++) tellPage(s, i, PSN_RESET);
  finish(s, s->applied ? 1 : 0);
}

// Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift (or Page Up)
// to the previous; 1 when the message was such a key.
int pageKey(Sheet* s, const PfMsg* msg) {
  if (msg->message != WM_KEYDOWN || !pfGetKeyState(VK_CONTROL) || s->count == 0) return 0;
  int back;
  if (msg->wParam == VK_TAB) back = pfGetKeyState(VK_SHIFT) != 0;
  else if (msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR) back = msg->wParam == VK_PRIOR;
  else return 0;
  // Going back adds count - 1 instead of subtracting 1, which keeps the remainder from turning
  // negative: with 3 pages, back from page 0 gives (0 + 2) % 3 = 2, and forward from page 2 gives
  // 0.
  switchTo(s, (s->current + (back ? s->count - 1 : 1)) % s->count);
  return 1;
}

PfResult sheetProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  Sheet* s = sheetOf(w);
  // Messages that come before WM_INITDIALOG has stored the window, or after WM_DESTROY has cleared
  // the record, end here.
  if (!s) return 0;
  switch (m) {
    case WM_INITDIALOG:
      return 0;  // the focus is placed once the pages are built
    case WM_NOTIFY: {
      const PfNmHdr* hdr = (const PfNmHdr*)lp;
      if (!hdr || hdr->from != s->tab) return 0;
      if (hdr->code == TCN_SELCHANGING) {
        // The answer to the tab control goes through DWL_MSGRESULT, where 1 keeps the old tab; the
        // return value just says that the notification was handled.
        pfSetWindowLong(w, DWL_MSGRESULT, tellPage(s, s->current, PSN_KILLACTIVE) ? 1 : 0);
        return 1;
      }
      if (hdr->code == TCN_SELCHANGE) {
        // The tab control has already changed its selection, while s->current still names the page
        // to hide. That page got its PSN_KILLACTIVE during TCN_SELCHANGING, so it is not sent
        // again.
        int32_t old = s->current, i = (int32_t)pfSendMessage(s->tab, TCM_GETCURSEL, 0, 0);
        s->current = i;
        tellPage(s, i, PSN_SETACTIVE);
        showPage(s, i, 1);
        if (old != i) showPage(s, old, 0);
      }
      return 1;
    }
    case WM_COMMAND:
      switch (wp & 0xFFFF) {
        case IDOK: apply(s, 1); return 1;
        case IDCANCEL: cancel(s); return 1;
        case PF_SHEET_APPLY_ID: apply(s, 0); return 1;
        default: return 0;
      }
    case PSM_CHANGED:
      enableApply(s, 1);
      return 1;
    case PSM_UNCHANGED:
      enableApply(s, 0);
      return 1;
    case PSM_SETCURSEL:
      return switchTo(s, (int32_t)wp);
    case PSM_APPLY:
      return apply(s, 0);
    case PSM_PRESSBUTTON:
      if (wp == PSBTN_OK) apply(s, 1);
      else if (wp == PSBTN_APPLYNOW) apply(s, 0);
      else if (wp == PSBTN_CANCEL) cancel(s);
      return 1;
    case PSM_GETTABCONTROL:
      return (PfResult)s->tab;
    case PSM_GETCURRENTPAGEHWND:
      return s->current >= 0 && s->current < s->count ? (PfResult)s->pages[s->current] : 0;
    case PSM_ISDIALOGMESSAGE: {
      const PfMsg* msg = (const PfMsg*)lp;
      // Messages for windows outside the sheet are left to the caller's loop. Page keys are tried
      // before pfIsDialogMessage, which has its own use for Tab.
      if (!msg || (msg->window != w && !pfIsChild(w, msg->window))) return 0;
      return pageKey(s, msg) || pfIsDialogMessage(w, msg);
    }
    // Frees the slot for another sheet. Code that holds a Sheet pointer across a call into a page
    // has to reckon with an emptied record.
    case WM_DESTROY:
      *s = Sheet{};
      return 0;
    default:
      return 0;
  }
}

void word(uint8_t* at, uint32_t v) {
  at[0] = (uint8_t)v;
  at[1] = (uint8_t)(v >> 8);
}

// The sheet's template: a popup with a caption and one control, the tab.
uint32_t sheetTemplate(uint8_t* b) {
  static const char kTab[] = PF_WC_TABCONTROL;
  // The fields skipped below (extended style, positions, menu, class, title, terminators) rely on
  // these zeros.
  memset(b, 0, 128);
  const uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  word(b, style & 0xFFFF), word(b + 2, style >> 16);
  word(b + 8, 1);      // one item
  uint32_t at = 24;    // header fields, no menu, no class, an empty title
  at = (at + 3) & ~3u;
  const uint32_t item = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  word(b + at, item & 0xFFFF), word(b + at + 2, item >> 16);
  word(b + at + 16, PF_SHEET_TAB_ID);
  at += 18;
  for (const char* c = kTab; *c; c++, at += 2) word(b + at, (uint8_t)*c);
  at += 2;             // the class name's end
  at += 2;             // an empty title
  at += 2;             // no creation data
  return at;
}

void place(PfWindow w, int32_t x, int32_t y, int32_t width, int32_t height) {
  pfSetWindowPos(w, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Builds the sheet, its pages and buttons; 0 when it cannot be built.
PfWindow build(const PfPropSheetHeader* h, int modal) {
  if (!h || h->pages == 0 || h->pages > PF_SHEET_PAGES || !h->page) return 0;
  Sheet* s = nullptr;
  for (Sheet& free : gSheets)
    if (!free.window && !s) s = &free;
  if (!s) return 0;
  uint8_t bytes[128];
  uint32_t size = sheetTemplate(bytes);
  *s = Sheet{};
  // The sheet's record must exist while the dialog is made: its procedure
  // looks it up by window, so the window is set at WM_INITDIALOG's time.
  PfWindow sheet = pfCreateDialogIndirect(bytes, size, h->parent, [](PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) -> PfResult {
    if (m == WM_INITDIALOG) {
      Sheet* pending = (Sheet*)lp;
      pending->window = w;
      pending->tab = pfGetDlgItem(w, PF_SHEET_TAB_ID);
    }
    return sheetProc(w, m, wp, lp);
  }, (PfLParam)s);
  // s->window is 0 here when WM_INITDIALOG did not arrive or the sheet was destroyed while being
  // made.
  if (!sheet || s->window != sheet) {
    if (sheet) pfDestroyWindow(sheet);
    *s = Sheet{};
    return 0;
  }
  s->flags = h->flags;
  s->modal = (uint8_t)modal;
  s->current = -1;
  pfSetWindowText(sheet, h->caption ? h->caption : "");

  // Pages, each hidden, the largest size kept.
  int32_t width = 0, height = 0;
  for (uint32_t i = 0; i < h->pages; i++) {
    // The page gets a pointer to this copy, not to the caller's array, so it stays usable until
    // the sheet's record is cleared.
    s->page[i] = h->page[i];
    const PfPropSheetPage& p = s->page[i];
    const uint8_t* tmpl = p.tmpl;
    uint32_t tmplSize = p.tmplSize;
    if (!tmpl) {
      PfResource res = pfResFind(p.lib, pfResNum(RT_DIALOG), pfResNum(p.templateId));
      tmpl = res ? (const uint8_t*)pfResLock(p.lib, res) : nullptr;
      tmplSize = res ? pfResSize(p.lib, res) : 0;
    }
    PfWindow page = tmpl ? pfCreateChildDialogIndirect(tmpl, tmplSize, sheet, p.proc, (PfLParam)&s->page[i]) : 0;
    // Creating a page runs its own procedure, which may destroy the sheet; WM_DESTROY has then
    // emptied the record and there is nothing left to build on.
    if (!pfIsWindow(sheet)) return 0;
    // A failed page is stored as 0 and still gets a tab, which keeps tab and page indexes equal.
    s->pages[s->count] = page;
    char label[PF_TAB_TEXT] = "";
    if ((p.flags & PSP_USETITLE) && p.title) snprintf(label, sizeof label, "%s", p.title);
    else if (page) pfGetWindowText(page, label, sizeof label);
    PfTcItem item = {TCIF_TEXT, 0, 0, label, 0, 0, 0};
    pfSendMessage(s->tab, TCM_INSERTITEM, (PfWParam)s->count, (PfLParam)&item);
    s->count++;
    PfRect r;
    if (page && pfGetClientRect(page, &r)) {
      width = r.right > width ? r.right : width;
      height = r.bottom > height ? r.bottom : height;
    }
  }

  // The tab round the largest page, the buttons under it along the right.
  PfRect tab = {0, 0, width, height};
  // With wParam 1 the page area grows to the whole tab control; the later call with 0 goes the
  // other way, from the placed control to the area its pages cover.
  pfSendMessage(s->tab, TCM_ADJUSTRECT, 1, (PfLParam)&tab);
  int32_t tabW = tab.right - tab.left, tabH = tab.bottom - tab.top;
  place(s->tab, MARGIN, MARGIN, tabW, tabH);
  PfRect area = {MARGIN, MARGIN, MARGIN + tabW, MARGIN + tabH};
  pfSendMessage(s->tab, TCM_ADJUSTRECT, 0, (PfLParam)&area);
  for (int32_t i = 0; i < s->count; i++)
    if (s->pages[i]) place(s->pages[i], area.left, area.top, width, height);
  struct ButtonDef {
    const char* text;
    int32_t id;
    uint32_t style;
  } const buttons[] = {{"OK", IDOK, BS_DEFPUSHBUTTON}, {"Cancel", IDCANCEL, BS_PUSHBUTTON},
                       {"Apply", PF_SHEET_APPLY_ID, (uint32_t)BS_PUSHBUTTON | (uint32_t)WS_DISABLED}};
  int shown = h->flags & PSH_NOAPPLYNOW ? 2 : 3;
  // Right-aligned with the tab control: for tabW 400 and three buttons x is 8 + 400 - 264 - 12 =
  // 132, and the last button runs from 320 to 408.
  int32_t y = MARGIN + tabH + MARGIN, x = MARGIN + tabW - shown * BUTTON_W - (shown - 1) * BUTTON_GAP;
  for (int i = 0; i < shown; i++, x += BUTTON_W + BUTTON_GAP)
    pfCreateWindow(0, "Button", buttons[i].text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | buttons[i].style, x, y,
                   BUTTON_W, BUTTON_H, sheet, buttons[i].id, nullptr);
  PfRect frame = {0, 0, MARGIN + tabW + MARGIN, y + BUTTON_H + MARGIN};
  pfAdjustWindowRect(&frame, (uint32_t)pfGetWindowLong(sheet, GWL_STYLE));
  int32_t fw = frame.right - frame.left, fh = frame.bottom - frame.top, sw = 0, sh = 0;
  pfGetScreenSize(&sw, &sh);
  PfRect owner;
  if (!h->parent || !pfGetClientRect(h->parent, &owner)) owner = PfRect{0, 0, sw, sh};
  // Centred by the parent's client size, or the screen's without a parent; a sheet larger than
  // that starts at 0 instead of a negative position.
  pfSetWindowPos(sheet, 0, (owner.right - fw) / 2 > 0 ? (owner.right - fw) / 2 : 0,
                 (owner.bottom - fh) / 2 > 0 ? (owner.bottom - fh) / 2 : 0, fw, fh, SWP_NOZORDER | SWP_NOACTIVATE);

  // The start page: chosen without telling the first, then activated.
  int32_t start = h->startPage < h->pages ? (int32_t)h->startPage : 0;
  s->current = start;
  pfSendMessage(s->tab, TCM_SETCURSEL, (PfWParam)start, 0);
  tellPage(s, start, PSN_SETACTIVE);
  showPage(s, start, 1);
  if (h->flags & PSH_USECALLBACK && h->callback) h->callback(sheet, PSCB_INITIALIZED, 0);
  // PSN_SETACTIVE and the callback run foreign code that may have destroyed the sheet.
  if (!pfIsWindow(sheet)) return 0;
  pfShowWindow(sheet, SW_SHOW);
  PfWindow first = s->count && s->pages[start] ? pfGetFirstChild(s->pages[start]) : 0;
  // Looks for the first control that has WS_TABSTOP and lacks WS_DISABLED; comparing both bits at
  // once rejects a disabled tab stop too.
  while (first && ((uint32_t)pfGetWindowLong(first, GWL_STYLE) & (WS_TABSTOP | WS_DISABLED)) != WS_TABSTOP)
    first = pfGetNextSibling(first);
  pfSetFocus(first ? first : s->tab);
  return sheet;
}

}  // namespace

PfResult pfPropertySheet(const PfPropSheetHeader* header) {
  const int modal = !(header && (header->flags & PSH_MODELESS));
  PfWindow sheet = build(header, modal);
  if (!modal) return (PfResult)sheet;
  if (!sheet) return -1;
  PfWindow parent = header->parent;
  // A parent that was disabled beforehand, say by another modal window, must stay disabled
  // afterwards.
  int parentWasEnabled = parent && pfIsWindowEnabled(parent);
  if (parentWasEnabled) pfEnableWindow(parent, 0);
  Sheet* s = sheetOf(sheet);
  PfMsg msg;
  int quit = 0;
  // Comparing the window as well catches a sheet destroyed by a dispatched message, even if its
  // slot already serves another sheet.
  while (s && s->window == sheet && !s->ended && s->count > 0) {
    int r = pfGetMessage(&msg);
    // This loop has consumed WM_QUIT, so it is posted again for the loop outside.
    if (r == 0) quit = 1, pfPostQuitMessage((int)msg.wParam);
    if (r <= 0) break;
    if (!pfSendMessage(sheet, PSM_ISDIALOGMESSAGE, 0, (PfLParam)&msg)) {
      pfTranslateMessage(&msg);
      pfDispatchMessage(&msg);
    }
  }
  // Read before pfDestroyWindow, since WM_DESTROY clears the record.
  int result = s && s->window == sheet && !quit ? s->applied : -1;  // -1: the program is quitting
  // The parent is enabled first because, under the Win32 rules, a window that is still disabled
  // cannot take the activation when the sheet goes.
  if (parentWasEnabled) pfEnableWindow(parent, 1);
  pfDestroyWindow(sheet);
  return result;
}
