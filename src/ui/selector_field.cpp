// The Field page: where the flight starts (the own country's fields, or the
// headquarters) and, offline, the own country; the arena's map in view 1,
// on which a click picks a field.
#include "core/session_flags.h"
#include "flight/fly_step.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "scene/ground_objects.h"
#include "scene/map.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "ui/chat.h"
#include "ui/selector.h"
#include "ui/selector_internal.h"
#include "ui/selector_view.h"
#include "ui/setup_internal.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

int feMapPlace(FeMapPlace* out) {
  int32_t found = 0;
  int64_t minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  for (int32_t field = 1; field <= gFieldCount; field++) {
    char name[16];
    WorldVector at;
    AngleTriple angles;
    if (!fmSpawnPointName(name, field, 0) || vwNamedViewPoint(name, &at, &angles) != 0) continue;
    if (!found++) minX = maxX = at.x, minZ = maxZ = at.z;
    minX = at.x < minX ? at.x : minX, maxX = at.x > maxX ? at.x : maxX;
    minZ = at.z < minZ ? at.z : minZ, maxZ = at.z > maxZ ? at.z : maxZ;
  }
  if (!found) return 0;
  const double side = (double)(maxX - minX > maxZ - minZ ? maxX - minX : maxZ - minZ);
  // Seen through a 90-degree field of view: a quarter more than the box.
  const double distance = 1.25 * (side / 1.75) / std::tan(45.0 * 3.14159265358979323846 / 180.0);
  out->x = (int32_t)((minX + maxX) / 2);
  out->z = (int32_t)((minZ + maxZ) / 2);
  out->height = distance < 1.0 ? 1 : distance > 2.0e9 ? 2000000000 : (int32_t)distance;
  return 1;
}

namespace {

enum { IDC_PLACES = 1028, IDC_FIRST_COUNTRY = 1224, IDC_NOTE = 1029, IDC_MAP = 1012, COUNTRIES = 4, ROOMS = 7 };
enum { MAP_VIEW = 1, MAP_FOV = 0x4000 };
enum : uint32_t {
  KIND_FIELD = 1u << 12, KIND_GENERAL_ROOM = 2u << 12, KIND_BRIEFING_ROOM = 3u << 12, KIND_HQ = 8u << 12,
  NUMBER_MASK = 0xFFF, KIND_MASK = 0xF000,
};

// Where the page saw the player last: the own country and the viewer's place.
struct FieldPage {
  PfRect map;  // where the map lies on the page (the hidden placeholder's rectangle)
  int32_t seenCountry, seenKind, seenNumber;
};
FieldPage gField;

// The entry a rebuilt list chooses: the viewer's field, room or the
// headquarters, else the flight's start field.
uint32_t placeOfViewer() {
  int32_t kind = 0, number = 0;
  vwGetTowerChoice(&kind, &number);
  if (kind == VW_TOWER_HQ) return KIND_HQ;
  if (kind == 0 && number >= 1 && number <= gFieldCount) return KIND_FIELD | (uint32_t)number;
  if ((kind == 2 || kind == 3) && number >= 1 && number <= ROOMS)
    return (kind == 2 ? KIND_GENERAL_ROOM : KIND_BRIEFING_ROOM) | (uint32_t)number;
  return KIND_FIELD | (uint32_t)fmGetStartField();
}

void fillPlaces(PfWindow page) {
  gField.seenCountry = gOwnCountry;
  vwGetTowerChoice(&gField.seenKind, &gField.seenNumber);
  const uint32_t wanted = placeOfViewer();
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
    if ((KIND_FIELD | (uint32_t)field) == wanted) select = item;
  }
  // An online arena also has its rooms.
  if (gNetworkActive) {
    for (uint32_t kind : {KIND_GENERAL_ROOM, KIND_BRIEFING_ROOM})
      for (uint32_t room = 1; room <= ROOMS; room++) {
        char text[24];
        snprintf(text, sizeof text, kind == KIND_GENERAL_ROOM ? "Gen.Rooms %d" : "Brief.Rooms %d", (int)room);
        int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_PLACES, CB_ADDSTRING, 0, (PfLParam)text);
        if (item < 0) continue;
        pfSendDlgItemMessage(page, IDC_PLACES, CB_SETITEMDATA, (PfWParam)item, (PfLParam)(kind | room));
        if ((kind | room) == wanted) select = item;
      }
  }
  int32_t hq = (int32_t)pfSendDlgItemMessage(page, IDC_PLACES, CB_ADDSTRING, 0, (PfLParam) "HQ");
  if (hq >= 0) pfSendDlgItemMessage(page, IDC_PLACES, CB_SETITEMDATA, (PfWParam)hq, KIND_HQ);
  if (hq >= 0 && wanted == KIND_HQ) select = hq;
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

