/*
 * Turns the pilot's stick, trims and switches into shared flight state. gFlightCtrl holds the
 * inputs and switches, gFmFlight the trims and auto-trim state, and gOwnPlane the aircraft's
 * limits and the resulting surface commands. The trim setters clamp to those limits, and
 * fmControlSurfaces later adds the stored trims to the stick. Engine requests made here end in
 * fcSetEngine, which the damage code also calls to stop engines that failed. Gear, propeller and
 * ballast changes update the plane's state bits and then set gPlaneStateDirty.
 */
#include "flight/controls.h"

#include <cmath>
#include <cstdlib>

#include "devices/devices.h"
#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "flight/aero.h"
#include "flight/damage.h"
#include "flight/engines.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/landing_gear.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/to_int.h"
#include "flight/plane_state.h"
#include "core/clock.h"
#include "core/console.h"
#include "weapons/weapons.h"

// The limit is symmetric, so one positive maximum per axis serves both directions: with a limit of
// 0.2, a step from 0.195 to 0.205 is stored as 0.2.
static double clampTrim(double v, double limit) {
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return v;
}

void fcRudderTrimRight() { gFmFlight.rudderTrim = clampTrim(gFmFlight.rudderTrim + 0.01, gOwnPlane.MaxRudderTrim); }
void fcRudderTrimLeft() { gFmFlight.rudderTrim = clampTrim(gFmFlight.rudderTrim - 0.01, gOwnPlane.MaxRudderTrim); }
void fcAileronTrimRight() { gFmFlight.aileronTrim = clampTrim(gFmFlight.aileronTrim + 0.01, gOwnPlane.MaxAilaronTrim); }
void fcAileronTrimLeft() { gFmFlight.aileronTrim = clampTrim(gFmFlight.aileronTrim - 0.01, gOwnPlane.MaxAilaronTrim); }
void fcElevatorTrimUp() {
  gFmFlight.elevatorTrim = clampTrim(gFmFlight.elevatorTrim + 0.01, gOwnPlane.MaxElevatorTrim);
}
void fcElevatorTrimDown() {
  gFmFlight.elevatorTrim = clampTrim(gFmFlight.elevatorTrim - 0.01, gOwnPlane.MaxElevatorTrim);
}

// Aileron trim keeps its value here.
int fcCenterTrims() {
  gFmFlight.elevatorTrim = gFmFlight.rudderTrim = 0.0;
  return 0;
}

void fcSetTrims(double elevator, double rudder) {
  fcSetElevatorTrim(elevator);
  fcSetRudderTrim(rudder);
}
void fcSetElevatorTrim(double v) { gFmFlight.elevatorTrim = clampTrim(v, gOwnPlane.MaxElevatorTrim); }
void fcSetRudderTrim(double v) { gFmFlight.rudderTrim = clampTrim(v, gOwnPlane.MaxRudderTrim); }
void fcSetAileronTrim(double v) { gFmFlight.aileronTrim = clampTrim(v, gOwnPlane.MaxAilaronTrim); }
double fcGetElevatorTrim() { return gFmFlight.elevatorTrim; }
double fcGetRudderTrim() { return gFmFlight.rudderTrim; }
double fcGetAileronTrim() { return gFmFlight.aileronTrim; }

// Switches an auto-trim mode on (capturing the pitch for the angle and speed
// modes) or, when any mode is on, off.
static int autoTrim(int mode, const char* text) {
  // An airship gets no auto-trim mode. Clearing the three fields also keeps fmControlSurfaces
  // reading its stick, which it ignores while a mode is set.
  if (gOwnPlane.planeKind == kKindAirship) {
    gFmFlight.autoTrimMode = gFmFlight.wingLeveller = gFmFlight.ballCentring = 0;
    return 0;
  }
  // A request for a different mode also lands here: asking for speed while level is on switches
  // level off, and a second request is needed to get speed.
  if (gFmFlight.autoTrimMode) {
    gFmFlight.autoTrimMode = gFmFlight.wingLeveller = gFmFlight.ballCentring = 0;
    apPrint(gConsoleChannel2, "\nAuto turned off");
    return 0;
  }
  apPrint(gConsoleChannel2, "\nAuto trim on %s", text);
  if (mode != kAutoTrimLevel) gFmFlight.pitchTarget = gOwnPlane.attitude[0];
  gFmFlight.autoTrimMode = mode;
  gFmFlight.wingLeveller = gFmFlight.ballCentring = 1;
  return 0;
}
int fcAutoTrimLevel() { return autoTrim(kAutoTrimLevel, "level"); }
int fcAutoTrimAngle() { return autoTrim(kAutoTrimAngle, "angle"); }
int fcAutoTrimSpeed() { return autoTrim(kAutoTrimSpeed, "speed"); }

