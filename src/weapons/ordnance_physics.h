// Ordnance physics: projectiles move as point masses in integer world units
// with a constant acceleration per step (gravity, drag, rocket thrust); the
// drag law with its speed table, the water skip of skip bombs, the ballistic
// aiming helpers and the bomb sight's impact prediction.
#pragma once
#include <cstdint>

#include "scene/transform.h"
#include "weapons/projectile.h"

constexpr int kDragTableEntries = 50;
extern const double kDragTable[kDragTableEntries];

// The air density ratio at a height in feet (1 at sea level): the flight
// model's atmosphere, through the weapons' imports.
double wpAirDensity(double feet);

// The drag factor of the speed table at a speed in units per second.
double wpDragFactor(int32_t speed);
// The drag deceleration against v, units per second squared, for drag
// coefficient c at height y (units) and speed s (the last step's).
void wpDrag(WorldVector* out, const WorldVector* v, double c, int32_t y, int32_t s);

// One step of t ms under the projectile's acceleration: 1 when its life ends.
int wpIntegrateStep(Projectile* p, int32_t t);
// One step, or fixed 40 ms steps for weapons that ask for them.
int wpIntegrate(Projectile* p, int32_t t);

// A skip bomb meeting the surface at point: 0 when it bounces off (velocity
// mirrored about the surface and cut to three quarters), 1 when it bursts.
int wpSkipOffWater(Projectile* p, const WorldVector* point);

// Where a bomb released now at p with velocity v lands (no drag), iterated
// against the surface to within 120 units; the result is also in out.
WorldVector* wpBombImpactPoint(const WorldVector* p, const WorldVector* v, WorldVector* out);

// Elevation and heading of a ballistic shot at the relative vector r with
// muzzle speed s (units per second); *t gets the flight time in seconds.
void wpAimBallistic(AngleTriple* out, double* t, const WorldVector* r, double s);
// The aim point of a ballistic shot from muzzle at target.
void wpLeadGround(WorldVector* aim, const WorldVector* muzzle, double s, const WorldVector* target);
// Iterative lead against a moving target: the aim point, (0, 0, 0) when the
// target lies beyond the range cap.
void wpBallisticSolve(WorldVector* aim, const WorldVector* muzzle, const WorldVector* shooterVelocity, double s,
                      const WorldVector* targetPosition, const WorldVector* targetVelocity,
                      const WorldVector* targetAcceleration, int32_t rangeCap);
// Each component brought into -limit..limit.
void wpClampVector(WorldVector* v, int32_t limit);
