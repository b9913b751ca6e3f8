// The trackbar: a thumb on a channel between a minimum and a maximum
// (left to right, or top to bottom with TBS_VERT). Keys and the mouse move
// it and tell the parent with WM_HSCROLL (WM_VSCROLL when vertical): the
// TB_ code in the low word of wParam (the position in the high word for the
// thumb codes), the trackbar in lParam. Left and Up step a line down, Right
// and Down a line up, Page Up and Page Down a page, Home and End to the ends;
// releasing the key sends TB_ENDTRACK. Dragging the thumb sends TB_THUMBTRACK
// while it moves and TB_THUMBPOSITION, TB_ENDTRACK when let go; a press on
// the channel beside the thumb moves a page towards the press, and again
// while it is held until the thumb reaches it.
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_commctl_procs.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

namespace {

enum { CHANNEL_HALF = 2, DEFAULT_MAX = 100, DEFAULT_PAGE = 20 };
// A press held on the channel pages again: first after a pause, then quickly.
enum : uint32_t { REPEAT_TIMER = 1, FIRST_REPEAT_MS = 400, REPEAT_MS = 100 };

struct Trackbar {
  PfWindow window;  // 0 while free
  int32_t low, high, pos, line, page;
  uint8_t dragging, paging, keyHeld;
  int32_t grab;  // from the thumb's centre to the press, along the channel
  int32_t pressAt;  // where a held press on the channel is, along it
};
Trackbar gTrackbars[PF_TRACKBARS];

int vertical(const Trackbar* t) { return ((uint32_t)pfGetWindowLong(t->window, GWL_STYLE) & TBS_VERT) != 0; }

// Length along the channel and across it.
void sides(const Trackbar* t, int32_t* along, int32_t* across) {
  PfRect r;
  pfGetClientRect(t->window, &r);
  *along = vertical(t) ? r.bottom : r.right;
  *across = vertical(t) ? r.right : r.bottom;
}

// A rectangle given along and across the channel, as client coordinates.
PfRect oriented(const Trackbar* t, int32_t a0, int32_t c0, int32_t a1, int32_t c1) {
  return vertical(t) ? PfRect{c0, a0, c1, a1} : PfRect{a0, c0, a1, c1};
}

int32_t centreOf(const Trackbar* t) {
  int32_t along, across;
  sides(t, &along, &across);
  int32_t room = along - 2 * PF_CHANNEL_MARGIN, span = t->high - t->low;
  return PF_CHANNEL_MARGIN + (span > 0 ? (int32_t)((int64_t)room * (t->pos - t->low) / span) : 0);
}

PfRect thumbRect(const Trackbar* t) {
  int32_t along, across, c = centreOf(t);
  sides(t, &along, &across);
  int32_t mid = across / 2;
  return oriented(t, c - PF_THUMB_LONG / 2, mid - PF_THUMB_SHORT / 2, c + PF_THUMB_LONG / 2, mid + PF_THUMB_SHORT / 2);
}

PfRect channelRect(const Trackbar* t) {
  int32_t along, across;
  sides(t, &along, &across);
  int32_t mid = across / 2;
  return oriented(t, PF_CHANNEL_MARGIN, mid - CHANNEL_HALF, along - PF_CHANNEL_MARGIN, mid + CHANNEL_HALF);
}

int32_t clampPos(const Trackbar* t, int32_t pos) { return pos < t->low ? t->low : pos > t->high ? t->high : pos; }

// The position under a point along the channel, to the nearest step.
int32_t posAt(const Trackbar* t, int32_t along) {
  int32_t length, across;
  sides(t, &length, &across);
  int32_t room = length - 2 * PF_CHANNEL_MARGIN, span = t->high - t->low;
  if (room <= 0) return t->low;
  int64_t offset = along - PF_CHANNEL_MARGIN;
  return clampPos(t, t->low + (int32_t)((offset * span + (offset >= 0 ? room / 2 : -room / 2)) / room));
}

void tell(Trackbar* t, int code) {
  int withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  PfWParam wp = (PfWParam)(uint32_t)code | (withPos ? (PfWParam)((uint32_t)t->pos & 0xFFFF) << 16 : 0);
  pfSendMessage(pfGetParent(t->window), vertical(t) ? WM_VSCROLL : WM_HSCROLL, wp, (PfLParam)t->window);
}

void moveTo(Trackbar* t, int32_t pos) {
  pos = clampPos(t, pos);
  if (pos == t->pos) return;
  t->pos = pos;
  pfInvalidateRect(t->window, nullptr, 0);
}

void key(Trackbar* t, PfWParam vk) {
  int code;
  int32_t to;
  switch (vk) {
    case VK_LEFT: case VK_UP: code = TB_LINEUP, to = t->pos - t->line; break;
    case VK_RIGHT: case VK_DOWN: code = TB_LINEDOWN, to = t->pos + t->line; break;
    case VK_PRIOR: code = TB_PAGEUP, to = t->pos - t->page; break;
    case VK_NEXT: code = TB_PAGEDOWN, to = t->pos + t->page; break;
    case VK_HOME: code = TB_TOP, to = t->low; break;
    case VK_END: code = TB_BOTTOM, to = t->high; break;
    default: return;
  }
  t->keyHeld = 1;
  moveTo(t, to);
  tell(t, code);
}

int32_t alongOf(const Trackbar* t, PfPoint p) { return vertical(t) ? p.y : p.x; }

// One page towards the held press, while the thumb has not reached it.
void pageTowards(Trackbar* t) {
  PfRect thumb = thumbRect(t);
  int32_t low = vertical(t) ? thumb.top : thumb.left, high = vertical(t) ? thumb.bottom : thumb.right;
  if (t->pressAt >= low && t->pressAt < high) return;
  int before = t->pressAt < centreOf(t);
  moveTo(t, t->pos + (before ? -t->page : t->page));
  tell(t, before ? TB_PAGEUP : TB_PAGEDOWN);
}

void mouseDown(Trackbar* t, PfPoint p) {
  pfSetFocus(t->window);
  PfRect thumb = thumbRect(t);
  pfSetCapture(t->window);
  if (p.x >= thumb.left && p.x < thumb.right && p.y >= thumb.top && p.y < thumb.bottom) {
    t->dragging = 1;
    t->grab = alongOf(t, p) - centreOf(t);
    return;
  }
  t->paging = 1;
  t->pressAt = alongOf(t, p);
  pfSetTimer(t->window, REPEAT_TIMER, FIRST_REPEAT_MS);
  pageTowards(t);
}

}  // namespace

