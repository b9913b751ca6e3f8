/*
 * Chooses the next message for the program and delivers messages to window procedures. Posted
 * messages and input wait in one ring; WM_QUIT, WM_PAINT and WM_TIMER are not stored there but
 * made on demand from a flag, the windows' update areas and the timer table once the ring is
 * empty. pfGetMessage and pfPeekMessage share nextMessage, which polls the back end first and
 * offers input to the hooks, while pfSendMessage skips the queue and calls the procedure directly.
 * A window that goes away needs pfQueueForget, or its timers would go on producing messages.
 */
#include "platform/win/pf_queue.h"

#include "platform/win/pf_backend.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_keys.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_winpool.h"

namespace {

// serial identifies an entry even after the ring has moved; input marks entries from pfPostInput,
// the ones that hooks get to see.
struct Entry {
  PfMsg msg;
  uint32_t serial;
  uint8_t input;
};

// last is when the timer was set or its latest WM_TIMER was removed.
struct Timer {
  PfWindow window;  // 0 while free
  uint32_t id, interval, last;
};

struct Hook {
  int handle;  // 0 while free
  int kind;
  uint32_t order;  // newer hooks have larger numbers
  PfHookProc proc;
};

Entry gRing[PF_QUEUE_SIZE];
// The entries in use run from gHead for gCount places, wrapping round at PF_QUEUE_SIZE.
int gHead = 0, gCount = 0;
uint32_t gSerial = 0;
// Kept outside the ring, so a full ring cannot lose the request to quit.
int gQuitPending = 0, gQuitCode = 0;
PfPoint gMouse = {0, 0};
PfWindow gCapture = 0;  // the window mouse input goes to, 0 for none
Timer gTimers[PF_MAX_TIMERS];
Hook gHooks[PF_MAX_HOOKS];
int gNextHook = 1;
uint32_t gHookOrder = 0;

int isKeyMessage(uint32_t m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }
// Messages numbered after WM_RBUTTONDBLCLK are neither offered to the mouse hook nor redirected to
// the capture.
int isMouseMessage(uint32_t m) { return m >= WM_MOUSEMOVE && m <= WM_RBUTTONDBLCLK; }

int enqueue(const PfMsg& msg, int input) {
  if (gCount == PF_QUEUE_SIZE) return 0;
  Entry& e = gRing[(gHead + gCount) % PF_QUEUE_SIZE];
  e.msg = msg;
  e.serial = ++gSerial;
  e.input = (uint8_t)input;
  gCount++;
  return 1;
}

// The newest hook of the kind older than `order`, or null.
Hook* hookBefore(int kind, uint32_t order) {
  Hook* best = nullptr;
  for (Hook& h : gHooks)
    if (h.handle && h.kind == kind && h.order < order && (!best || h.order > best->order)) best = &h;
  return best;
}

// 1 when a hook swallows the input message.
int runHooks(const PfMsg& msg, int code) {
  // The newest hook alone is called here; older ones run if it passes the message on with
  // pfCallNextHook.
  if (isKeyMessage(msg.message)) {
    Hook* h = hookBefore(WH_KEYBOARD, UINT32_MAX);
    return h && h->proc(code, msg.wParam, msg.lParam) != 0;
  }
  if (isMouseMessage(msg.message)) {
    Hook* h = hookBefore(WH_MOUSE, UINT32_MAX);
    PfMouseHookInfo info = {msg.pt, msg.window};
    return h && h->proc(code, (PfWParam)msg.message, (PfLParam)&info) != 0;
  }
  return 0;
}

// A hook may have run a message loop of its own and taken the entry already. The serial check then
// keeps a different message at the front from being dropped.
void dropFront(uint32_t serial) {
  if (gCount > 0 && gRing[gHead].serial == serial) {
    gHead = (gHead + 1) % PF_QUEUE_SIZE;
    gCount--;
  }
}

PfMsg makeMessage(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return PfMsg{window, message, wParam, lParam, pfTimeMs(), gMouse};
}

// Some window may have an invalid area: set by every invalidation, cleared
// by a look through the pool that finds none (a message peek on an empty
// queue need not look through every slot).
bool gPaintPending;

// A visible window with an invalid area, parents before their children.
PfWindow windowToPaint() {
  if (!gPaintPending) return 0;
  bool pending = false;
  for (int i = 0, used = pfWindowSlotsUsed(); i < used; i++) {
    PfWindowRec* rec = pfWindowSlot(i);
    if (!rec->handle || !rec->needsPaint) continue;
    pending = true;  // invalid, if hidden: it is painted once shown
    if (!pfIsWindowVisible(rec->handle)) continue;
    PfWindow pick = rec->handle;
    // Climbs to the top without stopping at the first match, so the outermost invalid ancestor is
    // painted first; the children follow in later calls.
    for (PfWindowRec* up = pfWindowRecord(rec->parent); up; up = pfWindowRecord(up->parent))
      if (up->needsPaint) pick = up->handle;
    return pick;
  }
  // The early return above leaves the flag set, as other windows may still be waiting.
  gPaintPending = pending;
  return 0;
}

// The most overdue timer, or null.
Timer* dueTimer(uint32_t now) {
  Timer* best = nullptr;
  uint32_t bestLate = 0;
  for (Timer& t : gTimers) {
    // Unsigned subtraction survives the clock wrapping round: last 0xFFFFFFFB and now 5 give 10 ms
    // passed.
    if (!t.window || (uint32_t)(now - t.last) < t.interval) continue;
    uint32_t late = now - t.last - t.interval;
    if (!best || late > bestLate) best = &t, bestLate = late;
  }
  return best;
}

// Milliseconds until the next timer is due, -1 without timers.
int32_t timeToNextTimer(uint32_t now) {
  int32_t wait = -1;
  for (Timer& t : gTimers) {
    if (!t.window) continue;
    uint32_t passed = now - t.last;
    int32_t left = passed >= t.interval ? 0 : (int32_t)(t.interval - passed);
    if (wait < 0 || left < wait) wait = left;
  }
  return wait;
}

int nextMessage(PfMsg* out, int remove) {
  pfGetBackend()->poll();
  while (gCount > 0) {
    // A copy, because a hook may change the ring while the message is being looked at.
    Entry e = gRing[gHead];
    // A swallowed message leaves the ring even on a peek that removes nothing. One that passes
    // such a peek is shown to the hook again when it is finally taken.
    if (e.input && runHooks(e.msg, remove ? HC_ACTION : HC_NOREMOVE)) {
      dropFront(e.serial);
      continue;
    }
    *out = e.msg;
    if (remove) {
      dropFront(e.serial);
      // Reported on removal alone; otherwise a peek followed by a get would report the same key
      // twice.
      if (e.input) pfKeyMessageTaken(out);
    }
    return 1;
  }
  // Quitting waits until the posted messages are used up, but comes ahead of painting and timers.
  if (gQuitPending) {
    *out = makeMessage(0, WM_QUIT, (PfWParam)gQuitCode, 0);
    if (remove) gQuitPending = 0;
    return 1;
  }
  // Nothing is removed here: WM_PAINT comes back until the area is validated, by pfBeginPaint or
  // pfValidateRect. A procedure that does neither would also keep timers from being reached.
  if (PfWindow w = windowToPaint()) {
    *out = makeMessage(w, WM_PAINT, 0, 0);
    return 1;
  }
  uint32_t now = pfTimeMs();
  if (Timer* t = dueTimer(now)) {
    *out = makeMessage(t->window, WM_TIMER, t->id, 0);
    // Counting restarts from now, so missed periods merge: a 100 ms timer looked at after 350 ms
    // gives one WM_TIMER and is next due 100 ms later.
    if (remove) t->last = now;
    return 1;
  }
  return 0;
}

int rectEmpty(const PfRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

int pfPostMessage(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam) {
  if (window && !pfIsWindow(window)) return 0;
  return enqueue(makeMessage(window, message, wParam, lParam), 0);
}

int pfPostInput(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam, PfPoint screenPt) {
  if (window && !pfIsWindow(window)) return 0;
  if (isMouseMessage(message)) {
    gMouse = screenPt;
    // The window holding the capture gets the mouse, in its own coordinates.
    if (pfIsWindow(gCapture) && window != gCapture) {
      PfPoint pt = screenPt;
      pfScreenToClient(gCapture, &pt);
      window = gCapture;
      // Each coordinate keeps its low 16 bits, so a point left of the window at x = -3 is stored
      // as 0xFFFD and has to be read back as a signed 16-bit value.
      lParam = (PfLParam)(int32_t)(((uint32_t)(pt.y & 0xFFFF) << 16) | ((uint32_t)pt.x & 0xFFFF));
    }
  }
  return enqueue(makeMessage(window, message, wParam, lParam), 1);
}

int pfPostMouse(PfWindow top, PfPoint client, uint32_t message, PfWParam flags) {
  if (!pfIsWindow(top)) return 0;
  PfPoint screen = client;
  pfClientToScreen(top, &screen);
  PfWindow target = pfChildWindowFromPoint(top, client);
  PfPoint local = screen;
  pfScreenToClient(target, &local);
  pfSendMessage(target, WM_SETCURSOR, (PfWParam)target, (PfLParam)(HTCLIENT | (message << 16)));
  PfLParam lParam = (PfLParam)(uint32_t)(((uint32_t)local.y << 16) | ((uint32_t)local.x & 0xFFFF));
  // The screen point goes along because pfPostInput works out new coordinates from it when another
  // window holds the capture.
  return pfPostInput(target, message, flags, lParam, screen);
}

void pfGetCursorPos(PfPoint* out) { *out = gMouse; }

PfWindow pfSetCapture(PfWindow window) {
  PfWindow old = pfGetCapture();
  gCapture = pfIsWindow(window) ? window : 0;
  return old;
}

void pfReleaseCapture() { gCapture = 0; }

// A captured window that has since been destroyed reads as no capture, so gCapture need not be
// cleared at that moment.
PfWindow pfGetCapture() { return pfIsWindow(gCapture) ? gCapture : 0; }

void pfPostQuitMessage(int code) {
  gQuitPending = 1;
  gQuitCode = code;
}

// The procedure may destroy its own window, so a PfWindowRec pointer held across this call must be
// looked up again.
PfResult pfSendMessage(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam) {
  PfWindowRec* rec = pfWindowRecord(window);
  return rec ? rec->proc(window, message, wParam, lParam) : 0;
}

int pfGetMessage(PfMsg* msg) {
  for (;;) {
    if (nextMessage(msg, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    // The back end is told how long it is until the next timer. If the wait fails, the caller gets
    // -1 and a WM_NULL message for no window.
    if (pfGetBackend()->wait(timeToNextTimer(pfTimeMs())) != 0) {
      *msg = makeMessage(0, WM_NULL, 0, 0);
      return -1;
    }
  }
}

int pfPeekMessage(PfMsg* msg, int remove) { return nextMessage(msg, remove); }

int pfQueueBusy() { return gCount > 0 || windowToPaint() != 0; }

PfResult pfDispatchMessage(const PfMsg* msg) { return msg->window ? pfSendMessage(msg->window, msg->message, msg->wParam, msg->lParam) : 0; }

int pfInvalidateRect(PfWindow window, const PfRect* rect, int erase) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  PfRect client;
  pfGetClientRect(window, &client);
  PfRect r = rect ? *rect : client;
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  if (r.right > client.right) r.right = client.right;
  if (r.bottom > client.bottom) r.bottom = client.bottom;
  // Nothing visible is left after clipping; that counts as success and marks nothing.
  if (rectEmpty(r)) return 1;
  if (!rec->needsPaint) {
    rec->update = r;
  } else {
    // One rectangle holds the whole update area, so it grows to enclose both: (0,0,10,10) and
    // (50,50,60,60) become (0,0,60,60).
    if (r.left < rec->update.left) rec->update.left = r.left;
    if (r.top < rec->update.top) rec->update.top = r.top;
    if (r.right > rec->update.right) rec->update.right = r.right;
    if (r.bottom > rec->update.bottom) rec->update.bottom = r.bottom;
  }
  rec->needsPaint = 1;
  gPaintPending = true;
  if (erase) rec->needsErase = 1;
  return 1;
}

int pfValidateRect(PfWindow window, const PfRect* rect) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec) return 0;
  const PfRect& u = rec->update;
  // A rectangle that covers just part of the update area leaves all of it invalid.
  if (!rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)) {
    rec->needsPaint = 0;
    rec->needsErase = 0;
    rec->update = PfRect{0, 0, 0, 0};
  }
  return 1;
}

