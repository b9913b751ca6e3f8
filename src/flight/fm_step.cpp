#include "flight/fm_step.h"

#include <cmath>
#include <cstring>

#include "devices/sound.h"
#include "flight/aero.h"
#include "flight/airship.h"
#include "flight/biplane_failures.h"
#include "flight/contact.h"
#include "flight/collide.h"
#include "flight/controls.h"
#include "flight/coords.h"
#include "flight/damage.h"
#include "flight/easy_mode.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/landing_gear.h"
#include "flight/limits.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/shake.h"
#include "flight/surface.h"
#include "scene/gear_points.h"
#include "scene/height.h"
#include "scene/task_group_stub.h"
#include "shell/session_flags.h"

int32_t gFmReset;
double gStartPosition[3], gStartAttitude[3];
int32_t gAirStartAltitude;
double gFuel;
double gBodyMatrix[9], gInverseMatrix[9];
double gBodyUp[3], gBodyForward[3], gBodySide[3];
double gContactForce[3], gContactMoment[3], gExternalForce[3];
double gWeaponForce[3], gWeaponMoment[3], gOrdnanceInertia[3];
double gExtraMass;
double gStepVelocity[3], gStepPosition[3];
double gWind[3], gArenaWind[3];
double gWindShare;
double gAirspeed, gAirspeedMph, gAirspeedMphExact, gAirspeedRate;
double gGroundVelocity[3], gGroundSpeed, gGroundSpeedMph, gGroundSpeedMphExact, gHorizontalGroundSpeed;
double gDeckVelocity[3];
int32_t gSurfaceKind;
double gGroundHeight;
double gWeight, gMass;
double gDensityRatio, gDensityRoot;
double gCrashG = 100000.0;
double gArenaCrashG = 11.0;
double gLoadG, gLoadFactor;
int32_t gAnyContactPoint, gWheelContact, gGroundContact, gLowAltitude;
double gWingspan;
double gTotalWash, gLeftWingWash, gRightWingWash, gSingleVortex, gPropDrag;
double gTotalThrust;
int32_t gCrashed, gCrashTimer, gCrashReason;

int32_t gAutoTrimMode, gWingLeveller, gBallCentring;
double gElevatorTrim, gAileronTrim, gRudderTrim;
double gPitchTarget;
double gClimbSpeed = 211.1904;

int32_t gOnCarrier;
SceneNode* gCarrierNode;

// Averaging histories of the translational forces.
static double gLastBodyForce[3];
static double gLastAeroDrag, gLastAeroLift, gLastAeroSide;
static double gLastAirspeed;
static double gLoadNumerator;

const PlaneParams* fmPlaneBlock() {
  int plane = gOwnPlane.planeParams - 1;
  return plane < 0 ? nullptr : pdGetPlaneBlock(gPlaneTypes, plane);
}

void fmLosePlane(int reason) {
  gCrashed = 1;
  gCrashTimer = 0;
  gCrashReason = reason;
}

int fmSetClimbSpeed(int mph) {
  gClimbSpeed = mph * kFeetPerMile;
  return (int)gClimbSpeed;
}

void fmControlEffect(int mph, double factors[3]) {
  const PlaneParams* block = fmPlaneBlock();
  if (mph < 100 || !block) {
    factors[0] = factors[1] = factors[2] = 1.0;
    return;
  }
  if (mph > 700) {
    factors[0] = factors[1] = factors[2] = 0.0;
    return;
  }
  int i = (mph - 100) / 20;
  double f = ((mph - 100) % 20) / 20.0;
  if (i > 30) i = 30;
  for (int k = 0; k < 3; k++)
    factors[k] = block->controlPoints[i][k] + (block->controlPoints[i + 1][k] - block->controlPoints[i][k]) * f;
}

void fmResetStep() {
  static double* const vectors[] = {gContactForce,   gContactMoment,   gExternalForce, gWeaponForce,
                                    gWeaponMoment,   gOrdnanceInertia, gStepVelocity,  gStepPosition,
                                    gGroundVelocity, gDeckVelocity,    gLastBodyForce};
  for (double* v : vectors) v[0] = v[1] = v[2] = 0.0;
  gLastAeroDrag = gLastAeroLift = gLastAeroSide = gLastAirspeed = 0.0;
  gLoadNumerator = gLoadFactor = gLoadG = 0.0;
  gTotalThrust = gPropDrag = 0.0;
  gCrashed = gCrashTimer = gCrashReason = 0;
  gFlapPosition = 0.0;
  gAnyContactPoint = gWheelContact = gGroundContact = 0;
  gGroundSpeed = gGroundSpeedMph = gGroundSpeedMphExact = 0.0;
  fmResetGear();
  fmResetBiplaneFailures();
  fmDrawBreakLimits();
  gFmReset = 1;
}

