// The drop-down list combo box: a field showing the chosen item and a list
// that drops below it. Closed, the arrow keys, Home, End, Page Up, Page Down
// and typed letters choose an item at once (CBN_SELCHANGE); F4 or Alt+Down,
// or a click on the field, drops the list (CBN_DROPDOWN). Dropped, the keys
// and the mouse move the highlight; Enter, Alt+Up, F4 or a click on an item
// take it (CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE when it changed);
// Esc, a click outside or losing the focus close without a change
// (CBN_SELENDCANCEL, CBN_CLOSEUP). The dropped list lies over the dialog's
// other controls: the control grows to its dropped height while open.
#include "platform/pf_text.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_commctl_procs.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_scroll.h"
#include "platform/win/pf_window.h"

#include <cstdio>
#include <cstring>

namespace {

// An item's text and data share one index and must move together. selected is the choice the
// program asks for; highlight is the row lit while the list is open, and becomes the choice only
// when it is taken. Both are CB_ERR when there is none.
struct Combo {
  PfWindow window;  // 0 while free
  int32_t count, selected, highlight, top;
  int32_t listHeight;  // rows' room when dropped, from the created height
  uint8_t dropped, dragging;
  // Pixels from the thumb's top edge to where it was pressed, for the length of a drag.
  int32_t grab;
  char text[PF_COMBO_ITEMS][PF_COMBO_TEXT];
  PfLParam data[PF_COMBO_ITEMS];
};
Combo gCombos[PF_COMBOS];

int32_t widthOf(PfWindow w) {
  PfRect r;
  return pfGetClientRect(w, &r) ? r.right : 0;
}

// Rows the dropped list shows.
int32_t pageOf(const Combo* c) {
  // With room for 8 rows, 3 items give 3, 20 items give 8, and an empty list gives 8 too. One row
  // is the least, however low the control was created.
  int32_t rows = c->listHeight / PF_ITEM_HEIGHT;
  if (rows < 1) rows = 1;
  return c->count > 0 && c->count < rows ? c->count : rows;
}

// The dropped list in client coordinates.
PfRect listRect(const Combo* c) {
  // The 2 leaves one pixel above and one below the rows; barRect and the mouse code count on them.
  return PfRect{0, PF_COMBO_FIELD_HEIGHT, widthOf(c->window), PF_COMBO_FIELD_HEIGHT + pageOf(c) * PF_ITEM_HEIGHT + 2};
}

// Gives a place whether or not a bar is needed, so the mouse code asks pfScrollNeeded before it
// tests a point against it.
PfRect barRect(const Combo* c) {
  PfRect l = listRect(c);
  return pfScrollBarRect(PfRect{l.left, l.top + 1, l.right - 1, l.bottom - 1});
}

void redraw(Combo* c) { pfInvalidateRect(c->window, nullptr, 0); }

void resize(Combo* c, int32_t height) {
  // dropped must have its new value before this call, as it decides whether the control lies above
  // the others. SWP_NOMOVE makes the two zeros count for nothing.
  pfSetWindowPos(c->window, c->dropped ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, widthOf(c->window), height,
                 SWP_NOMOVE | SWP_NOACTIVATE);
  redraw(c);
}

void drop(Combo* c) {
  if (c->dropped) return;
  // Sent before anything is measured, so a program that fills the list in answer gets a page and a
  // height that fit the new items.
  pfNotifyCommand(c->window, CBN_DROPDOWN);
  c->dropped = 1;
  c->highlight = c->selected;
  c->top = pfScrollShow(c->top, c->highlight < 0 ? 0 : c->highlight, c->count, pageOf(c));
  resize(c, listRect(c).bottom);
  // With the capture, a press outside the control still arrives here, and mouseDown can close the
  // list.
  pfSetCapture(c->window);
}

// Closes the list; with take, the highlighted item becomes the choice.
void closeUp(Combo* c, int take) {
  if (!c->dropped) return;
  // Cleared first, so that resize takes the control out of the topmost place, and a handler of the
  // notifications below that closes the list again finds nothing to do.
  c->dropped = c->dragging = 0;
  if (pfGetCapture() == c->window) pfReleaseCapture();
  resize(c, PF_COMBO_FIELD_HEIGHT);
  // Settled before the notifications go out. During CBN_SELENDOK and CBN_CLOSEUP, CB_GETCURSEL
  // still answers the old choice; the new one is in place by CBN_SELCHANGE.
  int changed = take && c->highlight >= 0 && c->highlight != c->selected;
  pfNotifyCommand(c->window, take ? CBN_SELENDOK : CBN_SELENDCANCEL);
  pfNotifyCommand(c->window, CBN_CLOSEUP);
  if (changed) {
    c->selected = c->highlight;
    redraw(c);
    pfNotifyCommand(c->window, CBN_SELCHANGE);
  }
}

// Chooses an item while closed.
void choose(Combo* c, int32_t item) {
  if (c->count == 0) return;
  // An item out of range is pulled to the nearer end, so a step up from the first item stays
  // there, and the test below then sends nothing.
  item = item < 0 ? 0 : item >= c->count ? c->count - 1 : item;
  if (item == c->selected) return;
  c->selected = item;
  redraw(c);
  pfNotifyCommand(c->window, CBN_SELCHANGE);
}

// Lights a row and scrolls it into view. The choice stays as it was and no notification goes out,
// so a cancel has nothing to undo.
void highlight(Combo* c, int32_t item) {
  if (c->count == 0) return;
  item = item < 0 ? 0 : item >= c->count ? c->count - 1 : item;
  c->highlight = item;
  c->top = pfScrollShow(c->top, item, c->count, pageOf(c));
  redraw(c);
}

// The next item after `from` (going round) that starts with the letter; -1 for none.
int32_t findLetter(const Combo* c, int32_t from, char letter) {
  for (int32_t n = 1; n <= c->count; n++) {
    // From item 2 of 5 this tries 3, 4, 0, 1 and last 2 itself, so typing a letter again steps
    // through the items that start with it. With no item to start from, the search begins at 0.
    int32_t i = ((from < 0 ? -1 : from) + n) % c->count;
    const char prefix[2] = {letter, 0};
    if (pfCasePrefix(c->text[i], prefix)) return i;
  }
  return -1;
}

void key(Combo* c, PfWParam vk, int alt) {
  int32_t at = c->dropped ? c->highlight : c->selected;
  int32_t page = pageOf(c);
  // Each of these keys works both ways: it drops a closed list, and takes the highlighted item of
  // an open one.
  if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (c->dropped) closeUp(c, 1);
    else drop(c);
    return;
  }
  int32_t to;
  switch (vk) {
    case VK_UP:
    case VK_LEFT: to = at - 1; break;
    case VK_DOWN:
    case VK_RIGHT: to = at + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = c->count - 1; break;
    // A page step keeps one row in sight: with 8 rows shown it moves by 7. With a single row it
    // still moves by 1.
    case VK_PRIOR: to = at - (page > 1 ? page - 1 : 1); break;
    case VK_NEXT: to = at + (page > 1 ? page - 1 : 1); break;
    case VK_RETURN:
      // On a closed list closeUp returns at once, so Enter and Esc change nothing then.
      closeUp(c, 1);
      return;
    case VK_ESCAPE:
      closeUp(c, 0);
      return;
    default: return;
  }
  if (at < 0 && (vk == VK_UP || vk == VK_LEFT)) to = 0;
  if (c->dropped) highlight(c, to);
  else choose(c, to);
}

