// The Flight page: flight options and the terrain of offline flights.
// "flight.cfg"; the easy-flight and shading switches take effect at once.
#include "core/config.h"
#include "core/program_vars.h"
#include "core/session_flags.h"
#include "platform/os/pf_folder.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_propsheet.h"
#include "ui/chat.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>
#include "platform/pf_text.h"

namespace {

enum {
  IDC_EASY = 1040, IDC_TERRAIN = 1075, IDC_NUMBER = 1071, IDC_VISIBILITY = 1408, IDC_UNITS = 1415,
  IDC_LAST_OPTION = 1044,
};
// Check boxes that hold flag bits.
struct FlagBox {
  int32_t id;
  int32_t bit;
};
// Each id is paired with its bit in gFlight.flags; open and apply both walk this table.
const FlagBox kFlagBoxes[] = {{1040, 0x1}, {1041, 0x20}, {1042, 0x40}, {1043, 0x800}};
// These tables follow the layout of gFlight.options: 0 to 2 are these boxes, 3 is the index of the
// padlock radio button, and 4 to 6 are the later boxes.
const int32_t kFirstOptions[3] = {1045, 1046, 1047};
const int32_t kPadlock[3] = {1247, 1248, 1249};
const int32_t kLaterOptions[3] = {1255, 1256, 1259};
const int32_t kNetworkHidden[] = {1041, 1042, 1044, 1046, 1071, 1075, 1254, 1255, 1256, 1257, 1258, 1259};
enum { TERRAIN_NAMES = 80, TERRAIN_NAME = 79 };

FlightConfig gFlight;

// Called by pfListFiles for the files it finds; context points to the page's window. The two DEF
// files are left out, as are names over 79 characters and whatever comes after 80 entries.
void addTerrain(const char* name, void* context) {
  PfWindow page = *(PfWindow*)context;
  if (pfCaseCompare(name, "DEFOBJ.TRN") == 0 || pfCaseCompare(name, "DEF3D.TRN") == 0) return;
  if (strlen(name) > TERRAIN_NAME) return;
  if (pfSendDlgItemMessage(page, IDC_TERRAIN, CB_GETCOUNT, 0, 0) >= TERRAIN_NAMES) return;
  char upper[TERRAIN_NAME + 1];
  size_t i = 0;
  // Only a to z are raised, so "desert.trn" is listed as "DESERT.TRN" and other characters stay as
  // they are.
  for (; name[i]; i++) upper[i] = (char)(name[i] >= 'a' && name[i] <= 'z' ? name[i] - 32 : name[i]);
  upper[i] = 0;
  pfSendDlgItemMessage(page, IDC_TERRAIN, CB_ADDSTRING, 0, (PfLParam)upper);
}

// The chosen terrain becomes the stored one (it stays when none is chosen).
void takeTerrain(PfWindow page) {
  int32_t chosen = (int32_t)pfSendDlgItemMessage(page, IDC_TERRAIN, CB_GETCURSEL, 0, 0);
  if (chosen < 0) return;
  char name[PF_COMBO_TEXT];
  // A name longer than the stored field is not cut into another file's name: the stored one stays.
  int32_t length = (int32_t)pfSendDlgItemMessage(page, IDC_TERRAIN, CB_GETLBTEXT, (PfWParam)chosen, (PfLParam)name);
  // The length leaves out the terminating null, so it must be strictly below the field's size for
  // the extra byte to fit.
  if (length > 0 && length < (int32_t)sizeof gFlight.terrain) memcpy(gFlight.terrain, name, (size_t)length + 1);
}

void open(PfWindow page) {
  cfReadFlight(&gFlight);
  for (const FlagBox& f : kFlagBoxes) suCheck(page, f.id, (gFlight.flags & f.bit) != 0);
  for (int i = 0; i < 3; i++) suCheck(page, kFirstOptions[i], gFlight.options[i]);
  suChooseRadio(page, kPadlock, 3, gFlight.options[3]);
  for (int i = 0; i < 3; i++) suCheck(page, kLaterOptions[i], gFlight.options[4 + i]);
  suSetTrackbar(page, IDC_VISIBILITY, 0, 100, gFlight.options[7]);
  // Two boxes show one value: 1 checks the first, anything else the second. apply reads the first
  // alone.
  suCheck(page, IDC_UNITS, gFlight.options[8] == 1);
  suCheck(page, IDC_UNITS + 1, gFlight.options[8] != 1);
  suCheck(page, IDC_LAST_OPTION, gFlight.options[9]);
  suSetInt(page, IDC_NUMBER, gFlight.number);
  PfWindow context = page;
  // The list has to be filled before the stored terrain is looked up in it.
  pfListFiles(gProgramFolder, ".trn", addTerrain, &context);
  // The -1 searches from the top of the list. A terrain that is not found gives a negative index,
  // which clears the selection, and takeTerrain then keeps the stored name.
  int32_t found = (int32_t)pfSendDlgItemMessage(page, IDC_TERRAIN, CB_FINDSTRINGEXACT, (PfWParam)-1,
                                                (PfLParam)gFlight.terrain);
  pfSendDlgItemMessage(page, IDC_TERRAIN, CB_SETCURSEL, (PfWParam)found, 0);
  // The controls are hidden after they were filled, so apply still reads the loaded settings back
  // from them.
  if (gNetworkActive)
    for (int32_t id : kNetworkHidden) suShow(page, id, 0);
  suShowOverlayNotes(page);
}

int apply(PfWindow page) {
  // Only the bits of the table change: flags 0x803 with box 1043 cleared become 0x003, and bit
  // 0x2, which has no box, survives.
  for (const FlagBox& f : kFlagBoxes) gFlight.flags = suChecked(page, f.id) ? gFlight.flags | f.bit : gFlight.flags & ~f.bit;
  for (int i = 0; i < 3; i++) gFlight.options[i] = suChecked(page, kFirstOptions[i]);
  gFlight.options[3] = suChosenRadio(page, kPadlock, 3, 0);
  for (int i = 0; i < 3; i++) gFlight.options[4 + i] = suChecked(page, kLaterOptions[i]);
  gFlight.options[7] = suTrackbar(page, IDC_VISIBILITY);
  gFlight.options[8] = suChecked(page, IDC_UNITS);
  gFlight.options[9] = suChecked(page, IDC_LAST_OPTION);
  gFlight.number = suGetInt(page, IDC_NUMBER, 0, 999, gFlight.number);
  takeTerrain(page);
  // These two switches go out as console lines, which is how they reach a running session; the
  // file holds them for later.
  cmSubmitLine(suChecked(page, IDC_EASY) ? ".easy 1" : ".easy 0");
  cmSubmitLine(suChecked(page, 1043) ? ".shade 1" : ".shade 0");
  cfWriteFlight(&gFlight);
  return PSNRET_NOERROR;
}

// Leaving the page takes the chosen terrain into gFlight but does not write the file. The message
// result 0 lets the sheet change pages.
int other(PfWindow page, uint32_t message, PfWParam, PfLParam lParam, PfResult* result) {
  if (message != WM_NOTIFY || !lParam || ((const PfNmHdr*)lParam)->code != PSN_KILLACTIVE) return 0;
  takeTerrain(page);
  pfSetWindowLong(page, DWL_MSGRESULT, 0);
  *result = 1;
  return 1;
}

const SetupPageOps kOps = {open, apply, nullptr, nullptr, other};

}  // namespace

PfResult suFlightPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
