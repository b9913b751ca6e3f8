// The flight form's thread hooks: every key goes to the key ring (or to the
// key-map editor while it listens) unless a modal dialog holds the flight
// window, Space cannot press a dialog button and Alt+F4 does nothing; mouse clicks go to the in-game dialogs' event queue
// and the right button steers with the mouse, never reaching the window.
#include "devices/devices.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_window.h"
#include "render/display_input.h"
#include "core/keys.h"
#include "shell/mainwnd.h"
#include "core/session_flags.h"

#include <cctype>

namespace {

enum { SCAN_SPACE = 0x39, SCAN_F4 = 0x3E, SCAN_APPS_BITS = 0x5D };
enum : uint32_t { KF_EXTENDED = 1u << 24, KF_ALTDOWN = 1u << 29, KF_UP = 1u << 31 };

// The fields of a keystroke's flags: repeat count (bits 0-15), scan code
// (bits 16-23; the low seven bits without the extended-key prefix).
uint32_t keyRepeat(uint32_t flags) { return flags & 0xFFFF; }
uint32_t keyScan(uint32_t flags) { return (flags >> 16) & 0xFF; }
uint32_t keyScanLow(uint32_t flags) { return (flags >> 16) & 0x7F; }

int gKeyboardHook;
int gMouseHook;
int32_t gHookedForEditor;
PfWindow gKeyEditor;

int focusIsButton() {
  char name[PF_MAX_CLASS_NAME];
  int length = pfGetClassName(pfGetFocus(), name, sizeof name);
  const char* want = "button";
  if (length != 6) return 0;
  for (int i = 0; i < 6; i++)
    if (tolower((unsigned char)name[i]) != want[i]) return 0;
  return 1;
}

}  // namespace

PfResult wsKeyboardHookProc(int code, PfWParam wParam, PfLParam lParam) {
  uint32_t flags = (uint32_t)lParam;
  uint32_t scan = keyScan(flags);
  if ((flags & KF_EXTENDED) && (scan & SCAN_APPS_BITS) == SCAN_APPS_BITS) return 1;
  // While a modal dialog holds the flight window (disabled under it: the
  // plane selector), the keys typed are the dialog's alone: none is queued
  // for the flight or held down there, and Space presses its buttons. A key
  // let go is let go everywhere.
  const int flightHasKeys = pfIsWindowEnabled(gMainWindow);
  const int spaceOnButton = flightHasKeys && keyScanLow(flags) == SCAN_SPACE && focusIsButton();
  if (code == HC_NOREMOVE) return spaceOnButton;
  if (code != HC_ACTION) return pfCallNextHook(gKeyboardHook, code, wParam, lParam);
  if (gKeyEditor) {
    pfPostMessage(gKeyEditor, WS_MSG_EDITOR_KEY, wParam, lParam);
    return 1;
  }
  if (flags & KF_UP) {
    kbKeyUp(flags);
  } else if (flightHasKeys) {
    for (uint32_t n = keyRepeat(flags); n > 0; n--) kbKeyDown(flags);
  }
  if (spaceOnButton) return 1;
  if (scan == SCAN_F4 && (flags & KF_ALTDOWN)) return 1;
  return 0;
}

PfResult wsMouseHookProc(int code, PfWParam wParam, PfLParam lParam) {
  const PfMouseHookInfo* info = (const PfMouseHookInfo*)lParam;
  uint32_t message = (uint32_t)wParam;
  if (code == HC_ACTION || code == HC_NOREMOVE) {
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) {
      grQueueMouseEvent(5, info->pt);
      inSetMouseSteer(1);
      return 1;
    }
    if (message == WM_RBUTTONUP) {
      grQueueMouseEvent(6, info->pt);
      inSetMouseSteer(0);
      return 1;
    }
  }
  if (code == HC_ACTION) {
    if (message == WM_MOUSEMOVE && gFlying) {
      inSetMousePos(info->pt.x, info->pt.y);
    } else if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
      grQueueMouseEvent(1, info->pt);
      inSetMouseButton(1);
    } else if (message == WM_LBUTTONUP) {
      grQueueMouseEvent(2, info->pt);
      inSetMouseButton(0);
    }
  }
  return pfCallNextHook(gMouseHook, code, wParam, lParam);
}

int wsInstallKeyboardHook() {
  wsRemoveKeyboardHook();
  gKeyboardHook = pfSetWindowsHook(WH_KEYBOARD, wsKeyboardHookProc);
  return gKeyboardHook != 0;
}

void wsRemoveKeyboardHook() {
  if (gKeyboardHook) pfUnhookWindowsHook(gKeyboardHook);
  gKeyboardHook = 0;
  gHookedForEditor = 0;
}

int wsInstallMouseHook() {
  wsRemoveMouseHook();
  gMouseHook = pfSetWindowsHook(WH_MOUSE, wsMouseHookProc);
  return gMouseHook != 0;
}

void wsRemoveMouseHook() {
  if (gMouseHook) pfUnhookWindowsHook(gMouseHook);
  gMouseHook = 0;
}

void wsHookKeysForEditor(PfWindow editor) {
  if (!gKeyboardHook) gHookedForEditor = wsInstallKeyboardHook();
  gKeyEditor = editor;
}

void wsUnhookKeysForEditor() {
  if (gHookedForEditor) wsRemoveKeyboardHook();
  gKeyEditor = 0;
}
