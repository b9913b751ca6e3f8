/*
 * Compiles a dialog script held in memory, creates the dialog from the resulting bytes and loads
 * its controls with fixed sample contents. Creation leads to proc, whose WM_INITDIALOG branch
 * calls fill, so the contents arrive by the same messages a program would send. The pixel
 * rectangles are worked out separately from the script's dialog units, so a control moved in the
 * script must be moved there too. The samples are tied to the pixel checks, which look for this
 * very choice of radio button, ticks, rows and bar length.
 */
#include "showcase.h"

#include "../../tools/tvres/dlg_compile.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dialog.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The ids 100 to 115 must match ShowcaseId. WS_GROUP on 101 opens the radio group and on 104 ends
// it. UDS_AUTOBUDDY takes the control before the up-down as its buddy, so the edit field 109 has
// to stay directly ahead of 110, whose own position of 0, 0 gives way to UDS_ALIGNRIGHT.
const char kSource[] =
    "DIALOG 0, 0, 330, 232\n"
    "STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
    "CAPTION \"Controls\"\n"
    "BEGIN\n"
    "  GROUPBOX \"Level\", 100, 6, 4, 100, 62\n"
    "  AUTORADIOBUTTON \"Novice\", 101, 12, 16, 80, 12, WS_GROUP | WS_TABSTOP\n"
    "  AUTORADIOBUTTON \"Veteran\", 102, 12, 30, 80, 12\n"
    "  AUTORADIOBUTTON \"Ace\", 103, 12, 44, 80, 12\n"
    "  AUTOCHECKBOX \"Easy flight\", 104, 114, 6, 90, 12, WS_GROUP\n"
    "  AUTOCHECKBOX \"Shaded\", 105, 114, 20, 90, 12\n"
    "  LTEXT \"Terrain:\", -1, 114, 38, 40, 10\n"
    "  COMBOBOX 106, 154, 36, 80, 70\n"
    "  CONTROL \"\", 107, TRACKBAR, WS_TABSTOP, 6, 72, 120, 16\n"
    "  CONTROL \"\", 108, TRACKBAR, TBS_VERT | WS_TABSTOP, 132, 68, 14, 62\n"
    "  EDITTEXT 109, 152, 74, 40, 12\n"
    "  CONTROL \"\", 110, UPDOWN, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 0, 0, 8, 12\n"
    "  CONTROL \"\", 111, PROGRESS, 0, 6, 96, 120, 10\n"
    "  LTEXT \"Keys:\", -1, 6, 124, 40, 10\n"
    "  CONTROL \"\", 112, LISTVIEW, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 6, 136, 160, 72\n"
    "  LISTBOX 113, 172, 136, 70, 52, WS_VSCROLL\n"
    "  CONTROL \"\", 114, TABCONTROL, WS_TABSTOP, 200, 66, 124, 62\n"
    "  LTEXT \"Aircraft:\", -1, 244, 4, 60, 10\n"
    "  COMBOBOX 115, 244, 16, 80, 80\n"
    "  DEFPUSHBUTTON \"OK\", 1, 220, 212, 50, 14\n"
    "  PUSHBUTTON \"Cancel\", 2, 274, 212, 50, 14\n"
    "END\n";

// Fits both CB_ADDSTRING and LB_ADDSTRING, since each takes the text in lParam and ignores wParam.
void add(PfWindow d, int id, uint32_t message, const std::vector<const char*>& texts) {
  for (const char* t : texts) pfSendDlgItemMessage(d, id, message, 0, (PfLParam)t);
}

