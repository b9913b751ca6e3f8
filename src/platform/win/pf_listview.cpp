// The list view in report mode: a header of columns over rows of texts, one
// row chosen at a time. Up, Down, Home, End, Page Up and Page Down move the
// choice; a click chooses the row under it. Every change of a row's state,
// by the user or by LVM_SETITEMSTATE, is offered with LVN_ITEMCHANGING (a
// non-zero answer refuses it) and told with LVN_ITEMCHANGED: first the row
// that loses the choice, then the one that gains it. Keys are told first
// with LVN_KEYDOWN; a click with NM_CLICK when the button comes up, a double
// click with NM_DBLCLK, a click on the header with LVN_COLUMNCLICK. A
// scroll bar shows when the rows do not all fit.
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

const int32_t MARGIN = 1, DEFAULT_COLUMN_WIDTH = 80;

// Holds its texts in place and owns no pointers, so rows can be shifted with memmove and cleared
// by assignment.
struct Row {
  char text[PF_LV_COLUMNS][PF_LV_TEXT];
  // LVIS_ bits. Apart from clearing a new row, changes go through setState so that the parent is
  // asked and told.
  uint32_t state;
  // The owner's value, stored and handed back in notifications without being looked into.
  PfLParam param;
};

struct Column {
  char title[PF_LV_TEXT];
  int32_t width, fmt;
};

// One record per live control, with fixed room for its columns and rows; inserting into a full one
// fails.
struct ListView {
  PfWindow window;  // 0 while free
  int32_t count, columns, top;
  // dragging is set while the scroll thumb is held, clicked from a single press in the rows area
  // until the button comes up.
  uint8_t dragging, clicked;
  // grab is how far below the thumb's top edge it was taken, so the thumb doesn't jump to the
  // pointer. clickedRow is -1 for a press on no row.
  int32_t grab, clickedRow;
  uint32_t back, text;  // colours kept with the one after them set
  uint8_t hasBack, hasText;
  Column column[PF_LV_COLUMNS];
  Row rows[PF_LV_ROWS];
};
ListView gLists[PF_LISTVIEWS];

// The area below the header, in client coordinates. It still includes the strip a scroll bar
// takes, which rowAt cuts off itself.
PfRect rowsArea(const ListView* l) {
  PfRect r;
  pfGetClientRect(l->window, &r);
  return PfRect{MARGIN, (int32_t)PF_LV_HEADER + MARGIN, r.right - MARGIN, r.bottom - MARGIN};
}

int32_t pageOf(const ListView* l) {
  PfRect a = rowsArea(l);
  int32_t page = (a.bottom - a.top) / PF_ITEM_HEIGHT;
  // At least 1 even when the window is too low for a whole row, so paging still moves.
  return page > 0 ? page : 1;
}

PfRect barOf(const ListView* l) { return pfScrollBarRect(rowsArea(l)); }
int hasBar(const ListView* l) { return pfScrollNeeded(l->count, pageOf(l)); }
void redraw(const ListView* l) { pfInvalidateRect(l->window, nullptr, 0); }

// Offers and makes a change of a row's state; 1 when it changed.
int setState(ListView* l, int32_t row, uint32_t state, uint32_t mask) {
  if (row < 0 || row >= l->count) return 0;
  // Bits in mask are taken from state and the rest kept: old 11, state 00 and mask 10 in binary
  // give 01.
  uint32_t old = l->rows[row].state, now = (old & ~mask) | (state & mask);
  // Setting what is already set sends nothing, so choosing the chosen row again is silent.
  if (now == old) return 0;
  PfNmListView nm = {};
  nm.item = row;
  nm.newState = now, nm.oldState = old, nm.changed = LVIF_STATE;
  nm.param = l->rows[row].param;
  if (pfNotifyParent(l->window, LVN_ITEMCHANGING, &nm.hdr)) return 0;
  // The parent's handler may have destroyed the window or deleted rows, so both are checked again
  // before the write.
  if (!pfIsWindow(l->window) || row >= l->count) return 0;
  l->rows[row].state = now;
  redraw(l);
  // Sent after the new state is stored, so a parent that queries the row from its handler sees the
  // change.
  pfNotifyParent(l->window, LVN_ITEMCHANGED, &nm.hdr);
  return 1;
}

