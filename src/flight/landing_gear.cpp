/*
 * Models the three wheels (0 left, 1 right, 2 the tail or nose wheel), the arrester hook and the
 * landing attempt. fmGearSetup derives positions, springs and limits from the contact geometry and
 * the weight. fmLandingCheck places the wheels and adds gear drag, and near the ground touchdown
 * adds spring, friction and hook forces. fmWheelBreakage judges the loads touchdown gathered, and
 * fmLandingMessages works from the contact state. Wheels and landing flags persist in gFmFlight,
 * while the forces are summed in gFmStep.
 */
#include "flight/landing_gear.h"

#include <cmath>
#include <cstring>

#include "flight/landing_report.h"
#include "devices/devices.h"
#include "devices/sound.h"
#include "flight/damage.h"
#include "flight/engines.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/matrix.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/surface.h"
#include "core/console.h"

// Serves both as the steering angle at full rudder and as the drift angle at which a tyre reaches
// its full side force.
static const double kThirtyDegrees = 0.5235983333333333;
// What an airship's broken wheel fails, as the aircraft data has it.
static const uint32_t kAirshipMainWheelDamage = failedEngineBit(2) | failedEngineBit(3) | oilLeakBit(0);
static const uint32_t kAirshipThirdWheelDamage = kAirshipMainWheelDamage | failedEngineBit(0);

void fmResetGear() {
  gFmFlight.hookEngaged = gFmFlight.landingArmed = gFmFlight.touchdownSeen = gFmFlight.landingCounted =
      gFmFlight.stoppedOnGround = 0;
  gFmFlight.failedAtTouchdown = 0;
  gFmFlight.tailWheelLost = gFmFlight.gearStuck = gFmFlight.airshipLandedShown = 0;
  // bellyScrapeOn tells whether the sound runs, so it has to be read before it is cleared.
  if (gFmFlight.bellyScrapeOn) sdBellyScrapeStop();
  gFmFlight.bellyScrapeOn = 0;
  // This wipes positions, springs and limits too, so fmGearSetup has to fill them again before the
  // wheels can carry anything.
  memset(gFmFlight.wheels, 0, sizeof gFmFlight.wheels);
}

void fmGearSetup() {
  const PlaneRecord& p = gOwnPlane;
  // Offsets into contactGeometry, whose first three words belong to the third wheel.
  static const int kWord[3] = {3, 6, 0};  // left, right, third
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gFmFlight.wheels[k];
    const int32_t* m = gFmFlight.contactGeometry + kWord[k];
    // Model axes (right, up, forward) become body axes (left, forward, up) at 120 units to one,
    // with the contact 0.5 lower: (600, -360, 240) gives (-5, 2, -3.5).
    w.bodyPos[0] = -m[0] / 120.0;
    w.bodyPos[1] = m[2] / 120.0;
    w.bodyPos[2] = m[1] / 120.0 - 0.5;
    memset(w.friction, 0, sizeof w.friction);
    memset(w.spareA, 0, sizeof w.spareA);
    memset(w.spareC, 0, sizeof w.spareC);
    memset(w.load, 0, sizeof w.load);
    memset(w.contactLoad, 0, sizeof w.contactLoad);
    w.broken = w.touching = w.touchedBefore = 0;
  }
  double track = std::fmax(fabs(gFmFlight.wheels[0].bodyPos[0]), fabs(gFmFlight.wheels[1].bodyPos[0]));
  // The main wheel farther out sets the distance for both, so the pair is symmetric: 5.0 and -5.5
  // become 5.5 and -5.5.
  gFmFlight.wheels[0].bodyPos[0] = fabs(gFmFlight.wheels[0].bodyPos[0]) >= fabs(gFmFlight.wheels[1].bodyPos[0])
                                       ? gFmFlight.wheels[0].bodyPos[0]
                                       : -gFmFlight.wheels[1].bodyPos[0];
  gFmFlight.wheels[1].bodyPos[0] = -gFmFlight.wheels[0].bodyPos[0];
  // track is the distance of one main wheel from the centre line. Held to 3..25, it gives k0 from
  // about 2.24 down to 0.77; at 15 k0 is 1, and a main wheel one unit deep pushes with the
  // aircraft's whole weight.
  double t = std::fmin(std::fmax(track, 3.0), 25.0), k0 = sqrt(15 / t), W = gFmStep.weight;
  bool airship = p.planeKind == kKindAirship;
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gFmFlight.wheels[k];
    bool main = k < 2;
    if (airship) {
      // An airship gets stiffer springs but the same low limit on all three axes, and skips the
      // ordinary values below.
      w.spring = main ? 2 * W : 4 * W;
      w.damper = 0.07 * w.spring;
      w.limit[0] = w.limit[1] = w.limit[2] = 0.5 * W;
      w.damageMask = main ? kAirshipMainWheelDamage : kAirshipThirdWheelDamage;
      continue;
    }
    w.spring = main ? k0 * W : 0.5 * W;
    w.damper = main ? 0.07 * W : 0.03 * W;
    // The limits are for side force, lengthwise force and vertical load, in the order
    // fmWheelBreakage compares them.
    w.limit[0] = main ? 3 * W : W;
    w.limit[1] = main ? 0.75 * W : 0.5 * W;
    w.limit[2] = main ? 4 * W : 1.4 * W;
    // The third wheel of an ordinary aircraft has no failure bit. A biplane's main wheels share
    // one, so when it is set both count as broken.
    w.damageMask = !main                                 ? 0
                   : p.airframeClass == kAirframeBiplane ? kFailBiplaneGear
                   : k == 0                              ? kFailLeftGear
                                                         : kFailRightGear;
  }
}

