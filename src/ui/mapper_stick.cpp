// The button mapper page: the 20 stick buttons and hat directions of one of
// the four stick sets, each with up to four hold-down keys or one key
// function. A function is chosen by picking it in the list or by pressing it
// on the stick. "win95.asc", written on Apply.
#include "devices/input.h"
#include "devices/keymap.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_listbox.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>

namespace {

enum { IDC_TAGS = 1001, IDC_STICKY = 1007, IDC_KEY = 1008, IDC_KEY_NAME = 1015 };
enum { STICK_TIMER = 1, STICK_TIMER_MS = 10, PLAIN_KEYS = 88 };
const int32_t kSetButtons[KM_STICK_SETS] = {1004, 1012, 1013, 1014};
// Combo items: "None", the hold-downs, then the key functions from 1.
enum { ITEM_NONE = 0, ITEM_FIRST_HOLD = 1, ITEM_FIRST_FUNCTION = ITEM_FIRST_HOLD + HD_COUNT };

// The page's working copy of all the stick sets. Choices change only this copy until Apply writes
// it to gKeyMap.
struct ButtonsPage {
  StickEntry sets[KM_STICK_SETS][KM_STICK_TAGS];
  int32_t set, tag;
  uint32_t lastMask;
};
ButtonsPage gButtons;

// A reference into the working copy, so writing through it edits the page. It relies on set and
// tag staying in range, which control and other see to before changing them.
StickEntry& entry() { return gButtons.sets[gButtons.set][gButtons.tag]; }

// The combo item a key stands for in the entry.
int32_t itemOf(const StickEntry& e, int32_t key) {
  if (key <= 0 || key >= KM_KEYS) return ITEM_NONE;
  // One key code can be both a hold-down key and a function's key. The entry's stroke decides:
  // under SA_HOLD the hold-downs are searched first, and the first match wins; otherwise the key's
  // binding without a modifier is used.
  if (e.stroke == SA_HOLD)
    for (int32_t h = 0; h < HD_COUNT; h++)
      if (gKeyMap.holdDown[h] == key) return ITEM_FIRST_HOLD + h;
  int32_t function = gKeyMap.bindings[key][KM_PLAIN];
  // Functions count from 1 and have no item for KF_VOID, hence the minus one: function 1 is
  // ITEM_FIRST_FUNCTION itself.
  return function > KF_VOID ? ITEM_FIRST_FUNCTION + function - 1 : ITEM_NONE;
}

void showEntry(PfWindow page) {
  const StickEntry& e = entry();
  for (int k = 0; k < KM_STICK_KEYS; k++) {
    int32_t item = itemOf(e, e.keys[k]);
    pfSendDlgItemMessage(page, IDC_KEY + k, CB_SETCURSEL, (PfWParam)item, 0);
    char name[PF_COMBO_TEXT] = "";
    if (item != ITEM_NONE) pfSendDlgItemMessage(page, IDC_KEY + k, CB_GETLBTEXT, (PfWParam)item, (PfLParam)name);
    pfSetDlgItemText(page, IDC_KEY_NAME + k, name);
    // An entry that starts a function uses key 0 alone, so the other boxes are disabled until it
    // holds keys again.
    if (k > 0) pfEnableWindow(pfGetDlgItem(page, IDC_KEY + k), e.stroke != SA_STROKE);
  }
}

// Sets the list's selection too, because the tag may come from a press on the stick and not from
// the list.
void selectTag(PfWindow page, int32_t tag) {
  gButtons.tag = tag;
  pfSendDlgItemMessage(page, IDC_TAGS, LB_SETCURSEL, (PfWParam)tag, 0);
  showEntry(page);
}

// Key k of the selected entry becomes the combo box's choice.
void chooseKey(PfWindow page, int k) {
  StickEntry& e = entry();
  int32_t item = (int32_t)pfSendDlgItemMessage(page, IDC_KEY + k, CB_GETCURSEL, 0, 0);
  // Takes in "None" and also a negative answer, which means no item is chosen.
  if (item <= ITEM_NONE) {
    e.keys[k] = 0;
    e.stroke = SA_HOLD;
  } else if (item < ITEM_FIRST_FUNCTION) {
    // A hold-down that has no key stores 0, and showEntry then shows the box as "None".
    e.keys[k] = gKeyMap.holdDown[item - ITEM_FIRST_HOLD];
    e.stroke = SA_HOLD;
  } else {
    int32_t function = item - ITEM_FIRST_FUNCTION + 1;
    int32_t key = 0;
    // Looks for the lowest scan code from 1 to 87 that starts the function without a modifier. A
    // function bound only with SHIFT, CTRL or ALT therefore counts as not bound.
    for (int32_t code = 1; code < PLAIN_KEYS && !key; code++)
      if (gKeyMap.bindings[code][KM_PLAIN] == function) key = code;
    if (!key) {
      char text[300];
      snprintf(text, sizeof text,
               "'%s' is not bound to any key and cannot be put on the stick.\nBind it to a single key on the "
               "Keyboard Settings page first.",
               kmFunctionName(function));
      pfMessageBox(pfGetParent(page), text, "Key Problem", MB_OK);
      // The box's earlier key is not brought back; it ends up empty.
      e.keys[k] = 0;
      e.stroke = SA_HOLD;
    } else if (e.stroke == SA_STROKE) {
      // The other keys are already 0 in such an entry, so only the function's key is replaced.
      e.keys[0] = key;
    } else {
      bool others = false;
      for (int i = 0; i < KM_STICK_KEYS; i++) others = others || (i != k && e.keys[i]);
      // Asks only when another box holds a key. On No the entry stays untouched, and showEntry
      // below puts the box back to its old choice.
      if (!others || pfMessageBox(pfGetParent(page),
                                  "A stick button can start one key function only.\nRemove the hold-down keys "
                                  "it has and put the key function on it?",
                                  "Key Function", MB_YESNO) == IDYES) {
        e.stroke = SA_STROKE;
        // The key goes to place 0 whichever box was used: a function chosen in the third box moves
        // to the first, and the rest are cleared.
        e.keys[0] = key;
        for (int i = 1; i < KM_STICK_KEYS; i++) e.keys[i] = 0;
      }
    }
  }
  showEntry(page);
}

void open(PfWindow page) {
  gButtons = ButtonsPage{};
  static KeyMap saved;
  saved = gKeyMap;
  // The loader fills gKeyMap itself, so the program's map is saved, the file is read over the
  // defaults, the result is copied out, and the sets, sticky setting, bindings and hold-downs are
  // put back. Leaving out a restore would change the running program's keys before Apply.
  kmResetDefaults();
  kmLoadStickMap("win95.asc");
  memcpy(gButtons.sets, gKeyMap.stickSets, sizeof gButtons.sets);
  int32_t sticky = gKeyMap.stickySelect;
  memcpy(gKeyMap.stickSets, saved.stickSets, sizeof gKeyMap.stickSets);
  gKeyMap.stickySelect = saved.stickySelect;
  memcpy(gKeyMap.bindings, saved.bindings, sizeof gKeyMap.bindings);
  memcpy(gKeyMap.holdDown, saved.holdDown, sizeof gKeyMap.holdDown);
  for (int32_t t = 0; t < KM_STICK_TAGS; t++)
    pfSendDlgItemMessage(page, IDC_TAGS, LB_ADDSTRING, 0, (PfLParam)kmStickTagName(t));
  for (int k = 0; k < KM_STICK_KEYS; k++) {
    // The order of adding must match the ITEM_ values, as chooseKey and itemOf work out hold-downs
    // and functions from the item's index alone.
    pfSendDlgItemMessage(page, IDC_KEY + k, CB_ADDSTRING, 0, (PfLParam) "None");
    for (int32_t h = 0; h < HD_COUNT; h++)
      pfSendDlgItemMessage(page, IDC_KEY + k, CB_ADDSTRING, 0, (PfLParam)kmHoldDownName(h));
    for (int32_t f = KF_VOID + 1; f < KF_COUNT; f++)
      pfSendDlgItemMessage(page, IDC_KEY + k, CB_ADDSTRING, 0, (PfLParam)kmFunctionName(f));
  }
  suChooseRadio(page, kSetButtons, KM_STICK_SETS, 0);
  suCheck(page, IDC_STICKY, sticky);
  // Must come after the boxes are filled, because showEntry selects items and reads their text
  // back.
  selectTag(page, 0);
}

void control(PfWindow page, int32_t id, int32_t code) {
  for (int s = 0; s < KM_STICK_SETS; s++)
    if (id == kSetButtons[s] && code == BN_CLICKED) {
      gButtons.set = s;
      // The tag stays the same, so the same button is shown in the other set.
      showEntry(page);
    }
  if (id == IDC_TAGS && code == LBN_SELCHANGE) {
    int32_t tag = (int32_t)pfSendDlgItemMessage(page, IDC_TAGS, LB_GETCURSEL, 0, 0);
    if (tag >= 0 && tag < KM_STICK_TAGS) selectTag(page, tag);
  }
  // The boxes have ids in a row, so the difference is the key's place: 1010 gives key 2.
  if (id >= IDC_KEY && id < IDC_KEY + (int32_t)KM_STICK_KEYS && code == CBN_SELCHANGE) chooseKey(page, id - IDC_KEY);
}

int apply(PfWindow page) {
  memcpy(gKeyMap.stickSets, gButtons.sets, sizeof gButtons.sets);
  gKeyMap.stickySelect = suChecked(page, IDC_STICKY);
  if (kmSaveStickMap("win95.asc") != 0) {
    pfMessageBox(pfGetParent(page), "The stick map could not be written; the old one is kept.", "JS Mapper", MB_OK);
    // Tells the sheet that this page did not accept the Apply.
    return PSNRET_INVALID;
  }
  return PSNRET_NOERROR;
}

int other(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam, PfResult* result) {
  if (message == WM_TIMER && wParam == STICK_TIMER) {
    if (gInput.deviceFlags) {
      int32_t axes[IN_AXES];
      uint32_t mask = inReadStick(axes);
      // Keeps only buttons that went down since the last tick: with 0101 before and 0110 now, the
      // result is 0010 and tag 1 is selected. A button held down thus selects once. If several go
      // down in one tick, the highest tag stays selected.
      uint32_t pressed = mask & ~gButtons.lastMask;
      gButtons.lastMask = mask;
      for (int32_t t = 0; t < KM_STICK_TAGS; t++)
        if (pressed >> t & 1) selectTag(page, t);
    }
    *result = 1;
    return 1;
  }
  if (message == WM_NOTIFY && lParam) {
    int32_t code = ((const PfNmHdr*)lParam)->code;
    if (code == PSN_SETACTIVE) {
      if (gInput.deviceFlags) {
        int32_t axes[IN_AXES];
        // Takes the buttons held at this moment as already seen, so one that is down when the page
        // comes up does not move the selection.
        gButtons.lastMask = inReadStick(axes);
      }
      pfSetTimer(page, STICK_TIMER, STICK_TIMER_MS);
    } else if (code == PSN_KILLACTIVE || code == PSN_RESET) {
      // Without this the stick would go on changing the selection while another page is in front.
      pfKillTimer(page, STICK_TIMER);
    }
  }
  return 0;
}

void close(PfWindow page) { pfKillTimer(page, STICK_TIMER); }

const SetupPageOps kOps = {open, apply, control, close, other};

}  // namespace

PfResult suJoystickMapperProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
