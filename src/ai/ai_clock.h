// The AI's clock, driven by the frame clock: the seconds of the last tick
// and the total since the start. The first tick after a start counts from
// the start time, never from the clock's zero.
#pragma once
#include <cstdint>

struct AiClock {
  int32_t lastMs;
  double frameSeconds;
  double totalSeconds;
};

extern AiClock gAiClock;

// Starts the clock at a frame time.
void aiClockStart(int32_t nowMs);
// Advances it to a frame time and returns the seconds since the last tick
// (0 for a time that does not move forward).
double aiClockTick(int32_t nowMs);
