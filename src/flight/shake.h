// Turbulence: a shake of the airframe for a while, as gusts of random wind
// drawn anew every gust period, added to the wind of each flight step.
#pragma once
#include <cstdint>

// Active flag and state (0 starting, 1 drawing a gust, 2 blowing, 3 ending).
extern int32_t gShakeActive, gShakeState;
// The gust blowing now, ft/s.
extern double gShakeGust[3];

// Starts a shake of durationMs with gusts up to strength / 10 ft/s per axis,
// drawn every gustPeriodMs; a shake already running keeps its state and
// start time but takes the new values.
void fmStartShake(int durationMs, int strength, double gustPeriodMs);
// The shake's share of one flight step (gClock.nowMs): adds the gust to gWind.
void fmShakeStep();