// Adds a body-frame force at a body point to the contact force and moment.
static void applyAt(const double r[3], const double f[3]) {
  for (int i = 0; i < 3; i++) gFmStep.contactForce[i] += f[i];
  fmAddMoment(r, f);
}

// The brake coefficient of wheel k on a surface of friction c.
static double brakeCoefficient(int k, double c) {
  const PlaneRecord& p = gOwnPlane;
  const FlightCtrl& ctl = gFlightCtrl;
  double b = 0.0;
  if (ctl.wheelBrakes.value && k < 2) {
    if (p.easyModeSwitch.value) {
      b = p.BreakDrag;
    } else {
      // The brakes alone give brakeShare percent and a positive elevator adds the rest in
      // proportion: with a share of 60 and elevator 500, 0.6 + 0.4 * 0.5 = 0.8 of BreakDrag.
      b = p.BreakDrag * gFmSession.brakeShare / 100;
      if (ctl.elevator.value > 0) b += p.BreakDrag * (1 - gFmSession.brakeShare / 100.0) * ctl.elevator.value / 1000;
    }
    int aileron = ctl.aileron.value;
    double x = gFmSession.rudderBrakes ? ctl.rudder.value : aileron;
    // The aileron eases the brake on one side, which turns the aircraft: at 400, without
    // rudderBrakes, wheel 1 keeps 0.6 of its brake and wheel 0 all of it.
    if (aileron > 0 && k == 1) b *= 1 - x / 1000;
    if (aileron < 0 && k == 0) b *= 1 + x / 1000;
    // In easy mode, with the third wheel not ahead of the origin and a negative pitch angle, the
    // brake gives way to a value from the surface alone.
    if (p.easyModeSwitch.value && gFmFlight.wheels[2].bodyPos[1] <= 0 && p.eulerMatrixAngles[1] < 0) b = 2 * c;
  }
  // Twice the surface friction remains as rolling resistance, with the brakes off and on the third
  // wheel as well.
  return b + 2 * c;
}

// The drift angle of a wheel rolling along body velocity v, turned by d,
// folded into -90..90 degrees.
static double driftAngle(const double v[3], double d) {
  double a = -atan2(v[0], v[1]) + d;
  // Adding d can push the angle past half a turn; this brings it back before the fold.
  if (fabs(a) > 3.14159) a = a > 0 ? a - 6.28318 : a + 6.28318;
  // A wheel rolling backwards is measured against the same line: 2.967, or 170 degrees, becomes
  // about 0.175, or 10 degrees.
  if (fabs(a) > 1.570795) a = a > 0 ? 3.14159 - a : -3.14159 - a;
  return a;
}