// The centring springs of the stick grow with the square of the airspeed.
static void centringSprings() {
  const PlaneRecord& p = gOwnPlane;
  if (p.planeKind == kKindAirship) {
    ffSetCentering(0, 0, 0, 0);
    return;
  }
  double v = gFmStep.airspeedMph;
  // Simplifies to v squared / 9: 150 mph gives 2500 and 300 mph reaches the full 10000. The range
  // test on the next step sends larger values, and NaN, to 10000 before the integer cast.
  double spring = v * v * 10000 / 90000;
  int s = spring >= 0 && spring <= 10000 ? (int)spring : 10000;
  int second = s;
  // The stabiliser must be tested before the elevator. Its loss also sets the elevator's failed
  // bit through the implied damage, so the reverse order would give 0 instead of the full 10000.
  if ((uint32_t)p.failedSystems.value & kFailHorizontalStab)
    second = 10000;
  else if ((uint32_t)p.failedSystems.value & kFailElevator)
    second = 0;
  ffSetCentering(0, 0, second, s);
}

void fmControlSurfaces() {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  // After a bail-out the surfaces are neutral, and the return also skips the trims, the smoothing
  // and the spring update.
  if (p.stateFlags & kPlaneBailedOut) {
    p.elevatorCommand = p.aileronCommand = p.rudderCommand = 0.0;
    return;
  }
  double factors[3];
  // Effectiveness is looked up at the indicated airspeed, true speed times the square root of the
  // density ratio. The factors come back in the order elevator, rudder, aileron.
  fmControlEffect(fmToInt32(gFmStep.airspeedMph * gFmStep.densityRoot), factors);
  bool airship = p.planeKind == kKindAirship;
  double e = 0, a = 0, r = 0;
  // With an auto-trim mode on, the stick and rudder count as centred and the commands below come
  // from the trims alone.
  if (!gFmFlight.autoTrimMode) {
    e = c.elevator.value;
    // Except on an airship, the negative side of the elevator stops at 80 % of its travel.
    if (e < -800 && !airship) e = -800;
    a = c.aileron.value;
    r = c.rudder.value;
  }
  // An airship's stick moves the trims instead of the surfaces: full deflection of 1000 shifts a
  // trim by 0.01 per call. The inputs are then zeroed so that they do not act a second time in the
  // commands below.
  if (airship) {
    fcSetElevatorTrim(gFmFlight.elevatorTrim + e * 0.01 / 1000);
    fcSetRudderTrim(gFmFlight.rudderTrim - a * 0.01 / 1000);
    e = a = r = 0;
  }
  // The smoothed value follows in steps of 32 and rests once it is within 32 of the input. From 0
  // towards 1000 it reaches 992 after 31 calls and stays there. The commands below use e and r
  // directly, not these smoothed values.
  if (fabs(gFmFlight.smoothElevator - e) > 32) gFmFlight.smoothElevator += gFmFlight.smoothElevator < e ? 32 : -32;
  gFmFlight.smoothElevator = std::fmin(std::fmax(gFmFlight.smoothElevator, -1000.0), 1000.0);
  if (fabs(gFmFlight.smoothRudder - r) > 32) gFmFlight.smoothRudder += gFmFlight.smoothRudder < r ? 32 : -32;
  gFmFlight.smoothRudder = std::fmin(std::fmax(gFmFlight.smoothRudder, -1000.0), 1000.0);
  centringSprings();
  // The stick is scaled to a fraction and by the effectiveness; the trim is added unscaled, so it
  // keeps its full effect at speeds where the stick loses some.
  p.elevatorCommand = e / 1000 * factors[0] + gFmFlight.elevatorTrim;
  // The g limits come after the trim is added, so they cancel the whole command, trim included.
  // Just the sign that goes with the exceeded limit is blocked; the opposite command still passes.
  if (gFmStep.loadFactor > 6.8 && p.elevatorCommand < 0) p.elevatorCommand = 0.0;
  if (gFmStep.loadFactor < -3.5 && p.elevatorCommand > 0) p.elevatorCommand = 0.0;
  p.rudderCommand = r / 1000 * factors[1] + gFmFlight.rudderTrim;
  p.aileronCommand = a / 1000 * factors[2] - (airship ? 0.0 : gFmFlight.aileronTrim);
}

