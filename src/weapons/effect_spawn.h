// The named effect spawners the rest of the program calls, the pool of
// damage objects (flying pieces of broken models) and the blackout and
// red-out tint. Positions are world units; spawners fail quietly when the
// pools refuse.
#pragma once
#include "weapons/effects.h"

#include <cstdint>

struct Tracker;

enum {
  FX_DAMAGE_OBJECTS = 100,
  FX_BLACKOUT_MS = 7000,
  FX_GREY_LIMIT_MS = 2000,
  FX_REDOUT_HOLD_MS = 3000,
};

// Damage-object flags.
enum : uint32_t {
  FX_D_GRAVITY = 0x01,
  FX_D_SPIN = 0x02,
  FX_D_SMOKE = 0x04,
  FX_D_DRAG = 0x08,
  FX_D_BOUNCE = 0x10,
  FX_D_SCATTER = 0x20,
};

Tracker* fxSpawnTrail(SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration, int32_t count,
                      int32_t width, int32_t colour);
Tracker* fxSpawnMissileTrail(SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration,
                             int32_t count, int32_t width, int32_t colour, int32_t priority);
Tracker* fxSpawnWake(SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration, int32_t count,
                     int32_t colour);
int fxSpawnSmoke(const WorldVector* position, int32_t kind, int32_t duration, uint32_t flags, SceneNode* owner);
int fxSpawnSmokeScaled(const WorldVector* position, int32_t kind, int32_t duration, uint32_t flags,
                       SceneNode* owner, float scale);
int fxSpawnSmokeCloud(SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration, int32_t count,
                      int32_t width);
int fxSpawnFallingWreck(const WorldVector* position);
int fxSpawnExplosion(const WorldVector* position);
int fxSpawnGroundFire(const WorldVector* position);
int fxBurst10(const WorldVector* position);
int fxBurst20(const WorldVector* position);
int fxHitBurst(const WorldVector* position);
int fxFlakBurst(const WorldVector* position);
int fxSpawnDebrisShower(const WorldVector* position, int32_t upward, int32_t spread, int32_t stage, int32_t count,
                        int32_t sprite);
int fxDebrisShowerSmall(const WorldVector* position);
int fxDebrisShowerLarge(const WorldVector* position);
int fxExplosionWithSound(const WorldVector* position);
int fxGroundFireWithSound(const WorldVector* position);
int fxGroundExplosion(const WorldVector* position);
int fxSpawnCrater1(const WorldVector* position, int32_t duration);
int fxSpawnCrater2(const WorldVector* position, int32_t duration);
int fxSpawnCrater(const WorldVector* position, int32_t duration);
int fxSpawnCrater5(const WorldVector* position, int32_t duration);
int fxGroundFlashWithSound(const WorldVector* position);
int fxShipBurning(const WorldVector* position, const AngleTriple* angles, int32_t length);
int fxObjectDestroyed(const WorldVector* position);
// The break-up of an aircraft: its shape (position, orientation), velocity
// (units a second), destroyed-parts mask and debris model.
struct FxBreakUp {
  SceneNode* shape;
  WorldVector velocity;
  uint32_t destroyedParts;
  SceneModel* debrisModel;
};
int fxPlaneBreakUp(const FxBreakUp* plane);
// The listener for explosion sounds (the eye object; null: (0, 100, 0) from it).
void fxSetListener(SceneNode* node);

// Damage objects.
struct DamageObject {
  int32_t spare;
  SceneModel* object;
  SceneNode* node;
  WorldVector position, velocity;
  AngleTriple angles;
  int16_t spin[3];
  int32_t endTime;
  uint32_t flags;
  int32_t next, prev;
};
extern DamageObject gDamageObjects[FX_DAMAGE_OBJECTS];
int32_t fxDamageObjectsActive();
DamageObject* fxGetNewDamageObject(SceneModel* debris);
int fxSpawnDamageObject(SceneModel* debris, const WorldVector* position, const AngleTriple* angles,
                        const WorldVector* velocity, int32_t part, int32_t lifetime, uint32_t flags);
void fxMoveDamageObjects();

// Blackout and red-out: a = load factor x 100, once a fly step (0 when not
// flying). The level goes to blend layer 1 and the screen tint.
void fxResetBlackout();
int32_t fxBlackoutLevel();  // the level applied last, 0..255
// Forgets every blackout value, the last level applied too.
void fxResetBlackoutState();

// The effects of a destroyed ground object, in the form of the ground
// objects' destroyedEffects hook (the scene's imports): fxObjectDestroyed
// at its position.
void fxGroundObjectDestroyed(SceneNode* node, int32_t kind, const WorldVector* position);
