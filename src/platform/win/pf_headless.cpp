/*
 * Supplies a table of back end functions that work without a display. Polling only presents
 * touched canvases, and waiting either calls the idle function or sleeps. The setters at the end
 * change the file's shared settings, which the table's functions read at each call, so a change
 * takes effect from the next call.
 */
#include "platform/win/pf_headless.h"

#include "platform/win/pf_gdi_pool.h"
#include "platform/win/pf_msgbox.h"
#include "platform/os/pf_time.h"

#include <cstdio>


namespace {

int32_t gScreenW = 1024, gScreenH = 768;
PfIdleProc gIdle = nullptr;
int gCursorShown = 1;
int gAnswer = 0;

// No system events; what was drawn is presented (kept for pfLastPresented).
void poll() { pfPresentCanvases(); }

int wait(int32_t timeoutMs) {
  if (gIdle) return gIdle(timeoutMs);
  if (timeoutMs < 0) return -1;  // no display events will ever come
  pfSleepMs(timeoutMs);
  return 0;
}

void screenSize(int32_t* width, int32_t* height) {
  *width = gScreenW;
  *height = gScreenH;
}

void showCursor(int visible) { gCursorShown = visible; }

void windowChanged(PfWindow, int) {}

int messageBox(PfWindow, const char* text, const char* caption, uint32_t kind) {
  fprintf(stderr, "%s: %s\n", caption, text);
  fflush(stderr);
  // The set answer counts only if this box has that button: IDNO leaves an OK/Cancel box answering
  // IDOK.
  if (kind == MB_OKCANCEL) return gAnswer == IDCANCEL ? IDCANCEL : IDOK;
  if (kind == MB_YESNO) return gAnswer == IDNO ? IDNO : IDYES;
  return IDOK;
}

}  // namespace

const PfBackend gPfHeadlessBackend = {"headless", poll,       wait,      screenSize,
                                      showCursor, windowChanged, messageBox, nullptr,
                                      nullptr,    nullptr,       nullptr};

void pfHeadlessSetScreenSize(int32_t width, int32_t height) {
  gScreenW = width;
  gScreenH = height;
}

void pfHeadlessSetIdle(PfIdleProc idle) { gIdle = idle; }

void pfHeadlessSetMessageBoxAnswer(int answer) { gAnswer = answer; }

int pfHeadlessCursorVisible() { return gCursorShown; }
