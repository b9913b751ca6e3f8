/*
 * Runs the engines for one 40 ms step. fmEngineStep updates the WEP budgets, finds the thrust for
 * one engine, lets fmEngines move each engine's run fraction towards its throttle, and scales the
 * thrust by the result. fmEngines also handles oil leaks and fuel, and stops the engines when the
 * tank is empty. fmEngineHeat separately tracks temperature and oil pressure and can fail an
 * engine through the damage code, which stops it. The state lives in gFmFlight, gFmStep and
 * gFlightCtrl.
 */
#include "flight/engines.h"

#include <cmath>

#include "flight/biplane_failures.h"
#include "flight/damage.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/params_derive.h"
#include "flight/to_int.h"
#include "flight/plane_state.h"
#include "core/console.h"

// A full tank lost in 10 minutes through one leak.
static const double kLeakPerStep = 6.666666666666667e-05;

static bool failed(uint32_t bits) { return ((uint32_t)gOwnPlane.failedSystems.value & bits) != 0; }

// Bounded to the array size, so loops over the per-engine arrays stay inside them.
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
    gFmFlight.engineRun[i] = gFmFlight.engineRunBefore[i] = gFmStep.engineThrust[i] = 0.0;
    gFmFlight.engineThrottle[i] = 0.0;
    gFmStep.enginePercent[i] = 0;
    // 75 is also the lower bound to which fmEngineHeat cools an engine.
    gFmFlight.engineTemp[i] = 75.0;
    gFmFlight.oilQuantity[i] = gFmFlight.oilPressure[i] = 1.0;
  }
  gFmFlight.oilStarvation = 0.0;
  gFmFlight.engineRunAverage = 0.0;
  gFmFlight.engineCount = engineCount();
}

