#include "platform/win/pf_listbox.h"

#include "platform/win/pf_commctl.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_scroll.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The rows of every list box alive, one record each; the window keeps its
// record's number + 1 in its first extra long. Records are made as dialogs
// need list boxes and kept for the next one; each holds as many rows as its
// owner adds, every row its own block.
struct ListRec {
  PfWindow window;  // 0 while free
  int32_t count, selected, top;
  int32_t extent;  // the width the rows are scrolled over (kept; the list does not scroll sideways)
  uint8_t dragging;
  int32_t grab;
  char** rows;       // count rows
  int32_t capacity;  // room in rows
};
ListRec** gLists;  // gListCount records, each a block of its own (a record stays where it is)
int32_t gListCount;

enum { RECORD = 0, FIRST_ROOM = 16 };

ListRec* listOf(PfWindow w) {
  PfLParam n = pfGetWindowLong(w, RECORD);
  return n > 0 && n <= gListCount && gLists[n - 1]->window == w ? gLists[n - 1] : nullptr;
}

void clearRows(ListRec* list) {
  for (int32_t i = 0; i < list->count; i++) free(list->rows[i]);
  list->count = list->top = 0;
  list->selected = LB_ERR;
}

// A free record for the window (a new one when all are taken): its number
// + 1, or 0 when memory fails.
int32_t takeRecord(PfWindow w) {
  int32_t at = 0;
  while (at < gListCount && gLists[at]->window) at++;
  if (at == gListCount) {
    ListRec** grown = (ListRec**)realloc(gLists, sizeof(ListRec*) * (size_t)(gListCount + 1));
    if (!grown) return 0;
    gLists = grown;
    if (!(gLists[at] = (ListRec*)calloc(1, sizeof(ListRec)))) return 0;
    gListCount++;
  }
  ListRec* list = gLists[at];
  char** rows = list->rows;
  int32_t capacity = list->capacity;
  *list = ListRec{};
  list->window = w, list->rows = rows, list->capacity = capacity, list->selected = LB_ERR;
  return at + 1;
}

// Appends a row (cut to PF_LIST_TEXT - 1 characters): its index, or
// LB_ERRSPACE when memory fails.
int32_t addRow(ListRec* list, const char* text) {
  if (list->count == list->capacity) {
    int32_t room = list->capacity ? list->capacity * 2 : FIRST_ROOM;
    char** grown = (char**)realloc(list->rows, sizeof(char*) * (size_t)room);
    if (!grown) return LB_ERRSPACE;
    list->rows = grown, list->capacity = room;
  }
  size_t length = strnlen(text, PF_LIST_TEXT - 1);
  char* row = (char*)malloc(length + 1);
  if (!row) return LB_ERRSPACE;
  memcpy(row, text, length);
  row[length] = 0;
  list->rows[list->count] = row;
  return list->count++;
}

void notify(PfWindow w, int code) { pfNotifyCommand(w, code); }

void choose(PfWindow w, ListRec* list, int32_t row) {
  if (row < 0 || row >= list->count || row == list->selected) return;
  list->selected = row;
  pfInvalidateRect(w, nullptr, 1);
  notify(w, LBN_SELCHANGE);
}

int32_t pageOf(PfWindow w) {
  PfRect r;
  pfGetClientRect(w, &r);
  int32_t page = r.bottom / PF_LIST_ROW_HEIGHT;
  return page > 0 ? page : 1;
}

// The list keeps a scroll bar when its template asked for one and the rows
// do not all fit.
int hasBar(PfWindow w, const ListRec* list) {
  return ((uint32_t)pfGetWindowLong(w, GWL_STYLE) & WS_VSCROLL) && pfScrollNeeded(list->count, pageOf(w));
}

PfRect barOf(PfWindow w) {
  PfRect r;
  pfGetClientRect(w, &r);
  int32_t frame = (uint32_t)pfGetWindowLong(w, GWL_STYLE) & WS_BORDER ? 1 : 0;
  return pfScrollBarRect(PfRect{r.left, r.top + frame, r.right - frame, r.bottom - frame});
}

void show(PfWindow w, ListRec* list, int32_t row) {
  int32_t top = pfScrollShow(list->top, row, list->count, pageOf(w));
  if (top != list->top) list->top = top, pfInvalidateRect(w, nullptr, 1);
}

