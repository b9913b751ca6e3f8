// The display layer's small state for the flight window: the software
// cursor's hide count, the queue of mouse events filled by the mouse hook,
// the activation flag, and the widths the debug display uses.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>

enum { GR_MOUSE_EVENTS = 20 };

// Hide count: show takes one off (never below 0), hide adds one.
void grShowCursor();
void grHideCursor();
int grCursorHidden();

// Queues {event, x, y}; returns -1. When the queue is full the oldest event
// makes room.
int grQueueMouseEvent(int32_t event, PfPoint point);
// The next event's code with its point, or 0 (point untouched) when none waits.
int32_t grNextMouseEvent(PfPoint* point);

// The program was deactivated or activated during a flight (gDisplayInactive).
void grSetInactive();
void grSetActive();

// Widths of a text at 8 and 10 pixels a character.
int32_t grTextWidth8(const char* text);
int32_t grTextExtent10(const char* text);
