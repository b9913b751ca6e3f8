// What the window system needs of a back end (the headless one, or one over a
// real display), and the calls a back end makes into the window system.
#pragma once
#include "platform/win/pf_winmsg.h"

struct PfBackend {
  const char* name;
  // Turns the system's waiting events into queued input (pfPostInput).
  void (*poll)();
  // Waits until an event may have come or timeoutMs passed (-1: no time-out);
  // 0, or -1 when nothing can ever arrive.
  int (*wait)(int32_t timeoutMs);
  void (*screenSize)(int32_t* width, int32_t* height);
  // The counted cursor crossed 0: show (1) or hide (0) the pointer.
  void (*showCursor)(int visible);
  // A top-level window was shown, hidden, moved, sized, restyled or renamed,
  // or (destroyed 1) is about to go.
  void (*windowChanged)(PfWindow window, int destroyed);
  // A modal message box of kind MB_OK, MB_OKCANCEL or MB_YESNO: the answer.
  int (*messageBox)(PfWindow owner, const char* text, const char* caption, uint32_t kind);
  // Shows a frame (0x00RRGGBB, pitch in pixels) as the top-level window's
  // client area: 0, or -1 when the window has no system window. Null: none.
  int (*present)(PfWindow window, const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch);
  // The top-level window's own shown pixels (0x00RRGGBB, pitch in pixels),
  // locked for a frame to be put together in place: 1 when they are width x
  // height, else 0 (nothing locked; the frame then goes through present).
  // Null: none.
  int (*lockFrame)(PfWindow window, int32_t width, int32_t height, uint32_t** pixels, int32_t* pitch);
  // Unlocks the pixels lockFrame gave and shows them: 0, or -1.
  int (*showLockedFrame)(PfWindow window);
  // The top-level window's shown pixels as the system keeps them between
  // frames (0x00RRGGBB, pitch in pixels), for the window to draw into in
  // place of a canvas of its own: 1 when they are width x height, with
  // *fresh set to 1 when they were made anew since they were last asked for
  // (what they held is gone), else 0. They are shown by showLockedFrame.
  // Null: none.
  int (*keptPixels)(PfWindow window, int32_t width, int32_t height, uint32_t** pixels, int32_t* pitch, int* fresh);
};

// Selects the back end; null selects the headless one (the start-up choice).
void pfSetBackend(const PfBackend* backend);
const PfBackend* pfGetBackend();

// The program was activated (1) or deactivated (0): WM_ACTIVATEAPP is sent to
// every top-level window.
void pfAppActivated(int active);
