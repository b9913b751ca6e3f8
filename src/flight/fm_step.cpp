/*
 * Advances the player's aircraft by one fixed 40 ms step, or refreshes its derived values without
 * moving it. The lasting position, velocity and attitude live in gOwnPlane; a step copies position
 * and velocity into gFmStep, lets the collision, engine, trim, contact and aerodynamic stages add
 * their results there, and translate turns the gathered forces into motion and writes it back.
 * Histories that must outlast a step sit in gFmFlight, settings in gFmSession. The order of the
 * stages matters, because many read what an earlier one left in gFmStep and a few deliberately use
 * the previous step's value. fmResetStep must come before a flight, since it raises startPending,
 * which makes the next step or refresh place the aircraft.
 */
#include "flight/fm_step.h"

#include <cmath>
#include <cstring>

#include "devices/devices.h"
#include "devices/sound.h"
#include "flight/aero.h"
#include "flight/airship.h"
#include "flight/biplane_failures.h"
#include "flight/carrier_deck.h"
#include "flight/chute.h"
#include "flight/contact.h"
#include "flight/collide.h"
#include "flight/controls.h"
#include "flight/coords.h"
#include "flight/damage.h"
#include "flight/easy_mode.h"
#include "flight/engines.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/landing_gear.h"
#include "flight/limits.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/shake.h"
#include "flight/surface.h"
#include "flight/to_int.h"
#include "flight/gear_points.h"
#include "flight/gun_positions.h"
#include "flight/plane_state.h"
#include "scene/height.h"
#include "scene/scene.h"

// Averaging histories of the translational forces.

const PlaneParams* fmPlaneBlock() {
  // planeParams counts from 1, so 0 means no type and gives null; callers have to test the result.
  int plane = gOwnPlane.planeParams - 1;
  return plane < 0 ? nullptr : pdGetPlaneBlock(gPlaneTypes, plane);
}

// A second call would restart the timer and replace the reason, so the callers in this file test
// crashed first and the earliest cause stands.
void fmLosePlane(int reason) {
  gFmFlight.crashed = 1;
  gFmFlight.crashTimer = 0;
  gFmFlight.crashReason = reason;
}

int fmSetClimbSpeed(int mph) {
  gFmSession.climbSpeed = mph * kFeetPerMile;
  return fmToInt32(gFmSession.climbSpeed);
}

void fmControlEffect(int mph, double factors[3]) {
  const PlaneParams* block = fmPlaneBlock();
  // With no parameter block loaded the controls keep full effect, whatever the speed.
  if (mph < 100 || !block) {
    factors[0] = factors[1] = factors[2] = 1.0;
    return;
  }
  if (mph > 700) {
    factors[0] = factors[1] = factors[2] = 0.0;
    return;
  }
  // The control points lie 20 mph apart starting at 100 mph, and the factors are interpolated
  // between neighbours. At 150 mph i is 2 and f is 0.5, halfway between the points for 140 and 160
  // mph. At 700 mph i is 30 and f is 0, yet point 31 is still read, so the table needs 32 rows.
  int i = (mph - 100) / 20;
  double f = ((mph - 100) % 20) / 20.0;
  if (i > 30) i = 30;
  for (int k = 0; k < 3; k++)
    factors[k] = block->controlPoints[i][k] + (block->controlPoints[i + 1][k] - block->controlPoints[i][k]) * f;
}