void mouseDown(Combo* c, PfPoint p) {
  pfSetFocus(c->window);
  if (!c->dropped) {
    // The release of this same click falls on the field, where mouseUp takes no item, so the list
    // stays open.
    if (p.y >= 0 && p.y < PF_COMBO_FIELD_HEIGHT) drop(c);
    return;
  }
  PfRect list = listRect(c);
  if (p.x < 0 || p.x >= list.right || p.y < 0 || p.y >= list.bottom) return closeUp(c, 0);  // outside
  if (p.y < list.top) return closeUp(c, 0);  // the field again
  int32_t page = pageOf(c);
  if (pfScrollNeeded(c->count, page)) {
    PfRect bar = barRect(c);
    PfScrollPart part = pfScrollHit(bar, c->top, c->count, page, p);
    if (part == PF_SCROLL_THUMB) {
      // Until the release, moves scroll the list and leave the highlight alone.
      c->dragging = 1;
      c->grab = p.y - pfScrollThumbRect(bar, c->top, c->count, page).top;
      return;
    }
    if (part != PF_SCROLL_NONE) {
      c->top = pfScrollStep(part, c->top, c->count, page);
      return redraw(c);
    }
  }
  // The 1 skips the pixel above the first row. A press only lights the row and mouseUp takes it,
  // so the pointer can still slide to another item. An empty list has rows without items, hence
  // the test against count.
  int32_t row = c->top + (p.y - list.top - 1) / PF_ITEM_HEIGHT;
  if (row < c->count) highlight(c, row);
}

