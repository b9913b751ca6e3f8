// The Plane page: the aircraft of the chosen class, its loadout and the
// stores that loadout carries, the guns' convergence and the fuel load, a
// fuel gauge that takes clicks, and the chosen aircraft turning in a preview
// that "Large view" enlarges beside the aircraft's description.
#include "flight/fly_step.h"
#include "flight/misc_file.h"
#include "core/session_flags.h"
#include "net/frontend_records.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/plane_text.h"
#include "ui/selector.h"
#include "ui/selector_internal.h"
#include "ui/selector_plane.h"
#include "ui/selector_view.h"
#include "ui/setup_internal.h"
#include "weapons/weapon_table.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Lets the player choose an aircraft, its loadout, the convergence and the fuel, and sends the
// choices as text commands. The choices live in gPlane, which the painting, the edit fields and
// the preview share. Data runs one way down the page: fillPlanes selects an aircraft, takePlane
// submits it, fillLoadouts lists its loadouts and fillStores totals the stores of the selected
// one. The preview and its timer run only between the page's activation and its deactivation or
// closing, and deactivation also sends convergence and fuel. Online, the server's settings
// overwrite both fields.
enum {
  IDC_PLANES = 1000, IDC_CONVERGENCE = 1001, IDC_FUEL = 1002, IDC_LOADOUTS = 1038, IDC_STORES = 1016,
  IDC_ROUNDS = 1017, IDC_FIGHTERS = 1383, IDC_BOMBERS = 1384, IDC_LARGE = 1051, IDC_SMALL = 1052,
  IDC_DESCRIPTION = 1053,
};
// FIELD_DIGITS limits what both edit fields accept and is also the length a convergence must reach
// before control takes it.
enum { MAX_LISTED_LOADOUTS = 8, FIELD_DIGITS = 3, DEFAULT_CONVERGENCE = 250 };
// A tick every 50 ms asks for at most 20 preview frames a second.
enum { PREVIEW_TIMER = 1, PREVIEW_TICK_MS = 50 };
// The controls of the choices, hidden while the preview is large.
const int32_t kChoiceControls[] = {IDC_FIGHTERS, IDC_BOMBERS, IDC_PLANES, IDC_LOADOUTS, IDC_STORES, IDC_ROUNDS,
                                   IDC_CONVERGENCE, IDC_FUEL, IDC_LARGE, 1055, 1056, 1057, 1058, 1059, 1060, 1061};
// The preview's place on the page (pixels), small and large.
const PfRect kSmallPreview = {252, 88, 532, 256};
const PfRect kLargePreview = {8, 8, 300, 292};
const uint32_t kNeedleColor = 0xFF0000;     // red
const uint32_t kDisabledColor = 0x808080;   // an aircraft the arena has switched off

// Convergence and fuel are kept here as last accepted, so they can differ from a field that is
// still being edited.
struct PlanePage {
  int32_t plane;        // the page's aircraft
  int32_t planeClass;   // 0 fighters, 1 bombers
  int32_t convergence;  // yards as shown
  int32_t fuel;         // percent as shown
  int32_t large;        // the large preview is shown
  PfResLib planeText;   // PLNTXT.DLL, 0 when missing
};
// close frees only planeText, so a convergence survives closing and reopening the page, while open
// reads the aircraft, its class and the fuel afresh.
PlanePage gPlane = {0, 0, DEFAULT_CONVERGENCE, 100, 0, 0};

// Opening, painting and timer redraws take the rectangle from here, so the view's size and its
// place on the page change together with gPlane.large.
const PfRect& previewRect() { return gPlane.large ? kLargePreview : kSmallPreview; }

// Called back for each line of the description; the page's window travels through the untyped
// context argument and is cast back here.
void addDescriptionLine(void* page, const char* line) {
  pfSendDlgItemMessage((PfWindow)(uintptr_t)page, IDC_DESCRIPTION, LB_ADDSTRING, 0, (PfLParam)line);
}

void fillDescription(PfWindow page) {
  pfSendDlgItemMessage(page, IDC_DESCRIPTION, LB_RESETCONTENT, 0, 0);
  fePlaneDescription(gPlane.planeText, gPlane.plane, addDescriptionLine, (void*)(uintptr_t)page);
}

// fePreviewOpen closes a preview that is already open, so this also serves to change its size: 280
// x 168 small, 292 x 284 large. A failed opening needs no handling here, because ticks then report
// nothing drawn and paint fills the rectangle with a plain colour.
void openPreview(PfWindow page) {
  const PfRect& r = previewRect();
  fePreviewOpen(gPlane.plane, r.right - r.left, r.bottom - r.top);
  pfSetTimer(page, PREVIEW_TIMER, PREVIEW_TICK_MS);
  pfInvalidateRect(page, nullptr, 1);
}

