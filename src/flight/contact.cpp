/*
 * Models the airframe's six contact points as damped springs against the ground. fmContactSetup
 * places them and scales their strength by weight; fmContactForces then turns penetration and
 * speed into body-frame forces and moments in gFmStep, and fmContactBreakage compares the summed
 * contactLoad with each point's limits. The per-step loads add up, so fmClearContactLoads has to
 * run between steps. The moment and friction helpers do not depend on the contact points
 * themselves.
 */
#include "flight/contact.h"

#include <cmath>
#include <cstring>

#include "flight/damage.h"
#include "flight/failed_systems.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/flight_ctrl.h"
#include "flight/landing_gear.h"
#include "flight/matrix.h"
#include "flight/plane_record.h"
#include "flight/surface.h"

// The ground friction factor of the arena; 1.0 everywhere today.
static const double kGroundFactor = 1.0;

// The offset must already be turned into the world. The result is on the same scale as the
// offset's z: at altitude 100 over ground at 60 it is -40, so a point at -41 touches.
double fmGroundBelow(const double offset[3], int32_t* kind) {
  const PlaneRecord& p = gOwnPlane;
  double q[3] = {p.position[0] + offset[0], p.position[1] + offset[1], p.position[2] + offset[2]};
  double height;
  int32_t k = fmSurfaceUnder(q, &height);
  if (kind) *kind = k;
  return height - p.position[2];
}

double fmSurfaceFriction(int32_t kind, int airspeedTerm) {
  double c;
  switch (kind) {
    case 1: case 2: case 6: case 9: case 10: case 11: case 12: c = 0.75 * kGroundFactor; break;
    case 4: case 5: c = 0.3; break;
    case 7: case 8: c = 0.04; break;
    case 13: c = 0.3 * kGroundFactor; break;
    default: c = 0.02; break;
  }
  // At 200 mph this adds 1 to the coefficient, more than any surface gives by itself.
  if (airspeedTerm && gFmStep.airspeedMph > 150) c += (gFmStep.airspeedMph - 150) / 50;
  return c;
}

// The middle component has the opposite sign to the usual cross product: r = (10, 0, 0) and f =
// (0, 0, 5) give +50, not -50. Code that uses these moments has to keep to this convention.
void fmMomentOf(const double r[3], const double f[3], double moment[3]) {
  moment[0] = r[1] * f[2] - r[2] * f[1];
  moment[1] = r[0] * f[2] - r[2] * f[0];
  moment[2] = r[0] * f[1] - r[1] * f[0];
}

void fmAddMoment(const double r[3], const double f[3]) {
  double m[3];
  fmMomentOf(r, f, m);
  for (int i = 0; i < 3; i++) gFmStep.contactMoment[i] += m[i];
}

// Friction is kept on purpose: fmContactForces averages it with the previous step's value.
void fmClearContactLoads() {
  for (ContactPoint& c : gFmFlight.contactPoints) {
    memset(c.load, 0, sizeof c.load);
    memset(c.contactLoad, 0, sizeof c.contactLoad);
    memset(c.spareB, 0, sizeof c.spareB);
  }
  for (ContactPoint& c : gFmFlight.wheels) {
    memset(c.load, 0, sizeof c.load);
    memset(c.contactLoad, 0, sizeof c.contactLoad);
    memset(c.spareB, 0, sizeof c.spareB);
  }
}

// Model world units to body feet.
static void toFeet(const int32_t* model, double out[3]) {
  out[0] = -model[0] / 120.0;
  out[1] = model[2] / 120.0;
  out[2] = model[1] / 120.0;
}

void fmContactSetup() {
  const PlaneRecord& p = gOwnPlane;
  bool airship = p.planeKind == kKindAirship;
  // A weight of zero or less counts as 0, which keeps the roots valid but leaves an aeroplane's
  // springs and limits at 0.
  double w = p.Wieght > 0 ? p.Wieght : 0.0, root = sqrt(w);
  static const double kSpring[kContactPoints] = {125, 65, 65, 65, 125, 125};
  static const double kDamper[kContactPoints] = {16, 8, 8, 8, 16, 16};
  // What breaks with each point: nose, tail, left tip, right tip, top, bottom.
  static const uint32_t kMask[kContactPoints] = {kFailPilotKilled, kFailRearFuselage, kFailLeftWing,
                                                 kFailRightWing,   kFailPilotKilled,  kFailCentreFuselage};
  static const uint32_t kAirshipMask[kContactPoints] = {cellOnFireBit(0), cellOnFireBit(5), cellOnFireBit(3),
                                                        cellOnFireBit(3), cellOnFireBit(3), kFailFrontGondola};
  memset(gFmFlight.contactPoints, 0, sizeof gFmFlight.contactPoints);
  for (int i = 0; i < kContactPoints; i++) {
    ContactPoint& c = gFmFlight.contactPoints[i];
    // The geometry holds three numbers per point from index 9 on, so point 5 ends at 26; the
    // propeller radius follows at 27 and the engine positions from 28.
    toFeet(gFmFlight.contactGeometry + 9 + 3 * i, c.bodyPos);
    if (i != 2 && i != 3) c.bodyPos[0] = 0.0;
    // Stiffness grows with the root of the weight: at 2500 the root is 50, so the nose gets a
    // spring of 6250 and a damper of 800.
    c.spring = airship ? 24000.0 : kSpring[i] * root;
    c.damper = airship ? 1000.0 : kDamper[i] * root;
    c.damageMask = airship ? kAirshipMask[i] : kMask[i];
    // At a weight of 5000 a point stands 30000 sideways and 20000 vertically; at 20000 it stands
    // 60000 and 80000, since the vertical limit grows in proportion.
    c.limit[0] = c.limit[1] = 30000 * sqrt(w / 5000);
    c.limit[2] = 4 * w;
    c.spare = 20000 * sqrt(w / 5000);
  }
  gFmFlight.contactPoints[0].bodyPos[1] -= 0.5;
  gFmFlight.contactPoints[0].bodyPos[2] -= 1.0;
  // Copied after the nose point has been shifted, so record 6 sits 2 ft above the shifted place.
  memcpy(gFmFlight.contactPoints[6].bodyPos, gFmFlight.contactPoints[0].bodyPos,
         sizeof gFmFlight.contactPoints[6].bodyPos);
  gFmFlight.contactPoints[6].bodyPos[2] += 2.0;
  gFmFlight.contactPoints[6].damageMask = gFmFlight.contactPoints[7].damageMask = 1;
  gFmFlight.wingspan = fabs(gFmFlight.contactPoints[2].bodyPos[0] - gFmFlight.contactPoints[3].bodyPos[0]);
}

