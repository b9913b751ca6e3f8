#include "platform/win/pf_dialog.h"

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

struct Dialog {
  PfWindow window;  // 0 while free
  PfDlgProc proc;
  uint8_t ended;
  int result;
};

Dialog gDialogs[PF_MAX_DIALOGS];

Dialog* dialogOf(PfWindow window) {
  for (Dialog& d : gDialogs)
    if (window && d.window == window) return &d;
  return nullptr;
}

PfResult dialogWindowProc(PfWindow w, uint32_t m, PfWParam wp, PfLParam lp) {
  Dialog* d = dialogOf(w);
  PfResult r = d && d->proc ? d->proc(w, m, wp, lp) : 0;
  if (m == WM_DESTROY && (d = dialogOf(w)) != nullptr) *d = Dialog{};
  if (r) return r;
  if (m == WM_ERASEBKGND) return pfEraseDialogFace(w, (PfDC)wp);
  if (m == WM_CLOSE) return pfSendMessage(w, WM_COMMAND, IDCANCEL, (PfLParam)pfGetDlgItem(w, IDCANCEL));
  return pfDefWindowProc(w, m, wp, lp);
}

const char* classOfAtom(uint16_t atom) {
  switch (atom) {
    case PF_DLG_BUTTON: return "Button";
    case PF_DLG_EDIT: return "Edit";
    case PF_DLG_STATIC: return "Static";
    case PF_DLG_LISTBOX: return "ListBox";
    default: return nullptr;
  }
}

// The next (or previous) visible tab stop among the dialog's controls after
// `from`, going round; 0 when there is none.
PfWindow nextTabStop(PfWindow dialog, PfWindow from, int backwards) {
  PfWindow stops[PF_MAX_WINDOWS];
  int count = 0, before = -1, isStop = 0;  // stops before `from`
  for (PfWindow c = pfGetFirstChild(dialog); c; c = pfGetNextSibling(c)) {
    int stop = ((uint32_t)pfGetWindowLong(c, GWL_STYLE) & (WS_VISIBLE | WS_TABSTOP)) == (WS_VISIBLE | WS_TABSTOP);
    if (c == from) before = count, isStop = stop;
    if (stop) stops[count++] = c;
  }
  if (count == 0) return 0;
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
  if (pfGetParent(focus) == dialog && (isPushButton(focus, BS_PUSHBUTTON) || isPushButton(focus, BS_DEFPUSHBUTTON))) {
    *control = focus;
    return (int32_t)pfGetWindowLong(focus, GWL_ID);
  }
  for (PfWindow c = pfGetFirstChild(dialog); c; c = pfGetNextSibling(c))
    if (isPushButton(c, BS_DEFPUSHBUTTON)) {
      *control = c;
      return (int32_t)pfGetWindowLong(c, GWL_ID);
    }
  *control = pfGetDlgItem(dialog, IDOK);
  return IDOK;
}

}  // namespace

PfWindow pfCreateDialogIndirect(const uint8_t* tmpl, uint32_t size, PfWindow owner, PfDlgProc proc,
                                PfLParam param) {
  PfDlgHeader h;
  int at = tmpl ? pfDlgReadHeader(tmpl, size, &h) : PF_DLG_CUT;
  Dialog* d = nullptr;
  for (Dialog& free : gDialogs)
    if (!free.window && !d) d = &free;
  if (at < 0 || !d) return 0;
  pfRegisterControls();
  static const PfWindowClass kDialog = {kDialogClass, dialogWindowProc, 0, 0};
  pfRegisterClass(&kDialog);

  PfRect rect = {h.x * 2, h.y * 2, h.x * 2 + h.cx * 2, h.y * 2 + h.cy * 2};
  uint32_t style = h.style & ~WS_VISIBLE;
  pfAdjustWindowRect(&rect, style);
  PfWindow dialog = pfCreateWindow(h.exStyle, kDialogClass, h.title, style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, owner, 0, nullptr);
  if (!dialog) return 0;
  *d = Dialog{dialog, proc, 0, 0};
  for (int i = 0; i < h.count; i++) {
    PfDlgItem item;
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
  if (pfSendMessage(dialog, WM_INITDIALOG, (PfWParam)first, param) && first) pfSetFocus(first);
  if (pfIsWindow(dialog) && (h.style & WS_VISIBLE)) pfShowWindow(dialog, SW_SHOW);
  return pfIsWindow(dialog) ? dialog : 0;
}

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
    Dialog* d = dialogOf(dialog);
    if (!d) break;  // destroyed without an end
    if (d->ended) {
      result = d->result;
      break;
    }
    int r = pfGetMessage(&msg);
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
        if (PfWindow next = nextTabStop(dialog, pfGetFocus(), pfGetKeyState(VK_SHIFT) != 0)) pfSetFocus(next);
        return 1;
      case VK_RETURN: {
        int32_t id = enterCommand(dialog, &control);
        pfSendMessage(dialog, WM_COMMAND, (PfWParam)(uint16_t)id, (PfLParam)control);
        return 1;
      }
      case VK_ESCAPE:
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