void closePreview(PfWindow page) {
  pfKillTimer(page, PREVIEW_TIMER);
  fePreviewClose();
}

// The flag has to be set before openPreview, which sizes the view by it. The view cannot be
// stretched, so an open preview is opened again at the new size, and its angles start over.
void showLarge(PfWindow page, int large) {
  gPlane.large = large;
  for (int32_t id : kChoiceControls) suShow(page, id, !large);
  suShow(page, IDC_DESCRIPTION, large);
  suShow(page, IDC_SMALL, large);
  if (fePreviewIsOpen()) openPreview(page);
  pfInvalidateRect(page, nullptr, 1);
}

// Rebuilds both lists from the loadout selected in the combo box, so the selection must be set
// before the call. With no aircraft data or no selection (a negative index) the lists stay empty.
void fillStores(PfWindow page) {
  pfSendDlgItemMessage(page, IDC_STORES, LB_RESETCONTENT, 0, 0);
  pfSendDlgItemMessage(page, IDC_ROUNDS, LB_RESETCONTENT, 0, 0);
  const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, gPlane.plane);
  int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_GETCURSEL, 0, 0);
  if (!block || chosen < 0 || chosen >= block->loadoutCount) return;
  const Loadout& loadout = block->loadouts[chosen];
  // A count outside 0..kLoadoutStations is taken as no entries, which keeps the loop inside the
  // entries and the local arrays.
  int32_t entries = loadout.entryCount > kLoadoutStations || loadout.entryCount < 0 ? 0 : loadout.entryCount;
  // Entries of one weapon are merged: stores carried and their rounds.
  int32_t weapons[kLoadoutStations], counts[kLoadoutStations], rounds[kLoadoutStations], kinds = 0;
  for (int32_t i = 0; i < entries; i++) {
    const LoadoutEntry& e = loadout.entries[i];
    if (e.weaponId <= 0) continue;
    int32_t k = 0;
    while (k < kinds && weapons[k] != e.weaponId) k++;
    // The search ran through the known weapons without a match, so a new slot starts at zero. Each
    // entry adds at most one slot, hence kinds never exceeds kLoadoutStations.
    if (k == kinds) {
      weapons[k] = e.weaponId;
      counts[k] = rounds[k] = 0;
      kinds++;
    }
    // With roundsPerRecord 0 the entry's rounds are a number of stores; otherwise they are
    // multiplied into ammunition. Two entries of one weapon with 2 and 1 and no roundsPerRecord
    // give 3 stores and 0 rounds; an entry of 250 with roundsPerRecord 2 gives 500 rounds and no
    // stores.
    counts[k] += e.roundsPerRecord == 0 ? e.rounds : 0;
    rounds[k] += e.roundsPerRecord ? e.rounds * e.roundsPerRecord : 0;
  }
  for (int32_t k = 0; k < kinds; k++) {
    char line[48], weapon[32];
    const char* name = wpWeaponName(weapons[k]);
    if (name) snprintf(weapon, sizeof weapon, "%s", name);
    else snprintf(weapon, sizeof weapon, "Bad Weapon Name %d", weapons[k]);
    if (counts[k]) snprintf(line, sizeof line, "%-2d %-20s", counts[k], weapon);
    else snprintf(line, sizeof line, "    %-20s", weapon);
    // Each weapon adds one line here and one to the rounds list, so a store and its rounds have to
    // be added in the same pass.
    pfSendDlgItemMessage(page, IDC_STORES, LB_ADDSTRING, 0, (PfLParam)line);
    snprintf(line, sizeof line, "%d", rounds[k]);
    pfSendDlgItemMessage(page, IDC_ROUNDS, LB_ADDSTRING, 0, (PfLParam)line);
  }
}

