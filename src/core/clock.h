// The frame clock: the program's one time base, advanced once per frame.
#pragma once
#include <cstdint>

struct FrameClock {
  int32_t nowMs;     // system milliseconds at this frame; grows from frame to frame
  int32_t frameMs;   // nowMs minus the previous frame's (at least 1)
  int32_t ticks10;   // 10 ms boundaries crossed since the previous frame
  int32_t ticks50;   // 50 ms boundaries crossed
  int32_t ticks100;  // 100 ms boundaries crossed
};

extern FrameClock gClock;

// Advances gClock; waits (without sleeping) until the system time has moved
// at least 1 ms past the previous frame.
void ssUpdateFrameClock();

// Busy-waits ms milliseconds and returns the milliseconds that passed; for
// ms <= 0 returns the current system time at once.
int32_t utDelay(int32_t ms);

// Forgets all clock history (as at program start); for tests.
void ssResetFrameClock();
