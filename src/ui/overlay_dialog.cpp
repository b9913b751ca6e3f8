#include "ui/overlay_dialog.h"

#include "core/alloc.h"
#include "platform/win/pf_dlgtemplate.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/screen_rect.h"
#include "render/ui_textures.h"
#include "ui/overlay_controls.h"

#include <cstring>

namespace {

// One overlay dialog: its window, its procedure, the record its procedure
// keeps and the result of the message being handled.
struct OverlayDialog {
  PfWindow window;  // 0 while free
  PfDlgProc proc;
  void* record;
  PfResult result;
  int32_t resultSet;  // the procedure set the result of the message being handled
};

enum { PAINT_TABLE = 256 };
constexpr float kBackgroundTile = 32.0f;  // pixels a repeat of the background picture

struct Toolkit {
  OverlayDialog dialogs[UI_MAX_DIALOGS];
  PfDlgProc pending;  // the procedure of the dialog being built
  // The paint pass's table: controls ordered by the top edge, lowest first.
  PfWindow paintOrder[PAINT_TABLE];
  int32_t paintTop[PAINT_TABLE];
  int32_t paintCount;
  // The modal loop's done flag and result.
  int32_t modalDone;
  int modalResult;
};
Toolkit gToolkit;

OverlayDialog* dialogOf(PfWindow window) {
  if (!window) return nullptr;
  for (OverlayDialog& d : gToolkit.dialogs)
    if (d.window == window) return &d;
  return nullptr;
}

// The dialog being built takes the procedure waiting for it.
OverlayDialog* adopt(PfWindow window) {
  if (!gToolkit.pending) return nullptr;
  for (OverlayDialog& d : gToolkit.dialogs)
    if (!d.window) {
      d = OverlayDialog{window, gToolkit.pending, nullptr, 0, 0};
      gToolkit.pending = nullptr;
      return &d;
    }
  return nullptr;
}

int isClass(PfWindow window, const char* name) {
  char cls[PF_MAX_CLASS_NAME];
  return pfGetClassName(window, cls, sizeof cls) > 0 && strcmp(cls, name) == 0;
}

// Inserts the control before the first entry whose top is not greater; the
// last entry falls out of a full table.
void insertByTop(PfWindow control, int32_t top) {
  int32_t at = 0;
  while (at < gToolkit.paintCount && gToolkit.paintTop[at] > top) at++;
  if (at >= PAINT_TABLE) return;
  int32_t last = gToolkit.paintCount < PAINT_TABLE ? gToolkit.paintCount : PAINT_TABLE - 1;
  for (int32_t i = last; i > at; i--) {
    gToolkit.paintOrder[i] = gToolkit.paintOrder[i - 1];
    gToolkit.paintTop[i] = gToolkit.paintTop[i - 1];
  }
  gToolkit.paintOrder[at] = control;
  gToolkit.paintTop[at] = top;
  if (gToolkit.paintCount < PAINT_TABLE) gToolkit.paintCount++;
}

// Buttons (and tab strips) are painted at once in creation order; the rest
// is gathered by top edge and painted from the bottom of the screen up, so
// that a control higher up (a dropped list) lies over those below it.
void visitChildren(PfWindow parent, PfWParam fontHeight) {
  for (PfWindow c = pfGetFirstChild(parent); c; c = pfGetNextSibling(c)) {
    if (dialogOf(c)) continue;  // an overlay dialog inside (a sheet's page) is painted by its owner
    if (isClass(c, "Button") || isClass(c, "SysTabControl32")) {
      pfSendMessage(c, UIM_PAINT, fontHeight, 0);
    } else {
      PfRect r;
      pfGetWindowRect(c, &r);
      insertByTop(c, r.top);
    }
    visitChildren(c, fontHeight);
  }
}

void paintChildren(PfWindow dialog, PfWParam fontHeight) {
  gToolkit.paintCount = 0;
  visitChildren(dialog, fontHeight);
  // Sending may build or destroy windows: work on a copy.
  PfWindow order[PAINT_TABLE];
  int32_t count = gToolkit.paintCount;
  memcpy(order, gToolkit.paintOrder, sizeof(PfWindow) * (size_t)count);
  for (int32_t i = 0; i < count; i++) pfSendMessage(order[i], UIM_PAINT, fontHeight, 0);
}

void takeOverControls(PfWindow parent) {
  for (PfWindow c = pfGetFirstChild(parent); c; c = pfGetNextSibling(c)) uiTakeOverControl(c);
}

// The host of every overlay dialog: nothing is painted by the window system;
// the private messages are the toolkit's; the rest goes to the procedure.
PfResult hostProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  OverlayDialog* d = dialogOf(w);
  if (!d) d = adopt(w);
  PfDlgProc proc = d ? d->proc : nullptr;
  switch (m) {
    case WM_PAINT:
      pfValidateRect(w, nullptr);
      return 1;
    case WM_ERASEBKGND:
    case WM_DRAWITEM:
      return 1;
    case UIM_PAINT:
      if (!pfIsWindowVisible(w)) return 0;
      if (proc) proc(w, UIM_PAINT, wp, lp);
      if (pfIsWindow(w)) paintChildren(w, wp);
      return 0;
    case UIM_DRAWITEM:
      return proc ? proc(w, m, wp, lp) : 0;
    case UIM_GDIPASS:
      if (proc) proc(w, m, wp, lp);
      return 0;
    case WM_INITDIALOG:
      takeOverControls(w);
      break;
    default:
      break;
  }
  if (!proc) return 0;
  d->result = 0;
  d->resultSet = 0;
  PfResult r = proc(w, m, wp, lp);
  if (m == WM_DESTROY) {
    if ((d = dialogOf(w)) != nullptr) *d = OverlayDialog{};
    return r;
  }
  if (!r) return 0;
  d = dialogOf(w);
  // The result the procedure set, else its answer.
  return d && d->resultSet ? d->result : r;
}

}  // namespace

