// The keyboard as the program reads it: virtual-key codes in a key message's
// wParam, and in its lParam the keystroke flags (repeat count in bits 0-15,
// set-1 scan code in bits 16-23, extended key bit 24, Alt bit 29, previous
// state bit 30, key-up bit 31). Scan codes with 0x80 added are the extended
// keys, as the key maps number them (right Ctrl 0x9D, the arrows 0xC8...).
#pragma once
#include "platform/win/pf_winmsg.h"

enum {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
  VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25,
  VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D,
  VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60,
  VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
  VK_F1 = 0x70, VK_F4 = 0x73, VK_F12 = 0x7B, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
  VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2,
};

enum { PF_KEY_EXTENDED = 0x80 };

// The key of a USB HID keyboard usage (the numbering display systems report
// physical keys in): its scan code (with PF_KEY_EXTENDED) and virtual key;
// 1, or 0 for a key the program does not know.
int pfKeyFromUsage(int usage, int* scan, int* vk);

// The lParam of a key message.
PfLParam pfKeyLParam(int scan, int repeat, int wasDown, int altDown, int up);

// Queues the key message of a key event for the window: WM_KEYDOWN/UP, or
// WM_SYSKEYDOWN/UP while Alt is held (and for Alt itself, and F10).
int pfPostKey(PfWindow window, int scan, int vk, int down, int repeat, int altDown);
// A key typed into a top-level window, as the display's back end queues it:
// for the window with the keyboard focus when that is the top-level window
// or lies in it, else for the top-level window.
int pfTypeKey(PfWindow top, int scan, int vk, int down, int repeat, int altDown);

// 0x8000 while the key is down, as the taken key messages tell; else 0.
int pfGetKeyState(int vk);

// Turns a key-down into WM_CHAR (WM_SYSCHAR with Alt) with the character of
// the key on a US keyboard, Shift and Ctrl applied, queued as the next
// message; 1 when a character came of it.
int pfTranslateMessage(const PfMsg* msg);
