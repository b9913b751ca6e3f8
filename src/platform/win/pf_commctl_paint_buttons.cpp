// How check boxes, radio buttons, group boxes, list boxes and list views
// look with the drawing subset.
#include "platform/win/pf_commctl_paint.h"

#include "platform/win/pf_commctl.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstring>

namespace {

// MARK is the side of the square that holds a tick or radio circle, and LABEL_GAP the blank pixels
// after it, so labels start at x = 18.
enum { MARK = 13, LABEL_GAP = 5 };

// The same choice by enabled state that pfPaintControlBackground makes, for painters that set the
// text colour again after it.
uint32_t textColour(PfWindow w) { return pfIsWindowEnabled(w) ? PF_TEXT_COLOR : PF_SHADOW_COLOR; }

// The label after the mark, centred on the control's height; its extent.
PfRect label(PfWindow button, PfDC dc, int32_t x) {
  PfRect all;
  pfGetClientRect(button, &all);
  char s[PF_MAX_TEXT];
  int32_t n = pfGetWindowText(button, s, sizeof s);
  PfSize size = {0, 0};
  // The extent depends on the font in the context, so pfPaintControlBackground, which selects the
  // stock font, has to run before this.
  pfGetTextExtent(dc, s, n, &size);
  int32_t y = (all.bottom - size.cy) / 2;
  pfTextOut(dc, x, y, s, n);
  // One pixel wider than the text on both sides, so the focus frame does not touch the letters: a
  // label 40 pixels wide at x = 18 gives 17 to 59.
  return PfRect{x - 1, y, x + size.cx + 1, y + size.cy};
}

// The mark's box, centred on the control's height.
PfRect markBox(PfWindow button) {
  PfRect all;
  pfGetClientRect(button, &all);
  int32_t top = (all.bottom - MARK) / 2;
  return PfRect{0, top, MARK, top + MARK};
}

// The box must be MARK pixels square: the offsets are fixed. The tops of the seven strokes lie 5,
// 6, 7, 6, 5, 4 and 3 pixels below the box's top, so the tick turns at the third column and stays
// clear of the bevel.
void check(PfDC dc, PfRect box) {
  // A tick: down from the left, then up to the right, three pixels thick.
  for (int32_t i = 0; i < 7; i++) {
    int32_t x = box.left + 3 + i;
    int32_t y = i < 3 ? box.top + 5 + i : box.top + 7 - (i - 2);
    PfRect stroke = {x, y, x + 1, y + 3};
    pfFillColor(dc, &stroke, PF_DARK_COLOR);
  }
}

}  // namespace

// The background goes first because it also sets the font, transparent mode and text colour that
// label() draws with. BM_GETSTATE then gives pressed, checked and focus in one answer, so the
// painter needs no access to the button's extra bytes.
void pfPaintCheckBox(PfWindow button, PfDC dc) {
  pfPaintControlBackground(button, dc, WM_CTLCOLORSTATIC, PF_FACE_COLOR);
  uint32_t state = (uint32_t)pfSendMessage(button, BM_GETSTATE, 0, 0);
  PfRect box = markBox(button);
  // A grey well shows that the box is held down or disabled; the tick is drawn over it in either
  // case.
  pfFillColor(dc, &box, state & BST_PUSHED || !pfIsWindowEnabled(button) ? PF_FACE_COLOR : PF_WINDOW_COLOR);
  pfDrawBevel(dc, box, 0);
  if (state & BST_CHECKED) check(dc, box);
  PfRect text = label(button, dc, MARK + LABEL_GAP);
  if (state & BST_FOCUS) pfDrawFocus(dc, text);
}

void pfPaintRadio(PfWindow button, PfDC dc) {
  pfPaintControlBackground(button, dc, WM_CTLCOLORSTATIC, PF_FACE_COLOR);
  uint32_t state = (uint32_t)pfSendMessage(button, BM_GETSTATE, 0, 0);
  PfRect box = markBox(button);
  // A round well: rows of a circle, shaded above, lit below.
  const int32_t r = MARK / 2, cx = box.left + r, cy = box.top + r;
  for (int32_t dy = -r; dy <= r; dy++) {
    // dx grows to the widest half row inside the circle. The limit r * r + r = 42 rounds better
    // than 36: the middle row gets dx = 6 (13 pixels), the top and bottom rows dx = 2 (5 pixels)
    // instead of a single one.
    int32_t dx = 0;
    while ((dx + 1) * (dx + 1) + dy * dy <= r * r + r) dx++;
    PfRect row = {cx - dx, cy + dy, cx + dx + 1, cy + dy + 1};
    pfFillColor(dc, &row, dy < 0 ? PF_SHADOW_COLOR : PF_LIGHT_COLOR);
    // The well leaves one pixel of the row at each end as the rim; the first and last rows are
    // left whole, since they are the rim's top and bottom.
    if (dx > 1) {
      PfRect well = {cx - dx + 1, cy + dy, cx + dx, cy + dy + 1};
      if (dy > -r && dy < r)
        pfFillColor(dc, &well, state & BST_PUSHED || !pfIsWindowEnabled(button) ? PF_FACE_COLOR : PF_WINDOW_COLOR);
    }
  }
  if (state & BST_CHECKED) {
    // Five pixels square round the centre; the right and bottom bounds are exclusive, hence + 3
    // against - 2.
    PfRect dot = {cx - 2, cy - 2, cx + 3, cy + 3};
    pfFillColor(dc, &dot, PF_DARK_COLOR);
  }
  PfRect text = label(button, dc, MARK + LABEL_GAP);
  if (state & BST_FOCUS) pfDrawFocus(dc, text);
}