// Nothing is placed here: startPending leaves that to the next step, so the start position and
// attitude need only be in place by then. The averaging histories must be cleared as well, or the
// first steps of the new flight would blend in forces from the last one.
void fmResetStep() {
  // The list holds the addresses of global arrays, so it can be static; every entry must have
  // three elements, because the loop clears exactly three.
  static double* const vectors[] = {gFmStep.contactForce, gFmStep.contactMoment,  gFmStep.externalForce,
                                    gFmStep.weaponForce,  gFmStep.weaponMoment,   gFmStep.ordnanceInertia,
                                    gFmStep.stepVelocity, gFmStep.stepPosition,   gFmStep.groundVelocity,
                                    gFmStep.deckVelocity, gFmFlight.lastBodyForce};
  for (double* v : vectors) v[0] = v[1] = v[2] = 0.0;
  gFmFlight.lastAeroDrag = gFmFlight.lastAeroLift = gFmFlight.lastAeroSide = gFmFlight.lastAirspeed = 0.0;
  gFmFlight.loadNumerator = gFmStep.loadFactor = gFmStep.loadG = 0.0;
  gFmStep.totalThrust = gFmStep.propDrag = 0.0;
  gFmFlight.crashed = gFmFlight.crashTimer = gFmFlight.crashReason = 0;
  gFmFlight.flapPosition = 0.0;
  gFmStep.anyContactPoint = gFmStep.wheelContact = gFmStep.groundContact = 0;
  gFmStep.groundSpeed = gFmStep.groundSpeedMph = gFmStep.groundSpeedMphExact = 0.0;
  fmResetGear();
  fmResetBiplaneFailures();
  fmDrawBreakLimits();
  gFmFlight.startPending = 1;
}

// The surface under the aircraft (kind and height); on a carrier's deck the
// deck's node and the velocity of its task group.
static void surfaceUnder() {
  // fmSurfaceUnder also gives the ground height; the carrier's node is taken from gHitState
  // straight afterwards, before another query can replace it.
  gFmStep.surfaceKind = fmSurfaceUnder(gOwnPlane.position, &gFmStep.groundHeight);
  gFmStep.onCarrier = gFmStep.surfaceKind == kSurfaceCarrierDeck || gFmStep.surfaceKind == kSurfaceCarrierWires;
  gFmStep.carrierNode = gFmStep.onCarrier ? gHitState.node : nullptr;
  int32_t v[3];
  if (gFmStep.onCarrier && wdTaskGroupVelocityOf(gFmStep.carrierNode, v)) {
    const double w[3] = {(double)v[0], (double)v[1], (double)v[2]};
    // The task group's vector uses other axes: its x is negated, and its second and third
    // components change places to give z up. The division by 120 scales it to the model's
    // velocity.
    gFmStep.deckVelocity[0] = -w[0] / 120, gFmStep.deckVelocity[1] = w[2] / 120, gFmStep.deckVelocity[2] = w[1] / 120;
  } else {
    gFmStep.deckVelocity[0] = gFmStep.deckVelocity[1] = gFmStep.deckVelocity[2] = 0.0;
  }
}

// The body axes (x 1000) in the world, from the body matrix.
static void bodyAxes() {
  // The length of 1000 has to be divided out by users of these axes, as translate does for the
  // load factor. The side axis starts as -x, so it points to the pilot's right.
  const double up[3] = {0, 0, 1000}, forward[3] = {0, 1000, 0}, side[3] = {-1000, 0, 0};
  memcpy(gFmStep.bodyUp, up, sizeof up);
  memcpy(gFmStep.bodyForward, forward, sizeof forward);
  memcpy(gFmStep.bodySide, side, sizeof side);
  mxRotate(gFmStep.bodyUp, gFmStep.bodyMatrix);
  mxRotate(gFmStep.bodyForward, gFmStep.bodyMatrix);
  mxRotate(gFmStep.bodySide, gFmStep.bodyMatrix);
}

static void matrices() {
  PlaneRecord& p = gOwnPlane;
  // attitude holds pitch, roll, heading, while the inverse helper is given roll, pitch, heading,
  // so the first two are swapped. Both matrices are built together so that they describe the same
  // attitude.
  p.eulerMatrixAngles[0] = p.attitude[1], p.eulerMatrixAngles[1] = p.attitude[0];
  p.eulerMatrixAngles[2] = p.attitude[2];
  mxEulerToMatrix(gFmStep.bodyMatrix, p.attitude);
  mxEulerToMatrixInverse(gFmStep.inverseMatrix, p.eulerMatrixAngles);
}

