// The Plane page: the aircraft of the chosen class, its loadout and the
// stores that loadout carries, the guns' convergence and the fuel load.
#include "flight/fly_step.h"
#include "flight/misc_file.h"
#include "core/session_flags.h"
#include "net/frontend_records.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "ui/selector_internal.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>

namespace {

enum {
  IDC_PLANES = 1000, IDC_CONVERGENCE = 1001, IDC_FUEL = 1002, IDC_LOADOUTS = 1038, IDC_STORES = 1016,
  IDC_ROUNDS = 1017, IDC_FIGHTERS = 1383, IDC_BOMBERS = 1384,
};
enum { MAX_LISTED_LOADOUTS = 8, FIELD_DIGITS = 3, DEFAULT_CONVERGENCE = 250 };

struct PlanePage {
  int32_t plane;        // the page's aircraft
  int32_t planeClass;   // 0 fighters, 1 bombers
  int32_t convergence;  // yards as shown
  int32_t fuel;         // percent as shown
};
PlanePage gPlane = {0, 0, DEFAULT_CONVERGENCE, 100};

void fillStores(PfWindow page) {
  pfSendDlgItemMessage(page, IDC_STORES, LB_RESETCONTENT, 0, 0);
  pfSendDlgItemMessage(page, IDC_ROUNDS, LB_RESETCONTENT, 0, 0);
  const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, gPlane.plane);
  int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_GETCURSEL, 0, 0);
  if (!block || chosen < 0 || chosen >= block->loadoutCount) return;
  const Loadout& loadout = block->loadouts[chosen];
  int32_t entries = loadout.entryCount > kLoadoutStations || loadout.entryCount < 0 ? 0 : loadout.entryCount;
  // Entries of one weapon are merged: stores carried and their rounds.
  int32_t weapons[kLoadoutStations], counts[kLoadoutStations], rounds[kLoadoutStations], kinds = 0;
  for (int32_t i = 0; i < entries; i++) {
    const LoadoutEntry& e = loadout.entries[i];
    if (e.weaponId <= 0) continue;
    int32_t k = 0;
    while (k < kinds && weapons[k] != e.weaponId) k++;
    if (k == kinds) {
      weapons[k] = e.weaponId;
      counts[k] = rounds[k] = 0;
      kinds++;
    }
    counts[k] += e.roundsPerRecord == 0 ? e.rounds : 0;
    rounds[k] += e.roundsPerRecord ? e.rounds * e.roundsPerRecord : 0;
  }
  for (int32_t k = 0; k < kinds; k++) {
    char line[48], weapon[24];
    snprintf(weapon, sizeof weapon, "Weapon %d", weapons[k]);
    if (counts[k]) snprintf(line, sizeof line, "%-2d %-20s", counts[k], weapon);
    else snprintf(line, sizeof line, "    %-20s", weapon);
    pfSendDlgItemMessage(page, IDC_STORES, LB_ADDSTRING, 0, (PfLParam)line);
    snprintf(line, sizeof line, "%d", rounds[k]);
    pfSendDlgItemMessage(page, IDC_ROUNDS, LB_ADDSTRING, 0, (PfLParam)line);
  }
}

void fillLoadouts(PfWindow page) {
  pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_RESETCONTENT, 0, 0);
  const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, gPlane.plane);
  if (block && block->loadoutCount > MAX_LISTED_LOADOUTS) {
    char text[40];
    snprintf(text, sizeof text, "Weapon Load Cnt is %d", block->loadoutCount);
    pfMessageBox(pfGetParent(page), text, "Debug", MB_OK);
  } else if (block) {
    for (int32_t i = 0; i < block->loadoutCount; i++) {
      char name[sizeof block->loadouts[i].name + 1];
      memcpy(name, block->loadouts[i].name, sizeof block->loadouts[i].name);
      name[sizeof name - 1] = 0;
      pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_ADDSTRING, 0, (PfLParam)(name[0] ? name : "Standard"));
    }
    pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_SETCURSEL, (PfWParam)fmGetLoadout(gPlane.plane), 0);
  }
  fillStores(page);
}

// The chosen aircraft is submitted and its loadouts shown.
void takePlane(PfWindow page) {
  int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_PLANES, CB_GETCURSEL, 0, 0);
  if (chosen < 0) return;
  gPlane.plane = (int32_t)pfSendDlgItemMessage(page, IDC_PLANES, CB_GETITEMDATA, (PfWParam)chosen, 0);
  feSubmit(".plane %d", gPlane.plane);
  fillLoadouts(page);
}

