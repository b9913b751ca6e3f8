/*
 * Builds dialog windows from template bytes, routes their messages to the caller's procedure and
 * handles their keyboard. The table gDialogs ties a window to its procedure: buildDialog fills a
 * slot, dialogWindowProc looks it up for each message and empties it on WM_DESTROY. A modal run is
 * the same window with a message loop around it, which stops once pfEndDialog has marked the slot.
 * Keys work only for messages given to pfIsDialogMessage; the modal loop does this itself, while a
 * modeless dialog relies on its caller's loop.
 */
#include "platform/win/pf_dialog.h"

#include "platform/win/pf_commctl.h"
#include "platform/win/pf_control_paint.h"
#include "platform/win/pf_controls.h"
#include "platform/win/pf_dlgtemplate.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_msgbox.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"

#include <cstring>

namespace {

const char kDialogClass[] = "PfDialog";

// One slot of the dialog table. The fields ended and result carry the answer from pfEndDialog to
// the loop in pfDialogBox.
struct Dialog {
  PfWindow window;  // 0 while free
  PfDlgProc proc;
  uint8_t ended;
  int result;
};

Dialog gDialogs[PF_MAX_DIALOGS];

PfWindow buildDialog(const uint8_t* tmpl, uint32_t size, PfWindow owner, PfDlgProc proc, PfLParam param,
                     int child);

// The test for a non-zero window matters: free slots hold 0, so looking up 0 would otherwise find
// one of them.
Dialog* dialogOf(PfWindow window) {
  for (Dialog& d : gDialogs)
    if (window && d.window == window) return &d;
  return nullptr;
}

PfResult dialogWindowProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  Dialog* d = dialogOf(w);
  // Cleared first, so that a procedure which returns non-zero without leaving an answer does not
  // hand back the one of an earlier notification.
  if (m == WM_NOTIFY) pfSetWindowLong(w, DWL_MSGRESULT, 0);
  PfResult r = d && d->proc ? d->proc(w, m, wp, lp) : 0;
  // The slot is emptied only after the procedure has seen WM_DESTROY. It is looked up again
  // because the procedure may have changed the table meanwhile.
  if (m == WM_DESTROY && (d = dialogOf(w)) != nullptr) *d = Dialog{};
  // A notification's answer is what the procedure left in DWL_MSGRESULT.
  if (m == WM_NOTIFY) return r ? pfGetWindowLong(w, DWL_MSGRESULT) : 0;
  if (r) return r;
  if (m == WM_ERASEBKGND) return pfEraseDialogFace(w, (PfDC)wp);
  // Closing is turned into the Cancel command, so a procedure needs just one path for both.
  // Nothing is destroyed here; that is left to the procedure's answer to IDCANCEL.
  if (m == WM_CLOSE) return pfSendMessage(w, WM_COMMAND, IDCANCEL, (PfLParam)pfGetDlgItem(w, IDCANCEL));
  return pfDefWindowProc(w, m, wp, lp);
}

const char* classOfAtom(uint16_t atom) {
  switch (atom) {
    case PF_DLG_BUTTON: return "Button";
    case PF_DLG_EDIT: return "Edit";
    case PF_DLG_STATIC: return "Static";
    case PF_DLG_LISTBOX: return "ListBox";
    case PF_DLG_COMBOBOX: return PF_WC_COMBOBOX;
    default: return nullptr;
  }
}

// The next (or previous) visible tab stop among the dialog's controls after
// `from`, going round; 0 when there is none.
// The controls of a dialog in tab order, those of a visible child dialog (a
// page of a sheet) in its place among them.
void collectControls(PfWindow dialog, PfWindow* out, int* count) {
  for (PfWindow c = pfGetFirstChild(dialog); c && *count < PF_MAX_WINDOWS; c = pfGetNextSibling(c)) {
    if (dialogOf(c)) {
      // A hidden page is skipped with all its controls, so Tab cannot reach them. The page window
      // itself is not listed either way.
      if ((uint32_t)pfGetWindowLong(c, GWL_STYLE) & WS_VISIBLE) collectControls(c, out, count);
      continue;
    }
    out[(*count)++] = c;
  }
}