// An air start: 160 mph indicated straight ahead, engines running at full
// power, the auto-trims on and the gear up. Where there is no air (the
// density ratio is 0) the speed is 160 mph true.
static void airStart() {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  // The altitude is added to the height at which startOfFlight has already rested the aircraft on
  // the surface, so it counts from there.
  p.position[2] += gFmFlight.airStartAltitude;
  matrices();
  double density, root;
  fmAtmosphere(&density, &root, p.position[2]);
  // Indicated speed is true speed times the density root, so the true speed is 160 divided by the
  // root. With a root of 0.8 that is 200 mph, or 293.32 ft/s.
  double speed = (160 / (root > 0 ? root : 1.0)) * kFeetPerMile;
  double v[3] = {0, speed, 0};
  mxRotate(v, gFmStep.bodyMatrix);
  memcpy(p.velocity, v, sizeof v);
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) fcSetEngine(i, c.engineSelect[i].value);
  // An airship starts with all the automatic trims off.
  int on = p.planeKind != kKindAirship;
  gFmFlight.autoTrimMode = on ? kAutoTrimLevel : kAutoTrimOff, gFmFlight.wingLeveller = on, gFmFlight.ballCentring = on;
  for (double& run : gFmFlight.engineRun) run = 1.0;
  svSet(&c.throttle, 1000);
  svSet(&p.groundStartSwitch, 0);
  // Easy mode's lift is faded in after leaving the ground; in the air from
  // the start it holds at once.
  gFmFlight.easyBlend = 3000;
  // The call is a toggle, so it is made only while the gear is down; otherwise it would lower a
  // raised gear. Biplanes are left as they are.
  if (p.airframeClass != kAirframeBiplane && p.gearDown.value) fcToggleGear();
}

// Step 2: the start of a flight.
static void startOfFlight() {
  PlaneRecord& p = gOwnPlane;
  gFmFlight.startPending = 0;
  gFmStep.anyContactPoint = 0;
  gFmStep.loadG = 0.0;
  memcpy(p.position, gFmFlight.startPosition, sizeof p.position);
  memcpy(p.attitude, gFmFlight.startAttitude, sizeof p.attitude);
  matrices();
  surfaceUnder();
  // Starting with the deck's own velocity makes the speed relative to a moving carrier zero, so
  // the aircraft does not slide along the deck.
  if (gFmStep.onCarrier) memcpy(p.velocity, gFmStep.deckVelocity, sizeof p.velocity);
  gFmStep.weight = p.fuelCapacityLb * gFmFlight.fuel + p.Wieght + 150;
  plGearContactPoints(&p, gFmFlight.contactGeometry);
  fmGearSetup();
  fmContactSetup();
  // Rest on the nose wheel, or on the main wheels.
  const ContactPoint& rest = gFmFlight.wheels[2].bodyPos[1] > 0 ? gFmFlight.wheels[2] : gFmFlight.wheels[0];
  double restOffset[3];
  memcpy(restOffset, rest.bodyPos, sizeof restOffset);
  mxRotate(restOffset, gFmStep.bodyMatrix);
  // The chosen wheel is put half a foot below the surface, so it touches from the first step. With
  // ground at 100 and a rotated wheel offset of -6, the position becomes 105.5 and the wheel is at
  // 99.5. An airship is set 5 feet higher, which leaves its wheel 4.5 feet clear.
  p.position[2] = gFmStep.groundHeight - restOffset[2] - 0.5 + (p.planeKind == kKindAirship ? 5.0 : 0.0);
  if (gFmFlight.airStartAltitude > 0) airStart();
  if (p.planeKind == kKindAirship) {
    gFmFlight.elevatorTrim = 0.0;
    fmAirshipFill();
  }
}

