// The up-down control: two arrows that step a position between two ends,
// often with a buddy edit field that shows it. A press on an arrow (or, with
// UDS_ARROWKEYS, Up and Down in the buddy) offers the step to the parent
// with UDN_DELTAPOS (a non-zero answer refuses it), then moves, writes the
// buddy's text (UDS_SETBUDDYINT) and tells the parent WM_VSCROLL
// (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and the position in the
// high word; letting go sends SB_ENDSCROLL. The up arrow moves towards the
// upper end, which may be the smaller number (the range starts as 100 to 0).
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_commctl_procs.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

enum { DEFAULT_LOWER = 100, DEFAULT_UPPER = 0 };
enum { NO_HALF = 0, UP_HALF = 1, DOWN_HALF = 2 };
// A held arrow repeats: first after a pause, then quickly.
enum : uint32_t { REPEAT_TIMER = 1, FIRST_REPEAT_MS = 400, REPEAT_MS = 100 };

struct UpDown {
  PfWindow window;  // 0 while free
  PfWindow buddy;
  PfWndProc buddyProc;  // the buddy's procedure before the arrow keys were added
  int32_t lower, upper, pos;
  uint8_t pressed, keyHeld;
};
UpDown gUpDowns[PF_UPDOWNS];

uint32_t styleOf(const UpDown* u) { return (uint32_t)pfGetWindowLong(u->window, GWL_STYLE); }

void showInBuddy(const UpDown* u) {
  if (!(styleOf(u) & UDS_SETBUDDYINT) || !pfIsWindow(u->buddy)) return;
  char text[16];
  snprintf(text, sizeof text, "%d", u->pos);
  pfSetWindowText(u->buddy, text);
  pfInvalidateRect(u->buddy, nullptr, 1);
}

// Reads the buddy's number into pos; 0 when its text is not one.
int readBuddy(UpDown* u) {
  if (!(styleOf(u) & UDS_SETBUDDYINT) || !pfIsWindow(u->buddy)) return 1;
  char text[PF_MAX_TEXT];
  pfGetWindowText(u->buddy, text, sizeof text);
  char* end = nullptr;
  errno = 0;
  long v = strtol(text, &end, 10);
  if (end == text || *end || errno) return 0;
  int32_t lo = u->lower < u->upper ? u->lower : u->upper, hi = u->lower < u->upper ? u->upper : u->lower;
  u->pos = v < lo ? lo : v > hi ? hi : (int32_t)v;
  return 1;
}

void tell(UpDown* u, int code) {
  PfWParam wp = (PfWParam)(uint32_t)code |
                (code == SB_THUMBPOSITION ? (PfWParam)((uint32_t)u->pos & 0xFFFF) << 16 : 0);
  pfSendMessage(pfGetParent(u->window), styleOf(u) & UDS_HORZ ? WM_HSCROLL : WM_VSCROLL, wp, (PfLParam)u->window);
}

// One step towards the upper end (up 1) or the lower.
void step(UpDown* u, int up) {
  readBuddy(u);
  int32_t delta = (u->upper >= u->lower) == (up != 0) ? 1 : -1;
  PfNmUpDown nm = {};
  nm.pos = u->pos;
  nm.delta = delta;
  if (pfNotifyParent(u->window, UDN_DELTAPOS, &nm.hdr)) return;
  int32_t lo = u->lower < u->upper ? u->lower : u->upper, hi = u->lower < u->upper ? u->upper : u->lower;
  int32_t to = u->pos + nm.delta;
  if (to < lo) to = styleOf(u) & UDS_WRAP ? hi : lo;
  if (to > hi) to = styleOf(u) & UDS_WRAP ? lo : hi;
  if (to == u->pos) return;
  u->pos = to;
  showInBuddy(u);
  tell(u, SB_THUMBPOSITION);
}

UpDown* ofBuddy(PfWindow buddy) {
  for (UpDown& u : gUpDowns)
    if (u.window && u.buddy == buddy) return &u;
  return nullptr;
}

PfResult buddyProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  UpDown* u = ofBuddy(w);
  if (!u || !u->buddyProc) return pfDefWindowProc(w, m, wp, lp);
  PfWndProc next = u->buddyProc;
  if (m == WM_GETDLGCODE) return pfCallWindowProc(next, w, m, wp, lp) | DLGC_WANTARROWS;
  if (m == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN)) {
    u->keyHeld = 1;
    step(u, wp == VK_UP);
    return 0;
  }
  if (m == WM_KEYUP && (wp == VK_UP || wp == VK_DOWN) && u->keyHeld) {
    u->keyHeld = 0;
    tell(u, SB_ENDSCROLL);
    return 0;
  }
  if (m == WM_DESTROY) {
    pfSetWindowProc(w, next);
    u->buddy = 0, u->buddyProc = nullptr;
  }
  return pfCallWindowProc(next, w, m, wp, lp);
}

void dropBuddy(UpDown* u) {
  if (u->buddyProc && pfIsWindow(u->buddy)) pfSetWindowProc(u->buddy, u->buddyProc);
  u->buddy = 0, u->buddyProc = nullptr;
}

