// What the weapons need of the floors above them: the player's aircraft
// (the flight), the offline game's damage and the mission statistics, and
// the head-to-head host's players. One table, filled by the program once at
// start (src/shell/links.cpp); only the entries on the "not built yet" list
// of docs/architecture.md are null, and their callers say so. Everything
// the floors below offer (the effects, sounds, force feedback, the network's
// senders) the weapons call directly.
#pragma once
#include <cstdint>

#include "scene/transform.h"

struct SceneNode;
struct WpHitEntry;

// The player's own aircraft as the hit tests see it.
struct WpHitAircraft {
  int32_t id;                  // the player id flying it
  WorldVector previous;        // its position at the start of the frame
  WorldVector velocity;        // units a second
  const uint8_t* hitGrid;      // kHitGridBytes, null for none
};

struct WeaponsImports {
  // ---- The player's aircraft (the flight) ----
  // Its node (the player's gun object), null without one.
  SceneNode* (*ownObject)();
  // Its velocity, units a second.
  void (*ownVelocity)(WorldVector* out);
  int (*bayDoorsOpen)();
  // The upward guns switched on (the alternate-station key). Not built yet.
  int (*altStationMode)();
  void (*addRecoil)(const int32_t mount[3], const int32_t impulse[3]);
  void (*shake)(int32_t ms, int32_t strength, double amount);
  int32_t (*loadout)();         // the loadout index of the aircraft
  int (*atGunPosition)();       // riding as a gunner or at a gun position
  void (*showStores)(const int32_t loadedOfKind[9]);  // the stores shown on the model
  // The air's density ratio at an altitude in feet (1 at sea level).
  double (*airDensity)(double feet);
  // 1 for the player's aircraft, with its facts in out; 0 for any other node.
  int (*hitAircraft)(SceneNode* node, WpHitAircraft* out);
  // The player's gun-position object (the gunner's view), null for none.
  // Not built yet.
  SceneNode* (*gunPositionObject)();
  // What gun position p (0..5) of an aircraft carries: 1 with the weapon and
  // the arc limits (radians: heading min, max, pitch min, max), 0 when its
  // type has no entry for it, -1 for a node without a plane record.
  int (*gunMount)(SceneNode* aircraft, int32_t position, int32_t* weapon, double arcs[4]);
  // The player rides as a gunner in another player's aircraft.
  int (*ridingAsGunner)();
  // The aircraft's gunners may fire now (in the air, a moderate load factor,
  // the airframe parts they need).
  int (*gunnerCanFire)();

  // ---- The offline game and its statistics. Not built yet. ----
  // The offline damage of a hit (part for aircraft, distance in feet for
  // ground objects).
  int (*offlineHit)(int32_t weapon, uint32_t launchFlags, SceneNode* object, int32_t partOrFeet,
                    int32_t offlineWord, int32_t speed, int32_t distance);
  int (*droneManagerActive)();
  void (*countHitTaken)();
  void (*countHit)(int32_t ordnanceKind);
  void (*countPlayerHit)(int32_t ordnanceKind, int32_t a, int32_t b);
  void (*countShot)(int32_t ordnanceKind);

  // ---- The head-to-head host's players. Not built yet. ----
  // The player of an id: 1 with its remote slot and connection, 0 for none.
  int (*hthFindPlayer)(uint32_t id, int32_t* slot, int32_t* connection);
  // The damage of a hit list or of one weapon hit on that slot: the parts
  // destroyed (a 32-bit mask).
  uint32_t (*hthApplyHitList)(int32_t slot, const WpHitEntry* entries, int32_t count);
  uint32_t (*hthApplyWeaponHit)(int32_t slot, int32_t weapon, int32_t part, int32_t distanceFeet, int32_t speed);
  // The damage report to that player, and the client's connection.
  void (*hthSendPlaneDamage)(int32_t connection, int32_t slot, uint32_t destroyedParts);
  int32_t (*hthClientConnection)();
};

// Copies the table (the program's wiring and tests call it).
void wpSetImports(const WeaponsImports* imports);
// The table in force.
extern WeaponsImports gWeaponsImports;