PfWindow uiCreateDialog(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc, PfLParam userData) {
  PfResource res = pfResFind(module, pfResNum(RT_DIALOG), pfResNum(id));
  if (!res) return 0;
  const uint8_t* bytes = (const uint8_t*)pfResLock(module, res);
  uint32_t size = pfResSize(module, res);
  PfDlgHeader header;
  if (!bytes || pfDlgReadHeader(bytes, size, &header) < 0) return 0;
  // A copy whose style makes a hidden child: the frame and caption of the
  // template are never drawn. The font bit stays: it tells the template's
  // layout.
  uint8_t* copy = (uint8_t*)utAlloc(size);
  if (!copy) return 0;
  memcpy(copy, bytes, size);
  const uint32_t style = WS_CHILD | (header.style & DS_SETFONT);
  for (int i = 0; i < 4; i++) copy[i] = (uint8_t)(style >> (8 * i));
  gToolkit.pending = proc ? proc : [](PfWindow, uint32_t, PfWParam, PfLParam) -> PfResult { return 0; };
  PfWindow dialog = pfCreateDialogIndirect(copy, size, parent, hostProc, userData);
  gToolkit.pending = nullptr;
  utFree(copy);
  if (dialog && !dialogOf(dialog)) {  // the table was full
    pfDestroyWindow(dialog);
    return 0;
  }
  return dialog;
}

PfWindow uiCreateDialogNoData(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc) {
  return uiCreateDialog(module, id, parent, proc, 0);
}

int uiDialogModal(PfResLib module, uint16_t id, PfWindow parent, PfDlgProc proc) {
  PfWindow dialog = uiCreateDialog(module, id, parent, proc, 0);
  if (!dialog) return -1;
  gToolkit.modalDone = 0;
  gToolkit.modalResult = 0;
  pfShowWindow(dialog, SW_SHOW);
  PfMsg msg;
  while (!gToolkit.modalDone) {
    int r = pfGetMessage(&msg);
    if (r == 0) {
      pfPostQuitMessage((int)msg.wParam);
      return 1;
    }
    if (r < 0) break;
    if (!pfIsDialogMessage(dialog, &msg)) {
      pfTranslateMessage(&msg);
      pfDispatchMessage(&msg);
    }
  }
  pfDestroyWindow(dialog);
  return gToolkit.modalResult;
}

int uiEndModal(int32_t, int result) {
  gToolkit.modalResult = result;
  gToolkit.modalDone = 1;
  return 0;
}

int uiIsOverlayDialog(PfWindow dialog) { return dialogOf(dialog) != nullptr; }

void uiSetDialogRecord(PfWindow dialog, void* record) {
  if (OverlayDialog* d = dialogOf(dialog)) d->record = record;
}

void* uiGetDialogRecord(PfWindow dialog) {
  OverlayDialog* d = dialogOf(dialog);
  return d ? d->record : nullptr;
}

void uiSetDialogResult(PfWindow dialog, PfResult result) {
  if (OverlayDialog* d = dialogOf(dialog)) d->result = result, d->resultSet = 1;
}

void uiDrawDialogBackground(PfWindow dialog) {
  PfRect r;
  if (!pfGetWindowRect(dialog, &r)) return;
  RnRect to = {r.left, r.top, r.right, r.bottom};
  int32_t slot = rnGetUiTexture(RN_UI_DIALOG_BACK);
  if (slot <= 0) return rnFillRect(&to, UI_COLOR_BACK);
  float across = (float)(r.right - r.left) / kBackgroundTile, down = (float)(r.bottom - r.top) / kBackgroundTile;
  RnTexRect tex = {0, down, across, 0};
  rnDrawTexturedRect(&to, slot, &tex);
}

void uiResetDialogs() { gToolkit = Toolkit{}; }