// The surface under the aircraft (kind and height); on a carrier's deck the
// deck's node and the velocity of its task group.
static void surfaceUnder() {
  gSurfaceKind = fmSurfaceUnder(gOwnPlane.position, &gGroundHeight);
  gOnCarrier = gSurfaceKind == 179 || gSurfaceKind == 180;
  gCarrierNode = gOnCarrier ? gHitState.node : nullptr;
  int32_t v[3];
  if (gOnCarrier && wdTaskGroupVelocityOf(gCarrierNode, v)) {
    const double w[3] = {(double)v[0], (double)v[1], (double)v[2]};
    gDeckVelocity[0] = -w[0] / 120, gDeckVelocity[1] = w[2] / 120, gDeckVelocity[2] = w[1] / 120;
  } else {
    gDeckVelocity[0] = gDeckVelocity[1] = gDeckVelocity[2] = 0.0;
  }
}

// The body axes (x 1000) in the world, from the body matrix.
static void bodyAxes() {
  const double up[3] = {0, 0, 1000}, forward[3] = {0, 1000, 0}, side[3] = {-1000, 0, 0};
  memcpy(gBodyUp, up, sizeof up);
  memcpy(gBodyForward, forward, sizeof forward);
  memcpy(gBodySide, side, sizeof side);
  mxRotate(gBodyUp, gBodyMatrix);
  mxRotate(gBodyForward, gBodyMatrix);
  mxRotate(gBodySide, gBodyMatrix);
}

static void matrices() {
  PlaneRecord& p = gOwnPlane;
  p.eulerMatrixAngles[0] = p.attitude[1], p.eulerMatrixAngles[1] = p.attitude[0];
  p.eulerMatrixAngles[2] = p.attitude[2];
  mxEulerToMatrix(gBodyMatrix, p.attitude);
  mxEulerToMatrixInverse(gInverseMatrix, p.eulerMatrixAngles);
}

// An air start: 160 mph indicated straight ahead, engines running at full
// power, the auto-trims on and the gear up. Where there is no air (the
// density ratio is 0) the speed is 160 mph true.
static void airStart() {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  p.position[2] += gAirStartAltitude;
  matrices();
  double density, root;
  fmAtmosphere(&density, &root, p.position[2]);
  double speed = (160 / (root > 0 ? root : 1.0)) * kFeetPerMile;
  double v[3] = {0, speed, 0};
  mxRotate(v, gBodyMatrix);
  memcpy(p.velocity, v, sizeof v);
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) fcSetEngine(i, c.engineSelect[i].value);
  int on = p.planeKind != kKindAirship;
  gAutoTrimMode = on, gWingLeveller = on, gBallCentring = on;
  for (double& run : gEngineRun) run = 1.0;
  svSet(&c.throttle, 1000);
  svSet(&p.groundStartSwitch, 0);
  // Easy mode's lift is faded in after leaving the ground; in the air from
  // the start it holds at once.
  gEasyBlend = 3000;
  if (p.airframeClass != 1 && p.gearDown.value) fcToggleGear();
}

// Step 2: the start of a flight.
static void startOfFlight() {
  PlaneRecord& p = gOwnPlane;
  gFmReset = 0;
  gAnyContactPoint = 0;
  gLoadG = 0.0;
  memcpy(p.position, gStartPosition, sizeof p.position);
  memcpy(p.attitude, gStartAttitude, sizeof p.attitude);
  matrices();
  surfaceUnder();
  if (gOnCarrier) memcpy(p.velocity, gDeckVelocity, sizeof p.velocity);
  gWeight = p.fuelCapacityLb * gFuel + p.Wieght + 150;
  plGearContactPoints(&p, gContactGeometry);
  fmGearSetup();
  fmContactSetup();
  // Rest on the nose wheel, or on the main wheels.
  const ContactPoint& rest = gWheels[2].bodyPos[1] > 0 ? gWheels[2] : gWheels[0];
  double restOffset[3];
  memcpy(restOffset, rest.bodyPos, sizeof restOffset);
  mxRotate(restOffset, gBodyMatrix);
  p.position[2] = gGroundHeight - restOffset[2] - 0.5 + (p.planeKind == kKindAirship ? 5.0 : 0.0);
  if (gAirStartAltitude > 0) airStart();
  if (p.planeKind == kKindAirship) {
    gElevatorTrim = 0.0;
    fmAirshipFill();
  }
}