// Here before counts the stops ahead of from, which need not be a stop itself. With stops A, B, C
// and from = B, before is 1 and isStop 1: forwards gives (1 + 1) % 3 = 2, C, and backwards (1 + 3
// - 1) % 3 = 0, A. From a plain control between A and B, isStop is 0, so forwards gives index 1,
// B, without skipping it.
PfWindow nextTabStop(PfWindow dialog, PfWindow from, int backwards) {
  PfWindow controls[PF_MAX_WINDOWS], stops[PF_MAX_WINDOWS];
  int all = 0, count = 0, before = -1, isStop = 0;  // stops before `from`
  collectControls(dialog, controls, &all);
  for (int i = 0; i < all; i++) {
    PfWindow c = controls[i];
    uint32_t style = (uint32_t)pfGetWindowLong(c, GWL_STYLE);
    int stop = (style & (WS_VISIBLE | WS_TABSTOP | WS_DISABLED)) == (WS_VISIBLE | WS_TABSTOP);
    if (c == from) before = count, isStop = stop;
    if (stop) stops[count++] = c;
  }
  if (count == 0) return 0;
  // The start is not among the controls, as when buildDialog passes 0: begin at the first stop, or
  // at the last when going backwards.
  if (before < 0) return stops[backwards ? count - 1 : 0];
  if (backwards) return stops[(before + count - 1) % count];
  return stops[(before + isStop) % count];
}

int isPushButton(PfWindow w, uint32_t type) {
  char name[16];
  return pfGetClassName(w, name, sizeof name) && strcmp(name, "Button") == 0 &&
         ((uint32_t)pfGetWindowLong(w, GWL_STYLE) & BS_TYPEMASK) == type;
}

// The id Enter stands for: the focused push button, the default button, IDOK.
int32_t enterCommand(PfWindow dialog, PfWindow* control) {
  PfWindow focus = pfGetFocus();
  if (pfIsChild(dialog, focus) && (isPushButton(focus, BS_PUSHBUTTON) || isPushButton(focus, BS_DEFPUSHBUTTON))) {
    *control = focus;
    return (int32_t)pfGetWindowLong(focus, GWL_ID);
  }
  // Only direct children are searched, so a default button on a page inside the dialog is not
  // taken; a focused one on a page is, by the test above.
  for (PfWindow c = pfGetFirstChild(dialog); c; c = pfGetNextSibling(c))
    if (isPushButton(c, BS_DEFPUSHBUTTON)) {
      *control = c;
      return (int32_t)pfGetWindowLong(c, GWL_ID);
    }
  *control = pfGetDlgItem(dialog, IDOK);
  return IDOK;
}

int isButtonClass(PfWindow w) {
  char name[16];
  return pfGetClassName(w, name, sizeof name) && strcmp(name, "Button") == 0;
}

