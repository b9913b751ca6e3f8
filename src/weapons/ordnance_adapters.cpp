// What the artillery and the gun stations ask of the ordnance, answered by
// the weapon table, the physics and the projectile pools.
#include "core/clock.h"
#include "weapons/ordnance_physics.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"

#include <algorithm>

namespace {

// A battery's shell flies until it meets the ground: far longer than the
// row's own life, which is a gun round's.
constexpr int32_t kShellLifeMs = 60000;

}  // namespace

int wpWeaponFacts(int32_t weapon, WpWeaponFacts* out) {
  const WeaponRecord* w = wpWeapon(weapon);
  if (!w) return -1;
  if (out) *out = WpWeaponFacts{w->muzzleSpeed, w->lifetime, w->defaultInterval, w->maxRange, w->dragCoefficient,
                                w->flags};
  return 0;
}

double wpDragDeceleration(double coefficient, int32_t height, double speed) {
  const int32_t s = (int32_t)std::clamp(speed, 0.0, 2.0e9);
  const WorldVector v = {s, 0, 0};
  WorldVector out;
  wpDrag(&out, &v, coefficient, height, s);
  return -(double)out.x;
}

int wpSpawnArtilleryShell(int32_t weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                          uint32_t flags, int32_t owner, SceneNode* battery) {
  Projectile* p = wpSpawnArtilleryShell((int)weapon, serial, position, velocity, flags, owner, battery, 0);
  if (!p) return -1;
  p->lifeLeft = std::max(p->lifeLeft, kShellLifeMs);
  return 0;
}

int wpSpawnStationShot(const WpStationShot* shot) {
  if (!shot) return -1;
  const double factor = shot->launchFactor > 0 ? shot->launchFactor : 1.0;
  const WorldVector position = {shot->position[0], shot->position[1], shot->position[2]};
  const WorldVector velocity = {(int32_t)std::clamp(shot->velocity[0] * factor, -2.0e9, 2.0e9),
                                (int32_t)std::clamp(shot->velocity[1] * factor, -2.0e9, 2.0e9),
                                (int32_t)std::clamp(shot->velocity[2] * factor, -2.0e9, 2.0e9)};
  const WeaponRecord* w = wpWeapon(shot->weapon);
  Projectile* p = wpSpawnAiShot(shot->weapon, 0, &position, &velocity, shot->launchFlags, 0,
                                w ? (int32_t)w->hitRadius : 0, shot->country, 0, shot->tracerColour);
  if (!p) return -1;
  p->target = shot->target;
  if (shot->lifetimeMs > 0) p->expireTime = gClock.nowMs + shot->lifetimeMs;
  return 0;
}
