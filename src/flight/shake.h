// Turbulence: a shake of the airframe for a while, as gusts of random wind
// drawn anew every gust period, added to the wind of each flight step.
#pragma once
#include <cstdint>

// The shake's states (gFmFlight.shakeState).
enum ShakeState : int32_t {
  kShakeStarting = 0,
  kShakeDrawGust = 1,
  kShakeBlowing = 2,
  kShakeEnding = 3,
};

// Starts a shake of durationMs with gusts up to strength / 10 ft/s per axis,
// drawn every gustPeriodMs; a shake already running keeps its state and
// start time but takes the new values.
void fmStartShake(int durationMs, int strength, double gustPeriodMs);
// The shake's share of one flight step (gClock.nowMs): adds the gust to gFmStep.wind.
void fmShakeStep();