// The arrester hook on a carrier deck.
static void arresterHook() {
  const PlaneRecord& p = gOwnPlane;
  ContactPoint& third = gFmFlight.wheels[2];
  if (gFmStep.surfaceKind == kSurfaceCarrierWires && p.HasTailHook &&
      (gFmFlight.wheels[0].touching || gFmFlight.wheels[1].touching)) {
    // The hook point is taken 5 ahead of the third wheel and 3 below it, then turned into world
    // axes to compare its height with the ground.
    double hook[3] = {third.bodyPos[0], third.bodyPos[1] + 5, third.bodyPos[2] - 3};
    mxRotate(hook, gFmStep.bodyMatrix);
    if (hook[2] <= fmGroundBelow(third.worldOffset, nullptr)) gFmFlight.hookEngaged = 1;
  }
  // Tested after the catch, so power above 50 percent on engine 0 frees the aircraft even in the
  // step that caught a wire.
  if (gFmStep.enginePercent[0] > 50) gFmFlight.hookEngaged = 0;
  double hs = hypot(gFmStep.groundVelocity[0], gFmStep.groundVelocity[1]);
  // At very low speed the pull stops, which also keeps the division by hs below away from 0.
  if (!gFmFlight.hookEngaged || hs <= 2) return;
  // Dividing by hs leaves only the direction, so the pull against the motion is twice the weight
  // at any speed, with a quarter of the weight downwards.
  double f[3] = {-2 * gFmStep.weight * gFmStep.groundVelocity[0] / hs,
                 -2 * gFmStep.weight * gFmStep.groundVelocity[1] / hs, -0.25 * gFmStep.weight};
  mxRotate(f, gFmStep.inverseMatrix);
  double at[3] = {third.bodyPos[0], third.bodyPos[1] - 5, third.bodyPos[2]};
  applyAt(at, f);
}

// Needs the worldOffset values that fmLandingCheck has just computed. Each unbroken wheel below
// the surface gets a spring force and, when rolling, friction; the hook and the landing attempt
// follow from the contacts found.
static void touchdown() {
  const PlaneRecord& p = gOwnPlane;
  // Extra side grip grows with the square of the speed up to 2 at 10 mph; 5 mph gives 0.5.
  double sf = gFmStep.groundSpeedMphExact >= 10
                  ? 2.0
                  : 2 * (gFmStep.groundSpeedMphExact / 10) * (gFmStep.groundSpeedMphExact / 10);
  double steer = gFlightCtrl.rudder.value * kThirtyDegrees / 1000;
  // A wheel ahead of the origin must turn the other way from a tail wheel to steer the aircraft to
  // the same side.
  if (gFmFlight.wheels[2].bodyPos[1] > 0) steer = -steer;
  double roll = p.eulerMatrixAngles[0], pitch = p.eulerMatrixAngles[1];
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gFmFlight.wheels[k];
    int32_t kind;
    double h = fmGroundBelow(w.worldOffset, &kind);
    double c = fmSurfaceFriction(kind, 0);
    double b = brakeCoefficient(k, c), l = 2 * c;
    if (w.broken) continue;
    // Saved before touching is overwritten, so that the sound below can tell a new contact from a
    // lasting one.
    w.touchedBefore = w.touching;
    w.touching = w.worldOffset[2] <= h;
    if (!w.touching) {
      memset(w.friction, 0, sizeof w.friction);
      w.spareA[2] = 0.0;
      continue;
    }
    gFmStep.wheelContact = 1;
    double v[3];
    mxPointVelocity(v, w.bodyPos, p.bodyRateVector, gFmStep.groundVelocity, gFmStep.bodyMatrix);
    // The ground pushes; it never pulls the wheel down.
    double n = std::fmax((h - w.worldOffset[2]) * w.spring - v[2] * w.damper, 0.0);
    // n is depth times spring less the damping of the vertical speed. It acts straight up in world
    // axes, so it joins externalForce unchanged, while the moment needs it turned into body axes.
    gFmStep.externalForce[2] += n;
    w.load[2] += n;
    double normal[3] = {0, 0, n};
    mxRotate(normal, gFmStep.inverseMatrix);
    fmAddMoment(w.bodyPos, normal);
    // Almost at rest the direction of motion means nothing, so there is no friction, only the
    // spring force.
    if (gFmStep.groundSpeedMph <= 0.1) continue;
    mxRotate(v, gFmStep.inverseMatrix);
    double d = k == 2 ? steer : 0.0;
    double a = driftAngle(v, d);
    // The side force grows with the drift angle up to this bound at 30 degrees. With a load of
    // 1000, friction 0.1 and sf 2 the bound is 2200, and 15 degrees of drift give 1100.
    double nb = normal[2], most = (l + sf) * nb;
    double lateral = std::fmin(std::fmax(a / kThirtyDegrees * most, -most), most);
    double longitudinal = -nb * b;
    // Friction opposes the motion, so it points forward when the wheel rolls backwards.
    if (v[1] < 0) longitudinal = -longitudinal;
    double fx = lateral * cos(d), fy = longitudinal;
    // Roll and pitch spread the friction over the body axes, as the ground is not parallel to them
    // when the aircraft leans.
    double f[3] = {fx * cos(roll), fy * cos(pitch), fy * sin(pitch) + fx * sin(roll)};
    // Gathered for fmWheelBreakage; applyAt is what moves the aircraft.
    for (int i = 0; i < 3; i++) w.contactLoad[i] += f[i];
    applyAt(w.bodyPos, f);
  }
  if (p.gearDown.value && p.planeKind != kKindAirship) {
    static const uint32_t kBit[2] = {kFailLeftGear, kFailRightGear};
    for (int k = 0; k < 2; k++) {
      const ContactPoint& w = gFmFlight.wheels[k];
      // Sounds once per contact for each main wheel that is neither broken nor failed.
      if (!((uint32_t)p.failedSystems.value & kBit[k]) && w.touching && !w.touchedBefore && !w.broken)
        sdPlayGearTouch();
    }
  }
  // Runs after the loop because it needs the fresh touching flags of the main wheels.
  arresterHook();
  bool touching = gFmFlight.wheels[0].touching || gFmFlight.wheels[1].touching || gFmFlight.wheels[2].touching;
  // A landing attempt exists only offline and after fmLandingMessages has armed it.
  if (gFmStep.inputs.networkActive || !touching || !gFmFlight.landingArmed) return;
  if (!gFmFlight.touchdownSeen) {
    gFmFlight.touchdownSeen = 1;
    fmReportTouchdown(gFmStep.airspeedMph, -p.velocity[2]);
    // landingResult compares the failures with this snapshot, so damage from before the touchdown
    // does not count against the landing.
    gFmFlight.failedAtTouchdown = (uint32_t)p.failedSystems.value;
    if (gFmSession.landingTexts) {
      apPrint(gConsoleChannel2, "\nTouchdown! Starting landing attempt...");
      apPrint(gConsoleChannel2, "\n  Airspeed is %.1f mph", gFmStep.airspeedMph);
      apPrint(gConsoleChannel2, "\n  Vertical Velocity is %.1f fps", -p.velocity[2]);
    }
  }
  fmReportGroundContact();
}