// A press on the scroll bar; 1 when it was there.
int pressBar(PfWindow w, ListRec* list, PfPoint p) {
  if (!hasBar(w, list)) return 0;
  PfRect bar = barOf(w);
  int32_t page = pageOf(w);
  PfScrollPart part = pfScrollHit(bar, list->top, list->count, page, p);
  if (part == PF_SCROLL_NONE) return 0;
  if (part == PF_SCROLL_THUMB) {
    list->dragging = 1;
    list->grab = p.y - pfScrollThumbRect(bar, list->top, list->count, page).top;
    pfSetCapture(w);
  } else {
    list->top = pfScrollStep(part, list->top, list->count, page);
  }
  pfInvalidateRect(w, nullptr, 1);
  return 1;
}

}  // namespace

PfResult pfListBoxProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  ListRec* list = listOf(w);
  switch (m) {
    case WM_CREATE: {
      int32_t record = takeRecord(w);
      if (!record) return -1;  // out of memory: the control is not made
      pfSetWindowLong(w, RECORD, record);
      return 0;
    }
    case WM_DESTROY:
      if (pfGetCapture() == w) pfReleaseCapture();
      if (list) clearRows(list), list->window = 0;
      return 0;
    case LB_ADDSTRING: {
      if (!list || !lp) return LB_ERRSPACE;
      int32_t row = addRow(list, (const char*)lp);
      pfInvalidateRect(w, nullptr, 1);
      return row;
    }
    case LB_RESETCONTENT:
      if (list) clearRows(list);
      pfInvalidateRect(w, nullptr, 1);
      return 0;
    case LB_SETCURSEL:
      if (!list || (int32_t)wp >= list->count || (int32_t)wp < -1) return LB_ERR;
      list->selected = (int32_t)wp;
      pfInvalidateRect(w, nullptr, 1);
      if (list->selected >= 0) show(w, list, list->selected);
      return list->selected;
    case LB_GETCURSEL:
      return list ? list->selected : LB_ERR;
    case LB_GETCOUNT:
      return list ? list->count : 0;
    case LB_GETTEXT:
      if (!list || (int32_t)wp < 0 || (int32_t)wp >= list->count || !lp) return LB_ERR;
      return snprintf((char*)lp, PF_LIST_TEXT, "%s", list->rows[wp]);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      pfSetFocus(w);
      if (!list || pressBar(w, list, pfPointOf(lp))) return 0;
      int32_t y = pfPointOf(lp).y;
      if (y < 0) return 0;
      int32_t row = list->top + y / PF_LIST_ROW_HEIGHT;
      choose(w, list, row);
      if (m == WM_LBUTTONDBLCLK && row < list->count) notify(w, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (list && list->dragging) {
        list->top = pfScrollDrag(barOf(w), pfPointOf(lp).y, list->grab, list->count, pageOf(w));
        pfInvalidateRect(w, nullptr, 1);
      }
      return 0;
    case WM_LBUTTONUP:
      if (pfGetCapture() == w) pfReleaseCapture();
      if (list) list->dragging = 0;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      if (!list || list->count == 0) return 0;
      int32_t at = list->selected, page = pageOf(w), step = page > 1 ? page - 1 : 1;
      int32_t to = wp == VK_UP ? at - 1 : wp == VK_DOWN ? at + 1 : wp == VK_HOME ? 0 : wp == VK_END ? list->count - 1
                 : wp == VK_PRIOR ? at - step : wp == VK_NEXT ? at + step : at;
      if (at < 0 && to < 0) to = 0;
      to = to < 0 ? 0 : to >= list->count ? list->count - 1 : to;
      choose(w, list, to);
      show(w, list, to);
      return 0;
    }
    case LB_GETTOPINDEX:
      return list ? list->top : LB_ERR;
    case LB_SETHORIZONTALEXTENT:
      if (list) list->extent = (int32_t)wp < 0 ? 0 : (int32_t)wp;
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return list ? list->extent : 0;
    case LB_SETTOPINDEX:
      if (!list || (int32_t)wp < 0 || (int32_t)wp >= list->count) return LB_ERR;
      list->top = pfScrollClamp((int32_t)wp, list->count, pageOf(w));
      pfInvalidateRect(w, nullptr, 1);
      return 0;
    case SBM_GETSCROLLINFO:
      if (!list || !lp) return 0;
      *(PfScrollInfo*)lp = PfScrollInfo{list->top, list->count, pageOf(w), hasBar(w, list), barOf(w)};
      return 1;
    case WM_PAINT:
      pfPaintControl(w, PF_PAINT_LISTBOX);
      return 0;
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}
