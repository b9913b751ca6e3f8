// Fuzz targets that draw or open dialogs: the program's wiring, the headless
// window system with a clock that stands still, an idle turn that never
// waits, a small screen (every canvas and blit is clipped to it) and the
// program's main window.
#pragma once
#include <cstdint>

#include "core/program_vars.h"
#include "platform/os/pf_time.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_window.h"
#include "shell/links.h"
#include "shell/mainwnd.h"

// The main window (gMainWindow too), or 0 when it cannot be made.
inline PfWindow fuzzMainWindow(int32_t screenWidth, int32_t screenHeight) {
  ssWireProgram(SS_PROGRAM_3D);
  pfResetWindowSystem();
  pfSetTimeSource([]() -> uint32_t { return 1000; });
  pfHeadlessSetIdle([](int32_t) { return -1; });
  pfHeadlessSetScreenSize(screenWidth, screenHeight);
  gMainWindow = wsCreateMainWindow();
  return gMainWindow;
}
