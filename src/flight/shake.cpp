#include "flight/shake.h"

#include "flight/fm_state.h"
#include "core/clock.h"
#include "weapons/weapons.h"

int32_t gShakeActive, gShakeState;
double gShakeGust[3];

static int32_t gShakeDurationMs, gShakeStrength, gShakeStartMs, gGustStartMs;
static double gGustPeriodMs;

void fmStartShake(int durationMs, int strength, double gustPeriodMs) {
  if (!gShakeActive) gShakeState = 0;
  gShakeDurationMs = durationMs;
  gShakeStrength = strength;
  gGustPeriodMs = gustPeriodMs;
  gShakeActive = 1;
}

void fmShakeStep() {
  if (!gShakeActive) return;
  int32_t now = gClock.nowMs;
  switch (gShakeState) {
    case 0:
      gShakeStartMs = now;
      gShakeState = 1;
      break;
    case 1:
      for (double& g : gShakeGust) g = wpRandomBetween(-gShakeStrength, gShakeStrength) / 10.0;
      gGustStartMs = now;
      gShakeState = 2;
      break;
    case 2:
      for (int i = 0; i < 3; i++) gWind[i] += gShakeGust[i];
      if (now - gGustStartMs >= gGustPeriodMs) gShakeState = 1;
      break;
    default:
      gShakeActive = 0;
      for (double& g : gShakeGust) g = 0.0;
      return;
  }
  if (now - gShakeStartMs > gShakeDurationMs) gShakeState = 3;
}