void fmLandingCheck() {
  const PlaneRecord& p = gOwnPlane;
  // Cleared before the early return, so retracted gear leaves no contact from an earlier step.
  gFmStep.wheelContact = 0;
  if (!p.gearDown.value) return;
  // Drag grows with the square of the airspeed: twice the speed gives four times the force.
  double drag = p.GearDragCo * gFmStep.airspeed * gFmStep.airspeed * gFmStep.densityRatio;
  // Turns the velocity below into a direction; at 3 or less it is 0, which drops the drag and
  // avoids dividing by almost nothing.
  double u = gFmStep.airspeed > 3 ? 1 / gFmStep.airspeed : 0.0;
  // The shares add up to 1; a broken wheel is skipped and takes its share of the drag with it.
  static const double kShare[3] = {0.4, 0.4, 0.2};
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gFmFlight.wheels[k];
    if (w.broken) continue;
    // bodyPos stays in body axes for the moments; worldOffset is a turned copy for comparing with
    // the ground.
    memcpy(w.worldOffset, w.bodyPos, sizeof w.worldOffset);
    mxRotate(w.worldOffset, gFmStep.bodyMatrix);
    double f[3];
    for (int i = 0; i < 3; i++) {
      f[i] = -(gFmStep.stepVelocity[i] + gFmStep.wind[i]) * u * drag * kShare[k];
      gFmStep.externalForce[i] += f[i];
    }
    mxRotate(f, gFmStep.inverseMatrix);
    fmAddMoment(w.bodyPos, f);
  }
  if (gFmStep.lowAltitude) touchdown();
}

void fmWheelBreakage() {
  const PlaneRecord& p = gOwnPlane;
  for (int k = 0; k < 3; k++) {
    ContactPoint& w = gFmFlight.wheels[k];
    // The friction loads are in body axes and the vertical load in world axes; exceeding any one
    // limit breaks the wheel.
    if (!w.broken && (fabs(w.contactLoad[0]) > w.limit[0] || fabs(w.contactLoad[1]) > w.limit[1] ||
                      fabs(w.load[2]) > w.limit[2])) {
      w.broken = 1;
      if (k == 2) {
        gFmFlight.tailWheelLost = 1;
        sdPlayDamage();
        // A position behind the origin makes it a tail wheel, otherwise a nose wheel.
        apPrint(gConsoleChannel2, w.bodyPos[1] < 0 ? "\nTail wheel damaged" : "\nNose wheel damaged");
      }
      if (w.damageMask) {
        fmApplySystemDamage(w.damageMask);
        gPlaneStateDirty = 1;
      }
    }
    // A failure bit set for another reason breaks the wheel as well; with a mask of 0 this never
    // applies.
    if ((uint32_t)p.failedSystems.value & w.damageMask) w.broken = 1;
  }
  // fmGearSetup clears broken but not tailWheelLost, so this keeps the third wheel lost until
  // fmResetGear.
  if (gFmFlight.tailWheelLost) gFmFlight.wheels[2].broken = 1;
}