// Step 16: the propellers' wash over the wings and the tail.
static void propellerWash() {
  PlaneRecord& p = gOwnPlane;
  gTotalWash = gLeftWingWash = gRightWingWash = gSingleVortex = 0.0;
  double k = (400 - gAirspeedMph) / 400;
  if (p.IsJet || k < 0 || p.easyModeSwitch.value) return;
  double left = 0.0, right = 0.0, total = 0.0, vortex = 0.0;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
    double w = p.PropWashMPH[i] * kFeetPerMile * gEngineRun[i];
    total += w;
    vortex += p.Vortex[i] * kFeetPerMile * gEngineRun[i];
    if (p.EngPoints[i][0] <= 0) left += w;
    if (p.EngPoints[i][0] >= 0) right += w;
  }
  gTotalWash = p.PerWingHit * k * total;
  gLeftWingWash = p.PerWingHit * k * left;
  gRightWingWash = p.PerWingHit * k * right;
  if (p.engineCount == 1) gSingleVortex = p.PerWingHit * k * vortex;
}

// Step 14: the drag of the propellers; a stopped one of a type that can
// feather has none. The disc is the propeller's diameter.
static double propellerDrag() {
  const PlaneRecord& p = gOwnPlane;
  if (p.IsJet) return 0.0;
  double r = p.PropDiameter / 2, sum = 0.0;
  double d = p.PropDrag * gAirspeed * gAirspeed * gDensityRatio * 0.5;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
    double s = std::fmin(std::fmax(gEngineRun[i] / 0.4, 0.0), 1.0);
    double f = p.CanFeather ? gFlightCtrl.engineRunning[i].value : 1.0;
    double term = r * r * 3.14159 * (1 - sqrt(s)) * d * f;
    if (!p.CanFeather && !gFlightCtrl.engineRunning[i].value) term *= 0.3;
    sum += term;
  }
  return sum;
}

// Step 21: the automatic trims.
static void autoTrims() {
  PlaneRecord& p = gOwnPlane;
  double mph = gAirspeedMph;
  if (mph <= 0) return;
  double k = 8100 / (mph * mph);
  if (gWingLeveller && gBallCentring) {
    double roll = p.attitude[1];
    gAileronTrim -= (90 / mph) * (0.6 * roll + 0.5 * p.bodyRates[1] + 0.06 * gRollAccel);
    gAileronTrim = std::fmin(std::fmax(gAileronTrim, -p.MaxAilaronTrim), p.MaxAilaronTrim);
  }
  bool easy = p.easyModeSwitch.value;
  double limit = easy ? 2 * p.MaxElevatorTrim : p.MaxElevatorTrim;
  if (easy && gAutoTrimMode != 1) {
    // Easy mode holds the angle of attack of 1 g, plus the mode's term.
    if (mph > 1) {
      double term = 0.0;
      if (gAutoTrimMode == 2) term = -10 * k * (p.attitude[0] - gPitchTarget);
      if (gAutoTrimMode == 3) term = 0.01 * gAirspeedRate + 0.2 * (gAirspeed * gDensityRoot - gClimbSpeed) / 300;
      gElevatorTrim = (p.maxAoaRad != 0 ? gEasyAoa / p.maxAoaRad : 0.0) + term;
    }
  } else {
    double delta = 0.0;
    if (gAutoTrimMode == 1) {
      double P = easy ? 0.002 : p.AutoTrimLevelP, D = easy ? 0.003 : p.AutoTrimLevelD;
      delta = k * (p.velocity[2] * P + p.acceleration[2] * D);
    } else if (gAutoTrimMode == 2 || gAutoTrimMode == 3) {
      if (gAutoTrimMode == 3) gPitchTarget += (gAirspeed * gDensityRoot - gClimbSpeed) / 140000;
      delta = k * ((p.attitude[0] - gPitchTarget) * p.AutoTrimAngleP + p.bodyRates[0] * p.AutoTrimAngleD +
                   gPitchAccel * p.AutoTrimAngleI);
    }
    gElevatorTrim -= delta;
  }
  gElevatorTrim = std::fmin(std::fmax(gElevatorTrim, -limit), limit);
  if (gBallCentring) {
    gRudderTrim -= k * (p.bodyRates[2] * 6.0 + gSideslip * 4.4);
    gRudderTrim = std::fmin(std::fmax(gRudderTrim, -p.MaxRudderTrim), p.MaxRudderTrim);
  }
}