// Step 16: the propellers' wash over the wings and the tail.
static void propellerWash() {
  PlaneRecord& p = gOwnPlane;
  gFmStep.totalWash = gFmStep.leftWingWash = gFmStep.rightWingWash = gFmStep.singleVortex = 0.0;
  // The wash fades linearly with airspeed: 0.75 of it is left at 100 mph and none at 400. Beyond
  // that k is negative and the function leaves the zeros set above, as it does for jets and in
  // easy mode.
  double k = (400 - gFmStep.airspeedMph) / 400;
  if (p.IsJet || k < 0 || p.easyModeSwitch.value) return;
  double left = 0.0, right = 0.0, total = 0.0, vortex = 0.0;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
    double w = p.PropWashMPH[i] * kFeetPerMile * gFmFlight.engineRun[i];
    total += w;
    vortex += p.Vortex[i] * kFeetPerMile * gFmFlight.engineRun[i];
    // An engine on the centre line, at x = 0, counts fully for both wings, so left and right may
    // add up to more than the total.
    if (p.EngPoints[i][0] <= 0) left += w;
    if (p.EngPoints[i][0] >= 0) right += w;
  }
  gFmStep.totalWash = p.PerWingHit * k * total;
  gFmStep.leftWingWash = p.PerWingHit * k * left;
  gFmStep.rightWingWash = p.PerWingHit * k * right;
  if (p.engineCount == 1) gFmStep.singleVortex = p.PerWingHit * k * vortex;
}

// Step 14: the drag of the propellers; a stopped one of a type that can
// feather has none. The disc is the propeller's diameter.
static double propellerDrag() {
  const PlaneRecord& p = gOwnPlane;
  if (p.IsJet) return 0.0;
  double r = p.PropDiameter / 2, sum = 0.0;
  double d = p.PropDrag * gFmStep.airspeed * gFmStep.airspeed * gFmStep.densityRatio * 0.5;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
    // Drag falls as the engine runs up: at a run of 0.1, s is 0.25 and half the drag remains; from
    // 0.4 upward there is none.
    double s = std::fmin(std::fmax(gFmFlight.engineRun[i] / 0.4, 0.0), 1.0);
    double f = p.CanFeather ? gFlightCtrl.engineRunning[i].value : 1.0;
    double term = r * r * 3.14159 * (1 - sqrt(s)) * d * f;
    // A stopped propeller that cannot feather keeps 0.3 of the drag. One that can feather has
    // already been brought to zero by f.
    if (!p.CanFeather && !gFlightCtrl.engineRunning[i].value) term *= 0.3;
    sum += term;
  }
  return sum;
}

// Step 21: the automatic trims.
static void autoTrims() {
  PlaneRecord& p = gOwnPlane;
  double mph = gFmStep.airspeedMph;
  if (mph <= 0) return;
  // The corrections shrink with the square of the speed, as the surfaces bite harder: k is 1 at 90
  // mph and 0.25 at 180. The return above keeps a zero speed out of the division.
  double k = 8100 / (mph * mph);
  // The wing leveller works only while ball centring is on too.
  if (gFmFlight.wingLeveller && gFmFlight.ballCentring) {
    double roll = p.attitude[1];
    gFmFlight.aileronTrim -= (90 / mph) * (0.6 * roll + 0.5 * p.bodyRates[1] + 0.06 * gFmStep.rollAccel);
    gFmFlight.aileronTrim = std::fmin(std::fmax(gFmFlight.aileronTrim, -p.MaxAilaronTrim), p.MaxAilaronTrim);
  }
  bool easy = p.easyModeSwitch.value;
  double limit = easy ? 2 * p.MaxElevatorTrim : p.MaxElevatorTrim;
  // This branch also runs with the auto-trim off. It sets the trim outright each step, whereas the
  // other branch adds small corrections to the running value. easyAoa is the previous step's,
  // already faded by easyBlend, because fmStep works out the new one after the trims.
  if (easy && gFmFlight.autoTrimMode != kAutoTrimLevel) {
    // Easy mode holds the angle of attack of 1 g, plus the mode's term.
    if (mph > 1) {
      double term = 0.0;
      if (gFmFlight.autoTrimMode == kAutoTrimAngle) term = -10 * k * (p.attitude[0] - gFmFlight.pitchTarget);
      if (gFmFlight.autoTrimMode == kAutoTrimSpeed)
        term =
            0.01 * gFmStep.airspeedRate + 0.2 * (gFmStep.airspeed * gFmStep.densityRoot - gFmSession.climbSpeed) / 300;
      gFmFlight.elevatorTrim = (p.maxAoaRad != 0 ? gFmFlight.easyAoa / p.maxAoaRad : 0.0) + term;
    }
  } else {
    double delta = 0.0;
    if (gFmFlight.autoTrimMode == kAutoTrimLevel) {
      double P = easy ? 0.002 : p.AutoTrimLevelP, D = easy ? 0.003 : p.AutoTrimLevelD;
      delta = k * (p.velocity[2] * P + p.acceleration[2] * D);
    } else if (gFmFlight.autoTrimMode == kAutoTrimAngle || gFmFlight.autoTrimMode == kAutoTrimSpeed) {
      // The speed mode steers through pitch: flying faster than climbSpeed raises the target a
      // little each step, and the climb then takes the speed off. An excess of 14 ft/s indicated
      // moves it by 0.0001 a step.
      if (gFmFlight.autoTrimMode == kAutoTrimSpeed)
        gFmFlight.pitchTarget += (gFmStep.airspeed * gFmStep.densityRoot - gFmSession.climbSpeed) / 140000;
      delta = k * ((p.attitude[0] - gFmFlight.pitchTarget) * p.AutoTrimAngleP + p.bodyRates[0] * p.AutoTrimAngleD +
                   gFmStep.pitchAccel * p.AutoTrimAngleI);
    }
    gFmFlight.elevatorTrim -= delta;
  }
  // Limiting the stored trim itself, not just its use, stops it from building up beyond its range
  // and then being slow to come back.
  gFmFlight.elevatorTrim = std::fmin(std::fmax(gFmFlight.elevatorTrim, -limit), limit);
  if (gFmFlight.ballCentring) {
    gFmFlight.rudderTrim -= k * (p.bodyRates[2] * 6.0 + gFmStep.sideslip * 4.4);
    gFmFlight.rudderTrim = std::fmin(std::fmax(gFmFlight.rudderTrim, -p.MaxRudderTrim), p.MaxRudderTrim);
  }
}