void fillLoadouts(PfWindow page) {
  pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_RESETCONTENT, 0, 0);
  const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, gPlane.plane);
  // Too many loadouts leave the combo box empty after the message; fillStores then finds no
  // selection and shows no stores.
  if (block && block->loadoutCount > MAX_LISTED_LOADOUTS) {
    char text[40];
    snprintf(text, sizeof text, "Weapon Load Cnt is %d", block->loadoutCount);
    pfMessageBox(pfGetParent(page), text, "Debug", MB_OK);
  } else if (block) {
    for (int32_t i = 0; i < block->loadoutCount; i++) {
      // The extra byte guarantees a terminator even when the name fills its whole field.
      char name[sizeof block->loadouts[i].name + 1];
      memcpy(name, block->loadouts[i].name, sizeof block->loadouts[i].name);
      name[sizeof name - 1] = 0;
      pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_ADDSTRING, 0, (PfLParam)(name[0] ? name : "Standard"));
    }
    // fillStores reads this selection back, so it must come first.
    pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_SETCURSEL, (PfWParam)fmGetLoadout(gPlane.plane), 0);
  }
  fillStores(page);
}

// The chosen aircraft is submitted and its loadouts shown.
void takePlane(PfWindow page) {
  // The list holds only one class, so its index is not the aircraft number; that number comes from
  // the item data fillPlanes stored.
  int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_PLANES, CB_GETCURSEL, 0, 0);
  if (chosen < 0) return;
  gPlane.plane = (int32_t)pfSendDlgItemMessage(page, IDC_PLANES, CB_GETITEMDATA, (PfWParam)chosen, 0);
  feSubmit(".plane %d", gPlane.plane);
  fillLoadouts(page);
  fillDescription(page);
  // Does nothing while the preview is closed or already shows this aircraft, so filling the list
  // before the page is active is harmless.
  fePreviewSetPlane(gPlane.plane);
  pfInvalidateRect(page, nullptr, 0);
}

void fillPlanes(PfWindow page) {
  pfSendDlgItemMessage(page, IDC_PLANES, CB_RESETCONTENT, 0, 0);
  // If the current aircraft is not of the shown class, item 0 is selected, and takePlane submits
  // it: changing class therefore changes the aircraft at once.
  int32_t select = 0;
  // Aircraft numbers start at 1 (".plane" refuses 0).
  for (int32_t t = 1; t < kMaxPlaneTypes; t++) {
    if (!gPlaneTypes[t].present || pdPlaneKind(t) != gPlane.planeClass) continue;
    char name[sizeof gPlaneTypes[t].longName + 1];
    memcpy(name, gPlaneTypes[t].longName, sizeof gPlaneTypes[t].longName);
    name[sizeof name - 1] = 0;
    // Without a long name the short one serves, cut at 8 characters because its field may lack a
    // terminator.
    if (!name[0]) snprintf(name, sizeof name, "%.8s", gPlaneTypes[t].name);
    int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_PLANES, CB_ADDSTRING, 0, (PfLParam)name);
    if (item < 0) continue;
    pfSendDlgItemMessage(page, IDC_PLANES, CB_SETITEMDATA, (PfWParam)item, t);
    if (t == gPlane.plane) select = item;
  }
  // gPlane.plane keeps its old number here and nothing is submitted.
  if (pfSendDlgItemMessage(page, IDC_PLANES, CB_GETCOUNT, 0, 0) <= 0) {
    // An empty class: nothing to choose, no loadouts, no stores.
    pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_RESETCONTENT, 0, 0);
    pfSendDlgItemMessage(page, IDC_STORES, LB_RESETCONTENT, 0, 0);
    pfSendDlgItemMessage(page, IDC_ROUNDS, LB_RESETCONTENT, 0, 0);
    pfSendDlgItemMessage(page, IDC_DESCRIPTION, LB_RESETCONTENT, 0, 0);
    return;
  }
  pfSendDlgItemMessage(page, IDC_PLANES, CB_SETCURSEL, (PfWParam)select, 0);
  takePlane(page);
}

void sendFields() {
  feSubmit(".conv %d", gPlane.convergence);
  feSubmit(".fuel %d", gPlane.fuel);
}