// Step 19: the angles of a frame along the air velocity, banked with the
// aircraft's x axis.
static void flightPathAngles() {
  PlaneRecord& p = gOwnPlane;
  if (gAirspeedMphExact <= 1.0) {
    memcpy(p.flightPathAngles, p.attitude, sizeof p.attitude);
    gAirspeed = gAirspeedMph = gAirspeedMphExact = 0.0;
    return;
  }
  double x[3] = {1, 0, 0};
  mxRotate(x, gBodyMatrix);
  double frame[9] = {x[0],
                     x[1],
                     x[2],
                     p.velocity[0] + gWindShare * gWind[0],
                     p.velocity[1] + gWindShare * gWind[1],
                     p.velocity[2] + gWindShare * gWind[2],
                     0,
                     0,
                     0};
  mxMatrixToEuler(frame, p.flightPathAngles);
}

// Steps 31 to 39: forces, acceleration, velocity and position.
static void translate() {
  PlaneRecord& p = gOwnPlane;
  double F[3] = {gWeaponForce[0], gWeaponForce[1], gWeaponForce[2]};
  gWeaponForce[0] = gWeaponForce[1] = gWeaponForce[2] = 0.0;
  F[0] += gSideForce;
  gTotalThrust = 0.0;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) gTotalThrust += gEngineThrust[i];
  F[1] += gTotalThrust;
  double drag = gDrag + gPropDrag;
  if (gGroundContact && gAirspeedMph < 1 && fabs(gTotalThrust) < 300) F[1] = drag = 0.0;
  for (int i = 0; i < 3; i++) {
    F[i] -= (F[i] - gLastBodyForce[i]) / 3;
    gLastBodyForce[i] = F[i];
  }
  mxRotate(F, gBodyMatrix);

  double A[3];
  A[0] = gLastAeroSide / 3;
  A[1] = -drag - (-drag - gLastAeroDrag) / 3;
  A[2] = gLift - (gLift - gLastAeroLift) / 3;
  gLastAeroSide = A[0], gLastAeroDrag = A[1], gLastAeroLift = A[2];
  double path[9];
  mxEulerToMatrix(path, p.flightPathAngles);
  mxRotate(A, path);

  double contact[3] = {gContactForce[0], gContactForce[1], gContactForce[2]};
  mxRotate(contact, gBodyMatrix);
  double total[3];
  for (int i = 0; i < 3; i++) total[i] = F[i] + A[i] + contact[i] + gExternalForce[i];
  // The G meter reads the force the airframe carries, gravity left out: 1.0
  // in level flight and at rest.
  gLoadNumerator = mxDot(total, gBodyUp) / 1000;
  total[2] -= gWeight;

  double mass = gExtraMass + gMass;
  double accel[3];
  for (int i = 0; i < 3; i++) accel[i] = mass > 0 ? total[i] / mass : 0.0;
  if (gLowAltitude && gGroundSpeedMph < 1 && fabs(accel[1]) < 5 && fabs(accel[0]) < 5 && fabs(gTotalThrust) < 400) {
    gStepVelocity[2] += accel[2] * kStepSeconds;
    gStepVelocity[0] = gDeckVelocity[0], gStepVelocity[1] = gDeckVelocity[1];
    accel[0] = accel[1] = 0.0;
  } else {
    for (int i = 0; i < 3; i++) gStepVelocity[i] += accel[i] * kStepSeconds;
  }
  gLoadG = (sqrt(mxDot(accel, accel)) / kGravity + gLoadG) / 2;
  if (gLoadG > gCrashG && gAnyContactPoint && !gCrashed) fmLosePlane(4);
  for (int i = 0; i < 3; i++) {
    gStepPosition[i] += gStepVelocity[i] * kStepSeconds;
    p.velocity[i] = gStepVelocity[i];
    p.position[i] = gStepPosition[i];
    p.acceleration[i] = accel[i];
  }
  gLoadFactor = (p.stateFlags & kPlaneBailedOut) || gWeight <= 0 ? 0.0 : gLoadNumerator / gWeight;
}

