// The HTH page: the head-to-head player. "h2h.cfg".
#include "core/config.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_window.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>

namespace {

enum {
  IDC_ID = 1029, IDC_WARNING = 1032, IDC_ALTITUDE = 1007, IDC_FRACTION = 1009,
};
enum { ID_LENGTH = 6, ALTITUDE_MAX = 20000 };
constexpr int32_t FRACTION_STEPS = 1000;
const int32_t kOptions[3] = {1027, 1028, 1031};

HeadToHeadConfig gHth;

// A typed id of exactly six characters becomes the id and the name; any
// other text gives the old id back with the warning shown.
void takeId(PfWindow page) {
  // Longer than an id on purpose of the length test: text of seven characters arrives as seven and
  // is refused, not cut to six.
  char text[32];
  pfGetDlgItemText(page, IDC_ID, text, sizeof text);
  if (strcmp(text, gHth.playerId) == 0) return;
  if (strlen(text) == ID_LENGTH) {
    memcpy(gHth.playerId, text, ID_LENGTH + 1);
    memcpy(gHth.playerName, text, ID_LENGTH + 1);
    suShow(page, IDC_WARNING, 0);
  } else {
    pfSetDlgItemText(page, IDC_ID, gHth.playerId);
    suShow(page, IDC_WARNING, 1);
  }
}

void open(PfWindow page) {
  cfReadHeadToHead(&gHth);
  // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
  // with the negative values.
  if (!(gHth.hostFraction >= 0.0f)) gHth.hostFraction = 0.0f;
  if (gHth.hostFraction > 1.0f) gHth.hostFraction = 1.0f;
  // The replacement has six characters too, so takeId has an id of valid length to give back.
  if (strlen(gHth.playerId) != ID_LENGTH) snprintf(gHth.playerId, sizeof gHth.playerId, "YOURID");
  pfSetDlgItemText(page, IDC_ID, gHth.playerId);
  // The id can be edited in the modal sheet only.
  pfEnableWindow(pfGetDlgItem(page, IDC_ID), suModal());
  suShow(page, IDC_WARNING, 0);
  // Both sliders run backwards, with position 0 as the highest value: an altitude of 5000 stands
  // at 15000, and a fraction of 0.25 at 750. apply subtracts again to undo this.
  suSetTrackbar(page, IDC_ALTITUDE, 0, ALTITUDE_MAX, ALTITUDE_MAX - suClamp(gHth.airStartAltitude, 0, ALTITUDE_MAX));
  suSetTrackbar(page, IDC_FRACTION, 0, FRACTION_STEPS,
                FRACTION_STEPS - suRound((double)gHth.hostFraction * FRACTION_STEPS, 0, FRACTION_STEPS));
  for (int i = 0; i < 3; i++) suCheck(page, kOptions[i], gHth.options[i]);
  suShowOverlayNotes(page);
}

int apply(PfWindow page) {
  // A refused id does not stop the apply: takeId puts the old one back and the rest of the page is
  // still stored.
  takeId(page);
  gHth.airStartAltitude = ALTITUDE_MAX - suTrackbar(page, IDC_ALTITUDE);
  gHth.hostFraction = (float)(FRACTION_STEPS - suTrackbar(page, IDC_FRACTION)) / (float)FRACTION_STEPS;
  for (int i = 0; i < 3; i++) gHth.options[i] = suChecked(page, kOptions[i]);
  cfWriteHeadToHead(&gHth);
  return PSNRET_NOERROR;
}

// Leaving the edit box checks what was typed.
int other(PfWindow page, uint32_t message, PfWParam, PfLParam lParam, PfResult* result) {
  if (message != WM_NOTIFY || !lParam || ((const PfNmHdr*)lParam)->code != PSN_KILLACTIVE) return 0;
  takeId(page);
  // 0 lets the player leave the page even when the id was refused.
  pfSetWindowLong(page, DWL_MSGRESULT, 0);
  *result = 1;
  return 1;
}

const SetupPageOps kOps = {open, apply, nullptr, nullptr, other};

}  // namespace

PfResult suHthPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
