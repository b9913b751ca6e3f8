/*
 * Flies one aircraft through the game's flight model in fixed 40 ms steps and turns its state into
 * CSV rows. labStart loads the data on first use, prepares the controls and places the aircraft;
 * after it has succeeded, labStep is called once per frame to advance the model and fill a LabRow,
 * which labPrintRow writes out. The aircraft, its controls and the flight state are globals, so
 * there is one flight at a time and a new labStart replaces the last. gLabVelocity carries the
 * velocity from one step to the next.
 */
#include "lab.h"

#include <cmath>
#include <cstring>

#include "flight/aero.h"
#include "flight/chute.h"
#include "flight/controls.h"
#include "flight/damage.h"
#include "flight/easy_mode.h"
#include "flight/coords.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_start.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/gauges.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/shake.h"
#include "flight/surface.h"
#include "platform/os/pf_file.h"
#include "core/clock.h"
#include "core/session_flags.h"
#include "scene/archives.h"
#include "flight/plane_state.h"

static const double kDegree = 180 / 3.14159;
// The laboratory flies offline.
static const FmInputs kLabInputs = {};
// The field's surface: a runway.
static const int32_t kRunwaySurface = kSurfaceRunway;
// The velocity after the last step, for the sideways load.
static double gLabVelocity[3];

// Can be called again for another run. On false, why holds the reason and the aircraft must not be
// stepped, as the globals may be half prepared.
bool labStart(const LabSetup& setup, std::string* why) {
  static bool loaded;
  // Marked as loaded only after both the data file and the archive were found, so a failed call
  // tries again next time. The files are looked for in the current folder.
  if (!loaded) {
    if (pfPathKind("MISC.BIN") != PF_PATH_FILE) {
      *why = "no MISC.BIN in the program folder";
      return false;
    }
    pdLoadMisc();
    // The aircraft's model gives the wheels and the airframe's extremes.
    obOpenArchives("def3d.trn", "def3d.tex");
    if (!obGetModelArchive()) {
      *why = "no object archive def3d.trn in the program folder";
      return false;
    }
    loaded = true;
  }
  int plane = fcFindPlaneType(setup.plane.c_str());
  if (plane < 0) {
    *why = "no aircraft type \"" + setup.plane + "\" in MISC.BIN; the types are:";
    for (int i = 0; i < kMaxPlaneTypes; i++)
      if (gPlaneTypes[i].present)
        *why += " " + std::string(gPlaneTypes[i].name, strnlen(gPlaneTypes[i].name, sizeof gPlaneTypes[i].name));
    return false;
  }
  // Applies to air starts only; a start on the field ignores the altitude.
  if (!setup.field && (setup.altitude <= 0 || setup.altitude >= 80000)) {
    *why = "the altitude must lie above 0 and below 80000 ft";
    return false;
  }
  if (plAttachShape(plane, &gOwnPlane) < 0) {
    *why = "no model for \"" + setup.plane + "\" in def3d.trn";
    return false;
  }
  fcCreateFlightCtrl();
  if (fcCreateFlightSwitches() < 0) {
    *why = "out of memory";
    return false;
  }
  // The stick starts centred; the air start sets the throttle.
  svSet(&gFlightCtrl.elevator, 0);
  svSet(&gFlightCtrl.aileron, 0);
  svSet(&gFlightCtrl.rudder, 0);
  fmSetFlatWorld(1, 0.0, kRunwaySurface);
  // Zero tells a field start from an air start. The fraction of a foot is dropped.
  gFmFlight.airStartAltitude = setup.field ? 0 : (int32_t)setup.altitude;
  const double position[3] = {0, 0, 0};
  const double attitude[3] = {0, 0, setup.heading / kDegree};
  fcSetWind(0, 0, 0);
  // Every run starts in calm air: no shake of an earlier run goes on.
  gFmFlight.shakeActive = gFmFlight.shakeState = 0;
  gFmFlight.shakeGust[0] = gFmFlight.shakeGust[1] = gFmFlight.shakeGust[2] = 0;
  gFlying = 1;
  // Every run starts in the full flight model; a script may switch easy mode on.
  if (gOwnPlane.easyModeSwitch.value) fmSetDweebMode(0);
  int result = fcStartFlightAt(plane, setup.fuel, position, attitude);
  if (result < 0) {
    *why = result == -1 ? "the type has no parameter block" : "the type's parameters cannot be flown";
    return false;
  }
  // The first step places the aircraft (air start at 160 mph indicated); the
  // requested true airspeed replaces that speed.
  fmStep(kLabInputs);
  // The velocity before the first labStep. Without it the first row would compare against the end
  // of the previous run.
  memcpy(gLabVelocity, gOwnPlane.velocity, sizeof gLabVelocity);
  if (setup.field) return true;
  // The speed lies along the nose in the aircraft's own axes and is then rotated into the world's.
  // The body matrix belongs to the step just done, so this cannot move ahead of it.
  double v[3] = {0, setup.speedMph * kFeetPerMile, 0};
  mxRotate(v, gFmStep.bodyMatrix);
  memcpy(gOwnPlane.velocity, v, sizeof v);
  // The baseline has to follow the new speed, or the jump to it would count as acceleration in the
  // first row.
  memcpy(gLabVelocity, v, sizeof v);
  return true;
}

// The stall warning of the fly step: the larger wing angle within 6 degrees
// of the stall, above 40 mph.
static bool stallWarning() {
  double a = std::fmax(gFmStep.leftWingAoa, gFmStep.rightWingAoa);
  // The constant is 6 degrees in radians: with a stall angle of 0.30 the warning begins above
  // about 0.195. After a bail-out there is no warning.
  return a > gOwnPlane.maxAoaRad - 0.10471966666666666 && gFmStep.airspeedMph > 40 &&
         !(gOwnPlane.stateFlags & kPlaneBailedOut);
}

