// The key mapper page: every hold-down and key function with its key; a
// row is bound by pressing the key or clicking it on the keyboard picture
// (SHIFT, CTRL or ALT first binds it in that modifier's slot). The picture
// marks the keys of the chosen row. "keymap.asc", written on Apply.
#include "devices/keymap.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "ui/setup_internal.h"

#include <cstdio>
#include <cstring>

namespace {

enum { IDC_LIST = 1003, IDC_SET = 3, IDC_NOTE = 1005 };
enum : uint32_t { MSG_KEY = 1054 };
enum : uint32_t { HOLD_DOWN_ROW = 0x80000000u };
enum { SCAN_SHIFT = 42, SCAN_RSHIFT = 54, SCAN_CTRL = 29, SCAN_RCTRL = 157, SCAN_ALT = 56, SCAN_RALT = 184 };
enum { KEY_UP_BIT = 31, PREVIOUS_BIT = 30, EXTENDED_BIT = 24 };
// The keyboard picture: a button per key, 2000 + its scan code; buttons up
// to 2299 belong to the picture, those past the key table (and keys the key
// map cannot name) are refused.
enum { PICTURE_FIRST = 2000, PICTURE_LAST = 2299 };
// Each modifier's two picture buttons, by slot.
const int32_t kModifierButtons[KM_SLOTS][2] = {{0, 0}, {2042, 2058}, {2029, 2157}, {2056, 2184}};
const char* const kUnavailable = "This key is unavailable for re-mapping.";

struct KeysPage {
  uint8_t bindings[KM_KEYS][KM_SLOTS];
  int32_t holdDown[HD_COUNT];
  int32_t capturing;   // 1 while a key is awaited
  int32_t row;         // the row being bound
  int32_t modifier;    // KM_PLAIN, KM_SHIFT, KM_CTRL or KM_ALT
  int hook;
  PfWindow page;
};
KeysPage gKeys;

PfLParam rowParam(int32_t row) {
  PfLvItem item{};
  item.mask = LVIF_PARAM;
  item.item = row;
  pfSendDlgItemMessage(gKeys.page, IDC_LIST, LVM_GETITEM, 0, (PfLParam)&item);
  return item.param;
}

void rowText(PfLParam param, int32_t column, char* out, int size) {
  bool hold = (param & HOLD_DOWN_ROW) != 0;
  int32_t index = (int32_t)(param & ~(PfLParam)HOLD_DOWN_ROW);
  if (column == 0) {
    snprintf(out, (size_t)size, "%s", hold ? kmHoldDownName(index) : kmFunctionName(index));
  } else if (hold) {
    const char* name = kmKeyName(gKeys.holdDown[index]);
    snprintf(out, (size_t)size, "%s", gKeys.holdDown[index] && name ? name : "");
  } else {
    kmBindingText(gKeys.bindings, index, out, size);
  }
}

void refreshRows() {
  int32_t rows = (int32_t)pfSendDlgItemMessage(gKeys.page, IDC_LIST, LVM_GETITEMCOUNT, 0, 0);
  for (int32_t row = 0; row < rows; row++) {
    char text[PF_LV_TEXT];
    PfLParam param = rowParam(row);
    if (gKeys.capturing && row == gKeys.row)
      snprintf(text, sizeof text, "%s", (param & HOLD_DOWN_ROW) ? "Press a Hold Down Key" : "Press a key");
    else
      rowText(param, 1, text, sizeof text);
    PfLvItem item{};
    item.subItem = 1;
    item.text = text;
    pfSendDlgItemMessage(gKeys.page, IDC_LIST, LVM_SETITEMTEXT, (PfWParam)row, (PfLParam)&item);
  }
}

int32_t selectedRow() {
  return (int32_t)pfSendDlgItemMessage(gKeys.page, IDC_LIST, LVM_GETNEXTITEM, (PfWParam)-1, LVNI_SELECTED);
}

void markKey(int32_t code) {
  if (code > 0 && code < KM_KEYS && kmKeyName(code)) pfCheckDlgButton(gKeys.page, PICTURE_FIRST + code, BST_CHECKED);
}
void markModifier(int32_t slot) {
  if (slot <= KM_PLAIN || slot >= KM_SLOTS) return;
  for (int32_t id : kModifierButtons[slot]) pfCheckDlgButton(gKeys.page, id, BST_CHECKED);
}

// The picture shows the chosen row's keys; while capturing, the modifier
// pressed so far.
void markPicture() {
  for (int32_t id = PICTURE_FIRST; id <= PICTURE_LAST; id++) pfCheckDlgButton(gKeys.page, id, BST_UNCHECKED);
  if (gKeys.capturing) return markModifier(gKeys.modifier);
  int32_t row = selectedRow();
  if (row < 0) return;
  PfLParam param = rowParam(row);
  int32_t index = (int32_t)(param & ~(PfLParam)HOLD_DOWN_ROW);
  if (param & HOLD_DOWN_ROW) {
    if (index >= 0 && index < HD_COUNT) markKey(gKeys.holdDown[index]);
    return;
  }
  for (int32_t code = 1; code < KM_KEYS; code++)
    for (int32_t slot = 0; slot < KM_SLOTS; slot++)
      if (gKeys.bindings[code][slot] == index) {
        markKey(code);
        markModifier(slot);
      }
}

// While capturing, every key goes to the page, none to the sheet.
PfResult keyHook(int code, PfWParam wParam, PfLParam lParam) {
  if (code == HC_ACTION && gKeys.capturing && gKeys.page) {
    pfPostMessage(gKeys.page, MSG_KEY, wParam, lParam);
    return 1;
  }
  return pfCallNextHook(gKeys.hook, code, wParam, lParam);
}

void stopCapture() {
  gKeys.capturing = 0;
  gKeys.modifier = KM_PLAIN;
  if (gKeys.hook) pfUnhookWindowsHook(gKeys.hook);
  gKeys.hook = 0;
}

void startCapture() {
  int32_t row = selectedRow();
  if (row < 0) return;
  gKeys.capturing = 1;
  gKeys.row = row;
  gKeys.modifier = KM_PLAIN;
  if (!gKeys.hook) gKeys.hook = pfSetWindowsHook(WH_KEYBOARD, keyHook);
  pfSetDlgItemText(gKeys.page, IDC_NOTE, "");
  refreshRows();
  markPicture();
}

// Capturing ends without a binding: the key cannot be named in the key map.
void refuseKey() {
  stopCapture();
  refreshRows();
  markPicture();
  pfMessageBox(pfGetParent(gKeys.page), kUnavailable, "Talvenor", MB_OK);
}

// Binds the row being captured to a key that is not a modifier.
void bindKey(int32_t scan) {
  if (scan <= 0 || scan >= KM_KEYS || !kmKeyName(scan)) return refuseKey();
  PfLParam param = rowParam(gKeys.row);
  int32_t index = (int32_t)(param & ~(PfLParam)HOLD_DOWN_ROW);
  char note[160] = "";
  if (param & HOLD_DOWN_ROW) {
    gKeys.holdDown[index] = scan;
  } else {
    int32_t before = gKeys.bindings[scan][gKeys.modifier];
    if (before != KF_VOID && before != index)
      snprintf(note, sizeof note, "That key started %s; it now starts %s.", kmFunctionName(before),
               kmFunctionName(index));
    for (auto& key : gKeys.bindings)
      for (uint8_t& slot : key)
        if (slot == index) slot = KF_VOID;
    gKeys.bindings[scan][gKeys.modifier] = (uint8_t)index;
  }
  stopCapture();
  pfSetDlgItemText(gKeys.page, IDC_NOTE, note);
  refreshRows();
  markPicture();
  pfSendMessage(pfGetParent(gKeys.page), PSM_CHANGED, (PfWParam)gKeys.page, 0);
}

// A key pressed while capturing: a modifier is remembered (one at a time);
// any other key binds the row.
void takeKey(int32_t scan) {
  int32_t modifier = -1;
  if (scan == SCAN_SHIFT || scan == SCAN_RSHIFT) modifier = KM_SHIFT;
  if (scan == SCAN_CTRL || scan == SCAN_RCTRL) modifier = KM_CTRL;
  if (scan == SCAN_ALT || scan == SCAN_RALT) modifier = KM_ALT;
  if (modifier >= 0) {
    gKeys.modifier = modifier;
    markPicture();
    return;
  }
  if (scan == 0) return;  // a key without a scan code
  bindKey(scan);
}

// A click on the picture while capturing: a modifier's button sets it (or
// clears it when it is the active one); any other binds its key.
void clickPicture(int32_t id) {
  if (!gKeys.capturing) return markPicture();
  for (int32_t slot = KM_SHIFT; slot < KM_SLOTS; slot++)
    for (int32_t button : kModifierButtons[slot])
      if (id == button) {
        gKeys.modifier = gKeys.modifier == slot ? KM_PLAIN : slot;
        return markPicture();
      }
  bindKey(id - PICTURE_FIRST);
}

void addRow(int32_t row, PfLParam param) {
  char text[PF_LV_TEXT];
  rowText(param, 0, text, sizeof text);
  PfLvItem item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.item = row;
  item.text = text;
  item.param = param;
  pfSendDlgItemMessage(gKeys.page, IDC_LIST, LVM_INSERTITEM, 0, (PfLParam)&item);
}

void open(PfWindow page) {
  stopCapture();
  gKeys = KeysPage{};
  gKeys.page = page;
  // The file is read over the built-in map into a copy; the program's own
  // tables change only on Apply.
  static KeyMap saved;
  saved = gKeyMap;
  kmResetDefaults();
  kmLoadKeyMap("keymap.asc");
  memcpy(gKeys.bindings, gKeyMap.bindings, sizeof gKeys.bindings);
  memcpy(gKeys.holdDown, gKeyMap.holdDown, sizeof gKeys.holdDown);
  gKeyMap = saved;
  char names[2][16] = {"Key Function", "Key Used"};
  for (int c = 0; c < 2; c++) {
    PfLvColumn column{LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, 0, c == 0 ? 175 : 228, names[c], 0, c};
    pfSendDlgItemMessage(page, IDC_LIST, LVM_INSERTCOLUMN, (PfWParam)c, (PfLParam)&column);
  }
  int32_t row = 0;
  for (int32_t h = 0; h < HD_COUNT; h++) addRow(row++, (PfLParam)(HOLD_DOWN_ROW | (uint32_t)h));
  for (int32_t f = KF_VOID + 1; f < KF_COUNT; f++) addRow(row++, (PfLParam)f);
  refreshRows();
  PfLvItem select{};
  select.state = select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  pfSendDlgItemMessage(page, IDC_LIST, LVM_SETITEMSTATE, 0, (PfLParam)&select);
  markPicture();
}

int apply(PfWindow) {
  memcpy(gKeyMap.bindings, gKeys.bindings, sizeof gKeys.bindings);
  memcpy(gKeyMap.holdDown, gKeys.holdDown, sizeof gKeys.holdDown);
  kmSaveKeyMap("keymap.asc");
  return PSNRET_NOERROR;
}

void control(PfWindow, int32_t id, int32_t code) {
  if (id == IDC_SET && code == BN_CLICKED) startCapture();
  if (id >= PICTURE_FIRST && id <= PICTURE_LAST && code == BN_CLICKED) clickPicture(id);
}

void close(PfWindow) {
  stopCapture();
  gKeys.page = 0;
}

int other(PfWindow, uint32_t message, PfWParam, PfLParam lParam, PfResult* result) {
  if (message == MSG_KEY) {
    uint32_t flags = (uint32_t)lParam;
    if (gKeys.capturing && !(flags >> KEY_UP_BIT & 1) && !(flags >> PREVIOUS_BIT & 1))
      takeKey((int32_t)((flags >> 16) & 0x7F) + ((flags >> EXTENDED_BIT & 1) ? 128 : 0));
    *result = 1;
    return 1;
  }
  if (message == WM_NOTIFY && lParam) {
    const PfNmHdr* header = (const PfNmHdr*)lParam;
    if (header->idFrom == IDC_LIST && (header->code == NM_DBLCLK || (header->code == NM_CLICK && gKeys.capturing))) {
      stopCapture();
      startCapture();
      *result = 1;
      return 1;
    }
    if (header->idFrom == IDC_LIST && header->code == LVN_ITEMCHANGED) {
      const PfNmListView* change = (const PfNmListView*)lParam;
      if ((change->newState & LVIS_SELECTED) && !(change->oldState & LVIS_SELECTED)) markPicture();
      return 0;
    }
    if (header->code == PSN_RESET || header->code == PSN_KILLACTIVE) {
      if (gKeys.capturing) {
        stopCapture();
        refreshRows();
        markPicture();
      }
      return 0;
    }
  }
  return 0;
}

const SetupPageOps kOps = {open, apply, control, close, other};

}  // namespace

PfResult suKeyboardPageProc(PfWindow page, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return suRunPage(kOps, page, message, wParam, lParam);
}
