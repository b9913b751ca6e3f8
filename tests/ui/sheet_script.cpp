/*
 * Holds the steps and a running count in globals that the idle callback advances, while the sheet
 * is found by walking up from the focus.
 */
#include "sheet_script.h"

#include "platform/win/pf_headless.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

namespace {

std::vector<std::function<void()>> gSteps;
size_t gDone;

int runStep(int32_t) {
  if (gDone >= gSteps.size()) return -1;
  // The count moves before the call, so an idle turn nested inside a step runs the next step, not
  // the same one again.
  gSteps[gDone++]();
  return 0;
}

}  // namespace

void sheetScript(std::vector<std::function<void()>> steps) {
  gSteps = std::move(steps);
  gDone = 0;
  pfHeadlessSetIdle(runStep);
}

void sheetScriptStop() {
  pfHeadlessSetIdle(nullptr);
  gSteps.clear();
  gDone = 0;
}

size_t sheetScriptDone() { return gDone; }
size_t sheetScriptSize() { return gSteps.size(); }

PfWindow scriptSheet() {
  for (PfWindow p = pfGetFocus(); p; p = pfGetParent(p))
    if (pfGetDlgItem(p, PF_SHEET_TAB_ID)) return p;
  return 0;
}

PfWindow scriptPage() { return (PfWindow)pfSendMessage(scriptSheet(), PSM_GETCURRENTPAGEHWND, 0, 0); }

void scriptClick(PfWindow window, int32_t x, int32_t y) {
  PfPoint at{x, y};
  pfClientToScreen(window, &at);
  // Client x goes in the low word and y in the high: 5, 3 gives 0x00030005. A negative x would
  // overwrite y's bits.
  PfLParam where = (PfLParam)((uint32_t)x | (uint32_t)y << 16);
  pfPostInput(window, WM_LBUTTONDOWN, MK_LBUTTON, where, at);
  pfPostInput(window, WM_LBUTTONUP, 0, where, at);
}
