#include "flight/controls.h"

#include <cmath>
#include <cstdlib>

#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "flight/aero.h"
#include "flight/damage.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "scene/plane_state_stub.h"
#include "shell/clock.h"
#include "ui/print_stub.h"
#include "weapons/flight_weapons_stub.h"

double gSmoothElevator, gSmoothRudder;

static double clampTrim(double v, double limit) {
  if (v > limit) return limit;
  if (v < -limit) return -limit;
  return v;
}

void fcRudderTrimRight() { gRudderTrim = clampTrim(gRudderTrim + 0.01, gOwnPlane.MaxRudderTrim); }
void fcRudderTrimLeft() { gRudderTrim = clampTrim(gRudderTrim - 0.01, gOwnPlane.MaxRudderTrim); }
void fcAileronTrimRight() { gAileronTrim = clampTrim(gAileronTrim + 0.01, gOwnPlane.MaxAilaronTrim); }
void fcAileronTrimLeft() { gAileronTrim = clampTrim(gAileronTrim - 0.01, gOwnPlane.MaxAilaronTrim); }
void fcElevatorTrimUp() { gElevatorTrim = clampTrim(gElevatorTrim + 0.01, gOwnPlane.MaxElevatorTrim); }
void fcElevatorTrimDown() { gElevatorTrim = clampTrim(gElevatorTrim - 0.01, gOwnPlane.MaxElevatorTrim); }

int fcCenterTrims() {
  gElevatorTrim = gRudderTrim = 0.0;
  return 0;
}

void fcSetTrims(double elevator, double rudder) {
  fcSetElevatorTrim(elevator);
  fcSetRudderTrim(rudder);
}
void fcSetElevatorTrim(double v) { gElevatorTrim = clampTrim(v, gOwnPlane.MaxElevatorTrim); }
void fcSetRudderTrim(double v) { gRudderTrim = clampTrim(v, gOwnPlane.MaxRudderTrim); }
void fcSetAileronTrim(double v) { gAileronTrim = clampTrim(v, gOwnPlane.MaxAilaronTrim); }
double fcGetElevatorTrim() { return gElevatorTrim; }
double fcGetRudderTrim() { return gRudderTrim; }
double fcGetAileronTrim() { return gAileronTrim; }

// Switches an auto-trim mode on (capturing the pitch for the angle and speed
// modes) or, when any mode is on, off.
static int autoTrim(int mode, const char* text) {
  if (gOwnPlane.planeKind == kKindAirship) {
    gAutoTrimMode = gWingLeveller = gBallCentring = 0;
    return 0;
  }
  if (gAutoTrimMode) {
    gAutoTrimMode = gWingLeveller = gBallCentring = 0;
    apPrint(gConsoleChannel2, "\nAuto turned off");
    return 0;
  }
  apPrint(gConsoleChannel2, "\nAuto trim on %s", text);
  if (mode != 1) gPitchTarget = gOwnPlane.attitude[0];
  gAutoTrimMode = mode;
  gWingLeveller = gBallCentring = 1;
  return 0;
}
int fcAutoTrimLevel() { return autoTrim(1, "level"); }
int fcAutoTrimAngle() { return autoTrim(2, "angle"); }
int fcAutoTrimSpeed() { return autoTrim(3, "speed"); }

// The centring springs of the stick grow with the square of the airspeed.
static void centringSprings() {
  const PlaneRecord& p = gOwnPlane;
  if (p.planeKind == kKindAirship) {
    ffSetCentering(0, 0, 0, 0);
    return;
  }
  double v = gAirspeedMph;
  int s = (int)(v * v * 10000 / 90000);
  if (s < 0 || s > 10000) s = 10000;
  int second = s;
  if (p.failedSystems.value & 0x200)
    second = 10000;
  else if (p.failedSystems.value & 0x100)
    second = 0;
  ffSetCentering(0, 0, second, s);
}

