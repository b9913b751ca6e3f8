// What the ordnance needs from the floors above it and from the effects and
// sounds: the flight's answers about the player's aircraft, the effect
// spawners, the sounds and force feedback. Each is a function table set by
// its owner at session start; a null entry (or a table never set) is done
// without.
#pragma once
#include <cstdint>

#include "scene/transform.h"

struct SceneNode;
struct Projectile;

// The player's aircraft, answered by the flight.
struct WpFlightLink {
  SceneNode* (*ownObject)();                    // the aircraft's node (the player's gun object)
  void (*velocity)(WorldVector* out);           // its velocity, units per second
  int32_t (*playerId)();
  int (*bayDoorsOpen)();
  int (*altStationMode)();                      // upward guns on
  void (*addRecoil)(const int32_t mount[3], const int32_t impulse[3]);
  void (*shake)(int32_t ms, int32_t strength, double amount);
  int32_t (*loadout)();                         // the loadout index of the aircraft
  int (*atGunPosition)();                       // riding as a gunner or at a gun position
  void (*showStores)(const int32_t loadedOfKind[9]);  // the stores shown on the model
};

// The effect spawners of the ordnance's impacts, launches and flight.
struct WpEffectLinks {
  void (*smokeTrail)(SceneNode* node);          // trail following a rocket
  void (*detach)(SceneNode* node);              // effects attached to an ending projectile
  void (*muzzleSmoke)(SceneNode* launcher);     // heavy AA puff
  void (*muzzleFlash)(SceneNode* launcher, const WorldVector* mount, int32_t type, int32_t ms);
  void (*hitBurst)(const WorldVector* at);
  void (*flakBurst)(const WorldVector* at);
  void (*explosionWithSound)(const WorldVector* at);
  void (*groundExplosion)(const WorldVector* at);
  void (*groundFlashWithSound)(const WorldVector* at);
  void (*crater)(const WorldVector* at, int32_t kind, int32_t ms);  // kind 1 bomb, 2 shell
  void (*debrisShower)(const WorldVector* at, int large);
  // The dust, sparks and fragments of a round's impact (how 1 an object, 2 the ground).
  void (*impactEffects)(const Projectile* p, SceneNode* object, const WorldVector* at, int how, int heavy);
  void (*landingMarker)(SceneNode* node);
  void (*smokePuff)(const WorldVector* at);     // the 2D client's rocket smoke
};

// Sounds and force feedback.
struct WpSoundLinks {
  void (*playNode)(int32_t sound, SceneNode* node);
  void (*playIndex)(int32_t sound);
  void (*playFlakAt)(const WorldVector* offset);
  void (*queueHit)(int32_t kind);
  void (*gunStart)();
  void (*gunStop)();
  void (*cannonStart)();
  void (*cannonStop)();
  void (*ffGunsStart)();
  void (*ffGunsStop)();
  void (*ffCannonStart)();
  void (*ffCannonStop)();
  void (*ffRocketJolt)(int32_t side);
  void (*ffBombJolt)(int32_t side);
};

void wpSetFlightLink(const WpFlightLink* link);
void wpSetEffectLinks(const WpEffectLinks* links);
void wpSetSoundLinks(const WpSoundLinks* links);
// The tables in force (all entries null until set).
extern WpFlightLink gWpFlight;
extern WpEffectLinks gWpEffects;
extern WpSoundLinks gWpSounds;

// Calls a link when it is set.
#define WP_CALL(table, fn, ...) \
  do {                          \
    if ((table).fn) (table).fn(__VA_ARGS__); \
  } while (0)

// Steps of the ordnance update owned by the gun stations and the artillery.
struct WpStepLinks {
  void (*gunStations)();  // the AI gun stations, before the projectiles move
  void (*artillery)();    // the batteries, after them
  void (*forgetTarget)(SceneNode* node);  // a target the gun stations must drop
  // A local launch announced to the server in a network game (the weapon's
  // fired or guided-fired message).
  void (*announce)(const Projectile* p);
  void (*countShot)(int32_t ordnanceKind);  // the offline game's statistics
};
void wpSetStepLinks(const WpStepLinks* links);
extern WpStepLinks gWpSteps;
