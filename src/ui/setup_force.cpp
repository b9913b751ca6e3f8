// The Stick Force page: force-feedback effects and their strengths.
// "ff.cfg"; read again at the next session start.
#include "core/config.h"
#include "platform/win/pf_propsheet.h"
#include "ui/setup_internal.h"

namespace {

enum { IDC_ENABLE = 1069, GROUPS = 9 };
// One index joins kOn, kStrength and gForce.groups. The ids do not run in step (the first two
// strengths are 1083 and 1082), so they cannot be computed from the index.
const int32_t kOn[GROUPS] = {1081, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1251};
const int32_t kStrength[GROUPS] = {1083, 1082, 1084, 1085, 1086, 1087, 1088, 1089, 1090};

// Filled by open and written back whole by apply, so anything in it without a control here keeps
// the value read.
ForceFeedbackSettings gForce;

void open(PfWindow page) {
  cfReadForceFeedback(&gForce);
  suCheck(page, IDC_ENABLE, gForce.enable);
  for (int i = 0; i < GROUPS; i++) {
    suCheck(page, kOn[i], gForce.groups[i].on);
    // Strengths use the slider's 0 to 100 directly, with no scaling either way.
    suSetTrackbar(page, kStrength[i], 0, 100, gForce.groups[i].strength);
  }
}

int apply(PfWindow page) {
  gForce.enable = suChecked(page, IDC_ENABLE);
  for (int i = 0; i < GROUPS; i++) {
    gForce.groups[i].on = suChecked(page, kOn[i]);
    gForce.groups[i].strength = suTrackbar(page, kStrength[i]);
  }
  cfWriteForceFeedback(&gForce);
  return PSNRET_NOERROR;
}

const SetupPageOps kOps = {open, apply, nullptr, nullptr, nullptr};

}  // namespace

PfResult suStickForcePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
