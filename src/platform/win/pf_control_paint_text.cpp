// Painting the controls that show text of their own: static text (aligned,
// broken into lines) and one-line edit fields (text, caret, scrolling).
#include "platform/win/pf_control_paint.h"

#include "platform/win/pf_controls.h"
#include "platform/win/pf_window.h"

#include <cstring>

namespace {

enum { EDIT_MARGIN = 2, CARET_WIDTH = 1 };

int32_t widthOf(PfDC dc, const char* text, int32_t length) {
  PfSize size = {0, 0};
  pfGetTextExtent(dc, text, length, &size);
  return size.cx;
}

int32_t lineHeight(PfDC dc) {
  PfSize size = {0, 0};
  pfGetTextExtent(dc, "", 0, &size);
  return size.cy > 0 ? size.cy : 1;
}

// How much of text (length bytes) goes on one line `width` pixels wide: up to
// a line break, else up to the last blank that fits, else as many characters
// as fit (one at least). *next is where the following line starts.
int32_t fitLine(PfDC dc, const char* text, int32_t length, int32_t width, int32_t* next) {
  int32_t blank = -1;
  for (int32_t end = 0; end < length; end++) {
    if (text[end] == '\n') {
      *next = end + 1;
      return end > 0 && text[end - 1] == '\r' ? end - 1 : end;
    }
    if (widthOf(dc, text, end + 1) > width) {
      if (text[end] == ' ') blank = end;
      int32_t cut = blank > 0 ? blank : (end > 0 ? end : 1);
      *next = cut;
      while (*next < length && text[*next] == ' ') ++*next;
      return cut;
    }
    if (text[end] == ' ') blank = end;
  }
  *next = length;
  return length;
}

}  // namespace

void pfPaintStatic(PfWindow control, PfDC dc) {
  PfRect all;
  pfGetClientRect(control, &all);
  pfPaintControlBackground(control, dc, WM_CTLCOLORSTATIC, PF_FACE_COLOR);
  uint32_t type = (uint32_t)pfGetWindowLong(control, GWL_STYLE) & SS_TYPEMASK;
  int wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
  uint32_t align = type == SS_CENTER ? TA_CENTER : type == SS_RIGHT ? TA_RIGHT : TA_LEFT;
  int32_t x = align == TA_CENTER ? all.right / 2 : align == TA_RIGHT ? all.right : 0;
  pfSetTextAlign(dc, align | TA_TOP);

  char text[PF_MAX_TEXT];
  int32_t length = pfGetWindowText(control, text, sizeof text);
  const int32_t step = lineHeight(dc);
  for (int32_t at = 0, y = 0; at < length && y < all.bottom; y += step) {
    int32_t next = length;
    int32_t count = wraps ? fitLine(dc, text + at, length - at, all.right, &next) : length;
    pfTextOut(dc, x, y, text + at, count);
    at += next;
  }
}

void pfPaintEdit(PfWindow edit, PfDC dc) {
  PfRect all;
  pfGetClientRect(edit, &all);
  pfPaintControlBackground(edit, dc, WM_CTLCOLOREDIT, PF_WINDOW_COLOR);
  uint32_t style = (uint32_t)pfGetWindowLong(edit, GWL_STYLE);
  if (style & WS_BORDER) pfDrawInnerEdge(dc, &all);

  char text[PF_MAX_TEXT];
  int32_t length = pfGetWindowText(edit, text, sizeof text);
  if (style & ES_PASSWORD) memset(text, '*', (size_t)length);
  const int32_t left = (style & WS_BORDER ? 1 : 0) + EDIT_MARGIN;
  const int32_t room = all.right - 2 * left - CARET_WIDTH;
  // Characters scrolled out on the left: the fewest that leave the rest in view.
  int32_t first = 0;
  while (first < length && widthOf(dc, text + first, length - first) > room) first++;
  const int32_t height = lineHeight(dc);
  const int32_t top = (all.bottom - height) / 2;
  pfTextOut(dc, left, top, text + first, length - first);
  if (pfGetFocus() != edit) return;
  int32_t caret = left + widthOf(dc, text + first, length - first);
  PfRect bar = {caret, top, caret + CARET_WIDTH, top + height};
  pfFillColor(dc, &bar, PF_TEXT_COLOR);
}