// The description library, the aircraft and its class must be in place before fillPlanes, which
// uses them on its way through takePlane. A kind other than 1 opens the fighter list.
void open(PfWindow page) {
  if (!gPlane.planeText) gPlane.planeText = pfResLoad("PLNTXT.DLL");
  gPlane.large = 0;
  pfSendDlgItemMessage(page, IDC_CONVERGENCE, EM_LIMITTEXT, FIELD_DIGITS, 0);
  pfSendDlgItemMessage(page, IDC_FUEL, EM_LIMITTEXT, FIELD_DIGITS, 0);
  suShow(page, IDC_DESCRIPTION, 0);
  suShow(page, IDC_SMALL, 0);
  gPlane.plane = fmGetPlaneNumber();
  gPlane.planeClass = pdPlaneKind(gPlane.plane) == 1 ? 1 : 0;
  // The fraction becomes whole percent: 0.5 shows as 50.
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
    // Clicking the class already shown must not refill the list, since that would submit the
    // aircraft again.
    if (planeClass != gPlane.planeClass) {
      gPlane.planeClass = planeClass;
      fillPlanes(page);
    }
  }
  if (id == IDC_PLANES && code == CBN_SELCHANGE) takePlane(page);
  if ((id == IDC_LARGE || id == IDC_SMALL) && code == BN_CLICKED) showLarge(page, id == IDC_LARGE);
  if (id == IDC_LOADOUTS && code == CBN_SELCHANGE) {
    int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_GETCURSEL, 0, 0);
    // The index in the combo box is the loadout number itself, because fillLoadouts adds the
    // loadouts in table order.
    if (chosen >= 0) feSubmit(".ord %d", chosen);
    fillStores(page);
  }
  if (id == IDC_CONVERGENCE && code == EN_CHANGE) {
    // Only a number of three digits is a distance; a shorter one is still being typed.
    char text[16];
    pfGetDlgItemText(page, id, text, sizeof text);
    // After 250, deleting a digit leaves "25" in the field but 250 in gPlane, and leaving the page
    // writes 250 back.
    if (strlen(text) >= FIELD_DIGITS) gPlane.convergence = suGetInt(page, id, 50, 999, gPlane.convergence);
  }
  if (id == IDC_FUEL && code == EN_CHANGE) {
    int32_t fuel = suGetInt(page, id, 0, 100, 0);
    // An empty field reads as 0, so 0 is not stored and the needle keeps its last value while a
    // new number is typed.
    if (fuel != 0) gPlane.fuel = fuel;
    // The gauge's corners are inclusive but a rectangle's right and bottom edges are not, hence
    // the 1 added to each.
    const PfRect gauge = {FE_GAUGE_LEFT, FE_GAUGE_TOP, FE_GAUGE_RIGHT + 1, FE_GAUGE_BOTTOM + 1};
    pfInvalidateRect(page, &gauge, 0);  // the needle follows
  }
}

int apply(PfWindow) {
  sendFields();
  return PSNRET_NOERROR;
}

void paintGauge(PfDC dc) {
  int32_t x = 0, y = 0;
  PfGdiObj face = pfCreateSolidBrush(PF_WINDOW_COLOR), rim = pfCreatePen(1, PF_DARK_COLOR);
  PfGdiObj oldBrush = pfSelectObject(dc, face), oldPen = pfSelectObject(dc, rim);
  pfRectangle(dc, FE_GAUGE_LEFT, FE_GAUGE_TOP, FE_GAUGE_RIGHT + 1, FE_GAUGE_BOTTOM + 1);
  // Marks at empty, half and full.
  for (int32_t percent : {0, 50, 100}) {
    if (!feFuelNeedleEnd(percent, &x, &y)) continue;
    // Marks lie on the needle's line beyond its tip, from 5/4 to 9/8 of its length: an offset of
    // -32 gives a line from -40 to -36. Multiplying before dividing keeps the integer precision.
    pfMoveTo(dc, FE_GAUGE_X + (x - FE_GAUGE_X) * 5 / 4, FE_GAUGE_Y + (y - FE_GAUGE_Y) * 5 / 4);
    pfLineTo(dc, FE_GAUGE_X + (x - FE_GAUGE_X) * 9 / 8, FE_GAUGE_Y + (y - FE_GAUGE_Y) * 9 / 8);
  }
  PfGdiObj needle = pfCreatePen(1, kNeedleColor);
  pfSelectObject(dc, needle);
  if (feFuelNeedleEnd(gPlane.fuel, &x, &y)) {
    pfMoveTo(dc, FE_GAUGE_X, FE_GAUGE_Y);
    pfLineTo(dc, x, y);
    pfSetPixel(dc, x, y, kNeedleColor);  // the end point too
  }
  // The old brush and pen go back first, since GDI objects must not be deleted while selected into
  // a device context. Restoring the pen releases the needle; the rim was released when the needle
  // was selected.
  pfSelectObject(dc, oldBrush);
  pfSelectObject(dc, oldPen);
  pfDeleteObject(face);
  pfDeleteObject(rim);
  pfDeleteObject(needle);
}

void paint(PfWindow page) {
  PfPaintInfo info;
  if (!pfBeginPaint(page, &info)) return;
  if (info.dc) {
    if (!gPlane.large) paintGauge(info.dc);
    const PfRect& r = previewRect();
    if (fePreviewIsOpen()) feViewPaint(info.dc, r.left, r.top);
    else pfFillColor(info.dc, &r, PF_DARK_COLOR);
  }
  pfEndPaint(page, &info);
}