int pfGetUpdateRect(PfWindow window, PfRect* out) {
  PfWindowRec* rec = pfWindowRecord(window);
  if (!rec || !rec->needsPaint) {
    *out = PfRect{0, 0, 0, 0};
    return 0;
  }
  *out = rec->update;
  return 1;
}

int pfBeginPaint(PfWindow window, PfPaintInfo* info) {
  PfWindowRec* rec = pfWindowRecord(window);
  *info = PfPaintInfo{};
  if (!rec) return 0;
  info->dc = pfGetDC(window);
  if (rec->needsErase) {
    rec->needsErase = 0;
    // Set when the procedure answers 0 to WM_ERASEBKGND, which leaves the background to the code
    // that paints.
    info->erase = pfSendMessage(window, WM_ERASEBKGND, (PfWParam)info->dc, 0) == 0;
    // The WM_ERASEBKGND handler may have destroyed the window.
    rec = pfWindowRecord(window);
    if (!rec) return 0;
  }
  // Copied before pfValidateRect empties the update area.
  if (rec->needsPaint) info->paint = rec->update;
  pfValidateRect(window, nullptr);
  return 1;
}

void pfEndPaint(PfWindow window, const PfPaintInfo* info) { pfReleaseDC(window, info->dc); }

int pfSetTimer(PfWindow window, uint32_t id, uint32_t intervalMs) {
  if (!pfIsWindow(window)) return 0;
  Timer* slot = nullptr;
  // The search goes on past a free slot, since the same window and id may follow and must be
  // restarted, not doubled. An interval of 0 is stored as 1: a timer due at every look would keep
  // pfPumpMessages from ending.
  for (Timer& t : gTimers) {
    if (t.window == window && t.id == id) {
      slot = &t;
      break;
    }
    if (!t.window && !slot) slot = &t;
  }
  if (!slot) return 0;
  *slot = Timer{window, id, intervalMs ? intervalMs : 1, pfTimeMs()};
  return 1;
}