void fmStep() {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  static double* const cleared[] = {gContactForce, gExternalForce, gContactMoment, gOrdnanceInertia};
  for (double* v : cleared) v[0] = v[1] = v[2] = 0.0;
  gExtraMass = 0.0;
  fmClearContactLoads();
  if (gFmReset) startOfFlight();

  gCrashG = gNetworkActive ? gArenaCrashG : 11.0;
  memcpy(gWind, gArenaWind, sizeof gWind);
  fmShakeStep();
  gWindShare = gWheelContact ? std::fmin(gGroundSpeedMph / 40, 1.0) : 1.0;
  memcpy(gStepVelocity, p.velocity, sizeof gStepVelocity);
  memcpy(gStepPosition, p.position, sizeof gStepPosition);
  fmSolidCollisions();
  surfaceUnder();

  if (abs(c.elevator.value) > 200 || abs(c.aileron.value) > 200 || abs(c.rudder.value) > 200)
    gAutoTrimMode = gWingLeveller = gBallCentring = 0;

  double air[3];
  for (int i = 0; i < 3; i++) air[i] = gStepVelocity[i] + gWind[i];
  gAirspeed = sqrt(mxDot(air, air));
  gAirspeedRate = (gAirspeed - gLastAirspeed) * 25;
  gLastAirspeed = gAirspeed;
  gAirspeedMphExact = gAirspeed / kFeetPerMile;
  gAirspeedMph = trunc(gAirspeedMphExact);

  gWeight = p.fuelCapacityLb * gFuel + p.Wieght + 150;
  gMass = gWeight / kGravity;
  matrices();
  bodyAxes();

  fmEngineStep();
  fmAtmosphere(&gDensityRatio, &gDensityRoot, p.position[2]);
  gPropDrag = propellerDrag();
  propellerWash();

  uint32_t bits = (uint32_t)p.failedSystems.value;
  if (!gCrashed) {
    if (bits & 0x100000)
      fmLosePlane(2);
    else if (p.planeKind != kKindAirship && (bits & 0x40000))
      fmLosePlane(5);
    else if (p.planeKind == kKindAirship && (bits & 0x8000000))
      fmLosePlane(4);
  }

  flightPathAngles();
  for (int i = 0; i < 3; i++) gGroundVelocity[i] = p.velocity[i] - gDeckVelocity[i];
  gGroundSpeed = sqrt(mxDot(gGroundVelocity, gGroundVelocity));
  gGroundSpeedMphExact = gGroundSpeed / kFeetPerMile;
  gGroundSpeedMph = trunc(gGroundSpeedMphExact);
  gHorizontalGroundSpeed = hypot(gGroundVelocity[0], gGroundVelocity[1]);

  autoTrims();
  if (p.easyModeSwitch.value) {
    fmEasyAoa();
    gEasyAoa = gEasyAoa * gEasyBlend / 3000;
  }
  fmControlSurfaces();
  gLowAltitude = p.position[2] <= gGroundHeight + 200;
  svSet(&p.groundStartSwitch, p.position[2] <= gGroundHeight ? 1 : 0);

  fmLandingMessages();
  fmLandingCheck();
  fmContactForces();
  if (!(p.stateFlags & kPlaneBailedOut)) {
    fmContactBreakage();
    fmWheelBreakage();
  }

  if (p.planeKind == kKindAirship) fmAirshipGasStep();
  fmAerodynamics();
  translate();
  fmEngineHeat();
  fmGearFlapLimits();
  if (p.planeKind == kKindAirship)
    fmAirshipCellSpread();
  else if (p.airframeClass == 1)
    fmBiplaneFailures();
  sdGroundRollSpeed(gWheelContact ? (int)gGroundSpeedMph : 0);
}
