/*
 * Reads the clocks through two replaceable function pointers, which start at the system's
 * monotonic and calendar clocks, and adds sleeping, yielding and local dates, which use the system
 * directly.
 */
#include "platform/os/pf_time.h"

#include <sched.h>
#include <time.h>

static uint32_t systemMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Computed in 64 bits and then cut to 32, so the count wraps cleanly instead of overflowing.
  return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

static PfTimeSource gTimeSource = systemMs;

uint32_t pfTimeMs() { return gTimeSource(); }

void pfSetTimeSource(PfTimeSource source) { gTimeSource = source ? source : systemMs; }

void pfPause() { sched_yield(); }

void pfSleepMs(int32_t ms) {
  if (ms <= 0) return;
  // 1500 ms becomes 1 s and 500000000 ns; nanosleep takes less than a full second in its second
  // field.
  timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

static int64_t systemSeconds() { return (int64_t)time(nullptr); }

static PfCalendarSource gCalendarSource = systemSeconds;

int64_t pfCalendarSeconds() { return gCalendarSource(); }

void pfSetCalendarSource(PfCalendarSource source) { gCalendarSource = source ? source : systemSeconds; }
void pfLocalDate(int64_t seconds, int32_t* year, int32_t* month, int32_t* day) {
  time_t t = (time_t)seconds;
  struct tm parts;
  if (!localtime_r(&t, &parts)) {
    *year = *month = *day = 0;
    return;
  }
  *year = parts.tm_year + 1900;
  *month = parts.tm_mon + 1;
  *day = parts.tm_mday;
}