void mouseMove(Combo* c, PfPoint p) {
  if (!c->dropped) return;
  PfRect list = listRect(c);
  int32_t page = pageOf(c);
  if (c->dragging) {
    c->top = pfScrollDrag(barRect(c), p.y, c->grab, c->count, page);
    return redraw(c);
  }
  int overBar = pfScrollNeeded(c->count, page) && p.x >= barRect(c).left;
  // Off the rows, the last lit row stays lit.
  if (overBar || p.x < 0 || p.x >= list.right || p.y <= list.top || p.y >= list.bottom - 1) return;
  int32_t row = c->top + (p.y - list.top - 1) / PF_ITEM_HEIGHT;
  if (row < c->count && row != c->highlight) highlight(c, row);
}

void mouseUp(Combo* c, PfPoint p) {
  if (!c->dropped) return;
  if (c->dragging) {
    c->dragging = 0;
    // Letting go of the thumb takes no item, even with the pointer over a row.
    return;
  }
  PfRect list = listRect(c);
  int overBar = pfScrollNeeded(c->count, pageOf(c)) && p.x >= barRect(c).left;
  if (!overBar && p.x >= 0 && p.x < list.right && p.y > list.top && p.y < list.bottom - 1) {
    int32_t row = c->top + (p.y - list.top - 1) / PF_ITEM_HEIGHT;
    if (row < c->count) {
      c->highlight = row;
      closeUp(c, 1);
    }
  }
}

int32_t insert(Combo* c, int32_t at, const char* text) {
  if (!text || c->count == PF_COMBO_ITEMS) return CB_ERRSPACE;
  // A negative place, as CB_ADDSTRING passes, or one past the end appends.
  if (at < 0 || at > c->count) at = c->count;
  memmove(c->text[at + 1], c->text[at], sizeof c->text[0] * (size_t)(c->count - at));
  memmove(&c->data[at + 1], &c->data[at], sizeof c->data[0] * (size_t)(c->count - at));
  snprintf(c->text[at], PF_COMBO_TEXT, "%s", text);
  c->data[at] = 0;
  c->count++;
  // Keeps the same item chosen: with item 2 chosen, an insertion at 1 makes it 3.
  if (c->selected >= at) c->selected++;
  redraw(c);
  return at;
}

int32_t removeItem(Combo* c, int32_t at) {
  if (at < 0 || at >= c->count) return CB_ERR;
  memmove(c->text[at], c->text[at + 1], sizeof c->text[0] * (size_t)(c->count - at - 1));
  memmove(&c->data[at], &c->data[at + 1], sizeof c->data[0] * (size_t)(c->count - at - 1));
  c->count--;
  // Deleting the chosen item leaves no choice, and no notification tells of it. With item 4
  // chosen, deleting item 1 makes it 3.
  if (c->selected == at) c->selected = CB_ERR;
  else if (c->selected > at) c->selected--;
  c->highlight = c->selected;
  c->top = pfScrollClamp(c->top, c->count, pageOf(c));
  redraw(c);
  return c->count;
}

int32_t find(const Combo* c, int32_t after, const char* text, int exact) {
  if (!text) return CB_ERR;
  for (int32_t k = 1; k <= c->count; k++) {
    // The search starts after the given item and goes round, ending with that item. An index out
    // of range counts as -1, which starts at item 0.
    int32_t i = ((after < -1 || after >= c->count ? -1 : after) + k) % c->count;
    if (exact ? pfCaseCompare(c->text[i], text) == 0 : pfCasePrefix(c->text[i], text)) return i;
  }
  return CB_ERR;
}

}  // namespace

