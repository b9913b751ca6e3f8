// The Game page of the offline plane selector: the practice mission, its
// time limit, wingmen and level, which the offline game keeps.
#include "ai/offline.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"
#include "ui/selector.h"
#include "ui/selector_internal.h"
#include "ui/setup_internal.h"

#include <cstring>

namespace {

// Keeps the page's controls and the stored practice settings in step. Opening fills the controls
// from the store; afterwards mission clicks, the limit switch, bar moves and accepted limit
// entries are stored as they happen. A typed wingmen count waits until a level button is clicked,
// the page is left or the sheet is applied. The limit's edit and bar follow each other, and
// showParts runs after every control event to hide what the current choices do not use.
enum {
  IDC_LIMIT_ON = 1290, IDC_LIMIT_BAR = 1291, IDC_LIMIT = 1292, IDC_WINGMEN = 1421,
  MISSIONS = OF_MISSION_TYPES, LEVELS = OF_LEVELS, LIMIT_MAX = 60, LIMIT_DEFAULT = 10,
};
// The mission buttons by mission type.
const int32_t kMissionButtons[MISSIONS] = {3011, 3009, 3007, 3010, 3008};
const int32_t kLevelButtons[LEVELS] = {1418, 1419, 1420};
const int32_t kLimitControls[] = {1291, 1292, 1293, 1294, 1295};
const int32_t kWingmenControls[] = {1418, 1419, 1420, 1421, 1422, 1423};

void showParts(PfWindow page) {
  for (int32_t id : kLimitControls) suShow(page, id, ofTimeLimitOn());
  int32_t t = ofGetMissionType();
  // Only mission types 1 and 3, buttons 3009 and 3010, show the level and wingmen controls.
  for (int32_t id : kWingmenControls) suShow(page, id, t == 1 || t == 3);
}

void takeWingmen(PfWindow page) {
  ofSetLevel(suChosenRadio(page, kLevelButtons, LEVELS, ofGetLevel()));
  int32_t wingmen = suGetInt(page, IDC_WINGMEN, -1, 99999999, -1);
  // A negative count or one above ofMaxWingmen() is not stored; the edit goes back to the stored
  // count.
  if (wingmen >= 0 && wingmen <= ofMaxWingmen()) ofSetWingmen(wingmen);
  else suSetInt(page, IDC_WINGMEN, ofGetWingmen());
}

void open(PfWindow page) {
  suChooseRadio(page, kMissionButtons, MISSIONS, ofGetMissionType());
  suCheck(page, IDC_LIMIT_ON, ofTimeLimitOn());
  suSetTrackbar(page, IDC_LIMIT_BAR, 0, LIMIT_MAX, ofGetTimeLimit());
  suSetInt(page, IDC_LIMIT, ofGetTimeLimit());
  suChooseRadio(page, kLevelButtons, LEVELS, ofGetLevel());
  suSetInt(page, IDC_WINGMEN, ofGetWingmen());
  showParts(page);
}

void control(PfWindow page, int32_t id, int32_t code) {
  for (int t = 0; t < MISSIONS; t++)
    if (id == kMissionButtons[t] && code == BN_CLICKED) ofSetMissionType(t);
  if (id == IDC_LIMIT_ON && code == BN_CLICKED) {
    ofSetTimeLimitOn(suChecked(page, IDC_LIMIT_ON));
    // Switching the limit on with 0 stored sets 10 in the store, edit and bar; a stored 25 would
    // stay.
    if (ofTimeLimitOn() && ofGetTimeLimit() == 0) {
      ofSetTimeLimit(LIMIT_DEFAULT);
      suSetInt(page, IDC_LIMIT, LIMIT_DEFAULT);
      pfSendDlgItemMessage(page, IDC_LIMIT_BAR, TBM_SETPOS, 1, LIMIT_DEFAULT);
    }
  }
  if (id == IDC_LIMIT && code == EN_CHANGE) {
    int32_t limit = suGetInt(page, IDC_LIMIT, 0, LIMIT_MAX, -1);
    // A result of -1 leaves the store and the bar as they were, and the edit is not rewritten
    // while the player types.
    if (limit >= 0) {
      ofSetTimeLimit(limit);
      pfSendDlgItemMessage(page, IDC_LIMIT_BAR, TBM_SETPOS, 1, limit);
    }
  }
  if (id == IDC_LIMIT_BAR) {
    ofSetTimeLimit(suTrackbar(page, IDC_LIMIT_BAR));
    suSetInt(page, IDC_LIMIT, ofGetTimeLimit());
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