// Step 19: the angles of a frame along the air velocity, banked with the
// aircraft's x axis.
static void flightPathAngles() {
  PlaneRecord& p = gOwnPlane;
  // At 1 mph or less the air velocity gives no usable direction, so the aircraft's own attitude
  // stands in. The speeds are zeroed too, which makes autoTrims return early when it runs next.
  if (gFmStep.airspeedMphExact <= 1.0) {
    memcpy(p.flightPathAngles, p.attitude, sizeof p.attitude);
    gFmStep.airspeed = gFmStep.airspeedMph = gFmStep.airspeedMphExact = 0.0;
    return;
  }
  double x[3] = {1, 0, 0};
  mxRotate(x, gFmStep.bodyMatrix);
  double frame[9] = {x[0],
                     x[1],
                     x[2],
                     p.velocity[0] + gFmStep.windShare * gFmStep.wind[0],
                     p.velocity[1] + gFmStep.windShare * gFmStep.wind[1],
                     p.velocity[2] + gFmStep.windShare * gFmStep.wind[2],
                     0,
                     0,
                     0};
  mxMatrixToEuler(frame, p.flightPathAngles);
}

// Steps 31 to 39: forces, acceleration, velocity and position.
static void translate() {
  PlaneRecord& p = gOwnPlane;
  double F[3] = {gFmStep.weaponForce[0], gFmStep.weaponForce[1], gFmStep.weaponForce[2]};
  // The recoil is used up here, which is why fmStep does not clear it at its start: shots fired
  // between steps would be lost.
  gFmStep.weaponForce[0] = gFmStep.weaponForce[1] = gFmStep.weaponForce[2] = 0.0;
  F[0] += gFmStep.sideForce;
  gFmStep.totalThrust = 0.0;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) gFmStep.totalThrust += gFmStep.engineThrust[i];
  F[1] += gFmStep.totalThrust;
  double drag = gFmStep.drag + gFmStep.propDrag;
  // A parked aircraft with little thrust gets no forward force or drag, so small remainders do not
  // make it creep. The averaging below still lets the former force die away by thirds.
  if (gFmStep.groundContact && gFmStep.airspeedMph < 1 && fabs(gFmStep.totalThrust) < 300) F[1] = drag = 0.0;
  for (int i = 0; i < 3; i++) {
    // Each force becomes two thirds of the new value plus one third of the last result. A jump
    // from 0 to 900 gives 600, then 800, then about 867.
    F[i] -= (F[i] - gFmFlight.lastBodyForce[i]) / 3;
    gFmFlight.lastBodyForce[i] = F[i];
  }
  mxRotate(F, gFmStep.bodyMatrix);

  double A[3];
  A[0] = gFmFlight.lastAeroSide / 3;
  // These forces lie along the flight path rather than the body, so they are averaged separately
  // and turned by the flight-path angles. lastAeroDrag holds the drag with its minus sign.
  A[1] = -drag - (-drag - gFmFlight.lastAeroDrag) / 3;
  A[2] = gFmStep.lift - (gFmStep.lift - gFmFlight.lastAeroLift) / 3;
  gFmFlight.lastAeroSide = A[0], gFmFlight.lastAeroDrag = A[1], gFmFlight.lastAeroLift = A[2];
  double path[9];
  mxEulerToMatrix(path, p.flightPathAngles);
  mxRotate(A, path);

  // Contact forces are turned to the world but not averaged, so the wheels answer at once.
  // externalForce is in world axes already.
  double contact[3] = {gFmStep.contactForce[0], gFmStep.contactForce[1], gFmStep.contactForce[2]};
  mxRotate(contact, gFmStep.bodyMatrix);
  double total[3];
  for (int i = 0; i < 3; i++) total[i] = F[i] + A[i] + contact[i] + gFmStep.externalForce[i];
  // The G meter reads the force the airframe carries, gravity left out: 1.0
  // in level flight and at rest.
  gFmFlight.loadNumerator = mxDot(total, gFmStep.bodyUp) / 1000;
  total[2] -= gFmStep.weight;

  double mass = gFmStep.extraMass + gFmStep.mass;
  double accel[3];
  for (int i = 0; i < 3; i++) accel[i] = mass > 0 ? total[i] / mass : 0.0;
  // Nearly at rest close to the surface, the horizontal velocity is pinned to the deck's, which is
  // zero on land, so the aircraft stands still or rides with the ship. The vertical motion is
  // still integrated, so it can settle on its wheels.
  if (gFmStep.lowAltitude && gFmStep.groundSpeedMph < 1 && fabs(accel[1]) < 5 && fabs(accel[0]) < 5 &&
      fabs(gFmStep.totalThrust) < 400) {
    gFmStep.stepVelocity[2] += accel[2] * kStepSeconds;
    gFmStep.stepVelocity[0] = gFmStep.deckVelocity[0], gFmStep.stepVelocity[1] = gFmStep.deckVelocity[1];
    accel[0] = accel[1] = 0.0;
  } else {
    for (int i = 0; i < 3; i++) gFmStep.stepVelocity[i] += accel[i] * kStepSeconds;
  }
  // Gravity is part of this acceleration, so steady flight gives 0 here, unlike loadFactor, which
  // gives 1. Averaging softens a single jolt: 12 g after a quiet step counts as 6 and stays under
  // a limit of 11. High loads lose the aircraft only while something touches.
  gFmStep.loadG = (sqrt(mxDot(accel, accel)) / kGravity + gFmStep.loadG) / 2;
  if (gFmStep.loadG > gFmStep.crashG && gFmStep.anyContactPoint && !gFmFlight.crashed) fmLosePlane(kEndCrashed);
  for (int i = 0; i < 3; i++) {
    // The position uses the velocity just updated, not the one from before the step.
    gFmStep.stepPosition[i] += gFmStep.stepVelocity[i] * kStepSeconds;
    p.velocity[i] = gFmStep.stepVelocity[i];
    p.position[i] = gFmStep.stepPosition[i];
    p.acceleration[i] = accel[i];
  }
  gFmStep.loadFactor =
      (p.stateFlags & kPlaneBailedOut) || gFmStep.weight <= 0 ? 0.0 : gFmFlight.loadNumerator / gFmStep.weight;
}