// The landing attempt's result once the aircraft stands.
static void landingResult() {
  const PlaneRecord& p = gOwnPlane;
  // Stops the result from repeating at every step while the aircraft stands.
  gFmFlight.landingCounted = 1;
  // The next attempt has to be armed again by climbing above the minimum altitude.
  gFmFlight.landingArmed = gFmFlight.touchdownSeen = 0;
  bool carrier = gFmStep.surfaceKind == kSurfaceCarrierDeck || gFmStep.surfaceKind == kSurfaceCarrierWires;
  // Any change in the failure bits since touchdown counts as damage.
  bool damaged = (uint32_t)p.failedSystems.value != gFmFlight.failedAtTouchdown;
  if (gFmStep.surfaceKind == kSurfaceRunway || carrier) fmReportLanding(carrier, damaged);
  if (!gFmSession.landingTexts) return;
  if (gFmStep.surfaceKind == kSurfaceRunway || carrier)
    apPrint(gConsoleChannel2, "%s%s", carrier ? "\nGood job! Carrier landing successful" : "\nLanding attempt successful",
            damaged ? "...but you damaged your plane!" : "!");
  else
    apPrint(gConsoleChannel2, "\nLanding attempt failed...not on runway.");
}

void fmLandingMessages() {
  PlaneRecord& p = gOwnPlane;
  bool airship = p.planeKind == kKindAirship;
  // Climbing out of the low zone arms an attempt, or ends one that had already touched down; after
  // such an abort it stays armed for the next try.
  if (!gFmStep.inputs.networkActive && !gFmStep.lowAltitude) {
    if (!gFmFlight.landingArmed) {
      gFmFlight.landingArmed = 1;
      if (gFmSession.landingTexts)
        apPrint(gConsoleChannel2, "\nYou are above minimum altitude. Begin landing attempt when ready.");
    } else if (gFmFlight.touchdownSeen) {
      if (gFmSession.landingTexts) {
        apPrint(gConsoleChannel2, "\nYou are above minimum altitude. Previous landing attempt aborted.");
        apPrint(gConsoleChannel2, "\nBegin next landing attempt when ready.");
      }
      gFmFlight.touchdownSeen = 0;
    }
  }
  // An airship's wheels count as its hull, so their contact scrapes too.
  bool scraping =
      gFmStep.anyContactPoint ||
      (airship && (gFmFlight.wheels[0].touching || gFmFlight.wheels[1].touching || gFmFlight.wheels[2].touching));
  // The sound starts only above 5 mph but stops only when contact ends, so slowing down does not
  // switch it on and off.
  if (scraping && !gFmFlight.bellyScrapeOn && gFmStep.groundSpeedMph > 5 && !(p.stateFlags & kPlaneBailedOut)) {
    sdBellyScrapeStart();
    gFmFlight.bellyScrapeOn = 1;
  } else if (!scraping && gFmFlight.bellyScrapeOn) {
    sdBellyScrapeStop();
    gFmFlight.bellyScrapeOn = 0;
  }
  if (gFmFlight.hookEngaged && gFmStep.groundSpeedMph < 2) {
    // On the wire the aircraft takes over the deck's velocity and loses its acceleration, so it
    // stands still relative to a moving ship.
    memcpy(gFmStep.stepVelocity, gFmStep.deckVelocity, sizeof gFmStep.stepVelocity);
    memset(p.acceleration, 0, sizeof p.acceleration);
  }
  if (airship) {
    // The message can appear again only after the airship has left the low zone.
    if (!gFmStep.lowAltitude) gFmFlight.airshipLandedShown = 0;
    if (gFmStep.groundSpeedMph < 10 && gFmStep.groundContact && !gFmFlight.airshipLandedShown) {
      gFmFlight.airshipLandedShown = 1;
      apPrint(gConsoleChannel2, "\nYour Zeppelin has landed");
    }
  }
  if (gFmStep.groundSpeedMph < 1 && gFmStep.groundContact) {
    gFmFlight.stoppedOnGround = 1;
    // Without a climb that armed the attempt, standing on the ground counts as no landing.
    if (!gFmStep.inputs.networkActive && !gFmFlight.landingCounted && gFmFlight.landingArmed) landingResult();
  } else {
    gFmFlight.stoppedOnGround = 0;
    // Moving again reopens the count, but a new result still needs landingArmed.
    gFmFlight.landingCounted = 0;
  }
}