void fillPlanes(PfWindow page) {
  pfSendDlgItemMessage(page, IDC_PLANES, CB_RESETCONTENT, 0, 0);
  int32_t select = 0;
  // Aircraft numbers start at 1 (".plane" refuses 0).
  for (int32_t t = 1; t < kMaxPlaneTypes; t++) {
    if (!gPlaneTypes[t].present || pdPlaneKind(t) != gPlane.planeClass) continue;
    char name[sizeof gPlaneTypes[t].longName + 1];
    memcpy(name, gPlaneTypes[t].longName, sizeof gPlaneTypes[t].longName);
    name[sizeof name - 1] = 0;
    if (!name[0]) snprintf(name, sizeof name, "%.8s", gPlaneTypes[t].name);
    int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_PLANES, CB_ADDSTRING, 0, (PfLParam)name);
    if (item < 0) continue;
    pfSendDlgItemMessage(page, IDC_PLANES, CB_SETITEMDATA, (PfWParam)item, t);
    if (t == gPlane.plane) select = item;
  }
  if (pfSendDlgItemMessage(page, IDC_PLANES, CB_GETCOUNT, 0, 0) <= 0) {
    // An empty class: nothing to choose, no loadouts, no stores.
    pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_RESETCONTENT, 0, 0);
    pfSendDlgItemMessage(page, IDC_STORES, LB_RESETCONTENT, 0, 0);
    pfSendDlgItemMessage(page, IDC_ROUNDS, LB_RESETCONTENT, 0, 0);
    return;
  }
  pfSendDlgItemMessage(page, IDC_PLANES, CB_SETCURSEL, (PfWParam)select, 0);
  takePlane(page);
}

void sendFields() {
  feSubmit(".conv %d", gPlane.convergence);
  feSubmit(".fuel %d", gPlane.fuel);
}

void open(PfWindow page) {
  gPlane.plane = fmGetPlaneNumber();
  gPlane.planeClass = pdPlaneKind(gPlane.plane) == 1 ? 1 : 0;
  gPlane.fuel = suRound(fmGetFuelFraction() * 100, 0, 100);
  suSetInt(page, IDC_CONVERGENCE, gPlane.convergence);
  suSetInt(page, IDC_FUEL, gPlane.fuel);
  suCheck(page, IDC_FIGHTERS, gPlane.planeClass == 0);
  suCheck(page, IDC_BOMBERS, gPlane.planeClass == 1);
  fillPlanes(page);
}

void control(PfWindow page, int32_t id, int32_t code) {
  if ((id == IDC_FIGHTERS || id == IDC_BOMBERS) && code == BN_CLICKED) {
    int32_t planeClass = id == IDC_BOMBERS ? 1 : 0;
    if (planeClass != gPlane.planeClass) {
      gPlane.planeClass = planeClass;
      fillPlanes(page);
    }
  }
  if (id == IDC_PLANES && code == CBN_SELCHANGE) takePlane(page);
  if (id == IDC_LOADOUTS && code == CBN_SELCHANGE) {
    int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_GETCURSEL, 0, 0);
    if (chosen >= 0) feSubmit(".ord %d", chosen);
    fillStores(page);
  }
  if (id == IDC_CONVERGENCE && code == EN_CHANGE) {
    // Only a number of three digits is a distance; a shorter one is still being typed.
    char text[16];
    pfGetDlgItemText(page, id, text, sizeof text);
    if (strlen(text) >= FIELD_DIGITS) gPlane.convergence = suGetInt(page, id, 50, 999, gPlane.convergence);
  }
  if (id == IDC_FUEL && code == EN_CHANGE) {
    int32_t fuel = suGetInt(page, id, 0, 100, 0);
    if (fuel != 0) gPlane.fuel = fuel;
  }
}

int apply(PfWindow) {
  sendFields();
  return PSNRET_NOERROR;
}

// Online the server's plane settings fill the fields.
void takeServerSettings(PfWindow page) {
  gPlane.convergence = gFrontEnd.convergence;
  gPlane.fuel = suClamp(gFrontEnd.fuel, 0, 100);
  suSetInt(page, IDC_CONVERGENCE, gPlane.convergence);
  suSetInt(page, IDC_FUEL, gPlane.fuel);
}

int other(PfWindow page, uint32_t message, PfWParam, PfLParam lParam, PfResult*) {
  int32_t code = message == WM_NOTIFY ? feNotifyCode(lParam) : 0;
  if (code == PSN_SETACTIVE && gNetworkActive) {
    takeServerSettings(page);
    fillPlanes(page);
    return 1;
  }
  if (code == FE_NOTE_PLANE_SETTINGS) {
    takeServerSettings(page);
    if (gFrontEnd.loadout >= 0 && gFrontEnd.plane == gPlane.plane)
      pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_SETCURSEL, (PfWParam)gFrontEnd.loadout, 0);
    fillStores(page);
    return 1;
  }
  if (code == PSN_KILLACTIVE) {
    // What the fields hold is shown as it was taken.
    suSetInt(page, IDC_CONVERGENCE, gPlane.convergence);
    suSetInt(page, IDC_FUEL, gPlane.fuel);
    sendFields();
  }
  return 0;
}

const SetupPageOps kOps = {open, apply, control, nullptr, other};

}  // namespace

PfResult fePlanePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
