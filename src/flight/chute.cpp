#include "flight/chute.h"

#include <cmath>
#include <cstring>

#include "devices/devices.h"
#include "devices/sound.h"
#include "flight/damage.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_start.h"
#include "flight/fm_state.h"
#include "flight/matrix.h"
#include "flight/plane_data.h"
#include "flight/surface.h"
#include "flight/to_int.h"
#include "net/net.h"
#include "scene/parts.h"
#include "flight/plane_state.h"
#include "scene/refs.h"
#include "core/clock.h"
#include "core/session_flags.h"
#include "weapons/weapons.h"

int32_t gChuteActive;
int32_t gSoundAirspeed;

// The eject key's series: presses counted and the time of the first.
// Model parts of the pilot: the one a rider at gun position 0 hides, and the
// eye point.
static const int kPilotSeatPart = 121, kEyePointPart = 151;
// The plane type of the parachute when the directory has none named "CHUTE".
// A parachutist without a canopy who lands faster than this (ft/s) crashed.
static const double kLowBailCrashSpeed = 50.0;

void fmResetChute() {
  gChuteActive = 0;
  gFmFlight.ejectPresses = 0;
  gFmFlight.chuteDeploying = gFmFlight.chuteOpen = gFmFlight.chutePulled = gFmFlight.lowBail = 0;
  if (gFmFlight.chuteRecord.shape) plDetachShape(&gFmFlight.chuteRecord);
}

// Three presses within a second make one ejection command.
static bool ejectSeriesComplete() {
  int32_t now = gClock.nowMs;
  if (gFmFlight.ejectPresses == 0) gFmFlight.ejectFirstMs = now;
  gFmFlight.ejectPresses++;
  if (now - gFmFlight.ejectFirstMs > 1000) {
    gFmFlight.ejectPresses = 0;
    return false;
  }
  if (gFmFlight.ejectPresses < 3) return false;
  gFmFlight.ejectPresses = 0;
  return true;
}

int fcEject() {
  if (!ejectSeriesComplete()) return 0;
  PlaneRecord& p = gOwnPlane;
  if (gChuteActive) {
    // The ripcord: the canopy deploys now and opens 500 ft lower.
    gFmFlight.chutePulled = 1;
    gFmFlight.chuteDeployHeight = fmToInt32(p.chutePosition[2]);
    gFmFlight.chuteOpenHeight = gFmFlight.chuteDeployHeight - 500;
    return 1;
  }
  if (!gFlying) return 1;
  wpReleaseTriggers();
  wpSalvoOff();
  if (gHthActive) {
    fmEndFlight(kEndCrashed);
    return 1;
  }
  gChuteActive = 1;
  p.stateFlags |= kPlaneBailedOut;
  sdPlayBail();
  if (SceneNode* node = (SceneNode*)obRefGet(p.shape)) obHidePartPair(node, kPilotSeatPart, kEyePointPart);

  // Without a parachute type the parachutist is not drawn: no other type's
  // model or data stands in for it.
  int32_t chuteType = fcFindPlaneType("CHUTE");
  if (chuteType >= 0)
    plAttachShape(chuteType, &gFmFlight.chuteRecord);
  else
    plDetachShape(&gFmFlight.chuteRecord);
  plSetPlaneState(&gFmFlight.chuteRecord, kStateChuteDeploying | kStateChuteOpen, 0);

  memcpy(p.chutePosition, p.position, sizeof p.chutePosition);
  double push[3] = {6, 0, 6};
  mxRotate(push, gFmStep.bodyMatrix);
  for (int i = 0; i < 3; i++) p.chuteVelocity[i] = p.velocity[i] + push[i];
  memcpy(gFmFlight.chuteAngles, p.attitude, sizeof gFmFlight.chuteAngles);

  double ground;
  fmSurfaceUnder(p.position, &ground);
  gFmFlight.lowBail = p.airframeClass == kAirframeBiplane || p.position[2] < ground + 500;
  gFmFlight.chutePulled = gFmFlight.chuteDeploying = gFmFlight.chuteOpen = 0;
  gFmFlight.chuteDeployHeight = 1000;
  gFmFlight.chuteOpenHeight = 500;
  return 1;
}

