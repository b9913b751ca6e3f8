// Notify events: a descriptor another component signals and the program
// tests without waiting (an auto-reset event).
#pragma once
#include <cstdint>

// A new event, not signalled: its descriptor, or -1.
int32_t pfEventCreate();
// Signals the event.
void pfEventSignal(int32_t event);
// 1 when the event was signalled (which resets it), else 0. Never waits.
int pfEventTake(int32_t event);
void pfEventClose(int32_t event);
