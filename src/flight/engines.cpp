#include "flight/engines.h"

#include <cmath>

#include "flight/biplane_failures.h"
#include "flight/damage.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/params_derive.h"
#include "flight/to_int.h"
#include "flight/plane_state.h"
#include "core/console.h"

double gEngineRun[kMaxEngines];
double gEngineRunBefore[kMaxEngines];
double gEngineThrottle[kMaxEngines];
double gEngineRunAverage;
int32_t gEnginePercent[kMaxEngines];
double gThrustPerEngine;
double gEngineThrust[kMaxEngines];
double gEngineTemp[kMaxEngines];
double gOilQuantity[kMaxEngines];
double gOilPressure[kMaxEngines];
double gOilStarvation;
int32_t gEngineCount;
double gFuelBurnDivisor = 1.0;

// A full tank lost in 10 minutes through one leak.
static const double kLeakPerStep = 6.666666666666667e-05;

static bool failed(int bit) { return (gOwnPlane.failedSystems.value >> bit) & 1; }

static int engineCount() {
  int n = gOwnPlane.engineCount;
  return n < 0 ? 0 : n > kMaxEngines ? kMaxEngines : n;
}

static void wepOff() {
  apPrint(gConsoleChannel2, "\n%.*s", kWepTextSize, gOwnPlane.wepOffText);
  svSet(&gFlightCtrl.wep, 0);
}

void fmResetEngines() {
  for (int i = 0; i < kMaxEngines; i++) {
    gEngineRun[i] = gEngineRunBefore[i] = gEngineThrust[i] = 0.0;
    gEngineThrottle[i] = 0.0;
    gEnginePercent[i] = 0;
    gEngineTemp[i] = 75.0;
    gOilQuantity[i] = gOilPressure[i] = 1.0;
  }
  gOilStarvation = 0.0;
  gEngineRunAverage = 0.0;
  gEngineCount = engineCount();
}

// Steps 1 to 3 of the WEP timing.
static void wepTiming() {
  PlaneRecord& p = gOwnPlane;
  bool anyRunning = false;
  for (int i = 0; i < engineCount(); i++) anyRunning |= gFlightCtrl.engineRunning[i].value && !failed(i);
  if (!anyRunning && gFlightCtrl.wep.value) wepOff();
  if (gFlightCtrl.wep.value) {
    p.wepUsed += 40;
    p.wepAvailable -= 40;
    if (p.wepAvailable <= 0) {
      apPrint(gConsoleChannel2, "\n%.*s", kWepTextSize, p.wepRefusedText);
      gFlightCtrl.wep.value = 0;
      p.wepRecoveryTimer = 0;
    }
  } else if (p.wepAvailable > 0) {
    if (p.wepUsed >= p.wepLimit) {
      p.wepRecoveryTimer += 40;
      if (p.wepRecoveryTimer > p.wepRecovery) p.wepUsed = 0;
    } else if (p.wepUsed > 0 && p.wepRecovery > 0) {
      p.wepUsed -= fmToInt32(40.0 * p.wepLimit / p.wepRecovery);
    }
  }
}

void fmEngineStep() {
  PlaneRecord& p = gOwnPlane;
  wepTiming();
  const PlaneParams* block = fmPlaneBlock();
  gThrustPerEngine = block ? fmThrust(block, fmToInt32(p.position[2]), p.HorsePower, gAirspeed, p.IsJet) : 0.0;
  if (gFlightCtrl.throttle.value < 900 && gFlightCtrl.wep.value) wepOff();
  fmEngines(p.EngineSpoolupTime < 0 ? 1.0 : gFlightCtrl.throttle.value / 1000.0);
  for (int i = 0; i < kMaxEngines; i++) {
    gEnginePercent[i] = fmToInt32((gEngineRun[i] + 0.005) * 100);
    gEngineThrust[i] = gThrustPerEngine * gEngineRun[i];
    if (p.engReversed[i] == 1) gEngineThrust[i] = -gEngineThrust[i];
  }
}

int fmBurnFuel() {
  PlaneRecord& p = gOwnPlane;
  double divisor = gFuelBurnDivisor > 0 ? gFuelBurnDivisor : 1.0;
  for (int i = 0; i < engineCount() && gFuel >= 0; i++)
    gFuel -= p.fuelBurnPerSec * gEngineRun[i] * kStepSeconds / divisor;
  if (p.planeKind != kKindAirship) {
    if (p.airframeClass == 0) gFuel -= kLeakPerStep * (failed(14) + failed(15));
    gFuel -= kLeakPerStep * failed(16);
  }
  if (gFuel < 0) {
    gFuel = 0.0;
    return 0;
  }
  return 1;
}