// The list follows the player's place: a new own country, or the viewer
// put somewhere else (a field picked on the map, a move typed), rebuilds it
// on the viewer's place, so that what the page sends on Fly is that place.
void followViewer(PfWindow page) {
  int32_t kind = 0, number = 0;
  vwGetTowerChoice(&kind, &number);
  if (gOwnCountry != gField.seenCountry || kind != gField.seenKind || number != gField.seenNumber) fillPlaces(page);
}

void openMap(PfWindow page) {
  FeMapPlace place;
  if (!feMapPlace(&place) || !feViewOpen(gField.map.right - gField.map.left, gField.map.bottom - gField.map.top))
    return;
  vwSetViewFov(MAP_VIEW, MAP_FOV);
  const WorldVector at = {place.x, place.height, place.z};
  if (mpOpenInView(MAP_VIEW, &at) != 0) {
    feViewClose();
    return;
  }
  feViewDraw();
  pfInvalidateRect(page, &gField.map, 0);
}

void closeMap() {
  if (!feViewIsOpen()) return;
  mpCloseInView(MAP_VIEW);
  feViewClose();
}

void paint(PfWindow page) {
  PfPaintInfo info;
  if (!pfBeginPaint(page, &info)) return;
  if (info.dc) {
    if (feViewIsOpen()) feViewPaint(info.dc, gField.map.left, gField.map.top);
    else pfFillColor(info.dc, &gField.map, PF_DARK_COLOR);
  }
  pfEndPaint(page, &info);
}

void clicked(int32_t x, int32_t y) {
  if (!feViewIsOpen() || x < gField.map.left || x >= gField.map.right || y < gField.map.top ||
      y >= gField.map.bottom)
    return;
  int32_t sx = 0, sy = 0;
  feViewToDisplay(x - gField.map.left, y - gField.map.top, &sx, &sy);
  const int32_t field = mpPickField(MAP_VIEW, sx, sy);
  if (field >= 0) feSubmit(".mov F%d", field + 1);
}

void open(PfWindow page) {
  PfWindow map = pfGetDlgItem(page, IDC_MAP);
  PfRect r = {0, 0, 0, 0};
  if (map && pfGetWindowRect(map, &r)) {
    PfPoint corner = {r.left, r.top}, far = {r.right, r.bottom};
    pfScreenToClient(page, &corner);
    pfScreenToClient(page, &far);
    gField.map = PfRect{corner.x, corner.y, far.x, far.y};
    pfShowWindow(map, SW_HIDE);  // the page paints the map there and takes its clicks
  }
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

void close(PfWindow) { closeMap(); }

int other(PfWindow page, uint32_t message, PfWParam, PfLParam lParam, PfResult*) {
  switch (message) {
    case WM_NOTIFY: {
      const int32_t code = lParam ? ((const PfNmHdr*)lParam)->code : 0;
      if (code == PSN_SETACTIVE) openMap(page);
      if (code == PSN_KILLACTIVE) closeMap();
      return 0;
    }
    case WM_PAINT:
      paint(page);
      return 1;
    case WM_LBUTTONDOWN:
      clicked((int16_t)(lParam & 0xFFFF), (int16_t)((lParam >> 16) & 0xFFFF));
      followViewer(page);
      return 1;
  }
  return 0;
}

const SetupPageOps kOps = {open, apply, control, close, other};

}  // namespace

PfResult feFieldPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  if (message != WM_INITDIALOG && message != WM_DESTROY && pfGetDlgItem(page, IDC_PLACES)) followViewer(page);
  return suRunPage(kOps, page, message, wParam, lParam);
}
