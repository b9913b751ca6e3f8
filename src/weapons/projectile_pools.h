// The projectile pools: 652 fixed records on four lists (the local and
// remote free lists, the records loaded on the player's stations, and every
// projectile in flight), the common spawn, expiry through a queue, and the
// per-frame ordnance update.
#pragma once
#include <cstdint>

#include "weapons/projectile.h"

// List heads, numbered after the records.
enum : int16_t {
  kListLocalFree = kProjectiles,
  kListRemoteFree,
  kListLoaded,
  kListFlying,
  kListHeads = 4,
};

// Clears every record and chains the free lists (local 0..511, remote
// 512..651, lowest index first); the serials start from the serial base.
void wpInitPools();
// Expires every loaded and flying record; the lists are empty until the next
// wpInitPools.
void wpFreePools();
Projectile* wpProjectile(int index);  // null outside 0..651
Projectile* wpListFirst(int list);
Projectile* wpListNext(const Projectile* p);
int wpListCount(int list);
// Takes the record off its list and puts it at the head of list.
void wpListMove(Projectile* p, int list);

// The common spawn from a source record (a loaded record, or a free list's
// record standing for one round): the projectile on list, or null when the
// pool is empty, the weapon id is bad or the weapon has no shape.
Projectile* wpSpawnProjectile(Projectile* source, const LaunchInfo* launch, int list, int32_t owner);
// Shots of others, taken from the remote pool.
Projectile* wpSpawnRemoteShot(int weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                              int32_t flagsWord, int32_t owner);
// A guided shot of another player: when the low five bits of the flags word
// are 1 its target is a player (the player himself while he flies).
Projectile* wpSpawnRemoteGuided(int weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                                int32_t flagsWord, uint32_t target, int32_t owner);
Projectile* wpSpawnAiShot(int weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                          uint32_t launchFlags, int32_t owner, int32_t hitRadius, int32_t country,
                          int32_t offlineWord, int32_t tracerColour);
Projectile* wpSpawnArtilleryShell(int weapon, int32_t serial, const WorldVector* position,
                                  const WorldVector* velocity, uint32_t flags, int32_t owner, SceneNode* battery,
                                  int32_t country);

// Ends a projectile at once: its shape freed, the record back on its free list.
void wpExpire(Projectile* p);
// Queues it for the next drain (once, however often it is queued).
void wpQueueExpire(Projectile* p);
void wpDrainExpireQueue();
int wpExpireAllShots();
int wpExpireLoaded();
Projectile* wpFindBySerial(int32_t serial);  // flying only; null for 0
void wpDestroyBySerial(int32_t serial);
void wpSetSerialBase(int32_t base);
int32_t wpSerialBase();
// Every loaded and flying projectile aiming at the object loses its target.
void wpForgetObject(SceneNode* object);

// Rounds leave at 0.8 of the muzzle speed while set (an arena setting).
void wpSetReducedMuzzleSpeed(int value);
int wpReducedMuzzleSpeed();

// The per-frame ordnance update.
void wpOrdnanceUpdate();
// The step of a projectile's update: from its fire time on its first update,
// else the frame's milliseconds.
int32_t wpStepMs(const Projectile* p);
// Ground contact this frame: 1 with the contact point in out.
int wpGroundTest(Projectile* p, WorldVector* out);
// A ground or air-burst impact at point (nothing while not armed): 0.
int wpGroundImpact(Projectile* p, const WorldVector* point);
// The weapon's impact handler, when it has one (how 1 an object, 2 the ground).
void wpImpactObject(Projectile* p, SceneNode* object, int32_t part, const WorldVector* point, int how);
// When armed: the hit applied, then the impact handler with how 1. 0.
int wpImpactIfArmed(Projectile* p, SceneNode* object, int32_t part, const WorldVector* point);

// The projectile shapes of the weapon table's classes, loaded from the model
// archive and scaled by 0.1 (rows whose model is missing keep none); the
// small stand-in of rounds that are not drawn.
int wpLoadWeaponShapes();
void wpFreeWeaponShapes();
SceneModel* wpWeaponShape(int weapon);
