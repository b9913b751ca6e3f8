// The program's start-up, in order: folder, registry key, launch mode,
// window, display checks; then the loops until WM_QUIT.
#include "net/launch.h"
#include "net/net.h"
#include "platform/os/pf_file.h"
#include "platform/win/pf_msgbox.h"
#include "platform/os/pf_sdl.h"
#include "platform/win/pf_window.h"
#include "render/device.h"
#include "core/config.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>


namespace {

const char kNoDisplayText[] =
    "Talvenor found no display to open its window on.\n\nStart it from a desktop session, or set "
    "DISPLAY (X11) or WAYLAND_DISPLAY to a display it may use.";

void failure(const char* text, const char* caption) { pfMessageBox(0, text, caption, MB_OK); }

// Why a launch was refused, naming what was given.
void refuseLaunch(int32_t mode) {
  char text[sizeof gCommandLine + 300];
  if (mode == LAUNCH_FAILED)
    snprintf(text, sizeof text,
             "The application was improperly launched.\n\nRefused: \"%s\": its launch file or launch list cannot "
             "be read.",
             gCommandLine);
  else
    snprintf(text, sizeof text,
             "The application was improperly launched.\n\nRefused: \"%s\": launch mode %d is not one of 0, 32 "
             "and 48.",
             gCommandLine, (int)mode);
  failure(text, "Failure");
}

}  // namespace

int wsSetProgramPath(const char* path) {
  size_t length = strlen(path);
  if (length >= sizeof gProgramPath) return -1;
  memcpy(gProgramPath, path, length + 1);
  size_t cut = 0;
  for (size_t i = 0; i < length; i++)
    if (path[i] == '\\' || path[i] == '/') cut = i;
  memcpy(gProgramFolder, path, cut);
  gProgramFolder[cut] = 0;
  return 0;
}

int wsAcceptLaunchMode(int32_t mode) {
  if (mode != LAUNCH_NONE && mode != LAUNCH_MODE_32 && mode != LAUNCH_MODE_48) return 0;
  gTitleRunning = mode != LAUNCH_MODE_48;
  return 1;
}

int wsCheckDirectX6() { return pfSdlStart() == 0; }

int wsFindHardware3D() { return wsCheckDirectX6() && rnProbeHardware3D(); }

namespace {

int startAndRun(const char* commandLine) {
  // The hardware-3D question takes a while: noted now, it is asked and
  // answered beside the title and the menu, and taken at the latest when a
  // session starts.
  if (!gClient2D) wsAskHardware3D();
  char path[256];
  if (pfProgramPath(path, sizeof path) != 0 || wsSetProgramPath(path) != 0) {
    failure("Talvenor cannot find its own folder, or its path is longer than 255 characters.", "Failure");
    return WS_EXIT_FAILED;
  }
  if (pfChangeDir(gProgramFolder) != 0) {
    char text[400];
    snprintf(text, sizeof text, "Talvenor cannot enter its folder %s.", gProgramFolder);
    failure(text, "Failure");
    return WS_EXIT_FAILED;
  }
  cfSealOldLogin();
  if (wsRefreshGameKey() != 0) {
    failure("Talvenor can neither open nor create its registry file in the user's settings folder.", "Failure");
    return WS_EXIT_FAILED;
  }

  size_t length = strnlen(commandLine, sizeof gCommandLine - 1);
  memcpy(gCommandLine, commandLine, length);
  gCommandLine[length] = 0;
  if (!gClient2D) uiInit();

  gLaunchMode = lsParseLaunchParameters(&gLaunchRecord, gCommandLine);
  if (!wsAcceptLaunchMode(gLaunchMode)) {
    refuseLaunch(gLaunchMode);
    return WS_EXIT_BAD_LAUNCH;
  }

  gMainWindow = wsCreateMainWindow();
  if (!gMainWindow) {
    failure("Application init failed", "Failure");
    return WS_EXIT_FAILED;
  }
  wsSetClientSize(gMainWindow, 640, 480);
  wsCentreWindow(gMainWindow);
  pfShowWindow(gMainWindow, SW_SHOW);

  if (!wsCheckDirectX6()) {
    failure(kNoDisplayText, "No Display");
    return WS_EXIT_FAILED;
  }
  char text[1024];
  if (wsCheckDataFiles(text, sizeof text) != 0) {
    failure(text, "Data File");
    return WS_EXIT_FAILED;
  }
  // The display's own screen now holds the window: centre it on that screen.
  wsCentreWindow(gMainWindow);
  if (!gClient2D) wsWatchHardware3D();

  while ((gInFlightWindow ? wsFlightLoop() : wsFrontEndLoop()) != 1) {
  }
  lsCloseAllConnections();
  return wsRefusedHardware3D() ? WS_EXIT_FAILED : WS_EXIT_OK;
}

}  // namespace

int wsWinMain(const char* commandLine) {
  int result = startAndRun(commandLine);
  wsForgetHardware3D();  // an answer still to come is no longer wanted: its copy is ended
  return result;
}
