// The handlers of the ordnance kinds: how each weapon's projectile is
// launched, moved each frame, drawn and how it makes its impact, chosen by
// the weapon's handler set; and the weapon sounds with the hit-sound queue.
#pragma once
#include <cstdint>

#include "weapons/projectile.h"

struct Camera;

enum : int32_t {
  kImpactObject = 1,
  kImpactGround = 2,
};

struct WeaponHandlers {
  void (*launch)(Projectile* p, const LaunchInfo* launch, int list);
  int (*update)(Projectile* p);  // 1 when it is to be expired
  void (*draw)(Projectile* p, Camera* camera);
  void (*expire)(Projectile* p);
  void (*impact)(Projectile* p, SceneNode* object, int32_t part, const WorldVector* point, int how);
};

// The handlers of a weapon's set (every entry null for none).
const WeaponHandlers* wpHandlers(const WeaponRecord* weapon);

// Sounds of a weapon.
void wpPlayLaunchSound(const WeaponRecord* weapon, SceneNode* node);
void wpPlayExplosionSound(const WeaponRecord* weapon, SceneNode* node);
// Hit sounds: one now when more than 30 ms passed since the last and none
// waits, the rest queued (at most 64); the queue plays its newest once a frame.
void wpQueueHitSound(int weapon, int count);
void wpPlayQueuedHitSound();
void wpResetHitSounds();
int wpQueuedHitSounds();