void pfPaintGroupBox(PfWindow button, PfDC dc) {
  PfRect all;
  pfGetClientRect(button, &all);
  pfPaintControlBackground(button, dc, WM_CTLCOLORSTATIC, PF_FACE_COLOR);
  char s[PF_MAX_TEXT];
  int32_t n = pfGetWindowText(button, s, sizeof s);
  PfSize size = {0, 0};
  pfGetTextExtent(dc, s, n, &size);
  // An etched frame from the middle of the title's line, the title over it.
  int32_t top = size.cy / 2;
  const PfRect outer = {0, top, all.right - 1, all.bottom - 1}, inner = {1, top + 1, all.right, all.bottom};
  const uint32_t colours[2] = {PF_SHADOW_COLOR, PF_LIGHT_COLOR};
  const PfRect frames[2] = {outer, inner};
  // The light frame goes first so that the shadow frame wins where they cross, near the top right
  // and bottom left corners.
  for (int k = 1; k >= 0; k--) {
    const PfRect& f = frames[k];
    const PfRect sides[] = {{f.left, f.top, f.right, f.top + 1}, {f.left, f.bottom - 1, f.right, f.bottom},
                            {f.left, f.top, f.left + 1, f.bottom}, {f.right - 1, f.top, f.right, f.bottom}};
    for (const PfRect& side : sides) pfFillColor(dc, &side, colours[k]);
  }
  // Without a title the frame's top line stays unbroken.
  if (n == 0) return;
  // Clears the frame line behind the title with two pixels to spare on both sides: a title 40
  // pixels wide stands at 8 to 48 in a gap from 6 to 50.
  PfRect gap = {6, 0, 10 + size.cx, size.cy};
  pfFillColor(dc, &gap, PF_FACE_COLOR);
  pfSetTextColor(dc, textColour(button));
  pfTextOut(dc, 8, 0, s, n);
}

void pfPaintListBox(PfWindow list, PfDC dc) {
  PfRect all;
  pfGetClientRect(list, &all);
  pfPaintControlBackground(list, dc, WM_CTLCOLORLISTBOX, PF_WINDOW_COLOR);
  // pfSetTextColor answers the colour it replaces, so this call is made to read the current one;
  // the loop sets the colour anew for each row.
  const uint32_t colour = pfSetTextColor(dc, PF_SELECTED_TEXT_COLOR);  // the parent's choice, for other rows
  int32_t frame = (uint32_t)pfGetWindowLong(list, GWL_STYLE) & WS_BORDER ? 1 : 0;
  // Zeroed first, so a list that leaves it unfilled counts as empty and without a scroll bar.
  PfScrollInfo s = {};
  pfSendMessage(list, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s);
  int32_t chosen = (int32_t)pfSendMessage(list, LB_GETCURSEL, 0, 0);
  int32_t right = all.right - frame - (s.shown ? PF_SCROLL_WIDTH : 0);
  char text[PF_LIST_TEXT];
  // Starts at the first row scrolled into view and draws whole rows only; one that would be cut
  // off at the bottom is left out.
  for (int32_t i = s.top, y = 0; i < s.count && y + PF_LIST_ROW_HEIGHT <= all.bottom; i++, y += PF_LIST_ROW_HEIGHT) {
    PfRect row = {frame, y, right, y + PF_LIST_ROW_HEIGHT};
    if (i == chosen) pfFillColor(dc, &row, PF_SELECTION_COLOR);
    pfSetTextColor(dc, i == chosen ? PF_SELECTED_TEXT_COLOR : colour);
    // LB_GETTEXT is given no buffer size, so the list must keep its texts within PF_LIST_TEXT
    // bytes, the ending zero included. A negative answer leaves the row without text.
    if (pfSendMessage(list, LB_GETTEXT, (PfWParam)i, (PfLParam)text) >= 0)
      pfTextOut(dc, frame + 2, row.top + 1, text, (int32_t)strlen(text));
  }
  pfDrawScrollBar(list, dc);
  // Drawn last because the first row starts at y = 0 and its fill would cover the top line of the
  // edge.
  if (frame) pfDrawInnerEdge(dc, &all);
}