int fmOilLeak(int engine) {
  if (engine < 0 || engine >= kMaxEngines || gOilQuantity[engine] <= 0) return 0;
  double loss = 0.04 * gEngineRun[engine];
  if (loss < 0.004) loss = 0.004;
  if (gOwnPlane.OilCapacity > 0) gOilQuantity[engine] -= loss / gOwnPlane.OilCapacity;
  if (gOilQuantity[engine] <= 0) {
    gOilQuantity[engine] = 0.0;
    return 0;
  }
  return 1;
}

void fmEngines(double throttle) {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  int n = engineCount();
  if (c.wep.value)
    for (int i = 0; i < n; i++)
      if (c.engineRunning[i].value && gEngineThrottle[i] < 0.9) {
        wepOff();
        break;
      }
  const PlaneParams* block = fmPlaneBlock();
  double f = block ? fmWepFactor(block, fmToInt32(p.position[2])) : 1.0;
  for (int i = 0; i < n; i++) {
    if (c.engineSelect[i].value) gEngineThrottle[i] = p.EngRunningPer[i] * throttle;
    double target = f * gEngineThrottle[i];
    if (target < 0.01) target = 0.01;
    if (!c.engineRunning[i].value) {
      target = 0.0;
      if (failed(i)) gEngineRun[i] = 0.0;
    } else if (gLoadFactor < p.EngineCutoutG) {
      target = 0.01;
    }
    // A spool-up time of 0 moves the engine to its target at once.
    double rate = p.EngineSpoolupTime != 0.0 ? 1 / (25 * fabs(p.EngineSpoolupTime)) : 1.0;
    double d = fabs(target - gEngineRun[i]);
    if (d < 0.4) rate = rate * d / 0.4;
    if (gEngineRun[i] > target) {
      gEngineRun[i] = std::fmax(gEngineRun[i] - rate, target);
    } else if (gEngineRun[i] < target) {
      gEngineRun[i] = std::fmin(gEngineRun[i] + rate, target);
    }
    if (!c.engineRunning[i].value) {
      if (gEngineRun[i] < 0.01 && gEngineRunBefore[i] >= 0.01) {
        plSetPlaneState(&p, 1u << i, 1);
        gEngineRun[i] = 0.0;
        gPlaneStateDirty = 1;
      }
    } else if (gEngineRun[i] < 0.01) {
      gEngineRun[i] = 0.01;
    }
  }
  for (int i = 0; i < gEngineCount && i < kMaxEngines; i++) {
    if (failed(i)) c.engineRunning[i].value = 0;
    if (failed(4 + i)) fmOilLeak(i);
  }
  if (!fmBurnFuel()) {
    for (int i = 0; i < kMaxEngines; i++) {
      bool was = c.engineRunning[i].value != 0;
      svSet(&c.engineRunning[i], 0);
      if (was) apPrint(gConsoleChannel2, "\nEng%d stops", i + 1);
    }
  }
  double sum = 0.0;
  for (int i = 0; i < n; i++) sum += gEngineRun[i];
  gEngineRunAverage = n > 0 ? sum / n : 0.0;
  for (int i = 0; i < kMaxEngines; i++) gEngineRunBefore[i] = gEngineRun[i];
}

void fmEngineHeat() {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  for (int i = 0; i < engineCount(); i++) {
    if (!c.engineRunning[i].value || failed(i)) continue;
    if (c.wep.value)
      gEngineTemp[i] += p.wepLimit > 0 ? 75.0 * 40 / p.wepLimit : 0.0;
    else
      gEngineTemp[i] -= p.wepRecovery != 0 ? 75.0 * 40 / p.wepRecovery : 75 * 8e-05;
    if (gOilPressure[i] < 0.5) gEngineTemp[i] += (0.5 - gOilPressure[i]) / 0.5 * (40.0 / 30000) * 75;
    if (gTankFire) gEngineTemp[i] += 0.2;
    gEngineTemp[i] = std::fmin(std::fmax(gEngineTemp[i], 75.0), 150.0);
    if (gLoadFactor < -0.5)
      gOilStarvation = std::fmin(gOilStarvation + 40, 20000.0);
    else
      gOilStarvation = std::fmax(gOilStarvation - 160, 0.0);
    gOilPressure[i] = std::fmin(std::fmax((20000 - gOilStarvation) / 20000 * gOilQuantity[i], 0.0), 100.0);
    if (gEngineTemp[i] >= 150.0) {
      if (!failed(i)) fmApplySystemDamage(1u << i);
      gEngineRun[i] = 0.0;
      gPlaneStateDirty = 1;
    }
  }
  if (c.wep.value) {
    bool hot = false;
    for (int i = 0; i < engineCount(); i++) hot |= gEngineTemp[i] > 145;
    if (hot) wepOff();
  }
}