// Takes a buddy: placed beside it (UDS_ALIGNRIGHT / LEFT), its arrow keys
// (UDS_ARROWKEYS), showing the position.
void setBuddy(UpDown* u, PfWindow buddy) {
  dropBuddy(u);
  if (!pfIsWindow(buddy) || buddy == u->window) return;
  u->buddy = buddy;
  uint32_t style = styleOf(u);
  if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
    PfRect r, mine;
    pfGetWindowRect(buddy, &r);
    pfGetClientRect(u->window, &mine);
    PfPoint at = {r.left, r.top};
    pfScreenToClient(pfGetParent(buddy), &at);
    int32_t width = mine.right > 0 ? mine.right : PF_UPDOWN_WIDTH, bw = r.right - r.left - width;
    int32_t x = style & UDS_ALIGNRIGHT ? at.x + bw : at.x;
    pfMoveWindow(buddy, style & UDS_ALIGNRIGHT ? at.x : at.x + width, at.y, bw, r.bottom - r.top);
    pfMoveWindow(u->window, x, at.y, width, r.bottom - r.top);
  }
  if (style & UDS_ARROWKEYS) u->buddyProc = pfSetWindowProc(buddy, buddyProc);
  showInBuddy(u);
}

PfWindow previousSibling(PfWindow w) {
  PfWindow before = 0;
  for (PfWindow c = pfGetFirstChild(pfGetParent(w)); c && c != w; c = pfGetNextSibling(c)) before = c;
  return before;
}

}  // namespace

PfResult pfUpDownProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  UpDown* u = pfControlRecord(gUpDowns, w);
  if (!u && m != WM_CREATE) return m == WM_PAINT ? pfDefWindowProc(w, m, wp, lp) : 0;
  switch (m) {
    case WM_CREATE:
      u = pfControlClaim(gUpDowns, w);
      if (!u) return -1;
      u->lower = DEFAULT_LOWER, u->upper = DEFAULT_UPPER, u->pos = DEFAULT_UPPER;
      if (styleOf(u) & UDS_AUTOBUDDY) setBuddy(u, previousSibling(w));
      return 0;
    case WM_DESTROY:
      if (pfGetCapture() == w) pfReleaseCapture();
      dropBuddy(u);
      u->window = 0;
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      PfRect r;
      pfGetClientRect(w, &r);
      PfPoint p = pfPointOf(lp);
      int up = styleOf(u) & UDS_HORZ ? p.x >= r.right / 2 : p.y < r.bottom / 2;
      u->pressed = up ? UP_HALF : DOWN_HALF;
      pfSetCapture(w);
      if (pfIsWindow(u->buddy)) pfSetFocus(u->buddy);
      pfInvalidateRect(w, nullptr, 0);
      pfSetTimer(w, REPEAT_TIMER, FIRST_REPEAT_MS);
      step(u, up);
      return 0;
    }
    case WM_TIMER: {
      if (wp != REPEAT_TIMER || !u->pressed) return 0;
      // Only while the mouse is still over the arrow it pressed.
      PfPoint p;
      PfRect r;
      pfGetCursorPos(&p);
      pfScreenToClient(w, &p);
      pfGetClientRect(w, &r);
      int horizontal = (styleOf(u) & UDS_HORZ) != 0;
      int inside = p.x >= 0 && p.y >= 0 && p.x < r.right && p.y < r.bottom;
      int overUp = horizontal ? p.x >= r.right / 2 : p.y < r.bottom / 2;
      pfSetTimer(w, REPEAT_TIMER, REPEAT_MS);
      if (inside && overUp == (u->pressed == UP_HALF)) step(u, u->pressed == UP_HALF);
      return 0;
    }
    case WM_LBUTTONUP:
      if (pfGetCapture() == w) pfReleaseCapture();
      pfKillTimer(w, REPEAT_TIMER);
      if (!u->pressed) return 0;
      u->pressed = NO_HALF;
      pfInvalidateRect(w, nullptr, 0);
      tell(u, SB_ENDSCROLL);
      return 0;
    case WM_PAINT:
      pfPaintControl(w, PF_PAINT_UPDOWN);
      return 0;
    case UDM_SETRANGE:
      u->upper = (int16_t)(lp & 0xFFFF), u->lower = (int16_t)((lp >> 16) & 0xFFFF);
      return 0;
    case UDM_GETRANGE:
      return pfMakeLong(u->upper, u->lower);
    case UDM_SETRANGE32:
      u->lower = (int32_t)wp, u->upper = (int32_t)lp;
      return 0;
    case UDM_GETRANGE32:
      if (wp) *(int32_t*)wp = u->lower;
      if (lp) *(int32_t*)lp = u->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int32_t old = u->pos, v = m == UDM_SETPOS ? (int16_t)(lp & 0xFFFF) : (int32_t)lp;
      int32_t lo = u->lower < u->upper ? u->lower : u->upper, hi = u->lower < u->upper ? u->upper : u->lower;
      u->pos = v < lo ? lo : v > hi ? hi : v;
      showInBuddy(u);
      return old;
    }
    case UDM_GETPOS:
      return pfMakeLong(u->pos, readBuddy(u) ? 0 : 1);
    case UDM_GETPOS32: {
      int ok = readBuddy(u);
      if (lp) *(int32_t*)lp = ok ? 0 : 1;
      return u->pos;
    }
    case UDM_SETBUDDY: {
      PfWindow old = u->buddy;
      setBuddy(u, (PfWindow)wp);
      return (PfResult)old;
    }
    case UDM_GETBUDDY:
      return pfIsWindow(u->buddy) ? (PfResult)u->buddy : 0;
    case UDM_GETPRESSED:
      return u->pressed;
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}