static bool engineFailed(int engine) {
  return ((uint32_t)gOwnPlane.failedSystems.value & failedEngineBit(engine)) != 0;
}

// A start that cannot be granted becomes a stop. fmApplySystemDamage relies on this: it passes an
// engine's own running value back in, and an engine whose failed bit has just been set is shut
// down.
int fcSetEngine(int engine, int on) {
  if (engine < 0 || engine >= kMaxEngines) return 0;
  PlaneRecord& p = gOwnPlane;
  StateVar& running = gFlightCtrl.engineRunning[engine];
  if (on && (engineFailed(engine) || gFmFlight.fuel == 0.0)) on = 0;
  // Reduced to 0 or 1 so that the comparison with the stored value recognises an unchanged state
  // and returns without a message.
  on = on ? 1 : 0;
  if (running.value == on) return 0;
  svSet(&running, on);
  apPrint(gConsoleChannel2, on ? "\nEng%d starts" : "\nEng%d stops", engine + 1);
  // Starting clears the stopped-propeller bit at once. Stopping leaves it alone, because the
  // propeller still has to run down; fmEngines sets the bit when it has.
  if (on) {
    plSetPlaneState(&p, kStatePropellerStopped << engine, 0);
    gPlaneStateDirty = 1;
  }
  return 0;
}

int fcToggleSelectedEngines() {
  for (int i = 0; i < gOwnPlane.engineCount && i < kMaxEngines; i++)
    if (gFlightCtrl.engineSelect[i].value) fcSetEngine(i, !gFlightCtrl.engineRunning[i].value);
  return 1;
}

int fcToggleEngine(int engine) {
  if (engine < 0 || engine >= kMaxEngines) return 1;
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  fcSetEngine(engine, !c.engineRunning[engine].value);
  // The value is read again because fcSetEngine may have refused the start. A refused engine takes
  // the path of a stopped one.
  if (c.engineRunning[engine].value) {
    svSet(&c.engineSelect[engine], 1);
    // Direction flips on each successful start, so a reversible engine alternates between ahead
    // and astern every time it is stopped and started with this control.
    if (p.engCanReverse[engine]) {
      p.engReversed[engine] = !p.engReversed[engine];
      apPrint(gConsoleChannel2, p.engReversed[engine] ? "\nEngine %d running astern" : "\nEngine %d running ahead",
              engine + 1);
    }
    return 1;
  }
  // A deselected engine no longer receives the throttle in fmEngines and keeps its last setting.
  svSet(&c.engineSelect[engine], 0);
  bool anyRunning = false;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) anyRunning |= c.engineRunning[i].value && !engineFailed(i);
  // WEP ends with the last running engine.
  if (!anyRunning && c.wep.value) {
    apPrint(gConsoleChannel2, "\n%.*s", kWepTextSize, p.wepOffText);
    svSet(&c.wep, 0);
  }
  return 1;
}

int fcStartEngine(int engine) {
  fcSetEngine(engine, 1);
  return 1;
}
int fcStopEngine(int engine) {
  fcSetEngine(engine, 0);
  return 1;
}
int fcStartAllEngines() {
  for (int i = 0; i < gOwnPlane.engineCount && i < kMaxEngines; i++) fcSetEngine(i, 1);
  return 1;
}
int fcStopAllEngines() {
  for (int i = 0; i < gOwnPlane.engineCount && i < kMaxEngines; i++) fcSetEngine(i, 0);
  return 1;
}

// Two budgets must both have something left: the time used since recovery, and the total remaining
// for the flight.
int fcWepAvailable() { return gOwnPlane.wepUsed < gOwnPlane.wepLimit && gOwnPlane.wepAvailable > 0; }