void fill(PfWindow d) {
  pfCheckRadioButton(d, SC_NOVICE, SC_ACE, SC_VETERAN);
  pfCheckDlgButton(d, SC_EASY, BST_CHECKED);
  add(d, SC_TERRAIN, CB_ADDSTRING, {"FRANCE.TRN", "MIDEAST.TRN", "PACIFIC.TRN"});
  pfSendDlgItemMessage(d, SC_TERRAIN, CB_SETCURSEL, 1, 0);
  add(d, SC_AIRCRAFT, CB_ADDSTRING, {"Camel", "Spad", "Albatros", "Fokker", "Nieuport", "Dolphin", "Triplane"});
  pfSendDlgItemMessage(d, SC_AIRCRAFT, CB_SETCURSEL, 2, 0);
  pfSendDlgItemMessage(d, SC_TRACK, TBM_SETRANGE, 1, pfMakeLong(0, 100));
  pfSendDlgItemMessage(d, SC_TRACK, TBM_SETPOS, 1, 35);
  pfSendDlgItemMessage(d, SC_VTRACK, TBM_SETPOS, 1, 70);
  // The range precedes the position, so that 10 is judged against 0 to 60; UDS_SETBUDDYINT then
  // puts the number into the edit field.
  pfSendDlgItemMessage(d, SC_UPDOWN, UDM_SETRANGE32, 0, 60);
  pfSendDlgItemMessage(d, SC_UPDOWN, UDM_SETPOS32, 0, 10);
  // No range is sent, so 60 means 60 per cent only under the default range of 0 to 100.
  pfSendDlgItemMessage(d, SC_PROGRESS, PBM_SETPOS, 60, 0);
  char key[] = "Key Function", used[] = "Key Used";
  // The widths add up to 300 of the view's 320 pixels, which leaves room for the vertical scroll
  // bar.
  PfLvColumn c0 = {LVCF_TEXT | LVCF_WIDTH, 0, 190, key, 0, 0}, c1 = {LVCF_TEXT | LVCF_WIDTH, 0, 110, used, 0, 1};
  pfSendDlgItemMessage(d, SC_KEYS, LVM_INSERTCOLUMN, 0, (PfLParam)&c0);
  pfSendDlgItemMessage(d, SC_KEYS, LVM_INSERTCOLUMN, 1, (PfLParam)&c1);
  static const char* const kRows[][2] = {{"Fire guns", "Space"}, {"Throttle up", "+"}, {"Throttle down", "-"},
                                         {"Look left", "Left"},  {"Look right", "Right"}, {"Flaps", "F"},
                                         {"Gear", "G"},          {"Map", "M"},            {"Radio", "R"},
                                         {"Chat", "Enter"},      {"Pause", "P"},          {"Eject", "Ctrl+E"}};
  // A row must exist before its second column can be set: the insert makes row i with the action,
  // then the same item, now with subItem 1, supplies the key.
  for (int i = 0; i < 12; i++) {
    PfLvItem item = {};
    item.mask = LVIF_TEXT;
    item.item = i;
    item.text = (char*)kRows[i][0];
    pfSendDlgItemMessage(d, SC_KEYS, LVM_INSERTITEM, 0, (PfLParam)&item);
    item.subItem = 1;
    item.text = (char*)kRows[i][1];
    pfSendDlgItemMessage(d, SC_KEYS, LVM_SETITEMTEXT, (PfWParam)i, (PfLParam)&item);
  }
  PfLvItem chosen = {};
  chosen.state = chosen.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  pfSendDlgItemMessage(d, SC_KEYS, LVM_SETITEMSTATE, 1, (PfLParam)&chosen);
  add(d, SC_LIST, LB_ADDSTRING, {"Button 1", "Button 2", "Button 3", "Button 4", "Hat up", "Hat down", "Hat left",
                                 "Hat right", "Button 5", "Button 6"});
  pfSendDlgItemMessage(d, SC_LIST, LB_SETCURSEL, 2, 0);
  // Index 9 is beyond the last tab each time; the order Stick, Flight, Sound relies on that
  // meaning an append.
  for (const char* t : {"Stick", "Flight", "Sound"}) {
    PfTcItem item = {TCIF_TEXT, 0, 0, (char*)t, 0, 0, 0};
    pfSendDlgItemMessage(d, SC_TABS, TCM_INSERTITEM, 9, (PfLParam)&item);
  }
  pfSendDlgItemMessage(d, SC_TABS, TCM_SETCURSEL, 1, 0);
}

PfResult proc(PfWindow d, uint32_t m, PfWParam wp, PfLParam) {
  if (m == WM_INITDIALOG) {
    fill(d);
    return 1;
  }
  // The low 16 bits of wParam hold the control's id and the high ones the notification code, hence
  // the mask.
  if (m == WM_COMMAND && ((wp & 0xFFFF) == IDOK || (wp & 0xFFFF) == IDCANCEL)) {
    pfDestroyWindow(d);
    pfPostQuitMessage(0);
    return 1;
  }
  return 0;
}

// Turns a corner and a size into edges: du(184, 74, 8, 12) gives left 368, top 148, right 384,
// bottom 172.
ShowcaseRect du(int x, int y, int cx, int cy) { return ShowcaseRect{2 * x, 2 * y, 2 * (x + cx), 2 * (y + cy)}; }

}  // namespace

// The combo boxes are 11 units high here, the closed field alone, while their script heights of 70
// and 80 include the dropped list. The aircraft list therefore starts at 16 + 11 = 27.
const ShowcaseRect kScGroup = du(6, 4, 100, 62), kScNovice = du(12, 16, 80, 12), kScAce = du(12, 44, 80, 12),
                   kScEasy = du(114, 6, 90, 12), kScShaded = du(114, 20, 90, 12),
                   kScTerrain = du(154, 36, 80, 11), kScTrack = du(6, 72, 120, 16), kScVTrack = du(132, 68, 14, 62),
                   kScUpDown = du(184, 74, 8, 12), kScProgress = du(6, 96, 120, 10), kScKeys = du(6, 136, 160, 72),
                   kScList = du(172, 136, 70, 52), kScTabs = du(200, 66, 124, 62), kScAircraft = du(244, 16, 80, 11),
                   kScAircraftList = du(244, 27, 80, 50);

PfWindow showcaseCreate() {
  std::vector<uint8_t> bytes;
  DlgError error;
  if (!dlgCompile(kSource, &bytes, &error)) {
    fprintf(stderr, "showcase line %d: %s\n", error.line, error.text.c_str());
    return 0;
  }
  return pfCreateDialogIndirect(bytes.data(), (uint32_t)bytes.size(), 0, proc, 0);
}