void fmControlSurfaces() {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  if (p.stateFlags & kPlaneBailedOut) {
    p.elevatorCommand = p.aileronCommand = p.rudderCommand = 0.0;
    return;
  }
  double factors[3];
  fmControlEffect((int)(gAirspeedMph * gDensityRoot), factors);
  bool airship = p.planeKind == kKindAirship;
  double e = 0, a = 0, r = 0;
  if (!gAutoTrimMode) {
    e = c.elevator.value;
    if (e < -800 && !airship) e = -800;
    a = c.aileron.value;
    r = c.rudder.value;
  }
  if (airship) {
    fcSetElevatorTrim(gElevatorTrim + e * 0.01 / 1000);
    fcSetRudderTrim(gRudderTrim - a * 0.01 / 1000);
    e = a = r = 0;
  }
  if (fabs(gSmoothElevator - e) > 32) gSmoothElevator += gSmoothElevator < e ? 32 : -32;
  gSmoothElevator = std::fmin(std::fmax(gSmoothElevator, -1000.0), 1000.0);
  if (fabs(gSmoothRudder - r) > 32) gSmoothRudder += gSmoothRudder < r ? 32 : -32;
  gSmoothRudder = std::fmin(std::fmax(gSmoothRudder, -1000.0), 1000.0);
  centringSprings();
  p.elevatorCommand = e / 1000 * factors[0] + gElevatorTrim;
  if (gLoadFactor > 6.8 && p.elevatorCommand < 0) p.elevatorCommand = 0.0;
  if (gLoadFactor < -3.5 && p.elevatorCommand > 0) p.elevatorCommand = 0.0;
  p.rudderCommand = r / 1000 * factors[1] + gRudderTrim;
  p.aileronCommand = a / 1000 * factors[2] - (airship ? 0.0 : gAileronTrim);
}

static bool engineFailed(int engine) { return (gOwnPlane.failedSystems.value >> engine) & 1; }

int fcSetEngine(int engine, int on) {
  if (engine < 0 || engine >= kMaxEngines) return 0;
  PlaneRecord& p = gOwnPlane;
  StateVar& running = gFlightCtrl.engineRunning[engine];
  if (on && (engineFailed(engine) || gFuel == 0.0)) on = 0;
  on = on ? 1 : 0;
  if (running.value == on) return 0;
  svSet(&running, on);
  apPrint(gConsoleChannel2, on ? "\nEng%d starts" : "\nEng%d stops", engine + 1);
  if (on) {
    plSetPlaneState(&p, 1u << engine, 0);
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
  if (c.engineRunning[engine].value) {
    svSet(&c.engineSelect[engine], 1);
    if (p.engCanReverse[engine]) {
      p.engReversed[engine] = !p.engReversed[engine];
      apPrint(gConsoleChannel2, p.engReversed[engine] ? "\nEngine %d running astern" : "\nEngine %d running ahead",
              engine + 1);
    }
    return 1;
  }
  svSet(&c.engineSelect[engine], 0);
  bool anyRunning = false;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) anyRunning |= c.engineRunning[i].value && !engineFailed(i);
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

int fcWepAvailable() { return gOwnPlane.wepUsed < gOwnPlane.wepLimit && gOwnPlane.wepAvailable > 0; }

int fcSetWep(int on) {
  PlaneRecord& p = gOwnPlane;
  StateVar& wep = gFlightCtrl.wep;
  if (!on) {
    if (wep.value) {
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
  if (!p.gearOperable || p.groundStartSwitch.value) return 1;
  if ((gFlightCtrl.autoTrimGain.value & 1) && !p.gearDown.value && gAirspeedMph * gDensityRoot > p.GearSpeedLimit)
    return 1;
  sdPlayGear();
  svToggle(&p.gearDown);
  plSetPlaneState(&p, 0x10, p.gearDown.value);
  if (!p.gearDown.value && p.LandingGearType == 4) {
    p.gearOperable = 0;
    fmApplySystemDamage(0x40000000u | 0x20000000u);
  }
  gPlaneStateDirty = 1;
  return 1;
}

void fcToggleBayDoors() {
  StateVar& doors = gFlightCtrl.bayDoors;
  int32_t before = doors.value;
  svToggle(&doors);
  if (doors.value != before) {
    apPrint(gConsoleChannel2, doors.value ? "\nBay Doors Opened" : "\nBay Doors Closed");
    sdPlayBombBay();
  }
  svClearChanged(&doors);
}

int fmDumpFuel() {
  if (gFuel > 0.05) gFuel = 0.05;
  return 0;
}

void fcEmergencyBallast() {
  static int32_t presses, lastMs;
  int32_t now = gClock.nowMs;
  presses = presses && now - lastMs <= 1000 ? presses + 1 : 1;
  lastMs = now;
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
    p.gasVenting[k] = 0;
    p.ballastDropping[k] = 1;
    plSetPlaneState(&p, 0x4000u << k, 1);
  }
  gPlaneStateDirty = 1;
  for (int i = 0; i < kLoadoutStations; i++) wpUnloadStation(i);
  for (int i = 0; i < kGunPositions; i++) wpStopTurretStation(i);
  fmDumpFuel();
  wpStepOrdnanceSelection();
}

void fcSetWind(int x, int y, int z) { gArenaWind[0] = x, gArenaWind[1] = y, gArenaWind[2] = z; }

void fcSetCrashG(double g) { gArenaCrashG = g; }