int pfKillTimer(PfWindow window, uint32_t id) {
  for (Timer& t : gTimers)
    if (t.window && t.window == window && t.id == id) {
      t = Timer{};
      return 1;
    }
  return 0;
}

int pfSetWindowsHook(int kind, PfHookProc proc) {
  if ((kind != WH_KEYBOARD && kind != WH_MOUSE) || !proc) return 0;
  for (Hook& h : gHooks)
    if (!h.handle) {
      h = Hook{gNextHook++, kind, ++gHookOrder, proc};
      return h.handle;
    }
  return 0;
}

int pfUnhookWindowsHook(int hook) {
  for (Hook& h : gHooks)
    if (hook && h.handle == hook) {
      h = Hook{};
      return 1;
    }
  return 0;
}

// hook is the caller's own handle. With hooks of one kind at orders 1, 3 and 5, the one at 5 leads
// to 3; without an older hook the result is 0, so the message is not swallowed.
PfResult pfCallNextHook(int hook, int code, PfWParam wParam, PfLParam lParam) {
  for (Hook& h : gHooks)
    if (hook && h.handle == hook) {
      Hook* next = hookBefore(h.kind, h.order);
      return next ? next->proc(code, wParam, lParam) : 0;
    }
  return 0;
}

void pfQueueForget(PfWindow window) {
  int kept = 0;
  // Closes the gaps in place and in order: the write position does not pass the read position, so
  // no unread entry is overwritten. Messages for windows A, B, A, C become B, C when A is
  // forgotten.
  for (int i = 0; i < gCount; i++) {
    const Entry& e = gRing[(gHead + i) % PF_QUEUE_SIZE];
    if (e.msg.window != window) gRing[(gHead + kept++) % PF_QUEUE_SIZE] = e;
  }
  gCount = kept;
  for (Timer& t : gTimers)
    if (t.window == window) t = Timer{};
}

int pfQueuePushFront(const PfMsg* msg) {
  if (gCount == PF_QUEUE_SIZE) return 0;
  gHead = (gHead + PF_QUEUE_SIZE - 1) % PF_QUEUE_SIZE;
  gCount++;
  // Stored as non-input, so hooks and pfKeyMessageTaken do not see it when it is taken.
  gRing[gHead] = Entry{*msg, ++gSerial, 0};
  return 1;
}

void pfQueueReset() {
  gHead = gCount = 0;
  gQuitPending = gQuitCode = 0;
  gMouse = PfPoint{0, 0};
  gCapture = 0;
  for (Timer& t : gTimers) t = Timer{};
  // gNextHook keeps counting, so a handle from before the reset does not match a hook set later.
  for (Hook& h : gHooks) h = Hook{};
  pfKeyStateReset();
}

void pfPumpMessages() {
  PfMsg msg;
  while (pfPeekMessage(&msg, PM_REMOVE)) {
    // The removed WM_QUIT is posted again for the program's main loop, and pumping stops there.
    if (msg.message == WM_QUIT) {
      pfPostQuitMessage((int)msg.wParam);
      return;
    }
    pfTranslateMessage(&msg);
    pfDispatchMessage(&msg);
  }
}