void fmStep(const FmInputs& inputs) {
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  gFmStep.inputs = inputs;
  static double* const cleared[] = {gFmStep.contactForce, gFmStep.externalForce, gFmStep.contactMoment,
                                    gFmStep.ordnanceInertia};
  for (double* v : cleared) v[0] = v[1] = v[2] = 0.0;
  gFmStep.extraMass = 0.0;
  fmClearContactLoads();
  // The placement must come before position and velocity are copied below, or the step would work
  // from the old place and write it back.
  if (gFmFlight.startPending) startOfFlight();

  gFmStep.crashG = inputs.networkActive ? gFmSession.arenaCrashG : 11.0;
  memcpy(gFmStep.wind, gFmSession.arenaWind, sizeof gFmStep.wind);
  fmShakeStep();
  // On its wheels the aircraft gets a share of the wind that grows with ground speed, 0.5 at 20
  // mph and all of it from 40. The ground speed is still the previous step's.
  gFmStep.windShare = gFmStep.wheelContact ? std::fmin(gFmStep.groundSpeedMph / 40, 1.0) : 1.0;
  memcpy(gFmStep.stepVelocity, p.velocity, sizeof gFmStep.stepVelocity);
  memcpy(gFmStep.stepPosition, p.position, sizeof gFmStep.stepPosition);
  fmSolidCollisions();
  surfaceUnder();

  // A firm input, beyond 200 on a single axis, switches off all three automatic trims; exactly 200
  // does not.
  if (abs(c.elevator.value) > 200 || abs(c.aileron.value) > 200 || abs(c.rudder.value) > 200)
    gFmFlight.autoTrimMode = gFmFlight.wingLeveller = gFmFlight.ballCentring = 0;

  double air[3];
  for (int i = 0; i < 3; i++) air[i] = gFmStep.stepVelocity[i] + gFmStep.wind[i];
  gFmStep.airspeed = sqrt(mxDot(air, air));
  // 25 is the number of steps in a second, so this is the change in ft/s per second.
  gFmStep.airspeedRate = (gFmStep.airspeed - gFmFlight.lastAirspeed) * 25;
  gFmFlight.lastAirspeed = gFmStep.airspeed;
  gFmStep.airspeedMphExact = gFmStep.airspeed / kFeetPerMile;
  gFmStep.airspeedMph = trunc(gFmStep.airspeedMphExact);

  gFmStep.weight = p.fuelCapacityLb * gFmFlight.fuel + p.Wieght + 150;
  gFmStep.mass = gFmStep.weight / kGravity;
  matrices();
  bodyAxes();

  fmEngineStep();
  fmAtmosphere(&gFmStep.densityRatio, &gFmStep.densityRoot, p.position[2]);
  // The propeller drag needs both this step's density and the engine run, so it follows
  // fmAtmosphere and fmEngineStep.
  gFmStep.propDrag = propellerDrag();
  propellerWash();

  uint32_t bits = (uint32_t)p.failedSystems.value;
  // Only one reason is recorded, and a killed pilot takes precedence over structural damage. The
  // test of crashed keeps these lasting failure bits from restarting the timer every step.
  if (!gFmFlight.crashed) {
    if (bits & kFailPilotKilled)
      fmLosePlane(kEndKilled);
    else if (p.planeKind != kKindAirship && (bits & kFailCentreFuselage))
      fmLosePlane(kEndExploded);
    else if (p.planeKind == kKindAirship && (bits & kFailMainStructure))
      fmLosePlane(kEndCrashed);
  }

  flightPathAngles();
  // Ground speed is measured against the deck, so an aircraft parked on a moving carrier reads 0.
  for (int i = 0; i < 3; i++) gFmStep.groundVelocity[i] = p.velocity[i] - gFmStep.deckVelocity[i];
  gFmStep.groundSpeed = sqrt(mxDot(gFmStep.groundVelocity, gFmStep.groundVelocity));
  gFmStep.groundSpeedMphExact = gFmStep.groundSpeed / kFeetPerMile;
  gFmStep.groundSpeedMph = trunc(gFmStep.groundSpeedMphExact);
  gFmStep.horizontalGroundSpeed = hypot(gFmStep.groundVelocity[0], gFmStep.groundVelocity[1]);

  autoTrims();
  if (p.easyModeSwitch.value) {
    fmEasyAoa();
    // The fade works on the value fmEasyAoa has just left: with easyBlend at 1500 half of it
    // remains. Scaling twice in a step would fade it twice.
    gFmFlight.easyAoa = gFmFlight.easyAoa * gFmFlight.easyBlend / 3000;
  }
  fmControlSurfaces();
  gFmStep.lowAltitude = p.position[2] <= gFmStep.groundHeight + 200;
  svSet(&p.groundStartSwitch, p.position[2] <= gFmStep.groundHeight ? 1 : 0);

  fmLandingMessages();
  fmLandingCheck();
  fmContactForces();
  if (!(p.stateFlags & kPlaneBailedOut)) {
    fmContactBreakage();
    fmWheelBreakage();
  }

  if (p.planeKind == kKindAirship) fmAirshipGasStep();
  // translate consumes the lift, drag and side force, so the aerodynamics have to run before it,
  // as do the contact forces.
  fmAerodynamics();
  translate();
  fmEngineHeat();
  fmGearFlapLimits();
  if (p.planeKind == kKindAirship)
    fmAirshipCellSpread();
  else if (p.airframeClass == kAirframeBiplane)
    fmBiplaneFailures();
  sdGroundRollSpeed(gFmStep.wheelContact ? fmToInt32(gFmStep.groundSpeedMph) : 0);
  fmCarrierDeckStep();
}