// Finds the first row with a bit of flag set, or -1 when there is none.
int32_t chosen(const ListView* l, uint32_t flag) {
  for (int32_t i = 0; i < l->count; i++)
    if (l->rows[i].state & flag) return i;
  return -1;
}

// The user chooses a row: the old one loses the choice and the focus first.
void choose(ListView* l, int32_t row) {
  if (l->count == 0) return;
  // Callers may pass a row past either end: with 5 rows, 7 becomes 4 and -1 becomes 0.
  row = row < 0 ? 0 : row >= l->count ? l->count - 1 : row;
  // Goes over all rows instead of one remembered row. The count is read anew on each turn because
  // a handler may delete rows in between.
  for (int32_t i = 0; i < l->count; i++)
    if (i != row && (l->rows[i].state & (LVIS_SELECTED | LVIS_FOCUSED))) setState(l, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  setState(l, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Scrolls even when the row was already chosen or the parent refused the change.
  l->top = pfScrollShow(l->top, row, l->count, pageOf(l));
  redraw(l);
}

void key(ListView* l, PfWParam vk) {
  PfNmLvKeyDown nm = {};
  nm.vkey = (uint16_t)vk;
  pfNotifyParent(l->window, LVN_KEYDOWN, &nm.hdr);
  // The parent may close the window on a key, for instance on Escape; then there is nothing left
  // to move in.
  if (!pfIsWindow(l->window)) return;
  // Read after the notification, so the move starts from the focus as the parent left it.
  int32_t at = chosen(l, LVIS_FOCUSED), page = pageOf(l);
  switch (vk) {
    case VK_UP: choose(l, at < 0 ? 0 : at - 1); break;
    // With no focused row at is -1, so Down goes to row 0.
    case VK_DOWN: choose(l, at + 1); break;
    case VK_HOME: choose(l, 0); break;
    case VK_END: choose(l, l->count - 1); break;
    case VK_PRIOR: choose(l, at - (page > 1 ? page - 1 : 1)); break;
    // Pages by one row less than fits, so a row of the old page stays in view: with 10 rows to a
    // page, row 3 goes to row 12.
    case VK_NEXT: choose(l, at + (page > 1 ? page - 1 : 1)); break;
    default: break;
  }
}

// The row under a point, -1 for none; the column in *column.
int32_t rowAt(const ListView* l, PfPoint p, int32_t* column) {
  // A point outside the rows area returns before *column is written, so callers set it beforehand.
  PfRect a = rowsArea(l);
  if (hasBar(l)) a.right -= PF_SCROLL_WIDTH;
  if (p.x < a.left || p.x >= a.right || p.y < a.top || p.y >= a.bottom) return -1;
  // Counts from the first row shown: with top 4, a point in the third visible row gives 6.
  int32_t row = l->top + (p.y - a.top) / PF_ITEM_HEIGHT;
  int32_t x = a.left;
  *column = 0;
  // The last column that starts at or left of the point wins. With widths 80 and 50 the columns
  // start at 1 and 81, so x = 90 gives column 1, and so does x = 300 beyond them.
  for (int32_t c = 0; c < l->columns; c++) {
    if (p.x >= x) *column = c;
    x += l->column[c].width;
  }
  return row < l->count ? row : -1;
}

void notifyClick(ListView* l, int32_t code, int32_t row, int32_t column, PfPoint p) {
  PfNmListView nm = {};
  nm.item = row, nm.subItem = column, nm.action = p;
  // Clicks on the header or on empty space come with row -1, which must not index the rows.
  nm.param = row >= 0 ? l->rows[row].param : 0;
  pfNotifyParent(l->window, code, &nm.hdr);
}

// Tries the scroll bar, then the header, then the rows; the first that takes the press ends it.
void mouseDown(ListView* l, PfPoint p, int twice) {
  pfSetFocus(l->window);
  int32_t page = pageOf(l);
  if (hasBar(l)) {
    PfRect bar = barOf(l);
    PfScrollPart part = pfScrollHit(bar, l->top, l->count, page, p);
    if (part == PF_SCROLL_THUMB) {
      l->dragging = 1;
      l->grab = p.y - pfScrollThumbRect(bar, l->top, l->count, page).top;
      // Capture keeps the drag going when the pointer leaves the window; WM_LBUTTONUP gives it
      // back.
      pfSetCapture(l->window);
      return;
    }
    if (part != PF_SCROLL_NONE) {
      // Moves only the view; the chosen row stays as it is, even if it scrolls out of sight.
      l->top = pfScrollStep(part, l->top, l->count, page);
      return redraw(l);
    }
  }
  if (p.y >= 0 && p.y < PF_LV_HEADER) {
    int32_t x = MARGIN;
    for (int32_t c = 0; c < l->columns; x += l->column[c].width, c++)
      if (p.x >= x && p.x < x + l->column[c].width) return notifyClick(l, LVN_COLUMNCLICK, -1, c, p);
    // A press on the header right of the last column is swallowed without a notification.
    return;
  }
  int32_t column = 0, row = rowAt(l, p, &column);
  if (row >= 0) choose(l, row);
  // Choosing notifies the parent, which may have destroyed the window.
  if (!pfIsWindow(l->window)) return;
  // Leaves clicked unset, so the button coming up after a double click sends no further NM_CLICK.
  if (twice) return notifyClick(l, NM_DBLCLK, row, column, p);
  l->clicked = 1;
  // Compared when the button comes up: a press on one row released over another is no click. A
  // press on no row is kept as -1 and can still be told as a click there.
  l->clickedRow = row;
  pfSetCapture(l->window);
}

void copyText(char* out, int32_t size, const char* text) {
  // Cuts the text to size - 1 characters and ends it with a zero. The text goes through "%s", so
  // percent signs in it are plain characters.
  if (out && size > 0) snprintf(out, (size_t)size, "%s", text);
}

int32_t insertRow(ListView* l, const PfLvItem* item) {
  if (!item || l->count == PF_LV_ROWS || item->subItem != 0) return -1;
  // An index below 0 or past the end appends.
  int32_t at = item->item < 0 || item->item > l->count ? l->count : item->item;
  // The full check above leaves room for the last row to move up one. With 5 rows and at = 2,
  // three rows move.
  memmove(&l->rows[at + 1], &l->rows[at], sizeof(Row) * (size_t)(l->count - at));
  Row& r = l->rows[at];
  // The shift leaves the old row's contents in this slot, and slots past the count may hold
  // deleted rows, so it is cleared first.
  r = Row{};
  if ((item->mask & LVIF_TEXT) && item->text) copyText(r.text[0], PF_LV_TEXT, item->text);
  if (item->mask & LVIF_PARAM) r.param = item->param;
  // Must come before setState, which ignores rows at or past the count.
  l->count++;
  redraw(l);
  if (item->mask & LVIF_STATE) setState(l, at, item->state, item->stateMask);
  return at;
}

int setItem(ListView* l, const PfLvItem* item) {
  // The subitem is checked against the room for columns, not the columns inserted so far, so texts
  // may be set before their column exists.
  if (!item || item->item < 0 || item->item >= l->count || item->subItem < 0 || item->subItem >= PF_LV_COLUMNS)
    return 0;
  Row& r = l->rows[item->item];
  if ((item->mask & LVIF_TEXT) && item->text) copyText(r.text[item->subItem], PF_LV_TEXT, item->text);
  // The value and the state belong to the whole row, so they are taken only with subitem 0.
  if (item->subItem == 0 && (item->mask & LVIF_PARAM)) r.param = item->param;
  redraw(l);
  if (item->subItem == 0 && (item->mask & LVIF_STATE)) setState(l, item->item, item->state, item->stateMask);
  return 1;
}

}  // namespace

PfResult pfListViewProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  ListView* l = pfControlRecord(gLists, w);
  // A window without a record, as before WM_CREATE has claimed one, answers -1 to everything but
  // painting.
  if (!l && m != WM_CREATE) return m == WM_PAINT ? pfDefWindowProc(w, m, wp, lp) : -1;
  switch (m) {
    case WM_CREATE:
      // When no record can be claimed, -1 makes the creation fail.
      return pfControlClaim(gLists, w) ? 0 : -1;
    case WM_DESTROY:
      if (pfGetCapture() == w) pfReleaseCapture();
      // Marks the record as free for another list view.
      l->window = 0;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
      redraw(l);
      return 0;
    case WM_KEYDOWN:
      key(l, wp);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      mouseDown(l, pfPointOf(lp), m == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      if (l->dragging) {
        l->top = pfScrollDrag(barOf(l), pfPointOf(lp).y, l->grab, l->count, pageOf(l));
        redraw(l);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (pfGetCapture() == w) pfReleaseCapture();
      int32_t column = 0, row = rowAt(l, pfPointOf(lp), &column);
      if (l->clicked && row == l->clickedRow) notifyClick(l, NM_CLICK, row, column, pfPointOf(lp));
      // The click handler may have destroyed the window and so freed the record; the flags are
      // reset only while the window still lives.
      if (pfIsWindow(w)) l->dragging = l->clicked = 0;
      return 0;
    }
    case WM_PAINT:
      pfPaintControl(w, PF_PAINT_LISTVIEW);
      return 0;
    case LVM_INSERTCOLUMN: {
      const PfLvColumn* c = (const PfLvColumn*)lp;
      if (!c || l->columns == PF_LV_COLUMNS) return -1;
      int32_t at = (int32_t)wp < 0 || (int32_t)wp > l->columns ? l->columns : (int32_t)wp;
      // Moves the later columns up one; the check above keeps the last of them within the array.
      memmove(&l->column[at + 1], &l->column[at], sizeof(Column) * (size_t)(l->columns - at));
      Column& n = l->column[at];
      n = Column{};
      n.width = c->mask & LVCF_WIDTH ? c->cx : DEFAULT_COLUMN_WIDTH;
      n.fmt = c->mask & LVCF_FMT ? c->fmt : 0;
      if ((c->mask & LVCF_TEXT) && c->text) copyText(n.title, PF_LV_TEXT, c->text);
      l->columns++;
      redraw(l);
      return at;
    }
    case LVM_GETCOLUMN: {
      PfLvColumn* c = (PfLvColumn*)lp;
      if (!c || (int32_t)wp < 0 || (int32_t)wp >= l->columns) return 0;
      if (c->mask & LVCF_WIDTH) c->cx = l->column[wp].width;
      if (c->mask & LVCF_FMT) c->fmt = l->column[wp].fmt;
      if (c->mask & LVCF_TEXT) copyText(c->text, c->textMax, l->column[wp].title);
      return 1;
    }
    case LVM_GETCOLUMNWIDTH:
      return (int32_t)wp >= 0 && (int32_t)wp < l->columns ? l->column[wp].width : 0;
    case LVM_SETCOLUMNWIDTH:
      // Negative widths are refused because column positions are running sums of the widths.
      if ((int32_t)wp < 0 || (int32_t)wp >= l->columns || (int32_t)lp < 0) return 0;
      l->column[wp].width = (int32_t)lp;
      redraw(l);
      return 1;
    case LVM_GETITEMCOUNT:
      return l->count;
    case LVM_INSERTITEM:
      return insertRow(l, (const PfLvItem*)lp);
    case LVM_SETITEM:
      return setItem(l, (const PfLvItem*)lp);
    case LVM_SETITEMTEXT: {
      const PfLvItem* item = (const PfLvItem*)lp;
      if (!item) return 0;
      // Works on a copy so the caller's item stays untouched. The row comes from wParam and the
      // mask is forced to text, so the item's other fields have no effect.
      PfLvItem copy = *item;
      copy.item = (int32_t)wp, copy.mask = LVIF_TEXT;
      return setItem(l, &copy);
    }
    case LVM_GETITEM: {
      PfLvItem* item = (PfLvItem*)lp;
      if (!item || item->item < 0 || item->item >= l->count || item->subItem < 0 || item->subItem >= PF_LV_COLUMNS)
        return 0;
      const Row& r = l->rows[item->item];
      if (item->mask & LVIF_TEXT) copyText(item->text, item->textMax, r.text[item->subItem]);
      if (item->mask & LVIF_PARAM) item->param = r.param;
      if (item->mask & LVIF_STATE) item->state = r.state & item->stateMask;
      return 1;
    }
    case LVM_GETITEMTEXT: {
      PfLvItem* item = (PfLvItem*)lp;
      if (!item || (int32_t)wp < 0 || (int32_t)wp >= l->count || item->subItem < 0 || item->subItem >= PF_LV_COLUMNS ||
          !item->text || item->textMax <= 0)
        return 0;
      copyText(item->text, item->textMax, l->rows[wp].text[item->subItem]);
      // The length of what was copied, which is shorter than the stored text when the buffer cut
      // it.
      return (PfResult)strlen(item->text);
    }
    case LVM_SETITEMSTATE: {
      const PfLvItem* item = (const PfLvItem*)lp;
      if (!item) return 0;
      int32_t row = (int32_t)wp;
      // Row -1 stands for all rows, each offered to the parent separately, and skips the
      // single-choice rule below.
      if (row == -1) {
        for (int32_t i = 0; i < l->count; i++) setState(l, i, item->state, item->stateMask);
        return 1;
      }
      if (row < 0 || row >= l->count) return 0;
      // One row chosen at a time, and one with the focus (where the arrow
      // keys move on from).
      if (uint32_t single = item->state & item->stateMask & (LVIS_SELECTED | LVIS_FOCUSED))
        for (int32_t i = 0; i < l->count; i++)
          if (i != row) setState(l, i, 0, single);
      // Comes after the others are cleared, so the parent hears of the loss before the gain.
      setState(l, row, item->state, item->stateMask);
      return 1;
    }
    case LVM_GETITEMSTATE:
      return (int32_t)wp >= 0 && (int32_t)wp < l->count ? (PfResult)(l->rows[wp].state & (uint32_t)lp) : 0;
    case LVM_GETNEXTITEM: {
      uint32_t flags = (uint32_t)lp & (LVNI_SELECTED | LVNI_FOCUSED);
      // Starts after the given row, so 2 begins at 3 and -1 at 0. A row must have all the flags
      // asked for; with none asked, the next row matches.
      for (int32_t i = (int32_t)wp < 0 ? 0 : (int32_t)wp + 1; i < l->count; i++)
        if ((l->rows[i].state & flags) == flags) return i;
      return -1;
    }
    case LVM_DELETEITEM:
      if ((int32_t)wp < 0 || (int32_t)wp >= l->count) return 0;
      // Closes the gap: deleting row 1 of 5 moves three rows down, deleting the last moves none.
      memmove(&l->rows[wp], &l->rows[wp + 1], sizeof(Row) * (size_t)(l->count - (int32_t)wp - 1));
      l->count--;
      // Done with the lowered count, as the old first row may now lie too far down.
      l->top = pfScrollClamp(l->top, l->count, pageOf(l));
      redraw(l);
      return 1;
    case LVM_DELETEALLITEMS:
      // The texts stay in their slots; insertRow clears a slot before using it again.
      l->count = l->top = 0;
      redraw(l);
      return 1;
    case LVM_ENSUREVISIBLE:
      if ((int32_t)wp < 0 || (int32_t)wp >= l->count) return 0;
      l->top = pfScrollShow(l->top, (int32_t)wp, l->count, pageOf(l));
      redraw(l);
      return 1;
    case LVM_GETTOPINDEX:
      return l->top;
    case LVM_GETCOUNTPERPAGE:
      return pageOf(l);
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR: {
      // Both messages share this code. CLR_NONE takes the colour away again, and a separate flag
      // is kept so that 0, black, remains a usable colour.
      const bool back = m == LVM_SETBKCOLOR;
      (back ? l->back : l->text) = (uint32_t)lp;
      (back ? l->hasBack : l->hasText) = (uint32_t)lp != CLR_NONE;
      redraw(l);
      return 1;
    }
    case LVM_GETBKCOLOR:
      return l->hasBack ? (PfResult)l->back : (PfResult)CLR_NONE;
    case LVM_GETTEXTCOLOR:
      return l->hasText ? (PfResult)l->text : (PfResult)CLR_NONE;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return 0;  // full-row choice and grid lines are how it always looks
    case SBM_GETSCROLLINFO: {
      // The caller's structure gets the same values that hit testing uses, so what is drawn from
      // it matches where presses land.
      if (!lp) return 0;
      *(PfScrollInfo*)lp = PfScrollInfo{l->top, l->count, pageOf(l), hasBar(l), barOf(l)};
      return 1;
    }
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}
