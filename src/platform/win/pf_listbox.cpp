#include "platform/win/pf_listbox.h"

#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstdio>
#include <cstring>

namespace {

// The rows of every list box alive, one record each; the window keeps its
// record's number + 1 in its first extra long.
struct ListRec {
  PfWindow window;  // 0 while free
  int32_t count, selected;
  char rows[PF_LIST_ROWS][PF_LIST_TEXT];
};
ListRec gLists[PF_LISTBOXES];

enum { RECORD = 0 };

ListRec* listOf(PfWindow w) {
  PfLParam n = pfGetWindowLong(w, RECORD);
  return n > 0 && n <= PF_LISTBOXES && gLists[n - 1].window == w ? &gLists[n - 1] : nullptr;
}

void notify(PfWindow w, int code) {
  PfWParam wParam = (PfWParam)(((uint32_t)code << 16) | ((uint32_t)pfGetWindowLong(w, GWL_ID) & 0xFFFF));
  pfSendMessage(pfGetParent(w), WM_COMMAND, wParam, (PfLParam)w);
}

void choose(PfWindow w, ListRec* list, int32_t row) {
  if (row < 0 || row >= list->count || row == list->selected) return;
  list->selected = row;
  pfInvalidateRect(w, nullptr, 1);
  notify(w, LBN_SELCHANGE);
}

void paint(PfWindow w, const ListRec* list) {
  PfPaintInfo info;
  pfBeginPaint(w, &info);
  if (info.dc && list) {
    PfRect all;
    pfGetClientRect(w, &all);
    pfPaintControlBackground(w, info.dc, WM_CTLCOLORLISTBOX, PF_WINDOW_COLOR);
    const uint32_t text = pfSetTextColor(info.dc, PF_SELECTED_TEXT_COLOR);  // the parent's choice, for other rows
    int32_t frame = (uint32_t)pfGetWindowLong(w, GWL_STYLE) & WS_BORDER ? 1 : 0;
    for (int32_t i = 0; i < list->count; i++) {
      PfRect row = {frame, i * PF_LIST_ROW_HEIGHT, all.right - frame, (i + 1) * PF_LIST_ROW_HEIGHT};
      if (i == list->selected) pfFillColor(info.dc, &row, PF_SELECTION_COLOR);
      pfSetTextColor(info.dc, i == list->selected ? PF_SELECTED_TEXT_COLOR : text);
      pfTextOut(info.dc, frame + 2, row.top + 1, list->rows[i], (int32_t)strlen(list->rows[i]));
    }
    if (frame) pfDrawInnerEdge(info.dc, &all);
  }
  pfEndPaint(w, &info);
}

}  // namespace

PfResult pfListBoxProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  ListRec* list = listOf(w);
  switch (m) {
    case WM_CREATE:
      for (int32_t i = 0; i < PF_LISTBOXES; i++) {
        if (gLists[i].window) continue;
        gLists[i].window = w;
        gLists[i].count = 0;
        gLists[i].selected = LB_ERR;
        pfSetWindowLong(w, RECORD, i + 1);
        return 0;
      }
      return -1;  // no record free: the control is not made
    case WM_DESTROY:
      if (list) list->window = 0;
      return 0;
    case LB_ADDSTRING:
      if (!list || list->count == PF_LIST_ROWS || !lp) return LB_ERRSPACE;
      snprintf(list->rows[list->count], PF_LIST_TEXT, "%s", (const char*)lp);
      pfInvalidateRect(w, nullptr, 1);
      return list->count++;
    case LB_RESETCONTENT:
      if (list) list->count = 0, list->selected = LB_ERR;
      return 0;
    case LB_SETCURSEL:
      if (!list || (int32_t)wp >= list->count || (int32_t)wp < -1) return LB_ERR;
      list->selected = (int32_t)wp;
      pfInvalidateRect(w, nullptr, 1);
      return list->selected;
    case LB_GETCURSEL:
      return list ? list->selected : LB_ERR;
    case LB_GETCOUNT:
      return list ? list->count : 0;
    case LB_GETTEXT:
      if (!list || (int32_t)wp < 0 || (int32_t)wp >= list->count || !lp) return LB_ERR;
      return snprintf((char*)lp, PF_LIST_TEXT, "%s", list->rows[wp]);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pfSetFocus(w);
      if (list) choose(w, list, (int32_t)(int16_t)(lp >> 16 & 0xFFFF) / PF_LIST_ROW_HEIGHT);
      if (list && m == WM_LBUTTONDBLCLK) notify(w, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      if (list && (wp == VK_UP || wp == VK_DOWN)) choose(w, list, list->selected + (wp == VK_UP ? -1 : 1));
      return 0;
    case WM_PAINT:
      paint(w, list);
      return 0;
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}