int fcSetWep(int on) {
  PlaneRecord& p = gOwnPlane;
  StateVar& wep = gFlightCtrl.wep;
  if (!on) {
    if (wep.value) {
      // The precision bounds the read to kWepTextSize characters, so a text that fills its field
      // needs no terminator.
      apPrint(gConsoleChannel2, "\n%.*s", kWepTextSize, p.wepOffText);
      svSet(&wep, 0);
    }
    return 0;
  }
  if (wep.value) return 0;
  if (fcWepAvailable()) {
    apPrint(gConsoleChannel2, "\n%.*s", kWepTextSize, p.wepOnText);
    svSet(&wep, 1);
  } else {
    apPrint(gConsoleChannel2, "\n%.*s", kWepTextSize, p.wepRefusedText);
  }
  return 0;
}

int fcToggleWep() { return fcSetWep(!gFlightCtrl.wep.value); }

int fcToggleGear() {
  PlaneRecord& p = gOwnPlane;
  if (!p.gearOperable || gFmFlight.gearStuck || p.groundStartSwitch.value) return 1;
  // The speed limit applies to lowering alone, and just when its bit is set in autoTrimGain; gear
  // that is already down can be raised at any speed.
  if ((gFlightCtrl.autoTrimGain.value & kLimitGearFlapSpeeds) && !p.gearDown.value &&
      gFmStep.airspeedMph * gFmStep.densityRoot > p.GearSpeedLimit)
    return 1;
  sdPlayGear();
  svToggle(&p.gearDown);
  plSetPlaneState(&p, kStateGearDown, p.gearDown.value);
  // Raising droppable gear releases it for good: it becomes inoperable, and both gear legs are
  // recorded as failed.
  if (!p.gearDown.value && p.LandingGearType == kGearDroppable) {
    p.gearOperable = 0;
    fmApplySystemDamage(kFailLeftGear | kFailRightGear);
  }
  gPlaneStateDirty = 1;
  return 1;
}

void fcToggleBayDoors() {
  StateVar& doors = gFlightCtrl.bayDoors;
  int32_t before = doors.value;
  svToggle(&doors);
  // Comparing the values keeps the message and the sound from following a refused toggle.
  if (doors.value != before) {
    apPrint(gConsoleChannel2, doors.value ? "\nBay Doors Opened" : "\nBay Doors Closed");
    sdPlayBombBay();
  }
  svClearChanged(&doors);
}

int fmDumpFuel() {
  if (gFmFlight.fuel > 0.05) gFmFlight.fuel = 0.05;
  return 0;
}

void fcEmergencyBallast() {
  int32_t& presses = gFmFlight.ballastPresses;
  int32_t now = gClock.nowMs;
  // The time is measured from the previous press, not the first. Presses at 0, 900 and 1800 ms
  // dump; at 0, 900 and 2000 ms the third counts as a first press again.
  presses = presses && now - gFmFlight.ballastLastMs <= 1000 ? presses + 1 : 1;
  gFmFlight.ballastLastMs = now;
  if (presses == 1) {
    apPrint(gConsoleChannel2, "\nEmergency jettison ordered");
    return;
  }
  if (presses == 2) {
    apPrint(gConsoleChannel2, "\nAre you sure Captain?");
    return;
  }
  apPrint(gConsoleChannel2, "\nAye aye Captain, dumping everything");
  PlaneRecord& p = gOwnPlane;
  for (int k = 0; k < p.NumGasCells && k < kMaxGasCells; k++) {
    // Venting is closed as the ballast starts to drop, cell by cell.
    p.gasVenting[k] = 0;
    p.ballastDropping[k] = 1;
    plSetPlaneState(&p, kStateSmokePoint << k, 1);
  }
  gPlaneStateDirty = 1;
  for (int i = 0; i < kLoadoutStations; i++) wpUnloadStation(i);
  for (int i = 0; i < kGunPositions; i++) wpStopTurretStation(i);
  fmDumpFuel();
  // Comes after the stations are unloaded, so the selection is stepped on the emptied loadout.
  wpStepOrdnanceSelection();
}

void fcSetWind(int x, int y, int z) {
  gFmSession.arenaWind[0] = x, gFmSession.arenaWind[1] = y, gFmSession.arenaWind[2] = z;
}

void fcSetCrashG(double g) { gFmSession.arenaCrashG = g; }