// Steps 1 to 3 of the WEP timing.
static void wepTiming() {
  PlaneRecord& p = gOwnPlane;
  bool anyRunning = false;
  for (int i = 0; i < engineCount(); i++)
    anyRunning |= gFlightCtrl.engineRunning[i].value && !failed(failedEngineBit(i));
  if (!anyRunning && gFlightCtrl.wep.value) wepOff();
  if (gFlightCtrl.wep.value) {
    p.wepUsed += 40;
    p.wepAvailable -= 40;
    // The flight's total is spent, so fcWepAvailable refuses from now on.
    if (p.wepAvailable <= 0) {
      apPrint(gConsoleChannel2, "\n%.*s", kWepTextSize, p.wepRefusedText);
      gFlightCtrl.wep.value = 0;
      p.wepRecoveryTimer = 0;
    }
  } else if (p.wepAvailable > 0) {
    // A used-up limit comes back in one piece, after the recovery time has passed. A partly used
    // one is paid back gradually: with a limit of 300000 and a recovery of 600000, 20 ms return
    // per 40 ms step.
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
  gFmStep.thrustPerEngine =
      block ? fmThrust(block, fmToInt32(p.position[2]), p.HorsePower, gFmStep.airspeed, p.IsJet) : 0.0;
  // WEP needs at least 90 % throttle.
  if (gFlightCtrl.throttle.value < 900 && gFlightCtrl.wep.value) wepOff();
  // A negative spool-up time marks an engine that runs at full throttle whatever the lever says;
  // fmEngines uses its absolute value for the rate.
  fmEngines(p.EngineSpoolupTime < 0 ? 1.0 : gFlightCtrl.throttle.value / 1000.0);
  for (int i = 0; i < kMaxEngines; i++) {
    // Adding 0.005 rounds to the nearest percent before truncation: 0.456 shows as 46.
    gFmStep.enginePercent[i] = fmToInt32((gFmFlight.engineRun[i] + 0.005) * 100);
    gFmStep.engineThrust[i] = gFmStep.thrustPerEngine * gFmFlight.engineRun[i];
    if (p.engReversed[i] == 1) gFmStep.engineThrust[i] = -gFmStep.engineThrust[i];
  }
}

int fmBurnFuel() {
  PlaneRecord& p = gOwnPlane;
  double divisor = gFmSession.fuelBurnDivisor > 0 ? gFmSession.fuelBurnDivisor : 1.0;
  // Stops once the tank is overdrawn; the amount below zero is reset further down.
  for (int i = 0; i < engineCount() && gFmFlight.fuel >= 0; i++)
    gFmFlight.fuel -= p.fuelBurnPerSec * gFmFlight.engineRun[i] * kStepSeconds / divisor;
  if (p.planeKind != kKindAirship) {
    // One leak drains 1/15000 of a tank per step, and 15000 steps of 40 ms are the ten minutes.
    // The wing tanks count for monoplanes alone; the centre tank counts for other planes too.
    if (p.airframeClass == kAirframeMonoplane)
      gFmFlight.fuel -= kLeakPerStep * (failed(kFailLeftTank) + failed(kFailRightTank));
    gFmFlight.fuel -= kLeakPerStep * failed(kFailCentreTank);
  }
  if (gFmFlight.fuel < 0) {
    gFmFlight.fuel = 0.0;
    return 0;
  }
  return 1;
}

int fmOilLeak(int engine) {
  if (engine < 0 || engine >= kMaxEngines || gFmFlight.oilQuantity[engine] <= 0) return 0;
  double loss = 0.04 * gFmFlight.engineRun[engine];
  // The floor lets a stopped engine go on leaking. With a capacity of 10, a full-power engine
  // loses 0.004 per step and is dry after 250 steps, or 10 seconds.
  if (loss < 0.004) loss = 0.004;
  if (gOwnPlane.OilCapacity > 0) gFmFlight.oilQuantity[engine] -= loss / gOwnPlane.OilCapacity;
  if (gFmFlight.oilQuantity[engine] <= 0) {
    gFmFlight.oilQuantity[engine] = 0.0;
    return 0;
  }
  return 1;
}

void fmEngines(double throttle) {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  int n = engineCount();
  // Looks at the throttles left by the previous step, since the loop below has not yet updated
  // them.
  if (c.wep.value)
    for (int i = 0; i < n; i++)
      if (c.engineRunning[i].value && gFmFlight.engineThrottle[i] < 0.9) {
        wepOff();
        break;
      }
  const PlaneParams* block = fmPlaneBlock();
  double f = block ? fmWepFactor(block, fmToInt32(p.position[2])) : 1.0;
  for (int i = 0; i < n; i++) {
    // An engine that is not selected keeps the throttle it last had.
    if (c.engineSelect[i].value) gFmFlight.engineThrottle[i] = p.EngRunningPer[i] * throttle;
    double target = f * gFmFlight.engineThrottle[i];
    if (target < 0.01) target = 0.01;
    if (!c.engineRunning[i].value) {
      target = 0.0;
      // A failed engine halts at once, while one that was switched off runs down at the spool
      // rate.
      if (failed(failedEngineBit(i))) gFmFlight.engineRun[i] = 0.0;
    } else if (gFmStep.loadFactor < p.EngineCutoutG) {
      // Below its cut-out g the engine drops towards idle but stays switched on, so it recovers
      // when the load returns.
      target = 0.01;
    }
    // A spool-up time of 0 moves the engine to its target at once.
    double rate = p.EngineSpoolupTime != 0.0 ? 1 / (25 * fabs(p.EngineSpoolupTime)) : 1.0;
    double d = fabs(target - gFmFlight.engineRun[i]);
    // Within 0.4 of the target the step shrinks with the distance. A spool-up time of 4 s gives
    // 0.01 per step, but 0.005 at a distance of 0.2.
    if (d < 0.4) rate = rate * d / 0.4;
    if (gFmFlight.engineRun[i] > target) {
      gFmFlight.engineRun[i] = std::fmax(gFmFlight.engineRun[i] - rate, target);
    } else if (gFmFlight.engineRun[i] < target) {
      gFmFlight.engineRun[i] = std::fmin(gFmFlight.engineRun[i] + rate, target);
    }
    if (!c.engineRunning[i].value) {
      // The shrinking step approaches 0 without arriving, so the run-down ends at 0.01. Comparing
      // with the previous step makes the propeller-stopped bit and the dirty flag fire once.
      if (gFmFlight.engineRun[i] < 0.01 && gFmFlight.engineRunBefore[i] >= 0.01) {
        plSetPlaneState(&p, kStatePropellerStopped << i, 1);
        gFmFlight.engineRun[i] = 0.0;
        gPlaneStateDirty = 1;
      }
    } else if (gFmFlight.engineRun[i] < 0.01) {
      // Holds a running engine at 1 % or more, which keeps it clear of the stopped threshold
      // above.
      gFmFlight.engineRun[i] = 0.01;
    }
  }
  for (int i = 0; i < gFmFlight.engineCount && i < kMaxEngines; i++) {
    if (failed(failedEngineBit(i))) c.engineRunning[i].value = 0;
    if (failed(oilLeakBit(i))) fmOilLeak(i);
  }
  if (!fmBurnFuel()) {
    for (int i = 0; i < kMaxEngines; i++) {
      // Burning continues to fail while engines run down on an empty tank; remembering the old
      // state limits the message to engines that were still on.
      bool was = c.engineRunning[i].value != 0;
      svSet(&c.engineRunning[i], 0);
      if (was) apPrint(gConsoleChannel2, "\nEng%d stops", i + 1);
    }
  }
  double sum = 0.0;
  for (int i = 0; i < n; i++) sum += gFmFlight.engineRun[i];
  gFmFlight.engineRunAverage = n > 0 ? sum / n : 0.0;
  // Must stay last, because the stop test above needs the values of the step before.
  for (int i = 0; i < kMaxEngines; i++) gFmFlight.engineRunBefore[i] = gFmFlight.engineRun[i];
}

void fmEngineHeat() {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  for (int i = 0; i < engineCount(); i++) {
    if (!c.engineRunning[i].value || failed(failedEngineBit(i))) continue;
    // WEP heats an engine by 75 degrees over wepLimit, the span from 75 to 150, and recovery
    // removes the same amount over wepRecovery.
    if (c.wep.value)
      gFmFlight.engineTemp[i] += p.wepLimit > 0 ? 75.0 * 40 / p.wepLimit : 0.0;
    else
      gFmFlight.engineTemp[i] -= p.wepRecovery != 0 ? 75.0 * 40 / p.wepRecovery : 75 * 8e-05;
    // No pressure at all adds 0.1 per step, and 0.25 adds 0.05. The pressure used is the one left
    // by the previous step, as it is recomputed further down.
    if (gFmFlight.oilPressure[i] < 0.5)
      gFmFlight.engineTemp[i] += (0.5 - gFmFlight.oilPressure[i]) / 0.5 * (40.0 / 30000) * 75;
    if (gFmFlight.tankFire) gFmFlight.engineTemp[i] += 0.2;
    gFmFlight.engineTemp[i] = std::fmin(std::fmax(gFmFlight.engineTemp[i], 75.0), 150.0);
    // Negative g builds up starvation by 40 at a time, and it drains four times as fast. At 10000,
    // half its ceiling, the oil pressure is half the remaining oil quantity.
    if (gFmStep.loadFactor < -0.5)
      gFmFlight.oilStarvation = std::fmin(gFmFlight.oilStarvation + 40, 20000.0);
    else
      gFmFlight.oilStarvation = std::fmax(gFmFlight.oilStarvation - 160, 0.0);
    gFmFlight.oilPressure[i] =
        std::fmin(std::fmax((20000 - gFmFlight.oilStarvation) / 20000 * gFmFlight.oilQuantity[i], 0.0), 100.0);
    // The damage call sets the failed bit and stops the engine through fcSetEngine; zeroing the
    // run fraction skips the run-down.
    if (gFmFlight.engineTemp[i] >= 150.0) {
      if (!failed(failedEngineBit(i))) fmApplySystemDamage(failedEngineBit(i));
      gFmFlight.engineRun[i] = 0.0;
      gPlaneStateDirty = 1;
    }
  }
  if (c.wep.value) {
    bool hot = false;
    // One hot engine ends WEP for the aircraft, 5 degrees short of the temperature at which
    // engines fail.
    for (int i = 0; i < engineCount(); i++) hot |= gFmFlight.engineTemp[i] > 145;
    if (hot) wepOff();
  }
}
