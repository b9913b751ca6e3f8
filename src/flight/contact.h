// Where the airframe meets the ground: the contact-point record shared by
// the six airframe points and the three wheels, the ground below a body
// point, surface friction, and the six airframe points' springs, friction
// and breakage.
#pragma once
#include <cstdint>

struct ContactPoint {
  double bodyPos[3];      // from the centre of gravity, body frame, feet
  double worldOffset[3];  // bodyPos turned into the world this step
  double load[3];         // wheels: the normal force of this step in z
  double contactLoad[3];  // body-frame force of this step tested against limit
  double spareA[3];
  double friction[3];  // horizontal friction force, averaged over two steps
  double spareB[3];
  double spareC[3];
  double limit[3];
  int32_t touching;
  int32_t touchedBefore;
  uint32_t damageMask;  // failed-system bits applied when the point breaks
  int32_t broken;
  double spring, damper;
  double spare;
};

// The six airframe points (nose, tail, left tip, right tip, top, bottom) and
// two further records that are never tested.
constexpr int kContactPoints = 6;

// Ground height below a body-frame offset turned into the world (offset
// plus position), relative to the aircraft's altitude (negative when the
// ground is below); the surface kind there in *kind when given.
double fmGroundBelow(const double offset[3], int32_t* kind);
// The sliding-friction coefficient of a surface kind; the airframe points add
// (gFmStep.airspeedMph - 150) / 50 above 150 mph through airspeedTerm.
double fmSurfaceFriction(int32_t kind, int airspeedTerm);
// The moment of the body-frame force f at the body point r about the centre
// of gravity: pitch, roll, yaw (nose up, left wing up, nose right).
void fmMomentOf(const double r[3], const double f[3], double moment[3]);
// Adds that moment to gFmStep.contactMoment.
void fmAddMoment(const double r[3], const double f[3]);
// Clears the per-step loads of every contact point and wheel.
void fmClearContactLoads();
// Sets up the six airframe points from the geometry for a new flight.
void fmContactSetup();
// The airframe contact forces of one step: propeller strikes, then the six
// points; sets gFmStep.anyContactPoint and gFmStep.groundContact.
void fmContactForces();
// Breaks overloaded airframe points and moves points whose systems failed.
void fmContactBreakage();
