/*
 * Feeds millisecond frame times into one global clock; a backward step adds nothing yet becomes
 * the next tick's base.
 */
#include "ai/ai_clock.h"

AiClock gAiClock;

void aiClockStart(int32_t nowMs) {
  gAiClock.lastMs = nowMs;
  gAiClock.frameSeconds = gAiClock.totalSeconds = 0.0;
}

double aiClockTick(int32_t nowMs) {
  int64_t elapsed = (int64_t)nowMs - gAiClock.lastMs;
  gAiClock.lastMs = nowMs;
  gAiClock.frameSeconds = elapsed > 0 ? elapsed / 1000.0 : 0.0;
  gAiClock.totalSeconds += gAiClock.frameSeconds;
  return gAiClock.frameSeconds;
}
