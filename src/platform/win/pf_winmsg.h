// Window-system types and numbers: window handles, the message record,
// rectangles and points, and the message, style and flag numbers that the
// program passes around (they keep the values the program's data and peers
// know them by).
#pragma once
#include <cstdint>

// A window: a small handle into the window pool, 0 for none. A handle stays
// unique after its window is destroyed, so a stale one never names another.
typedef uint32_t PfWindow;
typedef uintptr_t PfWParam;
typedef intptr_t PfLParam;
typedef intptr_t PfResult;
// A device context (pf_gdi.h): a small handle, 0 for none.
typedef uint32_t PfDC;

typedef PfResult (*PfWndProc)(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam);

struct PfPoint {
  int32_t x, y;
};

struct PfRect {
  int32_t left, top, right, bottom;
};

// One queued message, as the get and peek calls hand it out.
struct PfMsg {
  PfWindow window;
  uint32_t message;
  PfWParam wParam;
  PfLParam lParam;
  uint32_t time;  // pfTimeMs() when it was queued
  PfPoint pt;     // screen point of the mouse when it was queued
};

// What WM_CREATE carries in its lParam.
struct PfCreateInfo {
  void* createParam;
  PfWindow parent;
  int32_t id;
  int32_t x, y, width, height;
  uint32_t style, exStyle;
  const char* caption;
  const char* className;
};

enum : uint32_t {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_SETTEXT = 0x000C,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020,
  WM_DRAWITEM = 0x002B,
  WM_SETFONT = 0x0030,
  WM_NOTIFY = 0x004E,
  WM_GETDLGCODE = 0x0087,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCHAR = 0x0106,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_CTLCOLORMSGBOX = 0x0132,
  WM_CTLCOLOREDIT = 0x0133,
  WM_CTLCOLORLISTBOX = 0x0134,
  WM_CTLCOLORBTN = 0x0135,
  WM_CTLCOLORDLG = 0x0136,
  WM_CTLCOLORSTATIC = 0x0138,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  MM_WIM_OPEN = 0x03BE,
  MM_WIM_CLOSE = 0x03BF,
  MM_WIM_DATA = 0x03C0,
  WM_USER = 0x0400,
};

// Window styles.
enum : uint32_t {
  WS_POPUP = 0x80000000u,
  WS_CHILD = 0x40000000u,
  WS_VISIBLE = 0x10000000u,
  WS_DISABLED = 0x08000000u,
  WS_BORDER = 0x00800000u,
  WS_DLGFRAME = 0x00400000u,
  WS_CAPTION = 0x00C00000u,  // WS_BORDER | WS_DLGFRAME
  WS_VSCROLL = 0x00200000u,
  WS_HSCROLL = 0x00100000u,
  WS_SYSMENU = 0x00080000u,
  WS_GROUP = 0x00020000u,
  WS_TABSTOP = 0x00010000u,
};

// Class styles: redraw the whole window when its width or height changes,
// and make double clicks.
enum : uint32_t {
  CS_VREDRAW = 0x0001,
  CS_HREDRAW = 0x0002,
  CS_DBLCLKS = 0x0008,
};

// pfShowWindow commands.
enum { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5 };

// pfSetWindowPos flags and z-order places.
enum : uint32_t {
  SWP_NOSIZE = 0x0001,
  SWP_NOMOVE = 0x0002,
  SWP_NOZORDER = 0x0004,
  SWP_NOACTIVATE = 0x0010,
  SWP_FRAMECHANGED = 0x0020,
  SWP_SHOWWINDOW = 0x0040,
  SWP_HIDEWINDOW = 0x0080,
};
enum : PfWindow { HWND_TOP = 0, HWND_TOPMOST = 0xFFFFFFFFu, HWND_NOTOPMOST = 0xFFFFFFFEu };

// Indices of pfGetWindowLong / pfSetWindowLong below 0; 0 and up are byte
// offsets of the class's extra longs (multiples of 4).
enum {
  GWL_USERDATA = -21,
  GWL_EXSTYLE = -20,
  GWL_STYLE = -16,
  GWL_ID = -12,
};

// Peek: leave the message in the queue or take it out.
enum { PM_NOREMOVE = 0, PM_REMOVE = 1 };

// Hooks: kinds, and the codes a hook is called with.
enum { WH_KEYBOARD = 2, WH_MOUSE = 7 };
enum { HC_ACTION = 0, HC_NOREMOVE = 3 };

// What a mouse hook gets in its lParam (its wParam is the message).
struct PfMouseHookInfo {
  PfPoint pt;  // screen point
  PfWindow window;
};

// Mouse messages: the wParam's button and modifier flags; WM_SETCURSOR's
// hit-test code (lParam low word, the mouse message in the high word).
enum { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008 };
enum { HTCLIENT = 1 };

// Where pfCreateWindow chooses the position and size itself.
enum : int32_t { CW_USEDEFAULT = (int32_t)0x80000000 };
