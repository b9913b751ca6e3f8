/*
 * Runs a timed wind disturbance as a state machine in gFmFlight, one state per step, so wind is
 * first added on the third step at the earliest.
 */
#include "flight/shake.h"

#include "flight/fm_state.h"
#include "core/clock.h"
#include "weapons/weapons.h"

void fmStartShake(int durationMs, int strength, double gustPeriodMs) {
  // A finished shake leaves the state at 3, so without this reset the next one would end on its
  // first step.
  if (!gFmFlight.shakeActive) gFmFlight.shakeState = 0;
  gFmFlight.shakeDurationMs = durationMs;
  gFmFlight.shakeStrength = strength;
  gFmFlight.gustPeriodMs = gustPeriodMs;
  gFmFlight.shakeActive = 1;
}

void fmShakeStep() {
  if (!gFmFlight.shakeActive) return;
  int32_t now = gClock.nowMs;
  switch (gFmFlight.shakeState) {
    case 0:
      gFmFlight.shakeStartMs = now;
      gFmFlight.shakeState = 1;
      break;
    case 1:
      for (double& g : gFmFlight.shakeGust)
        g = wpRandomBetween(-gFmFlight.shakeStrength, gFmFlight.shakeStrength) / 10.0;
      gFmFlight.gustStartMs = now;
      gFmFlight.shakeState = 2;
      break;
    case 2:
      for (int i = 0; i < 3; i++) gFmStep.wind[i] += gFmFlight.shakeGust[i];
      if (now - gFmFlight.gustStartMs >= gFmFlight.gustPeriodMs) gFmFlight.shakeState = 1;
      break;
    default:
      gFmFlight.shakeActive = 0;
      for (double& g : gFmFlight.shakeGust) g = 0.0;
      return;
  }
  // Overrides the state chosen above; the step after this one then clears the gust.
  if (now - gFmFlight.shakeStartMs > gFmFlight.shakeDurationMs) gFmFlight.shakeState = 3;
}
