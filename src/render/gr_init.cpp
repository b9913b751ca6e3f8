#include "render/gr_init.h"

#include "core/alloc.h"
#include "core/config.h"
#include "core/program_vars.h"

#include "platform/win/pf_dialog.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/device.h"
#include "render/display_2d.h"
#include "render/display_lock.h"
#include "render/display_present.h"
#include "render/display_state.h"
#include "render/pixel_format.h"

#include <cstdio>
#include <cstring>

namespace {

int32_t gStarted;
// The adapters offered by dialog GR_DEVICE_DIALOG.
char gAdapterRows[GR_MAX_ADAPTER_ROWS][PF_ADAPTER_NAME];
int32_t gAdapterRowCount;

// Places a dialog in the middle of its owner's client area.
void centreOnOwner(PfWindow dialog) {
  PfWindow owner = pfGetParent(dialog);
  PfRect area = {}, outer;
  if (owner) pfGetClientRect(owner, &area);
  pfGetWindowRect(dialog, &outer);
  int32_t x = (area.right - area.left - (outer.right - outer.left)) / 2;
  int32_t y = (area.bottom - area.top - (outer.bottom - outer.top)) / 2;
  pfSetWindowPos(dialog, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Ends with the chosen row, or -1 (Cancel, or OK with nothing chosen).
PfResult deviceDlgProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam) {
  if (message == WM_INITDIALOG) {
    centreOnOwner(dialog);
    for (int32_t i = 0; i < gAdapterRowCount; i++)
      pfSendDlgItemMessage(dialog, GR_DEVICE_LIST, LB_ADDSTRING, 0, (PfLParam)gAdapterRows[i]);
    pfSendDlgItemMessage(dialog, GR_DEVICE_LIST, LB_SETCURSEL, 0, 0);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  int32_t id = (int32_t)(wParam & 0xFFFF);
  if (id == IDOK) {
    pfEndDialog(dialog, (int)pfSendDlgItemMessage(dialog, GR_DEVICE_LIST, LB_GETCURSEL, 0, 0));
    return 1;
  }
  if (id == IDCANCEL) {
    pfEndDialog(dialog, -1);
    return 1;
  }
  return 0;
}

PfResult modeFailDlgProc(PfWindow dialog, uint32_t message, PfWParam wParam, PfLParam) {
  if (message == WM_INITDIALOG) {
    centreOnOwner(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  int32_t id = (int32_t)(wParam & 0xFFFF);
  if (id != IDOK && id != IDCANCEL) return 0;
  pfEndDialog(dialog, id == IDOK ? 1 : 2);
  return 1;
}

// The saved adapter's name, or a choice (dialog GR_DEVICE_DIALOG unless
// there is exactly one adapter) that is saved for the next sessions. 0, or
// -1 when nothing was chosen.
int chooseAdapter(VideoConfig* video) {
  if (video->device[0]) return 0;
  gAdapterRowCount = grListDevices(gAdapterRows, GR_MAX_ADAPTER_ROWS);
  int choice = gAdapterRowCount == 1 ? 0 : pfDialogBox(gDialogLibrary, GR_DEVICE_DIALOG, gMainWindow, deviceDlgProc, 0);
  if (choice < 0 || choice >= gAdapterRowCount) return -1;
  snprintf(video->device, sizeof video->device, "%.*s", (int)sizeof video->device - 1, gAdapterRows[choice]);
  cfWriteVideo(video);
  return 0;
}

// The adapter of that exact name, or -1 (the default one).
int findAdapter(const char* name) {
  char row[PF_ADAPTER_NAME];
  for (int i = 0, n = pfDisplayAdapterCount(); i < n; i++)
    if (pfDisplayAdapterName(i, row, sizeof row) >= 0 && strcmp(row, name) == 0) return i;
  return -1;
}

// The screen mode: 32 bits when asked and taken, else 16. The bits set, or
// 0 when even 16 was refused.
int32_t setMode(int32_t width, int32_t height, int32_t want32bit) {
  if (want32bit && pfSetDisplayMode(width, height, 32) == PF_SURFACE_OK) return 32;
  return pfSetDisplayMode(width, height, 16) == PF_SURFACE_OK ? 16 : 0;
}

}  // namespace

// A fatal error or the quit key gives the display back before the program ends.
static void releaseAtExit() { grShutdown(); }

int grInit(int32_t width, int32_t height, int32_t want32bit, int32_t option) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->init(width, height);
  VideoConfig video;
  cfReadVideo(&video);
  if (gStarted || chooseAdapter(&video) != 0) return GR_ERR_STARTED;
  gStarted = 1;
  utAtExit(releaseAtExit);
  gDisplay.height = height;
  gDisplay.width = width;
  if (pfOpenDisplay(findAdapter(video.device)) != PF_SURFACE_OK) {
    grRelease(1);
    return GR_ERR_NO_DEVICE;
  }
  int32_t bits = setMode(width, height, want32bit);
  if (bits == 0) {
    grRelease(3);
    pfPumpMessages();
    pfPumpMessages();
    pfDialogBox(gDialogLibrary, GR_MODE_DIALOG, gMainWindow, modeFailDlgProc, 0);
    return GR_ERR_MODE;
  }
  SurfaceSlot* front = &gDisplay.surfaces[GR_SLOT_FRONT];
  int result = pfCreatePrimary(&front->surface, &gDisplay.surfaces[GR_SLOT_BACK].surface);
  if (result != PF_SURFACE_OK) {
    grReportError(result, "grInit: Std-");
    grRelease(4);
    return GR_ERR_SURFACES;
  }
  PfSurfaceInfo info;
  pfSurfaceInfo(front->surface, &info);
  gDisplay.pitch = info.pitch;
  for (SurfaceSlot& s : gDisplay.surfaces)
    if (s.surface && pfIsSurfaceLost(s.surface) == PF_SURFACE_LOST) pfRestoreSurface(s.surface);
  grSetPixelMasks(info.redMask, info.greenMask, info.blueMask);
  // A display without its 3D device would show nothing for the whole session.
  if (rnInitDevice(width, height, bits == 32, option) != 0) {
    grRelease(5);
    return GR_ERR_3D_DEVICE;
  }
  return 0;
}

int grRelease(int32_t stepCode) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->release(stepCode);
  if (!gStarted) return 0;
  gStarted = 0;
  utRemoveExitHook(releaseAtExit);
  rnReleaseDevice();
  for (SurfaceSlot& s : gDisplay.surfaces) {
    if (s.surface && s.lockPointer) pfUnlockSurface(s.surface);
    s.lockPointer = nullptr;
    s.lockCount = 0;
  }
  if (gDisplay.surfaces[GR_SLOT_FRONT].surface) pfReleaseSurface(gDisplay.surfaces[GR_SLOT_FRONT].surface);
  gDisplay.surfaces[GR_SLOT_FRONT].surface = gDisplay.surfaces[GR_SLOT_BACK].surface = 0;
  grResetPresent();
  pfCloseDisplay();
  return stepCode == 0;
}

int grShutdown() { return grRelease(0); }

int grStarted() {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->started();
  return gStarted;
}

int32_t grListDevices(char (*rows)[PF_ADAPTER_NAME], int32_t capacity) {
  int32_t n = 0;
  for (int i = 0, count = pfDisplayAdapterCount(); i < count && n < capacity; i++)
    if (pfDisplayAdapterName(i, rows[n], PF_ADAPTER_NAME) >= 0) n++;
  return n;
}
