// The projectile record: every shot, shell, bomb, rocket, torpedo and
// paratrooper, loaded on a station or flying, is one of 652 fixed records
// (512 for the player's own stations, 140 for other shooters), and what a
// spawner hands over to launch one.
#pragma once
#include <cstdint>

#include "scene/transform.h"

struct SceneModel;
struct SceneNode;
struct WeaponRecord;

constexpr int kLocalProjectiles = 512;
constexpr int kRemoteProjectiles = 140;
constexpr int kProjectiles = kLocalProjectiles + kRemoteProjectiles;
constexpr int32_t kGravityUnits = 3864;  // units per second squared, downwards on y
// Local records only the player's own stations may take: shots of gun
// stations loaded from the local pool leave these for the player.
constexpr int kPlayerReserve = 64;

// Launch flags (the low bits of Projectile::flags).
enum : uint32_t {
  kLaunchHitTest = 0x1,
  kLaunchHitsAircraft = 0x2,
  kLaunchHitsObjects = 0x4,
  kLaunchHitsPlayer = 0x8,
  kLaunchQueued = 0x20,       // queued for expiry
  kLaunchLocal = 0x40,        // a local shot of the player
  kLaunchFirstUpdate = 0x80,  // not updated yet
  kLaunchGuidedAtPlayer = 0x100,
  kLaunchNotOwnCountry = 0x200,
  kLaunchMuzzleSpeedHits = 0x400,
  kLaunchGravityOnly = 0x800,
  kLaunchUpwards = 0x2000,
  kLaunchAnnounce = 0x4000,
  kLaunchRemote = 0x8000,
  kLaunchGivenVelocity = 0x10000,
  kLaunchPlainRound = 0x20000,  // not drawn and not turned
  kLaunchPlayerShot = kLaunchHitTest | kLaunchHitsAircraft | kLaunchHitsObjects | kLaunchLocal |
                      kLaunchAnnounce,  // 0x4047
};

struct Projectile {
  const WeaponRecord* weapon;
  SceneNode* launcher;   // the object that fired it
  SceneModel* shape;     // its model instance
  SceneNode* node;       // the shape's first node
  SceneNode* auxShape;   // the paratrooper's current canopy node
  int32_t station;
  int32_t rounds;        // a loaded record: the rounds it stands for
  uint32_t flags;
  int32_t lifeLeft;      // ms
  int32_t burnLeft;      // rockets: motor time left, ms
  int32_t holdWord;
  int32_t armingLeft;    // ms; an impact while above 0 does nothing
  int32_t fireTime;      // clock time at which the shot was due
  int32_t stepTime;
  int32_t kindState, kindTimer;
  int32_t hitRadius;
  int32_t convergence;
  WorldVector acceleration;  // units per second squared
  WorldVector velocity;      // units per second
  WorldVector position;
  WorldVector previousPosition;
  AngleTriple angles;
  int32_t speed;         // |velocity| after the last step
  SceneNode* target;
  int32_t serial;
  int32_t index;         // 0..651, fixed
  int32_t ownerId;
  int32_t expireTime;    // clock time it ends by itself, 0 never
  int32_t tracerColour;
  int32_t country;
  int32_t offlineWord;
  WorldVector mount;
  int16_t next, prev;    // list links (record indices or list heads)
  int16_t home;          // its free list
  int16_t list;          // the list it is on
};

struct LaunchInfo {
  SceneNode* launcher;
  uint32_t flags;
  WorldVector position;         // the mount offset is added to it
  WorldVector carrierVelocity;  // added to the muzzle velocity
  AngleTriple angles;           // the barrel's direction
  WorldVector mount;            // in the launcher's axes
  SceneNode* target;
  int32_t country;
  int32_t fireTime;
  int32_t convergence;
  double factor;     // multiplies the hit radius of gun rounds
  int32_t plainRound;
  int32_t tracerColour;
  int32_t lifetimeOverride;  // 0 none, else ends this many ms after launch
  int32_t station;
};