// Arrow keys on a button move the focus to the previous or next enabled
// button of its group (controls from one with WS_GROUP up to the next),
// going round, and choose an automatic radio button they land on. 1 when the
// key was used so.
int moveInGroup(PfWindow dialog, PfWindow focus, int backwards) {
  if (!focus || !pfIsChild(dialog, focus) || !isButtonClass(focus)) return 0;
  PfWindow parent = pfGetParent(focus);
  PfWindow group[PF_MAX_WINDOWS];
  int count = 0, at = -1;
  for (PfWindow c = pfGetFirstChild(parent); c; c = pfGetNextSibling(c)) {
    uint32_t style = (uint32_t)pfGetWindowLong(c, GWL_STYLE);
    // Until the focus is found, each WS_GROUP control restarts the list; after that, the next one
    // ends it. The test comes before the focus is noted, so a focused control with WS_GROUP starts
    // its own group.
    if (style & WS_GROUP) {
      if (at >= 0) break;
      count = 0;
    }
    if (c == focus) at = count;
    // The focused button is listed even if hidden or disabled, so that its index in the group
    // stays valid.
    if (c == focus || ((style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE && isButtonClass(c) &&
                       (style & BS_TYPEMASK) != BS_GROUPBOX))
      group[count++] = c;
  }
  if (at < 0 || count < 2) return 0;
  // Adding count - 1 steps back without a negative remainder: in a group of 3, going back from 0
  // gives (0 + 2) % 3 = 2.
  PfWindow next = group[(at + (backwards ? count - 1 : 1)) % count];
  pfSetFocus(next);
  // A click, rather than BM_SETCHECK, makes the button clear the others of its group and tell its
  // parent, as with the mouse.
  if (((uint32_t)pfGetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
    pfSendMessage(next, BM_CLICK, 0, 0);
  return 1;
}

// Tabbing into a group of radio buttons lands on the chosen one.
PfWindow checkedInGroup(PfWindow stop) {
  uint32_t type = (uint32_t)pfGetWindowLong(stop, GWL_STYLE) & BS_TYPEMASK;
  if (!isButtonClass(stop) || (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) ||
      pfSendMessage(stop, BM_GETCHECK, 0, 0) == BST_CHECKED)
    return stop;
  // The search runs forwards from the stop to the next WS_GROUP. If no usable button there is
  // checked, the stop itself gets the focus.
  for (PfWindow c = pfGetNextSibling(stop); c; c = pfGetNextSibling(c)) {
    uint32_t style = (uint32_t)pfGetWindowLong(c, GWL_STYLE);
    if (style & WS_GROUP) break;
    if (isButtonClass(c) && (style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE &&
        pfSendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED)
      return c;
  }
  return stop;
}

}  // namespace

PfWindow pfCreateDialogIndirect(const uint8_t* tmpl, uint32_t size, PfWindow owner, PfDlgProc proc,
                                PfLParam param) {
  return buildDialog(tmpl, size, owner, proc, param, 0);
}

PfWindow pfCreateChildDialogIndirect(const uint8_t* tmpl, uint32_t size, PfWindow parent, PfDlgProc proc,
                                     PfLParam param) {
  return parent ? buildDialog(tmpl, size, parent, proc, param, 1) : 0;
}

namespace {

// Shared by the popup and child forms. It makes the window hidden, then the controls, then sends
// WM_INITDIALOG, and shows the window last, so the procedure can fill in controls before they are
// seen. A damaged item destroys what was built so far, and the result is 0.
PfWindow buildDialog(const uint8_t* tmpl, uint32_t size, PfWindow owner, PfDlgProc proc, PfLParam param,
                     int child) {
  PfDlgHeader h;
  int at = tmpl ? pfDlgReadHeader(tmpl, size, &h) : PF_DLG_CUT;
  Dialog* d = nullptr;
  for (Dialog& free : gDialogs)
    if (!free.window && !d) d = &free;
  if (at < 0 || !d) return 0;
  pfRegisterControls();
  static const PfWindowClass kDialog = {kDialogClass, dialogWindowProc, 0, 4};
  pfRegisterClass(&kDialog);

  // Dialog units become pixels by doubling: an h.cx of 100 gives a client width of 200.
  // pfAdjustWindowRect then allows for the frame of the final style, so the child style has to be
  // settled before it.
  PfRect rect = {h.x * 2, h.y * 2, h.x * 2 + h.cx * 2, h.y * 2 + h.cy * 2};
  uint32_t style = h.style & ~WS_VISIBLE;
  if (child) style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU)) | WS_CHILD;
  pfAdjustWindowRect(&rect, style);
  // The slot is filled only after this call returns, so messages sent during creation find no
  // dialog and get the standard handling instead of reaching proc.
  PfWindow dialog = pfCreateWindow(h.exStyle, kDialogClass, h.title, style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, owner, 0, nullptr);
  if (!dialog) return 0;
  *d = Dialog{dialog, proc, 0, 0};
  for (int i = 0; i < h.count; i++) {
    PfDlgItem item;
    // The offset in at moves from item to item, so items must be read in order; a negative value
    // means the template is damaged.
    at = pfDlgReadItem(tmpl, size, (uint32_t)at, &item);
    if (at < 0) {
      pfDestroyWindow(dialog);
      return 0;
    }
    const char* cls = item.classAtom ? classOfAtom(item.classAtom) : item.className;
    pfCreateWindow(item.exStyle, cls, item.title, item.style | WS_CHILD, item.x * 2, item.y * 2, item.cx * 2,
                   item.cy * 2, dialog, item.id, nullptr);
  }
  PfWindow first = nextTabStop(dialog, 0, 0);
  // A child dialog does not take the focus when built, so making a page leaves the focus of its
  // parent alone.
  if (pfSendMessage(dialog, WM_INITDIALOG, (PfWParam)first, param) && first && !child) pfSetFocus(first);
  // The procedure may have destroyed the dialog during WM_INITDIALOG, hence the checks here and at
  // the return.
  if (pfIsWindow(dialog) && (h.style & WS_VISIBLE)) pfShowWindow(dialog, SW_SHOW);
  return pfIsWindow(dialog) ? dialog : 0;
}

}  // namespace

PfWindow pfCreateDialog(PfResLib lib, uint16_t id, PfWindow owner, PfDlgProc proc, PfLParam param) {
  PfResource res = pfResFind(lib, pfResNum(RT_DIALOG), pfResNum(id));
  if (!res) return 0;
  return pfCreateDialogIndirect((const uint8_t*)pfResLock(lib, res), pfResSize(lib, res), owner, proc, param);
}

int pfDialogBox(PfResLib lib, uint16_t id, PfWindow owner, PfDlgProc proc, PfLParam param) {
  PfWindow dialog = pfCreateDialog(lib, id, owner, proc, param);
  if (!dialog) return -1;
  pfShowWindow(dialog, SW_SHOW);
  int result = -1;
  PfMsg msg;
  for (;;) {
    // The slot is looked up on each pass, since a dispatched message can destroy the dialog. The
    // ended mark is tested before waiting, so an end given during WM_INITDIALOG returns without
    // needing another message.
    Dialog* d = dialogOf(dialog);
    if (!d) break;  // destroyed without an end
    if (d->ended) {
      result = d->result;
      break;
    }
    int r = pfGetMessage(&msg);
    // The quit was meant for the outer loop as well and this loop has consumed it, so it is posted
    // again with its exit code.
    if (r == 0) pfPostQuitMessage((int)msg.wParam);
    if (r <= 0) break;
    if (!pfIsDialogMessage(dialog, &msg)) {
      pfTranslateMessage(&msg);
      pfDispatchMessage(&msg);
    }
  }
  pfDestroyWindow(dialog);
  return result;
}

int pfEndDialog(PfWindow dialog, int result) {
  Dialog* d = dialogOf(dialog);
  if (!d) return 0;
  // This only marks the slot; the window goes when the modal loop next checks it, so the procedure
  // can go on using the dialog until it returns. A modeless dialog has no such loop and must be
  // destroyed by its owner.
  d->ended = 1;
  d->result = result;
  return 1;
}

int pfIsDialogMessage(PfWindow dialog, const PfMsg* msg) {
  if (!dialogOf(dialog) || (msg->window != dialog && !pfIsChild(dialog, msg->window))) return 0;
  if (msg->message == WM_KEYDOWN) {
    PfWindow control = 0;
    switch (msg->wParam) {
      case VK_TAB:
        // Tab is used up even when there is no stop to move to, so the focused control does not
        // receive it.
        if (PfWindow next = nextTabStop(dialog, pfGetFocus(), pfGetKeyState(VK_SHIFT) != 0))
          pfSetFocus(checkedInGroup(next));
        return 1;
      case VK_RETURN: {
        // A control that wants all keys gets Enter through the ordinary dispatch below, and no
        // command is sent.
        if (pfSendMessage(pfGetFocus(), WM_GETDLGCODE, VK_RETURN, 0) & DLGC_WANTALLKEYS) break;
        int32_t id = enterCommand(dialog, &control);
        // The command goes to the control's own parent, so a button on a page reports to the
        // page's procedure and not to the outer dialog's.
        PfWindow target = control && pfIsChild(dialog, control) ? pfGetParent(control) : dialog;
        pfSendMessage(target, WM_COMMAND, (PfWParam)(uint16_t)id, (PfLParam)control);
        return 1;
      }
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN:
        // Arrows that moved nothing fall through to the dispatch, so an edit control still
        // receives them.
        if (moveInGroup(dialog, pfGetFocus(), msg->wParam == VK_LEFT || msg->wParam == VK_UP)) return 1;
        break;
      case VK_ESCAPE:
        if (pfSendMessage(pfGetFocus(), WM_GETDLGCODE, VK_ESCAPE, 0) & DLGC_WANTALLKEYS) break;
        pfSendMessage(dialog, WM_COMMAND, IDCANCEL, (PfLParam)pfGetDlgItem(dialog, IDCANCEL));
        return 1;
      default:
        break;
    }
  }
  pfTranslateMessage(msg);
  pfDispatchMessage(msg);
  return 1;
}

int pfSetDlgItemText(PfWindow dialog, int32_t id, const char* text) {
  PfWindow item = pfGetDlgItem(dialog, id);
  if (!pfSetWindowText(item, text)) return 0;
  pfInvalidateRect(item, nullptr, 1);  // shown with its new text
  return 1;
}

int pfGetDlgItemText(PfWindow dialog, int32_t id, char* out, int size) {
  return pfGetWindowText(pfGetDlgItem(dialog, id), out, size);
}

PfResult pfSendDlgItemMessage(PfWindow dialog, int32_t id, uint32_t message, PfWParam wParam, PfLParam lParam) {
  return pfSendMessage(pfGetDlgItem(dialog, id), message, wParam, lParam);
}