void pfPaintListView(PfWindow list, PfDC dc) {
  PfRect all;
  pfGetClientRect(list, &all);
  pfPaintControlBackground(list, dc, WM_CTLCOLORLISTBOX, PF_WINDOW_COLOR);
  const uint32_t back = (uint32_t)pfSendMessage(list, LVM_GETBKCOLOR, 0, 0);
  const uint32_t text = (uint32_t)pfSendMessage(list, LVM_GETTEXTCOLOR, 0, 0);
  // CLR_NONE keeps the background that the parent chose.
  if (back != CLR_NONE) pfFillColor(dc, &all, back);
  PfScrollInfo s = {};
  pfSendMessage(list, SBM_GETSCROLLINFO, SB_VERT, (PfLParam)&s);
  int32_t right = all.right - 1 - (s.shown ? PF_SCROLL_WIDTH : 0);
  // The header: a raised button per column, then an empty one to the edge.
  int32_t x = 1;
  char title[PF_LV_TEXT];
  int32_t widths[PF_LV_COLUMNS] = {};
  int32_t columns = 0;
  for (; columns < PF_LV_COLUMNS; columns++) {
    PfLvColumn c = {LVCF_WIDTH | LVCF_TEXT, 0, 0, title, (int32_t)sizeof title, 0};
    // The first column the list does not have ends the loop, which leaves columns as their number;
    // the widths are kept to place the cells below.
    if (!pfSendMessage(list, LVM_GETCOLUMN, (PfWParam)columns, (PfLParam)&c)) break;
    widths[columns] = c.cx;
    PfRect head = {x, 1, x + c.cx, PF_LV_HEADER + 1};
    pfFillColor(dc, &head, PF_FACE_COLOR);
    pfDrawBevel(dc, head, 1);
    pfSetTextColor(dc, PF_TEXT_COLOR);
    pfTextOut(dc, x + 4, 3, title, (int32_t)strlen(title));
    x += c.cx;
  }
  // The header runs on to the right edge, above the scroll bar too, so it is measured from
  // all.right and not from right.
  if (x < all.right - 1) {
    PfRect rest = {x, 1, all.right - 1, PF_LV_HEADER + 1};
    pfFillColor(dc, &rest, PF_FACE_COLOR);
    pfDrawBevel(dc, rest, 1);
  }
  const int focused = pfGetFocus() == list;
  char cell[PF_LV_TEXT];
  for (int32_t i = s.top, y = PF_LV_HEADER + 1; i < s.count && y + PF_ITEM_HEIGHT <= all.bottom - 1;
       i++, y += PF_ITEM_HEIGHT) {
    uint32_t state = (uint32_t)pfSendMessage(list, LVM_GETITEMSTATE, (PfWParam)i, LVIS_SELECTED | LVIS_FOCUSED);
    PfRect row = {1, y, right, y + PF_ITEM_HEIGHT};
    int on = (state & LVIS_SELECTED) != 0;
    // A selected row turns grey while the list lacks the focus, and its text then keeps the normal
    // colour, since the selected text colour is meant for the dark fill.
    if (on) pfFillColor(dc, &row, focused ? PF_SELECTION_COLOR : PF_FACE_COLOR);
    pfSetTextColor(dc, on && focused ? PF_SELECTED_TEXT_COLOR : text != CLR_NONE ? text : textColour(list));
    int32_t cx = 1;
    // Cells follow the header's widths: columns of 100 and 60 pixels start at x = 1 and 101. The
    // width is added before c moves on, and columns starting beyond the row's end are not asked
    // for.
    for (int32_t c = 0; c < columns && cx < right; cx += widths[c], c++) {
      PfLvItem item = {};
      item.subItem = c, item.text = cell, item.textMax = (int32_t)sizeof cell;
      // An empty or failed answer draws nothing, as cell may still hold the text of the cell
      // before.
      if (pfSendMessage(list, LVM_GETITEMTEXT, (PfWParam)i, (PfLParam)&item) > 0)
        pfTextOut(dc, cx + 4, y + 1, cell, (int32_t)strlen(cell));
    }
    if (focused && (state & LVIS_FOCUSED)) pfDrawFocus(dc, row);
  }
  // The scroll bar and edge come after the rows, so they lie over any cell text that reaches their
  // strip.
  pfDrawScrollBar(list, dc);
  pfDrawInnerEdge(dc, &all);
}
