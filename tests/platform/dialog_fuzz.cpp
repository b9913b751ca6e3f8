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

void key(PfWindow target, int vk, int scan) {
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
  key(d, VK_TAB, 0x0F);
  key(d, VK_TAB, 0x0F);
  key(d, 'A', 0x1E);
  key(d, VK_RETURN, 0x1C);
  PfMsg m;
  for (int n = 0; n < 200 && pfPeekMessage(&m, PM_REMOVE); n++)
    if (!pfIsDialogMessage(d, &m)) pfDispatchMessage(&m);
  gNow += 100;
  if (pfDestroyWindow(d) != 1) abort();
  while (pfPeekMessage(&m, PM_REMOVE)) pfDispatchMessage(&m);
  return 0;
}
