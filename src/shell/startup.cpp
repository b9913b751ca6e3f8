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

#include <cstring>


namespace {

const char kNoDisplayText[] =
    "You must have Microsoft DirectX 6.0 or later installed\non your computer in order to play "
    "Talvenor. You\ncan download the latest version of the DirectX driver\ninstallation program "
    "at:\n\nhttps://www.libsdl.org/";

void failure(const char* text, const char* caption) { pfMessageBox(0, text, caption, MB_OK); }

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

int wsWinMain(const char* commandLine) {
  char path[256];
  if (pfProgramPath(path, sizeof path) != 0 || wsSetProgramPath(path) != 0) return 0;
  pfChangeDir(gProgramFolder);
  cfSealOldLogin();
  if (wsRefreshGameKey() != 0) return 0;

  size_t length = strnlen(commandLine, sizeof gCommandLine - 1);
  memcpy(gCommandLine, commandLine, length);
  gCommandLine[length] = 0;
  if (!gClient2D) uiInit();

  gLaunchMode = lsParseLaunchParameters(&gLaunchRecord, gCommandLine);
  if (!wsAcceptLaunchMode(gLaunchMode)) {
    failure("The application was improperly launched", "Failure");
    return 0;
  }

  gMainWindow = wsCreateMainWindow();
  if (!gMainWindow) {
    failure("Application init failed", "Failure");
    return 0;
  }
  wsSetClientSize(gMainWindow, 640, 480);
  wsCentreWindow(gMainWindow);
  pfShowWindow(gMainWindow, SW_SHOW);

  if (!wsCheckDirectX6()) {
    failure(kNoDisplayText, "DirectX Not Installed");
    return 0;
  }
  if (!gClient2D && !wsFindHardware3D()) {
    failure("Talvenor requires 3D acceleration, please use the 2d version.", "No 3D Acceleration");
    return 0;
  }
  // The display's own screen now holds the window: centre it on that screen.
  wsCentreWindow(gMainWindow);

  while ((gInFlightWindow ? wsFlightLoop() : wsFrontEndLoop()) != 1) {
  }
  lsCloseAllConnections();
  return 0;
}