PfResult pfTrackbarProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  Trackbar* t = pfControlRecord(gTrackbars, w);
  if (!t && m != WM_CREATE) return m == WM_PAINT ? pfDefWindowProc(w, m, wp, lp) : 0;
  switch (m) {
    case WM_CREATE:
      t = pfControlClaim(gTrackbars, w);
      if (!t) return -1;
      t->high = DEFAULT_MAX, t->line = 1, t->page = DEFAULT_PAGE;
      return 0;
    case WM_DESTROY:
      if (pfGetCapture() == w) pfReleaseCapture();
      t->window = 0;
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
      pfInvalidateRect(w, nullptr, 0);
      return 0;
    case WM_KEYDOWN:
      key(t, wp);
      return 0;
    case WM_KEYUP:
      if (t->keyHeld) t->keyHeld = 0, tell(t, TB_ENDTRACK);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      mouseDown(t, pfPointOf(lp));
      return 0;
    case WM_MOUSEMOVE:
      if (t->dragging) {
        int32_t before = t->pos;
        moveTo(t, posAt(t, alongOf(t, pfPointOf(lp)) - t->grab));
        if (t->pos != before) tell(t, TB_THUMBTRACK);
      }
      return 0;
    case WM_TIMER:
      if (wp == REPEAT_TIMER && t->paging) {
        pfSetTimer(w, REPEAT_TIMER, REPEAT_MS);
        pageTowards(t);
      }
      return 0;
    case WM_LBUTTONUP:
      pfKillTimer(w, REPEAT_TIMER);
      if (pfGetCapture() == w) pfReleaseCapture();
      if (t->dragging) tell(t, TB_THUMBPOSITION);
      if (t->dragging || t->paging) tell(t, TB_ENDTRACK);
      t->dragging = t->paging = 0;
      return 0;
    case WM_PAINT:
      pfPaintControl(w, PF_PAINT_TRACKBAR);
      return 0;
    case TBM_GETPOS:
      return t->pos;
    case TBM_GETRANGEMIN:
      return t->low;
    case TBM_GETRANGEMAX:
      return t->high;
    case TBM_SETPOS:
      moveTo(t, (int32_t)lp);
      return 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      if (m == TBM_SETRANGE) t->low = (uint16_t)(lp & 0xFFFF), t->high = (uint16_t)((lp >> 16) & 0xFFFF);
      if (m == TBM_SETRANGEMIN) t->low = (int32_t)lp;
      if (m == TBM_SETRANGEMAX) t->high = (int32_t)lp;
      if (t->high < t->low) t->high = t->low;
      t->pos = clampPos(t, t->pos);
      pfInvalidateRect(w, nullptr, 0);
      return 0;
    case TBM_SETPAGESIZE: {
      int32_t old = t->page;
      t->page = (int32_t)lp > 0 ? (int32_t)lp : 1;
      return old;
    }
    case TBM_GETPAGESIZE:
      return t->page;
    case TBM_SETLINESIZE: {
      int32_t old = t->line;
      t->line = (int32_t)lp > 0 ? (int32_t)lp : 1;
      return old;
    }
    case TBM_GETLINESIZE:
      return t->line;
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
      if (lp) *(PfRect*)lp = m == TBM_GETTHUMBRECT ? thumbRect(t) : channelRect(t);
      return 0;
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}
