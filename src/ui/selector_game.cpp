// The Game page of the offline plane selector: the practice mission, its
// time limit, wingmen and level.
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"
#include "ui/selector.h"
#include "ui/selector_internal.h"
#include "ui/setup_internal.h"

#include <cstring>

namespace {

enum {
  IDC_LIMIT_ON = 1290, IDC_LIMIT_BAR = 1291, IDC_LIMIT = 1292, IDC_WINGMEN = 1421,
  MISSIONS = 5, LEVELS = 3, LIMIT_MAX = 60, LIMIT_DEFAULT = 10, WINGMEN_MAX = 3,
};
// The mission buttons by mission type.
const int32_t kMissionButtons[MISSIONS] = {3011, 3009, 3007, 3010, 3008};
const int32_t kLevelButtons[LEVELS] = {1418, 1419, 1420};
const int32_t kLimitControls[] = {1291, 1292, 1293, 1294, 1295};
const int32_t kWingmenControls[] = {1418, 1419, 1420, 1421, 1422, 1423};

void showParts(PfWindow page) {
  for (int32_t id : kLimitControls) suShow(page, id, gSelectorGame.timeLimitOn);
  int32_t t = gSelectorGame.missionType;
  for (int32_t id : kWingmenControls) suShow(page, id, t == 1 || t == 3);
}

void takeWingmen(PfWindow page) {
  gSelectorGame.level = suChosenRadio(page, kLevelButtons, LEVELS, gSelectorGame.level);
  int32_t wingmen = suGetInt(page, IDC_WINGMEN, -1, 99999999, -1);
  if (wingmen >= 0 && wingmen <= WINGMEN_MAX) gSelectorGame.wingmen = wingmen;
  else suSetInt(page, IDC_WINGMEN, gSelectorGame.wingmen);
}

void open(PfWindow page) {
  suChooseRadio(page, kMissionButtons, MISSIONS, gSelectorGame.missionType);
  suCheck(page, IDC_LIMIT_ON, gSelectorGame.timeLimitOn);
  suSetTrackbar(page, IDC_LIMIT_BAR, 0, LIMIT_MAX, gSelectorGame.timeLimit);
  suSetInt(page, IDC_LIMIT, gSelectorGame.timeLimit);
  suChooseRadio(page, kLevelButtons, LEVELS, gSelectorGame.level);
  suSetInt(page, IDC_WINGMEN, gSelectorGame.wingmen);
  showParts(page);
}

void control(PfWindow page, int32_t id, int32_t code) {
  for (int t = 0; t < MISSIONS; t++)
    if (id == kMissionButtons[t] && code == BN_CLICKED) gSelectorGame.missionType = t;
  if (id == IDC_LIMIT_ON && code == BN_CLICKED) {
    gSelectorGame.timeLimitOn = suChecked(page, IDC_LIMIT_ON);
    if (gSelectorGame.timeLimitOn && gSelectorGame.timeLimit == 0) {
      gSelectorGame.timeLimit = LIMIT_DEFAULT;
      suSetInt(page, IDC_LIMIT, LIMIT_DEFAULT);
      pfSendDlgItemMessage(page, IDC_LIMIT_BAR, TBM_SETPOS, 1, LIMIT_DEFAULT);
    }
  }
  if (id == IDC_LIMIT && code == EN_CHANGE) {
    int32_t limit = suGetInt(page, IDC_LIMIT, 0, LIMIT_MAX, -1);
    if (limit >= 0) {
      gSelectorGame.timeLimit = limit;
      pfSendDlgItemMessage(page, IDC_LIMIT_BAR, TBM_SETPOS, 1, limit);
    }
  }
  if (id == IDC_LIMIT_BAR) {
    gSelectorGame.timeLimit = suTrackbar(page, IDC_LIMIT_BAR);
    suSetInt(page, IDC_LIMIT, gSelectorGame.timeLimit);
  }
  for (int32_t level : kLevelButtons)
    if (id == level && code == BN_CLICKED) takeWingmen(page);
  showParts(page);
}

int apply(PfWindow page) {
  takeWingmen(page);
  return PSNRET_NOERROR;
}

int other(PfWindow page, uint32_t message, PfWParam, PfLParam lParam, PfResult*) {
  if (message == WM_NOTIFY && lParam && ((const PfNmHdr*)lParam)->code == PSN_KILLACTIVE) takeWingmen(page);
  return 0;
}

const SetupPageOps kOps = {open, apply, control, nullptr, other};

}  // namespace

PfResult feGamePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