void fmRefreshWithoutStep(const FmInputs& inputs) {
  PlaneRecord& p = gOwnPlane;
  gFmStep.inputs = inputs;
  // The aircraft is put exactly at the start position: unlike startOfFlight, this neither rests it
  // on the surface nor makes an air start.
  if (gFmFlight.startPending) {
    gFmFlight.startPending = 0;
    memcpy(p.position, gFmFlight.startPosition, sizeof p.position);
    memcpy(p.attitude, gFmFlight.startAttitude, sizeof p.attitude);
    matrices();
    plSetShapeFromFlight(&p, p.position, p.attitude);
    fmGearSetup();
  }
  // Nothing is integrated here; the working copies just follow the record, so position and
  // velocity must be kept up to date elsewhere.
  memcpy(gFmStep.stepVelocity, p.velocity, sizeof gFmStep.stepVelocity);
  memcpy(gFmStep.stepPosition, p.position, sizeof gFmStep.stepPosition);
  gFmStep.crashG = inputs.networkActive ? gFmSession.arenaCrashG : 11.0;
  memcpy(gFmStep.wind, gFmSession.arenaWind, sizeof gFmStep.wind);
  gFmStep.windShare = std::fmin(gFmStep.groundSpeedMph / 40, 1.0);
  double air[3];
  for (int i = 0; i < 3; i++) air[i] = gFmStep.stepVelocity[i] + gFmStep.windShare * gFmStep.wind[i];
  gFmStep.airspeed = sqrt(mxDot(air, air));
  gFmStep.airspeedRate = (gFmStep.airspeed - gFmFlight.lastAirspeed) * 25;
  gFmFlight.lastAirspeed = gFmStep.airspeed;
  gFmStep.airspeedMphExact = gFmStep.airspeed / kFeetPerMile;
  gFmStep.airspeedMph = trunc(gFmStep.airspeedMphExact);
  // The matrices have to be rebuilt before flightPathAngles and bodyAxes, which both rotate by
  // bodyMatrix.
  matrices();
  flightPathAngles();
  // While riding as gunner the weight leaves out the fuel and the fixed 150 pounds.
  gFmStep.weight = gGunPositions.ridingAsGunner ? p.Wieght : p.fuelCapacityLb * gFmFlight.fuel + p.Wieght + 150;
  gFmStep.mass = gFmStep.weight / kGravity;
  bodyAxes();
  fmAtmosphere(&gFmStep.densityRatio, &gFmStep.densityRoot, p.position[2]);
  svSet(&p.groundStartSwitch, 0);
  fmControlSurfaces();
  // Without translate the load factor would keep its last value, so it is set to zero under the
  // parachute.
  if (gChuteActive) gFmStep.loadFactor = 0.0;
}
