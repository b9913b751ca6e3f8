#include "platform/win/pf_controls.h"

#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstring>

namespace {

enum { PRESSED = 0, EDIT_LIMIT = 0, DEFAULT_EDIT_LIMIT = PF_MAX_TEXT - 1 };

void notify(PfWindow control, int code) {
  PfWParam wParam = (PfWParam)(((uint32_t)code << 16) | ((uint32_t)pfGetWindowLong(control, GWL_ID) & 0xFFFF));
  pfSendMessage(pfGetParent(control), WM_COMMAND, wParam, (PfLParam)control);
}

void setPressed(PfWindow button, int pressed) {
  if (pfGetWindowLong(button, PRESSED) == pressed) return;
  pfSetWindowLong(button, PRESSED, pressed);
  pfInvalidateRect(button, nullptr, 0);
}

void paintButton(PfWindow button) {
  PfPaintInfo paint;
  pfBeginPaint(button, &paint);
  uint32_t type = (uint32_t)pfGetWindowLong(button, GWL_STYLE) & BS_TYPEMASK;
  if (paint.dc && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON))
    pfPaintPushButton(button, paint.dc, (int)pfGetWindowLong(button, PRESSED));
  if (type != BS_OWNERDRAW) return pfEndPaint(button, &paint);
  PfDrawItem item = {};
  item.dc = paint.dc;
  item.controlType = ODT_BUTTON;
  item.controlId = (uint32_t)pfGetWindowLong(button, GWL_ID);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (pfGetWindowLong(button, PRESSED) ? ODS_SELECTED : 0) | (pfGetFocus() == button ? ODS_FOCUS : 0);
  item.control = button;
  pfGetClientRect(button, &item.rect);
  pfSendMessage(pfGetParent(button), WM_DRAWITEM, item.controlId, (PfLParam)&item);
  pfEndPaint(button, &paint);
}

// Paints a control with one of the painters of pf_control_paint.h.
void paintWith(PfWindow control, void (*painter)(PfWindow, PfDC)) {
  PfPaintInfo paint;
  pfBeginPaint(control, &paint);
  if (paint.dc) painter(control, paint.dc);
  pfEndPaint(control, &paint);
}

PfResult staticProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  if (m != WM_PAINT) return pfDefWindowProc(w, m, wp, lp);
  paintWith(w, pfPaintStatic);
  return 0;
}

PfResult buttonProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pfSetFocus(w);
      setPressed(w, 1);
      return 0;
    case WM_LBUTTONUP:
      if (!pfGetWindowLong(w, PRESSED)) return 0;
      setPressed(w, 0);
      notify(w, BN_CLICKED);
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE) setPressed(w, 1);
      return 0;
    case WM_KEYUP:
      if (wp != VK_SPACE || !pfGetWindowLong(w, PRESSED)) return 0;
      setPressed(w, 0);
      notify(w, BN_CLICKED);
      return 0;
    case WM_KILLFOCUS:
      setPressed(w, 0);
      pfInvalidateRect(w, nullptr, 0);  // the focus rectangle goes
      return 0;
    case BM_CLICK:
      notify(w, BN_CLICKED);
      return 0;
    case BM_GETSTATE:
      return pfGetWindowLong(w, PRESSED) ? BST_PUSHED : 0;
    case WM_SETFOCUS:
      pfInvalidateRect(w, nullptr, 0);
      return 0;
    case WM_PAINT:
      paintButton(w);
      return 0;
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}

// Removes the last character (a whole UTF-8 sequence); 1 when there was one.
int dropLastChar(char* text) {
  size_t n = strlen(text);
  if (n == 0) return 0;
  while (n > 0 && ((unsigned char)text[n - 1] & 0xC0) == 0x80) n--;
  text[n > 0 ? n - 1 : 0] = 0;
  return 1;
}

PfResult editProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  switch (m) {
    case WM_CREATE:
      pfSetWindowLong(w, EDIT_LIMIT, DEFAULT_EDIT_LIMIT);
      return 0;
    case EM_LIMITTEXT:
      pfSetWindowLong(w, EDIT_LIMIT, wp == 0 || wp > DEFAULT_EDIT_LIMIT ? (PfLParam)DEFAULT_EDIT_LIMIT : (PfLParam)wp);
      return 0;
    case WM_LBUTTONDOWN:
      pfSetFocus(w);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      pfInvalidateRect(w, nullptr, 0);  // the caret comes or goes
      return 0;
    case WM_PAINT:
      paintWith(w, pfPaintEdit);
      return 0;
    case WM_CHAR: {
      char text[PF_MAX_TEXT];
      int len = pfGetWindowText(w, text, sizeof text);
      if (wp == '\b') {
        if (!dropLastChar(text)) return 0;
      } else if (wp >= 0x20 && wp < 0x7F && len < pfGetWindowLong(w, EDIT_LIMIT)) {
        text[len] = (char)wp;
        text[len + 1] = 0;
      } else {
        return 0;
      }
      pfSetWindowText(w, text);
      pfInvalidateRect(w, nullptr, 1);
      notify(w, EN_CHANGE);
      return 0;
    }
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}

}  // namespace

void pfRegisterControls() {
  static const PfWindowClass kClasses[] = {
      {"Button", buttonProc, CS_DBLCLKS, 4},
      {"Static", staticProc, 0, 0},
      {"Edit", editProc, 0, 4},
      {"ListBox", pfListBoxProc, CS_DBLCLKS, 4},
  };
  for (const PfWindowClass& wc : kClasses) pfRegisterClass(&wc);
}
