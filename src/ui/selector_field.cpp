// The Field page: where the flight starts (the own country's fields, or the
// headquarters) and, offline, the own country.
#include "core/session_flags.h"
#include "flight/fly_step.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"
#include "scene/ground_objects.h"
#include "scene/viewer.h"
#include "ui/chat.h"
#include "ui/selector_internal.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <initializer_list>

namespace {

enum { IDC_PLACES = 1028, IDC_FIRST_COUNTRY = 1224, IDC_NOTE = 1029, COUNTRIES = 4, ROOMS = 7 };
enum : uint32_t {
  KIND_FIELD = 1u << 12, KIND_GENERAL_ROOM = 2u << 12, KIND_BRIEFING_ROOM = 3u << 12, KIND_HQ = 8u << 12,
  NUMBER_MASK = 0xFFF, KIND_MASK = 0xF000,
};

void fillPlaces(PfWindow page) {
  pfSendDlgItemMessage(page, IDC_PLACES, CB_RESETCONTENT, 0, 0);
  int32_t select = 0;
  for (int32_t field = 1; field <= gFieldCount; field++) {
    // Owners go by field index. Before a country is chosen (0) every field is offered.
    if (gOwnCountry != 0 && wdFieldOwner(field - 1) != gOwnCountry) continue;
    char text[24];
    snprintf(text, sizeof text, "Field: %d", field);
    int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_PLACES, CB_ADDSTRING, 0, (PfLParam)text);
    if (item < 0) continue;
    pfSendDlgItemMessage(page, IDC_PLACES, CB_SETITEMDATA, (PfWParam)item, (PfLParam)(KIND_FIELD | (uint32_t)field));
    if (field == fmGetStartField()) select = item;
  }
  // An online arena also has its rooms.
  if (gNetworkActive) {
    for (uint32_t kind : {KIND_GENERAL_ROOM, KIND_BRIEFING_ROOM})
      for (uint32_t room = 1; room <= ROOMS; room++) {
        char text[24];
        snprintf(text, sizeof text, kind == KIND_GENERAL_ROOM ? "Gen.Rooms %d" : "Brief.Rooms %d", (int)room);
        int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_PLACES, CB_ADDSTRING, 0, (PfLParam)text);
        if (item >= 0) pfSendDlgItemMessage(page, IDC_PLACES, CB_SETITEMDATA, (PfWParam)item, (PfLParam)(kind | room));
      }
  }
  int32_t hq = (int32_t)pfSendDlgItemMessage(page, IDC_PLACES, CB_ADDSTRING, 0, (PfLParam) "HQ");
  if (hq >= 0) pfSendDlgItemMessage(page, IDC_PLACES, CB_SETITEMDATA, (PfWParam)hq, KIND_HQ);
  pfSendDlgItemMessage(page, IDC_PLACES, CB_SETCURSEL, (PfWParam)select, 0);
  char note[64];
  if (gOwnCountry == 0) snprintf(note, sizeof note, "No country chosen: every field is offered.");
  else snprintf(note, sizeof note, "Flying for country %d.", gOwnCountry);
  pfSetDlgItemText(page, IDC_NOTE, note);
}

void takePlace(PfWindow page) {
  int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_PLACES, CB_GETCURSEL, 0, 0);
  if (chosen < 0) return;
  uint32_t data = (uint32_t)pfSendDlgItemMessage(page, IDC_PLACES, CB_GETITEMDATA, (PfWParam)chosen, 0);
  if ((data & KIND_MASK) == KIND_FIELD) feSubmit(".mov F%d", (int32_t)(data & NUMBER_MASK));
  else if ((data & KIND_MASK) == KIND_GENERAL_ROOM) feSubmit(".mov G%d", (int32_t)(data & NUMBER_MASK));
  else if ((data & KIND_MASK) == KIND_BRIEFING_ROOM) feSubmit(".mov B%d", (int32_t)(data & NUMBER_MASK));
  else if ((data & KIND_MASK) == KIND_HQ) cmSubmitLine(".mov HQ");
}

void open(PfWindow page) {
  fillPlaces(page);
  // The start is the first listed place until the player chooses another.
  takePlace(page);
}

void control(PfWindow page, int32_t id, int32_t code) {
  if (id == IDC_PLACES && code == CBN_SELCHANGE) takePlace(page);
  if (id >= IDC_FIRST_COUNTRY && id < IDC_FIRST_COUNTRY + COUNTRIES && code == BN_CLICKED) {
    int32_t country = id - IDC_FIRST_COUNTRY + 1;
    if (gNetworkActive) {
      feSubmit(".country %d", country);
    } else {
      gOwnCountry = country;
      fillPlaces(page);
      takePlace(page);
    }
  }
}

int apply(PfWindow page) {
  takePlace(page);
  return PSNRET_NOERROR;
}

const SetupPageOps kOps = {open, apply, control, nullptr, nullptr};

}  // namespace

PfResult feFieldPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