// Drag on one velocity component over dt seconds.
static double dragged(double c, double dt, double coefficient) {
  return c - dt * c * c * coefficient * (c > 0 ? 1 : c < 0 ? -1 : 0) / 5;
}

int fmChuteStep() {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  double* x = p.chutePosition;
  double* v = p.chuteVelocity;
  double dt = gClock.frameMs / 1000.0;
  // The parachutist drifts with the air: the arena wind is kept as the
  // flight model adds it to a velocity to give the airspeed, so the air
  // itself moves by minus the wind.
  for (int i = 0; i < 3; i++) x[i] += (v[i] - gFmSession.arenaWind[i]) * dt;
  double groundFeet;
  fmSurfaceUnder(x, &groundFeet);
  double g = trunc(5 + groundFeet);

  if (((uint32_t)p.failedSystems.value & kFailPilotKilled) && p.planeKind != kKindAirship) fmEndFlight(kEndKilled);

  const double quarterTurn = 0.7853975;
  double rates[3], coefficient = 0.0035, push = 12;
  double yaw = c.rudder.value * quarterTurn / 1000;
  if (x[2] <= g + gFmFlight.chuteOpenHeight && !gFmFlight.lowBail) {
    if (!gFmFlight.chuteOpen) {
      gFmFlight.chuteOpen = 1;
      plSetPlaneState(&gFmFlight.chuteRecord, kStateChuteDeploying, 0);
      gPlaneStateDirty = 1;
      plSetPlaneState(&gFmFlight.chuteRecord, kStateChuteOpen, 1);
      gPlaneStateDirty = 1;
    }
    rates[0] = -gFmFlight.chuteAngles[0], rates[1] = -gFmFlight.chuteAngles[1], rates[2] = yaw;
    coefficient = 0.1;
    push = trunc((1 - c.elevator.value / 1000.0) * 120);
  } else if (x[2] < g + gFmFlight.chuteDeployHeight && !gFmFlight.lowBail) {
    if (!gFmFlight.chuteDeploying) {
      gFmFlight.chuteDeploying = 1;
      plSetPlaneState(&gFmFlight.chuteRecord, kStateChuteDeploying, 1);
      gPlaneStateDirty = 1;
    }
    rates[0] = -4 * gFmFlight.chuteAngles[0], rates[1] = -4 * gFmFlight.chuteAngles[1], rates[2] = yaw;
  } else {
    rates[0] = c.aileron.value * quarterTurn / 1000;
    rates[1] = -c.elevator.value * quarterTurn / 1000;
    rates[2] = yaw;
  }
  for (int i = 0; i < 3; i++) v[i] = dragged(v[i], dt, coefficient);

  // The push (world units) along the parachutist's heading, once a frame.
  double forward[3] = {0, push / 120, 0};
  double m[9];
  mxEulerToMatrix(m, gFmFlight.chuteAngles);
  mxRotate(forward, m);
  for (int i = 0; i < 3; i++) v[i] += forward[i];
  v[2] -= dt * kGravity;

  for (int i = 0; i < 3; i++) gFmFlight.chuteToPlane[i] = fmToInt32(p.position[i] - x[i]);
  double turn[3] = {rates[0] * kStepSeconds, rates[1] * kStepSeconds, rates[2] * kStepSeconds};
  mxTurnFrame(gFmFlight.chuteAngles, m, turn);

  double speed = sqrt(mxDot(v, v));
  if (x[2] <= g) fmEndFlight(gFmFlight.lowBail && speed > kLowBailCrashSpeed ? kEndCrashed : kEndBailedOut);
  gSoundAirspeed = fmToInt32(speed / kFeetPerMile);
  gFmStep.airspeedMphExact = speed / kFeetPerMile;
  return 0;
}