PfResult pfComboProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  Combo* c = pfControlRecord(gCombos, w);
  // Without a record, as after WM_DESTROY, there is no state to answer from.
  if (!c && m != WM_CREATE) return m == WM_PAINT ? pfDefWindowProc(w, m, wp, lp) : (PfResult)CB_ERR;
  switch (m) {
    case WM_CREATE: {
      c = pfControlClaim(gCombos, w);
      if (!c) return -1;
      const PfCreateInfo* info = (const PfCreateInfo*)lp;
      c->selected = c->highlight = CB_ERR;
      // The created height is that of the open control: field, list and its two edge pixels. The
      // control then shrinks to the field, so the list's room has to be kept here.
      c->listHeight = (info ? info->height : 0) - PF_COMBO_FIELD_HEIGHT - 2;
      resize(c, PF_COMBO_FIELD_HEIGHT);
      return 0;
    }
    case WM_DESTROY:
      if (pfGetCapture() == w) pfReleaseCapture();
      c->window = 0;
      return 0;
    case WM_GETDLGCODE:
      // While open, the list asks for all keys, or the dialog would take Enter and Esc for its own
      // buttons.
      return c->dropped ? DLGC_WANTALLKEYS | DLGC_WANTARROWS : DLGC_WANTARROWS;
    case WM_SETFOCUS:
      redraw(c);
      pfNotifyCommand(w, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Closing comes first, so the parent hears of the cancelled list before CBN_KILLFOCUS.
      closeUp(c, 0);
      redraw(c);
      pfNotifyCommand(w, CBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      key(c, wp, m == WM_SYSKEYDOWN);
      return 0;
    case WM_CHAR:
      // Leaves out the space and control characters; the characters of Enter and Esc arrive here
      // too.
      if (wp > ' ' && wp < 0x7F) {
        int32_t i = findLetter(c, c->dropped ? c->highlight : c->selected, (char)wp);
        if (i >= 0 && c->dropped) highlight(c, i);
        else if (i >= 0) choose(c, i);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      mouseDown(c, pfPointOf(lp));
      return 0;
    case WM_MOUSEMOVE:
      mouseMove(c, pfPointOf(lp));
      return 0;
    case WM_LBUTTONUP:
      mouseUp(c, pfPointOf(lp));
      return 0;
    case WM_PAINT:
      pfPaintControl(w, PF_PAINT_COMBO);
      return 0;
    case CB_ADDSTRING:
      return insert(c, -1, (const char*)lp);
    case CB_INSERTSTRING:
      return insert(c, (int32_t)wp, (const char*)lp);
    case CB_DELETESTRING:
      return removeItem(c, (int32_t)wp);
    case CB_RESETCONTENT:
      // The old texts stay in the record, but the checks against count put them out of reach.
      c->count = c->top = 0;
      c->selected = c->highlight = CB_ERR;
      redraw(c);
      return 0;
    case CB_GETCOUNT:
      return c->count;
    case CB_GETCURSEL:
      return c->selected;
    case CB_SETCURSEL:
      // -1 passes this test and clears the choice below. Setting the choice by message sends no
      // CBN_SELCHANGE in either case.
      if ((int32_t)wp < -1 || (int32_t)wp >= c->count) {
        c->selected = c->highlight = CB_ERR;
        redraw(c);
        return CB_ERR;
      }
      c->selected = c->highlight = (int32_t)wp;
      if (c->selected >= 0) c->top = pfScrollShow(c->top, c->selected, c->count, pageOf(c));
      redraw(c);
      return c->selected;
    case CB_GETLBTEXT:
      if ((int32_t)wp < 0 || (int32_t)wp >= c->count || !lp) return CB_ERR;
      // The caller's buffer is taken to have room for PF_COMBO_TEXT bytes; the result is the
      // length without the terminator.
      return snprintf((char*)lp, PF_COMBO_TEXT, "%s", c->text[wp]);
    case CB_GETLBTEXTLEN:
      return (int32_t)wp < 0 || (int32_t)wp >= c->count ? (PfResult)CB_ERR : (PfResult)strlen(c->text[wp]);
    case CB_GETITEMDATA:
      return (int32_t)wp < 0 || (int32_t)wp >= c->count ? (PfResult)CB_ERR : c->data[wp];
    case CB_SETITEMDATA:
      if ((int32_t)wp < 0 || (int32_t)wp >= c->count) return CB_ERR;
      c->data[wp] = lp;
      return 1;
    case CB_FINDSTRINGEXACT:
      return find(c, (int32_t)wp, (const char*)lp, 1);
    case CB_SELECTSTRING: {
      // Matches the start of an item, where CB_FINDSTRINGEXACT wants all of it.
      int32_t i = find(c, (int32_t)wp, (const char*)lp, 0);
      if (i >= 0) c->selected = c->highlight = i, redraw(c);
      return i;
    }
    case CB_SHOWDROPDOWN:
      if (wp) drop(c);
      else closeUp(c, 0);
      return 1;
    case CB_GETDROPPEDSTATE:
      return c->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lp) return CB_ERR;
      // The list alone, without the field, in screen coordinates; a closed list gives the place it
      // would drop to.
      PfRect r = listRect(c);
      PfPoint corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
      for (PfPoint& p : corners) pfClientToScreen(w, &p);
      *(PfRect*)lp = PfRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
      return 1;
    }
    case CB_GETTOPINDEX:
      return c->top;
    case CB_GETHIGHLIGHT:
      // After a cancel, highlight still holds the row last lit, so a closed control answers with
      // its choice.
      return c->dropped ? c->highlight : c->selected;
    case SBM_GETSCROLLINFO: {
      if (!lp) return 0;
      PfScrollInfo* s = (PfScrollInfo*)lp;
      *s = PfScrollInfo{c->top, c->count, pageOf(c), c->dropped && pfScrollNeeded(c->count, pageOf(c)), barRect(c)};
      return 1;
    }
    case WM_ENABLE:
      redraw(c);
      return 0;
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}
