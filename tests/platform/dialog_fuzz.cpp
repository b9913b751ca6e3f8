// Dialog windows made from outside template bytes: built or refused, worked
// by a short script, then destroyed. The headless window system never waits.
//
// The input is the template; the bytes after its last item are the script,
// one action a byte (low three bits the action, the rest its argument):
// press and release on a control or at a point of the dialog, a key, the
// focus to a control, showing the dialog, and a pump of the queue (which is
// where controls paint). A template with no script after it is only built
// and destroyed. The script chooses what to exercise: clicking and painting
// the whole window tree for every input would cost a thousand times what
// reading the template does.
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_dlgtemplate.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_window.h"

#include <cstdint>
#include <cstdlib>

namespace {

uint32_t gNow = 1000;

uint32_t testClock() { return gNow; }
int noWait(int32_t) { return -1; }

PfResult dialogProc(PfWindow, uint32_t message, PfWParam, PfLParam) { return message == WM_INITDIALOG; }

bool setUp() {
  pfResetWindowSystem();
  pfSetTimeSource(testClock);
  pfHeadlessSetIdle(noWait);
  // A small screen: no window keeps more pixels than the screen has, and
  // painting a large face on every input would take most of the time.
  pfHeadlessSetScreenSize(32, 24);
  return true;
}

enum Action { PRESS_CONTROL, PRESS_POINT, KEY, FOCUS, SHOW, PUMP, TYPE, PASS_TIME };
// Longer scripts repeat what shorter ones do.
constexpr size_t kMaxScript = 24;

struct Key {
  int vk, scan;
};
constexpr Key kKeys[] = {{VK_TAB, 0x0F},   {VK_DOWN, 0x50}, {VK_F4, 0x3E},    {VK_RETURN, 0x1C}, {VK_RIGHT, 0x4D},
                         {VK_END, 0x4F},   {VK_SPACE, 0x39}, {VK_UP, 0x48},   {VK_LEFT, 0x4B},   {VK_HOME, 0x47},
                         {VK_ESCAPE, 0x01}, {'A', 0x1E},     {VK_PRIOR, 0x49}, {VK_NEXT, 0x51}};
constexpr int kKeyCount = (int)(sizeof kKeys / sizeof kKeys[0]);

// The offset just past the template's last item, or -1 when it is refused.
int templateEnd(const uint8_t* bytes, uint32_t size) {
  PfDlgHeader h;
  int at = pfDlgReadHeader(bytes, size, &h);
  for (int i = 0; at >= 0 && i < h.count; i++) {
    PfDlgItem item;
    at = pfDlgReadItem(bytes, size, (uint32_t)at, &item);
  }
  return at;
}

// A key for whichever window has the focus (the dialog when none has).
void key(PfWindow dialog, int vk, int scan) {
  PfWindow target = pfGetFocus() ? pfGetFocus() : dialog;
  pfPostKey(target, scan, vk, 1, 0, 0);
  pfPostKey(target, scan, vk, 0, 0, 0);
}

// A press, a drag and a release at a point of the dialog's client area,
// sent to whichever control lies there.
void press(PfWindow dialog, PfPoint point) {
  PfWindow under = pfChildWindowFromPoint(dialog, point);
  PfPoint at = point, screen = point;
  pfClientToScreen(dialog, &screen);
  pfScreenToClient(under, &at);
  PfLParam lp = (PfLParam)(int32_t)(((uint32_t)(at.y & 0xFFFF) << 16) | ((uint32_t)at.x & 0xFFFF));
  pfPostInput(under, WM_LBUTTONDOWN, MK_LBUTTON, lp, screen);
  pfPostInput(under, WM_MOUSEMOVE, MK_LBUTTON, lp + 7, screen);
  pfPostInput(under, WM_LBUTTONUP, 0, lp, screen);
}

// The n-th child of the dialog (counted round), or 0 when it has none.
PfWindow child(PfWindow dialog, int n) {
  PfWindow first = pfGetFirstChild(dialog), w = first;
  for (int i = 0; w && i < n; i++) w = pfGetNextSibling(w) ? pfGetNextSibling(w) : first;
  return w;
}

void pump(PfWindow d) {
  PfMsg m;
  for (int n = 0; n < 200 && pfPeekMessage(&m, PM_REMOVE); n++)
    if (pfIsWindow(d) && !pfIsDialogMessage(d, &m)) pfDispatchMessage(&m);
}

void run(PfWindow d, uint8_t step) {
  int arg = step >> 3;
  switch ((Action)(step & 7)) {
    case PRESS_CONTROL:
      if (PfWindow c = child(d, arg)) {
        PfRect r;
        pfGetWindowRect(c, &r);
        PfPoint centre = {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
        pfScreenToClient(d, &centre);
        press(d, centre);
      }
      break;
    case PRESS_POINT:  // the points of a 6 x 6 grid over the dialog's corner
      press(d, PfPoint{4 + arg % 6 * 31, 4 + arg / 6 % 6 * 23});
      break;
    case KEY:
      key(d, kKeys[arg % kKeyCount].vk, kKeys[arg % kKeyCount].scan);
      break;
    case FOCUS:
      if (PfWindow c = child(d, arg)) pfSetFocus(c);
      break;
    case SHOW:
      pfShowWindow(d, arg & 1 ? SW_HIDE : SW_SHOW);
      break;
    case PUMP:
      pump(d);
      break;
    case TYPE:
      pfPostMessage(pfGetFocus() ? pfGetFocus() : d, WM_CHAR, (PfWParam)('0' + arg), 0);
      break;
    case PASS_TIME:
      gNow += (uint32_t)arg * 50;
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size > 1 << 16) return 0;
  // The input is read where it lies: libFuzzer hands over a block of exactly
  // its size, so a read past its end is caught as it is.
  PfWindow d = pfCreateDialogIndirect(data, (uint32_t)size, 0, dialogProc, 0);
  if (!d) return 0;
  int end = templateEnd(data, (uint32_t)size);
  if (end < 0) abort();  // a template the dialog was built from reads whole
  const uint8_t* script = data + end;
  size_t steps = size - (size_t)end < kMaxScript ? size - (size_t)end : kMaxScript;
  for (size_t i = 0; i < steps && pfIsWindow(d); i++) run(d, script[i]);
  if (!pfIsWindow(d)) abort();  // nothing here ends the dialog
  gNow += 100;
  if (pfDestroyWindow(d) != 1) abort();
  PfMsg m;
  while (pfPeekMessage(&m, PM_REMOVE)) pfDispatchMessage(&m);
  return 0;
}