// Takes page coordinates. The gauge and the convergence area belong to the small layout, so clicks
// are ignored while the preview is large.
void clicked(PfWindow page, int32_t x, int32_t y) {
  if (gPlane.large) return;
  if (feInFuelGauge(x, y)) {
    const int32_t fuel = feFuelFromPoint(x, y);
    suSetInt(page, IDC_FUEL, fuel);
    // Stored directly as well, because the field's change handler skips 0 and a click at the empty
    // end would otherwise keep the old fuel.
    gPlane.fuel = fuel;
    pfSetFocus(pfGetDlgItem(page, IDC_FUEL));
    pfInvalidateRect(page, nullptr, 0);
  } else if (feInConvergenceArea(x, y)) {
    pfSetFocus(pfGetDlgItem(page, IDC_CONVERGENCE));
  }
}

// Online the server's plane settings fill the fields.
void takeServerSettings(PfWindow page) {
  gPlane.convergence = gFrontEnd.convergence;
  // feFuelNeedleEnd draws no needle outside 0..100, so the server's value is brought into that
  // range.
  gPlane.fuel = suClamp(gFrontEnd.fuel, 0, 100);
  suSetInt(page, IDC_CONVERGENCE, gPlane.convergence);
  suSetInt(page, IDC_FUEL, gPlane.fuel);
}

// The handle is set to 0 so that the next open loads the library again.
void close(PfWindow page) {
  closePreview(page);
  if (gPlane.planeText) pfResFree(gPlane.planeText);
  gPlane.planeText = 0;
}

// Returns 1 for a message dealt with here and 0 to leave it to the common page code.
int other(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam, PfResult* result) {
  switch (message) {
    case WM_NOTIFY: {
      const int32_t code = feNotifyCode(lParam);
      if (code == PSN_SETACTIVE) {
        // The preview opens before the list is refilled, so that takePlane can hand it a newly
        // selected aircraft.
        openPreview(page);
        if (gNetworkActive) {
          takeServerSettings(page);
          fillPlanes(page);
          return 1;
        }
      }
      if (code == FE_NOTE_PLANE_SETTINGS) {
        takeServerSettings(page);
        // A loadout index means something only in its own aircraft's list, so the server's is
        // selected only when both aircraft agree; a negative one selects nothing.
        if (gFrontEnd.loadout >= 0 && gFrontEnd.plane == gPlane.plane)
          pfSendDlgItemMessage(page, IDC_LOADOUTS, CB_SETCURSEL, (PfWParam)gFrontEnd.loadout, 0);
        fillStores(page);
        return 1;
      }
      if (code == PSN_KILLACTIVE) {
        // Closing gives view 1 back, which the Field page's map uses too.
        closePreview(page);
        // What the fields hold is shown as it was taken.
        suSetInt(page, IDC_CONVERGENCE, gPlane.convergence);
        suSetInt(page, IDC_FUEL, gPlane.fuel);
        sendFields();
      }
      return 0;
    }
    case WM_TIMER:
      // Only the preview's rectangle is redrawn, without erasing, and only if the tick drew a new
      // picture.
      if (wParam == PREVIEW_TIMER && fePreviewTick()) {
        const PfRect& r = previewRect();
        pfInvalidateRect(page, &r, 0);
      }
      return 1;
    case WM_PAINT:
      paint(page);
      return 1;
    case WM_LBUTTONDOWN:
      // The low word is x and the high word y, both signed: 0x002E0196 gives 406, 46, the gauge's
      // centre.
      clicked(page, (int16_t)(lParam & 0xFFFF), (int16_t)((lParam >> 16) & 0xFFFF));
      return 1;
    // wParam carries the device context and lParam the control; the brush returned in result
    // paints the background behind the text.
    case WM_CTLCOLOREDIT:
      // An aircraft the arena has switched off shows in another colour.
      if ((PfWindow)lParam == pfGetDlgItem(page, IDC_PLANES) && !feIsPlaneEnabled(gPlane.plane)) {
        pfSetTextColor((PfDC)wParam, kDisabledColor);
        *result = (PfResult)pfGetStockObject(WHITE_BRUSH);
        return 1;
      }
      return 0;
  }
  return 0;
}

// The order is that of SetupPageOps: open, apply, control, close, other.
const SetupPageOps kOps = {open, apply, control, close, other};

}  // namespace

PfResult fePlanePageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
