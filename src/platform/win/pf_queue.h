// The message queue of the program's one thread.
//
// Get and peek hand out, in this order: posted and input messages in the
// order they were queued; WM_QUIT once pfPostQuitMessage was called and every
// message queued before has been taken; WM_PAINT for a visible window with an
// invalid area; WM_TIMER for a due timer. WM_PAINT and WM_TIMER are made only
// when nothing else waits. Sent messages call the procedure at once. Loops
// may nest: a procedure can run its own get/dispatch loop (a modal loop).
#pragma once
#include "platform/win/pf_winmsg.h"

enum { PF_QUEUE_SIZE = 4096, PF_MAX_TIMERS = 64, PF_MAX_HOOKS = 8 };

// Queues a message for the window (0: a message of the thread, handed out but
// not dispatched). 1, or 0 when the window is not a live window or the queue
// is full.
int pfPostMessage(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam);
// Queues keyboard or mouse input for the window, as the back end does for the
// system's events (tests post input this way): the hooks see it.
int pfPostInput(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam, PfPoint screenPt);
// A mouse event at a client point of a top-level window, as the display's
// back end queues it: WM_SETCURSOR is sent to the window under the point,
// then the mouse message (flags MK_... in wParam) is queued for that window
// in its own coordinates, with the screen point. 1, or 0 when top is not a window.
int pfPostMouse(PfWindow top, PfPoint client, uint32_t message, PfWParam flags);
// The screen point of the latest mouse input (GetCursorPos).
void pfGetCursorPos(PfPoint* out);
// Asks the loops to end: WM_QUIT with the code as wParam follows the messages
// queued so far.
void pfPostQuitMessage(int code);
// Calls the window's procedure now and returns its result (0 for a bad window).
PfResult pfSendMessage(PfWindow window, uint32_t message, PfWParam wParam, PfLParam lParam);

// Waits for the next message: 1, 0 for WM_QUIT, -1 when no message can ever
// arrive (no window system events, no timers, nothing queued).
int pfGetMessage(PfMsg* msg);
// Takes (PM_REMOVE) or looks at (PM_NOREMOVE) the next message without
// waiting; 1 when there was one.
int pfPeekMessage(PfMsg* msg, int remove);
// 1 while messages are queued or a visible window waits to be painted: what
// is shown is not final yet.
int pfQueueBusy();
// Translates and dispatches every message already waiting. A WM_QUIT met
// here is posted again, so the loop outside still sees it.
void pfPumpMessages();
// Calls the procedure of the message's window; 0 for thread messages.
PfResult pfDispatchMessage(const PfMsg* msg);

// The invalid area of a window (a rectangle that grows to cover every
// invalidated part). A null rectangle means the whole client area.
int pfInvalidateRect(PfWindow window, const PfRect* rect, int erase);
// Validating a rectangle that covers the invalid area, or null, empties it.
int pfValidateRect(PfWindow window, const PfRect* rect);
// The invalid area; 0 when the window has none.
int pfGetUpdateRect(PfWindow window, PfRect* out);

// What pfBeginPaint hands the painter.
struct PfPaintInfo {
  PfRect paint;  // the area to draw
  int erase;     // 1 when WM_ERASEBKGND left the background to the painter
  PfDC dc;       // the window's device context (pf_gdi.h), 0 when none was free
};
// Gets the window's device context, sends WM_ERASEBKGND with it (wParam) when
// the area asked for erasing, then validates it. pfEndPaint releases the
// context, and the window is shown with what was drawn.
int pfBeginPaint(PfWindow window, PfPaintInfo* info);
void pfEndPaint(PfWindow window, const PfPaintInfo* info);

// Window timers: WM_TIMER with the id every interval ms (pfTimeMs()) while
// nothing else waits. Setting an id again restarts it. 1 or 0.
int pfSetTimer(PfWindow window, uint32_t id, uint32_t intervalMs);
int pfKillTimer(PfWindow window, uint32_t id);

// Thread hooks: a keyboard hook gets (code, virtual key, keystroke flags), a
// mouse hook (code, message, PfMouseHookInfo*), with HC_NOREMOVE when a peek
// looks at the input and HC_ACTION when it is taken. A non-zero result
// swallows the message. The newest hook is called first; it passes on with
// pfCallNextHook. Set returns a handle (0 on failure).
typedef PfResult (*PfHookProc)(int code, PfWParam wParam, PfLParam lParam);
int pfSetWindowsHook(int kind, PfHookProc proc);
int pfUnhookWindowsHook(int hook);
PfResult pfCallNextHook(int hook, int code, PfWParam wParam, PfLParam lParam);
