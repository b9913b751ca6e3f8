// Keyboard state for flight: which keys are down, and the ring of key events
// the flight input takes its key commands from.
//
// A key index is the 7-bit scan code plus 0x80 for an extended key (right
// Ctrl 157, right Alt 184). A key event is the key index with 0x100 while a
// Shift key is down, 0x200 for Ctrl and 0x400 for Alt.
#pragma once
#include <cstdint>

enum {
  KB_SHIFT = 0x100,
  KB_CTRL = 0x200,
  KB_ALT = 0x400
};

// Keys held down by other means than the keyboard (stick buttons, the mapper
// page); written by those modules, read by kbIsDown, cleared by kbReset.
extern uint8_t gStickHeld[256];

// Clears both down arrays and empties the ring (session start).
void kbReset();
// Session end: nothing to release.
void kbShutdown();
// A key-down message (scan code in bits 16-22, extended flag in bit 24):
// marks the key down and, unless it is Ctrl, Shift, Alt or has no code,
// queues its event with the modifiers down at that moment.
void kbKeyDown(uint32_t lParam);
// A key-up message: marks the key up, queues nothing.
void kbKeyUp(uint32_t lParam);
// Non-zero while the key is down on the keyboard or held in gStickHeld;
// 0 for an index outside 0..255.
int kbIsDown(int32_t key);
// Appends an event: 0, or -1 when 255 events are unread (the event is dropped).
int kbPush(int32_t event);
// The oldest event, or -1 when the ring is empty.
int32_t kbPop();
// Empties the ring: 0.
int kbFlush();
// Marks every keyboard key up without events (re-activation, start of flight).
void kbReleaseAll();
// The character a key event types on a US keyboard, or 0.
int kbEventToChar(int32_t event);
