#include "flight/chute.h"

#include <cmath>
#include <cstring>

#include "devices/sound.h"
#include "flight/damage.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_start.h"
#include "flight/fm_state.h"
#include "flight/matrix.h"
#include "flight/plane_data.h"
#include "flight/surface.h"
#include "net/flight_net_stub.h"
#include "scene/parts.h"
#include "scene/plane_state_stub.h"
#include "scene/refs.h"
#include "shell/clock.h"
#include "shell/session_flags.h"
#include "weapons/flight_weapons_stub.h"

int32_t gChuteActive;
PlaneRecord gChuteRecord;
double gChuteAngles[3];
int32_t gChuteDeployHeight, gChuteOpenHeight;
int32_t gChuteDeploying, gChuteOpen;
int32_t gLowBail;
int32_t gChutePulled;
int32_t gChuteToPlane[3];
int32_t gSoundAirspeed;

// The eject key's series: presses counted and the time of the first.
static int32_t gEjectPresses, gEjectFirstMs;
// Model state bits of the parachute: deploying, open.
static const uint32_t kChuteDeployingState = 0x2000, kChuteOpenState = 0x1000;
// The plane type of the parachute when the directory has none named "CHUTE".
static const int32_t kDefaultChuteType = 16;
// A parachutist without a canopy who lands faster than this (ft/s) crashed.
static const double kLowBailCrashSpeed = 50.0;

void fmResetChute() {
  gChuteActive = 0;
  gEjectPresses = 0;
  gChuteDeploying = gChuteOpen = gChutePulled = gLowBail = 0;
  if (gChuteRecord.shape) plDetachShape(&gChuteRecord);
}

// Three presses within a second make one ejection command.
static bool ejectSeriesComplete() {
  int32_t now = gClock.nowMs;
  if (gEjectPresses == 0) gEjectFirstMs = now;
  gEjectPresses++;
  if (now - gEjectFirstMs > 1000) {
    gEjectPresses = 0;
    return false;
  }
  if (gEjectPresses < 3) return false;
  gEjectPresses = 0;
  return true;
}

int fcEject() {
  if (!ejectSeriesComplete()) return 0;
  PlaneRecord& p = gOwnPlane;
  if (gChuteActive) {
    // The ripcord: the canopy deploys now and opens 500 ft lower.
    gChutePulled = 1;
    gChuteDeployHeight = (int32_t)p.chutePosition[2];
    gChuteOpenHeight = gChuteDeployHeight - 500;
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
  if (SceneNode* node = (SceneNode*)obRefGet(p.shape)) obHidePartPair(node, 121, 151);

  int32_t chuteType = fcFindPlaneType("CHUTE");
  plAttachShape(chuteType < 0 ? kDefaultChuteType : chuteType, &gChuteRecord);
  plSetPlaneState(&gChuteRecord, kChuteDeployingState | kChuteOpenState, 0);

  memcpy(p.chutePosition, p.position, sizeof p.chutePosition);
  double push[3] = {6, 0, 6};
  mxRotate(push, gBodyMatrix);
  for (int i = 0; i < 3; i++) p.chuteVelocity[i] = p.velocity[i] + push[i];
  memcpy(gChuteAngles, p.attitude, sizeof gChuteAngles);

  double ground;
  fmSurfaceUnder(p.position, &ground);
  gLowBail = p.airframeClass == 1 || p.position[2] < ground + 500;
  gChutePulled = gChuteDeploying = gChuteOpen = 0;
  gChuteDeployHeight = 1000;
  gChuteOpenHeight = 500;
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
  for (int i = 0; i < 3; i++) x[i] += (v[i] - gArenaWind[i]) * dt;
  double groundFeet;
  fmSurfaceUnder(x, &groundFeet);
  double g = trunc(5 + groundFeet);

  if ((p.failedSystems.value & 0x100000) && p.planeKind != kKindAirship) fmEndFlight(kEndKilled);

  const double quarterTurn = 0.7853975;
  double rates[3], coefficient = 0.0035, push = 12;
  double yaw = c.rudder.value * quarterTurn / 1000;
  if (x[2] <= g + gChuteOpenHeight && !gLowBail) {
    if (!gChuteOpen) {
      gChuteOpen = 1;
      plSetPlaneState(&gChuteRecord, kChuteDeployingState, 0);
      gPlaneStateDirty = 1;
      plSetPlaneState(&gChuteRecord, kChuteOpenState, 1);
      gPlaneStateDirty = 1;
    }
    rates[0] = -gChuteAngles[0], rates[1] = -gChuteAngles[1], rates[2] = yaw;
    coefficient = 0.1;
    push = trunc((1 - c.elevator.value / 1000.0) * 120);
  } else if (x[2] < g + gChuteDeployHeight && !gLowBail) {
    if (!gChuteDeploying) {
      gChuteDeploying = 1;
      plSetPlaneState(&gChuteRecord, kChuteDeployingState, 1);
      gPlaneStateDirty = 1;
    }
    rates[0] = -4 * gChuteAngles[0], rates[1] = -4 * gChuteAngles[1], rates[2] = yaw;
  } else {
    rates[0] = c.aileron.value * quarterTurn / 1000;
    rates[1] = -c.elevator.value * quarterTurn / 1000;
    rates[2] = yaw;
  }
  for (int i = 0; i < 3; i++) v[i] = dragged(v[i], dt, coefficient);

  // The push (world units) along the parachutist's heading, once a frame.
  double forward[3] = {0, push / 120, 0};
  double m[9];
  mxEulerToMatrix(m, gChuteAngles);
  mxRotate(forward, m);
  for (int i = 0; i < 3; i++) v[i] += forward[i];
  v[2] -= dt * kGravity;

  for (int i = 0; i < 3; i++) gChuteToPlane[i] = (int32_t)(p.position[i] - x[i]);
  double turn[3] = {rates[0] * kStepSeconds, rates[1] * kStepSeconds, rates[2] * kStepSeconds};
  mxTurnFrame(gChuteAngles, m, turn);

  double speed = sqrt(mxDot(v, v));
  if (x[2] <= g) fmEndFlight(gLowBail && speed > kLowBailCrashSpeed ? kEndCrashed : kEndBailedOut);
  gSoundAirspeed = (int32_t)(speed / kFeetPerMile);
  gAirspeedMphExact = speed / kFeetPerMile;
  return 0;
}
