#include "core/clock.h"

#include "platform/os/pf_time.h"

FrameClock gClock;

// The system time is a 32-bit millisecond count that wraps. The clock works on
// differences between readings and keeps a 64-bit count for the tick
// quotients, so it neither stalls nor jumps when the count passes 2^31 or 2^32.
static bool gStarted;
static int64_t gElapsed;  // milliseconds since the system count's zero, unwrapped
static int64_t gLast10, gLast50, gLast100;

static int32_t ticksCrossed(int64_t elapsed, int64_t n, int64_t* last) {
  int64_t q = elapsed / n;
  if (q == *last) return 0;
  int64_t ticks = q - *last;
  *last = q;
  return (int32_t)ticks;
}

void ssUpdateFrameClock() {
  int32_t previous = gClock.nowMs;
  for (;;) {
    uint32_t t = pfTimeMs();
    if (!gStarted) {
      gStarted = true;
      gElapsed = t;
      break;
    }
    int32_t ahead = (int32_t)(t - (uint32_t)gClock.nowMs);
    if (ahead > 0) {
      gElapsed += ahead;
      break;
    }
  }
  gClock.nowMs = (int32_t)(uint32_t)gElapsed;
  gClock.frameMs = gClock.nowMs - previous;
  gClock.ticks10 = ticksCrossed(gElapsed, 10, &gLast10);
  gClock.ticks50 = ticksCrossed(gElapsed, 50, &gLast50);
  gClock.ticks100 = ticksCrossed(gElapsed, 100, &gLast100);
}

void ssResetFrameClock() {
  gClock = FrameClock{};
  gStarted = false;
  gElapsed = gLast10 = gLast50 = gLast100 = 0;
}

int32_t utDelay(int32_t ms) {
  uint32_t start = pfTimeMs();
  if (ms <= 0) return (int32_t)start;
  uint32_t now;
  do {
    pfPause();
    now = pfTimeMs();
  } while ((int32_t)(now - start) < ms);
  return (int32_t)(now - start);
}
