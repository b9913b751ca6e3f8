// The progress bar: a position between a minimum and a maximum, shown as a
// filled part of the bar. It takes no input.
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_commctl_procs.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

namespace {

// LOW, HIGH, POS and STEP are offsets of 32-bit values stored in the window itself, so the control
// needs no record of its own.
enum { LOW = 0, HIGH = 4, POS = 8, STEP = 12, DEFAULT_HIGH = 100, DEFAULT_STEP = 10 };

int32_t get(PfWindow w, int at) { return (int32_t)pfGetWindowLong(w, at); }

// Sets the position within the range; the previous one.
int32_t setPos(PfWindow w, int32_t pos) {
  int32_t old = get(w, POS), low = get(w, LOW), high = get(w, HIGH);
  pos = pos < low ? low : pos > high ? high : pos;
  pfSetWindowLong(w, POS, pos);
  if (pos != old) pfInvalidateRect(w, nullptr, 0);
  return old;
}

PfResult setRange(PfWindow w, int32_t low, int32_t high) {
  PfResult old = pfMakeLong(get(w, LOW), get(w, HIGH));
  pfSetWindowLong(w, LOW, low);
  // A maximum below the minimum is raised to it: 50 to 20 becomes 50 to 50, which keeps the bounds
  // in order for the clamp in setPos.
  pfSetWindowLong(w, HIGH, high > low ? high : low);
  // Brings the old position into the new range. The repaint after it is still needed, because the
  // filled share changes even when the position does not.
  setPos(w, get(w, POS));
  pfInvalidateRect(w, nullptr, 0);
  return old;
}

}  // namespace

PfResult pfProgressProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  switch (m) {
    case WM_CREATE:
      pfSetWindowLong(w, HIGH, DEFAULT_HIGH);
      pfSetWindowLong(w, STEP, DEFAULT_STEP);
      return 0;
    case WM_PAINT:
      pfPaintControl(w, PF_PAINT_PROGRESS);
      return 0;
    case PBM_SETRANGE:
      return setRange(w, (uint16_t)(lp & 0xFFFF), (uint16_t)((lp >> 16) & 0xFFFF));
    case PBM_SETRANGE32:
      return setRange(w, (int32_t)wp, (int32_t)lp);
    case PBM_GETRANGE:
      return wp ? get(w, LOW) : get(w, HIGH);
    case PBM_SETPOS:
      return setPos(w, (int32_t)wp);
    case PBM_DELTAPOS:
      return setPos(w, get(w, POS) + (int32_t)wp);
    case PBM_SETSTEP: {
      int32_t old = get(w, STEP);
      pfSetWindowLong(w, STEP, (int32_t)wp);
      return old;
    }
    case PBM_STEPIT: {
      int32_t next = get(w, POS) + get(w, STEP);
      // Reaching the maximum does not wrap, passing it does: with 0 to 100 and step 10, 90 goes to
      // 100, and the next step (110) restarts at 0.
      if (next > get(w, HIGH)) next = get(w, LOW);  // round again
      return setPos(w, next);
    }
    case PBM_GETPOS:
      return get(w, POS);
    default:
      return pfDefWindowProc(w, m, wp, lp);
  }
}
