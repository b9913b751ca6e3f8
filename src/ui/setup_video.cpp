// The Video page: display device, resolution and console font. "Video.cfg";
// it takes effect at the next start.
#include "core/config.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_propsheet.h"
#include "render/gr_init.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>
#include "platform/pf_text.h"

namespace {

// Fills the video page from the stored configuration and the list of display devices, and writes
// the choices back on apply. gVideo carries the configuration from open to apply, so fields the
// page does not change are saved as they were read.
enum { IDC_DEVICE = 1038, IDC_COMPACT = 1048, IDC_OPTION_A = 1050, IDC_OPTION_B = 1051 };
enum { DEVICES = 10 };
const int32_t kResolution[2] = {1011, 1012};
const int32_t kFont[3] = {1237, 1238, 1239};
const char* const kFontNames[3] = {"small", "medium", "large"};

VideoConfig gVideo;

void open(PfWindow page) {
  cfReadVideo(&gVideo);
  static char rows[DEVICES][PF_ADAPTER_NAME];
  int32_t count = grListDevices(rows, DEVICES);
  for (int32_t i = 0; i < count; i++) pfSendDlgItemMessage(page, IDC_DEVICE, CB_ADDSTRING, 0, (PfLParam)rows[i]);
  // Starting at -1 searches the whole list. An empty or unlisted name yields -1, which leaves the
  // box with nothing selected.
  int32_t found = gVideo.device[0] ? (int32_t)pfSendDlgItemMessage(page, IDC_DEVICE, CB_FINDSTRINGEXACT, (PfWParam)-1,
                                                                    (PfLParam)gVideo.device)
                                   : -1;
  pfSendDlgItemMessage(page, IDC_DEVICE, CB_SETCURSEL, (PfWParam)found, 0);
  // Only two sizes are offered: a stored width of 800 shows as the smaller one, and applying then
  // writes 640 by 480.
  suChooseRadio(page, kResolution, 2, gVideo.width >= 1024 ? 1 : 0);
  // A font name that matches none of the three falls back to small.
  int32_t font = 0;
  for (int i = 0; i < 3; i++)
    if (pfCaseCompare(gVideo.fontSize, kFontNames[i]) == 0) font = i;
  suChooseRadio(page, kFont, 3, font);
  suCheck(page, IDC_COMPACT, gVideo.compactConsole);
  suShow(page, IDC_OPTION_A, 0);
  suShow(page, IDC_OPTION_B, 0);
}

int apply(PfWindow page) {
  bool large = suChosenRadio(page, kResolution, 2, 0) == 1;
  gVideo.width = large ? 1024 : 640;
  gVideo.height = large ? 768 : 480;
  snprintf(gVideo.fontSize, sizeof gVideo.fontSize, "%s", kFontNames[suChosenRadio(page, kFont, 3, 0)]);
  gVideo.compactConsole = suChecked(page, IDC_COMPACT);
  int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_DEVICE, CB_GETCURSEL, 0, 0);
  // CB_GETLBTEXT is given no buffer size, so this array must have room for the longest row.
  char name[PF_COMBO_TEXT];
  // With no row selected, the stored device name stays, so a device absent from the list is not
  // forgotten on apply.
  if (chosen >= 0 && pfSendDlgItemMessage(page, IDC_DEVICE, CB_GETLBTEXT, (PfWParam)chosen, (PfLParam)name) > 0)
    snprintf(gVideo.device, sizeof gVideo.device, "%s", name);
  // The two hidden display options keep what the file holds.
  cfWriteVideo(&gVideo);
  return PSNRET_NOERROR;
}

const SetupPageOps kOps = {open, apply, nullptr, nullptr, nullptr};

}  // namespace

PfResult suVideoPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
