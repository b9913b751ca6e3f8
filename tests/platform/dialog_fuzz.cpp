// Dialog windows made from outside template bytes: built whole (every
// control created, shown, painted, given the keyboard) or refused, then
// destroyed. The headless window system never waits.
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_window.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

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
  pfHeadlessSetScreenSize(80, 60);
  return true;
}

// A key for whichever window has the focus (the dialog when none has).
void key(PfWindow dialog, int vk, int scan) {
  PfWindow target = pfGetFocus() ? pfGetFocus() : dialog;
  pfPostKey(target, scan, vk, 1, 0, 0);
  pfPostKey(target, scan, vk, 0, 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size > 1 << 16) return 0;
  std::vector<uint8_t> bytes(data, data + size);  // exactly the template, on the heap
  PfWindow d = pfCreateDialogIndirect(bytes.data(), (uint32_t)bytes.size(), 0, dialogProc, 0);
  if (!d) return 0;
  pfShowWindow(d, SW_SHOW);
  PfMsg m;
  auto pump = [&] {
    for (int n = 0; n < 200 && pfPeekMessage(&m, PM_REMOVE); n++)
      if (pfIsWindow(d) && !pfIsDialogMessage(d, &m)) pfDispatchMessage(&m);
  };
  // Presses and drags across the dialog reach whichever control lies there.
  for (int32_t y = 4; y < 120 && pfIsWindow(d); y += 23)
    for (int32_t x = 4; x < 160 && pfIsWindow(d); x += 31) {
      PfWindow under = pfChildWindowFromPoint(d, PfPoint{x, y});
      PfPoint at = {x, y}, screen = {x, y};
      pfClientToScreen(d, &screen);
      pfScreenToClient(under, &at);
      PfLParam lp = (PfLParam)(int32_t)(((uint32_t)(at.y & 0xFFFF) << 16) | ((uint32_t)at.x & 0xFFFF));
      pfPostInput(under, WM_LBUTTONDOWN, MK_LBUTTON, lp, screen);
      pfPostInput(under, WM_MOUSEMOVE, MK_LBUTTON, lp + 7, screen);
      pfPostInput(under, WM_LBUTTONUP, 0, lp, screen);
      pump();
    }
  if (pfIsWindow(d)) {
    for (int vk : {VK_TAB, VK_DOWN, VK_F4, VK_DOWN, VK_RETURN, VK_TAB, VK_RIGHT, VK_END, VK_SPACE, VK_TAB, VK_UP})
      key(d, vk, 0x01);
    key(d, 'A', 0x1E);
    key(d, VK_RETURN, 0x1C);
    pump();
  }
  if (!pfIsWindow(d)) abort();  // nothing here ends the dialog
  gNow += 100;
  if (pfDestroyWindow(d) != 1) abort();
  while (pfPeekMessage(&m, PM_REMOVE)) pfDispatchMessage(&m);
  return 0;
}
