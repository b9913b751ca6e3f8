// What the common controls share: the painter table, mouse capture's
// helpers, the parent notifications and the class registry.
#include "platform/win/pf_commctl.h"

#include "platform/win/pf_commctl_paint.h"
#include "platform/win/pf_commctl_procs.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

namespace {

// Keeps one painter per control kind and carries the small jobs the control procedures share. A
// control's WM_PAINT goes through pfPaintControl, which looks its painter up in gPainters, the
// table a caller may change; this constant copy is what a reset restores. Both lists follow the
// order of PfControlKind, since the kind is the index.
const PfControlPainter kDefaultPainters[PF_PAINT_KINDS] = {
    pfPaintCombo,    pfPaintTab,      pfPaintTrackbar, pfPaintUpDown,   pfPaintListView,
    pfPaintProgress, pfPaintCheckBox, pfPaintRadio,    pfPaintGroupBox, pfPaintListBox,
};
PfControlPainter gPainters[PF_PAINT_KINDS] = {
    pfPaintCombo,    pfPaintTab,      pfPaintTrackbar, pfPaintUpDown,   pfPaintListView,
    pfPaintProgress, pfPaintCheckBox, pfPaintRadio,    pfPaintGroupBox, pfPaintListBox,
};

}  // namespace

PfControlPainter pfSetControlPainter(PfControlKind kind, PfControlPainter painter) {
  // The cast to int also catches a negative kind where the enum is unsigned. Null comes back for a
  // bad kind, but also when the replaced painter was null.
  if ((int)kind < 0 || kind >= PF_PAINT_KINDS) return nullptr;
  PfControlPainter old = gPainters[kind];
  gPainters[kind] = painter;
  return old;
}

PfControlPainter pfGetControlPainter(PfControlKind kind) {
  return (int)kind >= 0 && kind < PF_PAINT_KINDS ? gPainters[kind] : nullptr;
}

void pfResetControlPainters() {
  for (int i = 0; i < PF_PAINT_KINDS; i++) gPainters[i] = kDefaultPainters[i];
}

void pfPaintControl(PfWindow control, PfControlKind kind) {
  PfPaintInfo paint;
  pfBeginPaint(control, &paint);
  PfControlPainter painter = pfGetControlPainter(kind);
  // Begin and end stay outside this test, so a kind with no painter still completes its paint
  // cycle.
  if (paint.dc && painter) painter(control, paint.dc);
  pfEndPaint(control, &paint);
}

void pfNotifyCommand(PfWindow control, int code) {
  // The code goes in the high word and the id in the low one: code 1 from control 100 gives
  // 0x00010064.
  PfWParam wParam = (PfWParam)(((uint32_t)code << 16) | ((uint32_t)pfGetWindowLong(control, GWL_ID) & 0xFFFF));
  pfSendMessage(pfGetParent(control), WM_COMMAND, wParam, (PfLParam)control);
}

PfResult pfNotifyParent(PfWindow control, int32_t code, PfNmHdr* hdr) {
  // The header has to be the first member of a larger record, because the parent receives only its
  // address.
  hdr->from = control;
  hdr->idFrom = (uintptr_t)(uint32_t)pfGetWindowLong(control, GWL_ID);
  hdr->code = code;
  return pfSendMessage(pfGetParent(control), WM_NOTIFY, hdr->idFrom, (PfLParam)hdr);
}

PfPoint pfPointOf(PfLParam lParam) {
  // Each half is sign-extended, so a captured mouse left of the client area reads correctly:
  // 0xFFFB becomes -5.
  return PfPoint{(int32_t)(int16_t)(lParam & 0xFFFF), (int32_t)(int16_t)((lParam >> 16) & 0xFFFF)};
}

void pfRegisterCommonControls() {
  static const PfWindowClass kClasses[] = {
      {PF_WC_COMBOBOX, pfComboProc, CS_DBLCLKS, 4},  {PF_WC_TABCONTROL, pfTabProc, 0, 4},
      {PF_WC_TRACKBAR, pfTrackbarProc, 0, 4},        {PF_WC_UPDOWN, pfUpDownProc, 0, 4},
      {PF_WC_LISTVIEW, pfListViewProc, CS_DBLCLKS, 4}, {PF_WC_PROGRESS, pfProgressProc, 0, 16},
  };
  for (const PfWindowClass& wc : kClasses) pfRegisterClass(&wc);
}
