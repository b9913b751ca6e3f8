// The window pool shared by the window and queue modules of the platform
// layer (not for use outside src/platform/).
#pragma once
#include "platform/win/pf_window.h"

struct PfWindowRec {
  PfWindow handle;  // 0 while the slot is free
  int16_t classIndex;
  uint8_t visible, destroying, topmost;
  PfWndProc proc;
  uint32_t style, exStyle;
  int32_t x, y, width, height;  // relative to the parent's client area
  PfWindow parent;
  int32_t id;
  PfLParam userData;
  PfLParam extra[PF_MAX_WINDOW_EXTRA / 4];
  int32_t firstChild, lastChild, nextSibling, prevSibling;  // pool indices, -1 for none
  int32_t nextFree;
  uint8_t needsPaint, needsErase;
  PfRect update;  // invalid area in client coordinates
  char text[PF_MAX_TEXT];
};

// The record of a live window, or null.
PfWindowRec* pfWindowRecord(PfWindow window);
// The record in pool slot i (live or free).
PfWindowRec* pfWindowSlot(int i);
// The slots ever used: those from here on are free and were never taken, so
// a walk over the live windows stops here.
int pfWindowSlotsUsed();
// Changes whenever a class leaves the class table (unregistered, or all of
// them at a reset): while it stays the same, every class registered since is
// still there.
uint32_t pfClassRemovals();
// The window's client size and the offset of its client area inside the window.
void pfClientFrame(const PfWindowRec* rec, PfRect* inset);

// The queue side of destroying a window: drops its queued messages and timers.
void pfQueueForget(PfWindow window);
// Empties the queue and removes every timer and hook.
void pfQueueReset();
// Notes a key message as taken, for pfGetKeyState; and forgets every key.
void pfKeyMessageTaken(const PfMsg* msg);
void pfKeyStateReset();
// Queues a message ahead of every other (a translated character); 1 or 0.
int pfQueuePushFront(const PfMsg* msg);