void labStep(double time, LabRow* row) {
  PlaneRecord& p = gOwnPlane;
  // One frame of 40 ms: the flight model's step, then the parachute.
  gClock.frameMs = 40;
  gClock.nowMs += 40;
  // Copied before the step can change it, so the side load is measured along the side axis as it
  // was when the step began.
  double side[3] = {gFmStep.bodySide[0], gFmStep.bodySide[1], gFmStep.bodySide[2]};
  // Once the flight has ended the aircraft is no longer advanced, while an open parachute goes on
  // moving.
  if (!p.flightEnded.value && gFlying) fmStep(kLabInputs);
  if (gChuteActive) fmChuteStep();
  fmRadiansToAngles(p.attitude, p.angles16);
  fmGauges();
  row->time = time;
  row->x = p.position[0];
  row->y = p.position[1];
  row->altitude = p.position[2];
  row->tas = gFmStep.airspeedMphExact;
  // Indicated speed is true speed times the root of the air density ratio: 250 mph with a root of
  // 0.8 reads 200.
  row->ias = gFmStep.airspeedMphExact * gFmStep.densityRoot;
  // Feet per second to feet per minute: 25 becomes 1500.
  row->climb = p.velocity[2] * 60;
  row->pitch = p.attitude[0] * kDegree;
  // remainder folds the roll into -180 to 180 degrees: 3.5 radians, about 200.5 degrees, becomes
  // about -159.5.
  row->roll = remainder(p.attitude[1], 2 * 3.14159) * kDegree;
  double heading = fmod(p.attitude[2] * kDegree, 360.0);
  // fmod keeps a negative sign, so -90 is turned into 270 here.
  row->heading = heading < 0 ? heading + 360 : heading;
  row->aoa = p.liftAoa * kDegree;
  row->load = gFmStep.loadFactor;
  double felt[3];
  // Acceleration from the change over one step: a gain of 0.4 ft/s in 0.04 s is 10 ft/s².
  for (int i = 0; i < 3; i++) felt[i] = (p.velocity[i] - gLabVelocity[i]) / 0.04;
  // The pilot feels the support against gravity as well. In steady flight with wings level only
  // this upward part is left, and across the level side axis it adds nothing.
  felt[2] += kGravity;
  row->sideLoad = mxDot(felt, side) / 1000 / kGravity;
  // Must follow the loop above, which still needs the previous velocity.
  memcpy(gLabVelocity, p.velocity, sizeof gLabVelocity);
  row->throttle = gFlightCtrl.throttle.value;
  row->fuel = gFmFlight.fuel;
  row->engineCount = p.engineCount;
  for (int i = 0; i < kMaxEngines; i++) {
    row->enginePercent[i] = gFmStep.enginePercent[i];
    row->engineRunning[i] = gFlightCtrl.engineRunning[i].value;
  }
  // One letter per condition that holds, in this fixed order. All seven together need eight
  // characters with the terminator, so a new letter needs room in row->flags.
  char* f = row->flags;
  if (p.gearDown.value) *f++ = 'G';
  if (p.flaps.value) *f++ = 'F';
  if (gFmFlight.autoTrimMode) *f++ = 'A';
  if (gFlightCtrl.wep.value) *f++ = 'W';
  if (stallWarning()) *f++ = 'S';
  if (gFmFlight.crashed) *f++ = 'X';
  if (gChuteActive) *f++ = 'C';
  *f = 0;
  // The first source that applies wins: the ended flight's own reason, then the last recorded end
  // reason, then the crash reason, and 0 while none of them holds.
  row->endReason = p.flightEnded.value       ? p.endReason
                   : gFmFlight.lastEndReason ? gFmFlight.lastEndReason
                   : gFmFlight.crashed       ? gFmFlight.crashReason
                                             : 0;
  row->chute = gChuteActive;
  for (int i = 0; i < 3; i++) row->chutePosition[i] = p.chutePosition[i];
  // The sign is turned so that a falling parachute shows a positive sink rate.
  row->chuteSink = -p.chuteVelocity[2];
}

void labPrintHeader(FILE* out) {
  fputs(
      "time_s,x_ft,y_ft,altitude_ft,ias_mph,tas_mph,climb_fpm,pitch_deg,roll_"
      "deg,heading_deg,aoa_deg,"
      "load_g,side_g,throttle,fuel,engines,flags,end_reason\n",
      out);
}

void labPrintRow(FILE* out, const LabRow& r) {
  // Starts as an empty string, so an aircraft without engines prints an empty column. Four entries
  // of at most 12 characters fit the 64 with room to spare.
  char engines[64] = "", *e = engines;
  // Joins the engines with slashes in one CSV column: two engines, the first at 85 percent and the
  // second stopped, print as "85/off".
  for (int i = 0; i < r.engineCount && i < 4; i++) {
    if (r.engineRunning[i])
      e += sprintf(e, "%s%d", i ? "/" : "", r.enginePercent[i]);
    else
      e += sprintf(e, "%soff", i ? "/" : "");
  }
  // A heading that rounds to 360.00 is north.
  double heading = std::round(r.heading * 100) / 100;
  if (heading >= 360 || heading < 0) heading = 0;
  fprintf(out,
          "%.2f,%.1f,%.1f,%.1f,%.1f,%.1f,%.0f,%.2f,%.2f,%.2f,%.2f,%.2f,%.3f,%.0f,%."
          "4f,%s,%s,%d\n",
          r.time, r.x, r.y, r.altitude, r.ias, r.tas, r.climb, r.pitch, r.roll, heading, r.aoa, r.load, r.sideLoad,
          r.throttle, r.fuel, engines, r.flags, r.endReason);
}