// A propeller whose disc reaches the ground is struck: its engine fails.
static void propellerStrikes() {
  const PlaneRecord& p = gOwnPlane;
  double radius = p.IsJet ? 1.0 : gFmFlight.contactGeometry[27] / 120.0;
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
    double point[3];
    toFeet(gFmFlight.contactGeometry + 28 + 3 * i, point);
    mxRotate(point, gFmStep.bodyMatrix);
    double h = fmGroundBelow(point, nullptr);
    uint32_t bit = failedEngineBit(i);
    // Both heights are relative to the aircraft, so their difference is the hub's clearance: a hub
    // at -2 over ground at -6 has 4 ft, and a level 5 ft radius strikes. The bit test keeps a
    // failed engine from being damaged again.
    if (point[2] - h <= radius * cos(p.attitude[0]) && !((uint32_t)p.failedSystems.value & bit)) {
      fmApplySystemDamage(bit);
      gPlaneStateDirty = 1;
    }
  }
}

void fmContactForces() {
  const PlaneRecord& p = gOwnPlane;
  if (!gFmStep.lowAltitude) {
    gFmStep.anyContactPoint = gFmStep.wheelContact = gFmStep.groundContact = 0;
    return;
  }
  propellerStrikes();
  for (int i = 0; i < kContactPoints; i++) {
    ContactPoint& c = gFmFlight.contactPoints[i];
    memcpy(c.worldOffset, c.bodyPos, sizeof c.worldOffset);
    mxRotate(c.worldOffset, gFmStep.bodyMatrix);
    int32_t kind;
    double h = fmGroundBelow(c.worldOffset, &kind);
    c.touching = c.worldOffset[2] <= h;
    if (!c.touching) continue;
    gFmStep.anyContactPoint = 1;
    double v[3];
    mxPointVelocity(v, c.bodyPos, p.bodyRateVector, gFmStep.groundVelocity, gFmStep.bodyMatrix);
    // The ground pushes; it never pulls the airframe down.
    double n = std::fmax((h - c.worldOffset[2]) * c.spring - v[2] * c.damper, 0.0);
    double s = hypot(v[0], v[1]);
    double f = (1 + fmSurfaceFriction(kind, 1)) * n;
    // Friction fades out below 3 mph, to half at 1.5 and none at rest, so it cannot shove a
    // standing aircraft about.
    if (gFmStep.airspeedMphExact < 3) f *= gFmStep.airspeedMphExact / 3;
    double fx = s > 0 ? -f * v[0] / s : 0.0, fy = s > 0 ? -f * v[1] / s : 0.0;
    // Half the new force and half the stored one: from 0, a steady -100 gives -50, then -75, which
    // smooths sudden changes of direction. The stored value stays in world axes; only the copy in
    // force is turned into the body frame.
    c.friction[0] = (fx + c.friction[0]) / 2;
    c.friction[1] = (fy + c.friction[1]) / 2;
    double force[3] = {c.friction[0], c.friction[1], n};
    mxRotate(force, gFmStep.inverseMatrix);
    for (int k = 0; k < 3; k++) {
      gFmStep.contactForce[k] += force[k];
      c.contactLoad[k] += force[k];
    }
    fmAddMoment(c.bodyPos, force);
  }
  // wheelContact is taken as it stands here, so a wheel result set later in the step does not
  // count.
  gFmStep.groundContact = gFmStep.anyContactPoint || gFmStep.wheelContact;
}

void fmContactBreakage() {
  const PlaneRecord& p = gOwnPlane;
  bool airship = p.planeKind == kKindAirship;
  for (int i = 0; i < kContactPoints; i++) {
    ContactPoint& c = gFmFlight.contactPoints[i];
    // One component over its limit is enough. The broken flag stops the same point from applying
    // its damage again.
    if (!c.broken && (fabs(c.contactLoad[0]) > c.limit[0] || fabs(c.contactLoad[1]) > c.limit[1] ||
                      fabs(c.contactLoad[2]) > c.limit[2])) {
      c.broken = 1;
      fmApplySystemDamage(c.damageMask);
      gPlaneStateDirty = 1;
    }
    // The system may also have failed for another reason, which breaks the point without any load.
    // Nose and top share a mask on an aeroplane, so one failure marks both.
    if (!((uint32_t)p.failedSystems.value & c.damageMask)) continue;
    if (i == 1 && !airship) {
      c.bodyPos[2] /= 2;
      gFmFlight.tailWheelLost = 1;
    }
    // With the wing gone, the tip's point moves to the sideways place of wheel 0 for the left and
    // wheel 1 for the right.
    if ((i == 2 || i == 3) && !airship) c.bodyPos[0] = gFmFlight.wheels[i - 2].bodyPos[0];
    c.broken = 1;
  }
}
