// Millisecond and second clocks of the program. Every reader of the time goes
// through here, so a test can put its own source in place of the system's.
#pragma once
#include <cstdint>

// The system's millisecond count (wraps after 2^32 ms), like the multimedia timer.
uint32_t pfTimeMs();

// Replaces the millisecond source; null restores the system's monotonic clock.
typedef uint32_t (*PfTimeSource)();
void pfSetTimeSource(PfTimeSource source);

// Busy-wait helper's companion: yields the processor for a moment.
void pfPause();
// Sleeps for the given milliseconds (0 or less: returns at once).
void pfSleepMs(int32_t ms);

// The calendar time: seconds since 1970 (UTC).
int64_t pfCalendarSeconds();
// Replaces the calendar source; null restores the system's.
typedef int64_t (*PfCalendarSource)();
void pfSetCalendarSource(PfCalendarSource source);
// The calendar date in local time of a time in seconds since 1970: year
// (e.g. 2026), month 1..12, day 1..31. All 0 when the time cannot be read.
void pfLocalDate(int64_t seconds, int32_t* year, int32_t* month, int32_t* day);
