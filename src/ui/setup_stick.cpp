// The Stick page: response curves, dead bands and damping of the three
// stick axes, and the force-feedback port. "wstick.cfg".
#include "core/config.h"
#include "devices/input.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"
#include "ui/setup_internal.h"

#include <cstring>

namespace {

// Edits three stick axes through one set of controls. gStick holds the page's values for every
// axis, and showAxis and takeAxis move those of the current axis to and from the controls. open
// fills gStick from the file or from defaults, control swaps axes and keeps sliders and number
// fields in step, and apply copies the values into the configuration, saves it and hands it to the
// input code.
enum {
  IDC_CURVE = 1001,      // 1001..1009: curve points 0..8, shown as 100 minus the value
  IDC_CURVE_TEXT = 1100, // 1100..1108
  IDC_DEADBAND = 1017,   // dead band / 10
  IDC_DAMPING = 1018,    // shown as 100 minus the value
  IDC_FF_ON = 1069,
};
constexpr int32_t CURVE_POINTS = 9, AXES = 3, DEADBAND_MAX = 3276, FF_PORTS = 4, FF_RATE = 9600;
const int32_t kAxisButtons[AXES] = {1011, 1012, 1013};
const int32_t kPortButtons[FF_PORTS] = {1070, 1071, 1072, 1073};

struct StickPage {
  StickConfig config;
  int32_t axis;
  int32_t curve[AXES][CURVE_POINTS];
  int32_t deadband[AXES];  // the page's value: the dead band / 10
  int32_t damping[AXES];
};
StickPage gStick;

// Curve and damping sliders run backwards: a curve value of 70 puts the slider at 30, while the
// field beside it reads 70.
void showAxis(PfWindow page) {
  int32_t a = gStick.axis;
  for (int i = 0; i < CURVE_POINTS; i++) {
    suSetTrackbar(page, IDC_CURVE + i, 0, 100, 100 - gStick.curve[a][i]);
    suSetInt(page, IDC_CURVE_TEXT + i, gStick.curve[a][i]);
  }
  suSetTrackbar(page, IDC_DEADBAND, 0, DEADBAND_MAX, gStick.deadband[a]);
  suSetTrackbar(page, IDC_DAMPING, 0, 100, 100 - gStick.damping[a]);
}

void takeAxis(PfWindow page) {
  int32_t a = gStick.axis;
  for (int i = 0; i < CURVE_POINTS; i++) gStick.curve[a][i] = 100 - suTrackbar(page, IDC_CURVE + i);
  gStick.deadband[a] = suTrackbar(page, IDC_DEADBAND);
  gStick.damping[a] = 100 - suTrackbar(page, IDC_DAMPING);
}

void open(PfWindow page) {
  memset(&gStick, 0, sizeof gStick);
  StickConfig& c = gStick.config;
  if (cfReadStick(&c) != 0) {
    c.stickType = 1;
    c.readMode = 1;
    for (auto& curve : c.scale)
      for (int32_t& point : curve) point = 100;
    for (int i = 0; i < 4; i++) {
      c.origin[i] = 0x7FFF;
      c.jsMin[i] = 0;
      c.jsMax[i] = 0xFFFF;
      c.damping[i] = 0;
    }
  }
  // Port and switch are reset together: a stored port of 5 opens as port 1 with force feedback
  // off.
  if (c.ffPort < 1 || c.ffPort > FF_PORTS || c.useForceFeedback < 0 || c.useForceFeedback > 1) {
    c.ffPort = 1;
    c.useForceFeedback = 0;
  }
  for (int a = 0; a < AXES; a++) {
    for (int i = 0; i < CURVE_POINTS; i++) gStick.curve[a][i] = suClamp(c.scale[a][i], 0, 100);
    // The page works in tenths: a dead band of 1234 opens as 123 and is applied as 1230.
    gStick.deadband[a] = suClamp(c.deadbands[a] / 10, 0, DEADBAND_MAX);
    gStick.damping[a] = suClamp(c.damping[a], 0, 100);
  }
  suChooseRadio(page, kAxisButtons, AXES, 0);
  showAxis(page);
  suCheck(page, IDC_FF_ON, c.useForceFeedback);
  suChooseRadio(page, kPortButtons, FF_PORTS, c.ffPort - 1);
  for (int32_t id : kPortButtons) pfEnableWindow(pfGetDlgItem(page, id), c.useForceFeedback);
  suShowOverlayNotes(page);
}

void control(PfWindow page, int32_t id, int32_t code) {
  for (int a = 0; a < AXES; a++)
    if (id == kAxisButtons[a] && code == BN_CLICKED && a != gStick.axis) {
      // The controls still hold the old axis, so they must be stored before the index changes;
      // otherwise its edits would be lost.
      takeAxis(page);
      gStick.axis = a;
      showAxis(page);
    }
  if (id >= IDC_CURVE && id < IDC_CURVE + CURVE_POINTS)
    suSetInt(page, IDC_CURVE_TEXT + (id - IDC_CURVE), 100 - suTrackbar(page, id));
  if (id >= IDC_CURVE_TEXT && id < IDC_CURVE_TEXT + CURVE_POINTS && code == EN_CHANGE) {
    // -1 marks a field with no number, such as one emptied while typing, and leaves the slider
    // alone. Typing 150 counts as 100 and moves the slider to 0.
    int32_t value = suGetInt(page, id, 0, 100, -1);
    if (value >= 0) pfSendDlgItemMessage(page, IDC_CURVE + (id - IDC_CURVE_TEXT), TBM_SETPOS, 1, 100 - value);
  }
  if (id == IDC_FF_ON)
    for (int32_t port : kPortButtons) pfEnableWindow(pfGetDlgItem(page, port), suChecked(page, IDC_FF_ON));
}

int apply(PfWindow page) {
  // Only the axis in view can have unsaved edits; the others were stored when the user switched
  // away.
  takeAxis(page);
  StickConfig& c = gStick.config;
  for (int a = 0; a < AXES; a++) {
    c.deadbands[a] = gStick.deadband[a] * 10;
    for (int i = 0; i < CURVE_POINTS; i++) c.scale[a][i] = gStick.curve[a][i];
    // The page has no control for this last point of the curve, so it is fixed at 100.
    c.scale[a][CURVE_POINTS] = 100;
    c.damping[a] = gStick.damping[a];
  }
  c.useForceFeedback = suChecked(page, IDC_FF_ON);
  // Buttons count from 0 and ports from 1; with no button checked, port 1 is stored.
  c.ffPort = suChosenRadio(page, kPortButtons, FF_PORTS, 0) + 1;
  c.ffRate = FF_RATE;
  cfWriteStick(&c);
  inApplyConfig(&c);
  return PSNRET_NOERROR;
}

const SetupPageOps kOps = {open, apply, control, nullptr, nullptr};

}  // namespace

PfResult suStickPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
