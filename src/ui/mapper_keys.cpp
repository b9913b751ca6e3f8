// The key mapper page: every hold-down and key function with its key; a
// row is bound by pressing the key (SHIFT, CTRL or ALT first binds it in
// that modifier's slot). "keymap.asc", written on Apply.
#include "devices/keymap.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_controls.h"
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
    return;
  }
  if (scan <= 0 || scan >= KM_KEYS) return;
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
  pfSendMessage(pfGetParent(gKeys.page), PSM_CHANGED, (PfWParam)gKeys.page, 0);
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
    PfLvColumn column{LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM, 0, c == 0 ? 175 : 290, names[c], 0, c};
    pfSendDlgItemMessage(page, IDC_LIST, LVM_INSERTCOLUMN, (PfWParam)c, (PfLParam)&column);
  }
  int32_t row = 0;
  for (int32_t h = 0; h < HD_COUNT; h++) addRow(row++, (PfLParam)(HOLD_DOWN_ROW | (uint32_t)h));
  for (int32_t f = KF_VOID + 1; f < KF_COUNT; f++) addRow(row++, (PfLParam)f);
  refreshRows();
  PfLvItem select{};
  select.state = select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  pfSendDlgItemMessage(page, IDC_LIST, LVM_SETITEMSTATE, 0, (PfLParam)&select);
}

int apply(PfWindow) {
  memcpy(gKeyMap.bindings, gKeys.bindings, sizeof gKeys.bindings);
  memcpy(gKeyMap.holdDown, gKeys.holdDown, sizeof gKeys.holdDown);
  kmSaveKeyMap("keymap.asc");
  return PSNRET_NOERROR;
}

void control(PfWindow, int32_t id, int32_t code) {
  if (id == IDC_SET && code == BN_CLICKED) startCapture();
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
    if (header->code == PSN_RESET || header->code == PSN_KILLACTIVE) {
      if (gKeys.capturing) {
        stopCapture();
        refreshRows();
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
