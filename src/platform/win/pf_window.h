// Windows and window classes: registering classes, creating and destroying
// windows, their place and size, visibility, parent and child, focus, caption
// text, extra longs and user data, and subclassing.
//
// A window's procedure is called for every message sent or dispatched to it;
// pfDefWindowProc gives the standard answers. Creation sends WM_CREATE (its
// lParam points to a PfCreateInfo; a result of -1 refuses the window);
// pfDestroyWindow sends WM_DESTROY to the window and then to its children,
// drops its queued messages and timers, and frees its handle.
#pragma once
#include "platform/win/pf_winmsg.h"

enum {
  PF_MAX_WINDOWS = 512,
  PF_MAX_CLASSES = 64,
  PF_MAX_WINDOW_EXTRA = 64,  // bytes of extra longs a class may ask for
  PF_MAX_TEXT = 256,         // caption text, terminator included
  PF_MAX_CLASS_NAME = 64,
};

struct PfWindowClass {
  const char* name;  // compared without regard to case
  PfWndProc proc;
  uint32_t style;    // CS_...
  int32_t windowExtra;  // bytes of extra longs per window, a multiple of 4
};

// Registers a class: 1, or 0 when the name is taken, the table is full or the
// class is malformed (no name, no procedure, extra bytes out of range).
int pfRegisterClass(const PfWindowClass* wc);
// 1 when the class existed and no window of it is left, else 0.
int pfUnregisterClass(const char* name);

// Creates a window; its position is relative to the parent's client area
// (screen for a top-level window). Returns 0 when the class is unknown, the
// parent is not a window, the pool is full or WM_CREATE answered -1.
PfWindow pfCreateWindow(uint32_t exStyle, const char* className, const char* caption, uint32_t style,
                        int32_t x, int32_t y, int32_t width, int32_t height, PfWindow parent,
                        int32_t id, void* createParam);
// 1 when the window was destroyed, 0 when it is not a window (or is being
// destroyed already).
int pfDestroyWindow(PfWindow window);
// 1 while the handle names a live window.
int pfIsWindow(PfWindow window);

// The standard answers: WM_CLOSE destroys the window, WM_PAINT validates it,
// WM_ERASEBKGND answers 1; everything else 0.
PfResult pfDefWindowProc(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam);

// Subclassing: puts a new procedure in place and returns the one it replaces
// (null for a bad window); the new one passes messages on with pfCallWindowProc.
PfWndProc pfSetWindowProc(PfWindow window, PfWndProc proc);
PfResult pfCallWindowProc(PfWndProc proc, PfWindow window, uint32_t message, PfWParam wParam,
                          PfLParam lParam);

// Extra longs (byte offsets 0, 4, ... below the class's windowExtra) and the
// GWL_ values. Set returns the previous value; both give 0 for a bad window
// or index.
PfLParam pfGetWindowLong(PfWindow window, int32_t index);
PfLParam pfSetWindowLong(PfWindow window, int32_t index, PfLParam value);

// The class name; the length copied, 0 for a bad window.
int pfGetClassName(PfWindow window, char* out, int size);
// The class's CS_ styles; 0 for a bad window.
uint32_t pfGetClassStyle(PfWindow window);

// Caption text: set returns 1 or 0; get copies at most size - 1 characters and
// returns the length copied.
int pfSetWindowText(PfWindow window, const char* text);
int pfGetWindowText(PfWindow window, char* out, int size);

// Shows or hides (SW_HIDE, SW_SHOW, SW_SHOWNORMAL); 1 when the window was
// visible before. Showing sends WM_SHOWWINDOW and invalidates with erasing.
int pfShowWindow(PfWindow window, int command);
// 1 when the window and every ancestor is visible.
int pfIsWindowVisible(PfWindow window);
// Enables or disables mouse input to the window (WS_DISABLED); a click on a
// disabled child goes to its parent. 1 when the window was disabled before.
int pfEnableWindow(PfWindow window, int enable);
int pfIsWindowEnabled(PfWindow window);

// Place, size, z-order and frame changes (SWP_ flags); 1 or 0.
int pfSetWindowPos(PfWindow window, PfWindow insertAfter, int32_t x, int32_t y, int32_t width,
                   int32_t height, uint32_t flags);
int pfMoveWindow(PfWindow window, int32_t x, int32_t y, int32_t width, int32_t height);
// The window's rectangle in screen coordinates, and its client rectangle
// (left and top 0); 1 or 0.
int pfGetWindowRect(PfWindow window, PfRect* out);
int pfGetClientRect(PfWindow window, PfRect* out);
// Grows a client rectangle to the window rectangle of the style.
void pfAdjustWindowRect(PfRect* rect, uint32_t style);
int pfClientToScreen(PfWindow window, PfPoint* pt);
int pfScreenToClient(PfWindow window, PfPoint* pt);
// 1 when topmost: set by pfSetWindowPos with HWND_TOPMOST, cleared by HWND_NOTOPMOST.
int pfIsTopmost(PfWindow window);

PfWindow pfGetParent(PfWindow window);
// 1 when child is a descendant of parent.
int pfIsChild(PfWindow parent, PfWindow child);
// The child with the id, or 0.
PfWindow pfGetDlgItem(PfWindow parent, int32_t id);
// The deepest visible descendant whose rectangle holds the point (in the
// window's client coordinates), the window itself when none does.
PfWindow pfChildWindowFromPoint(PfWindow window, PfPoint pt);
// Children in creation order: the first, and the one after a child (0 at the end).
PfWindow pfGetFirstChild(PfWindow parent);
PfWindow pfGetNextSibling(PfWindow child);

// Keyboard focus: sends WM_KILLFOCUS to the old window and WM_SETFOCUS to the
// new one; returns the previous focus. Null clears the focus.
PfWindow pfSetFocus(PfWindow window);
PfWindow pfGetFocus();

// The counted cursor: the cursor shows while the count is 0 or more; returns
// the new count.
int pfShowCursor(int show);

// The screen's size in pixels.
void pfGetScreenSize(int32_t* width, int32_t* height);

// Destroys every window, unregisters every class and empties the queue, the
// timers and the hooks: the window system as at program start.
void pfResetWindowSystem();
