// What a flight session and the flight model need of the weapons: the weapon
// database, ordnance update, effect pools, damage objects and blackout; the
// triggers, salvo, stations, rounds and hits and the flight log; each session
// call notes itself in the step log. The ordnance's own headers:
// weapon_table.h, projectile_pools.h, trigger.h, ordnance_physics.h,
// ordnance_handlers.h, damage_model.h, and what they need of the floors
// above: weapons_imports.h.
#pragma once
#include <cstdint>

struct SceneNode;
struct WorldVector;

void wpInit();
void wpUpdate();
void wpShutdown();
void fxInitDamageObjects();
void fxUpdateDamageObjects();
void fxFreeDamageObjects();
void fxInitPools();
void fxUpdate();
void fxFreePools();
void fxBlackout(int32_t level);
// The effects drawn as sprites in a view: nothing yet (every frame, so not
// in the step log).
void fxDrawSpriteParticles(struct Camera* camera);
void fxDrawSpriteTrackers(struct Camera* camera);
// The weapon message family's registration: 0.
int wpRegisterMessages();

// a + trunc(r x (b - a) / 32,767) with r from pfRand: uniform between a and b.
int wpRandomBetween(int a, int b);
// Both triggers released.
void wpReleaseTriggers();
// The triggers of this frame: the guns (1 held) and the ordnance.
void wpSetTriggers(int32_t guns, int32_t ordnance);
// Arming at the start of a flight: every station emptied (0); a station
// loaded with count records of rounds each (0, or -1 when refused); a gun
// position's turret (position 0..5, flags 8 while no gunner sits there);
// the stations counted again (0). The gun object is the aircraft's model,
// the mount in world units.
int wpResetOrdnance();
int wpLoadStation(SceneNode* gunObject, int weapon, int32_t count, int32_t rounds, int station, uint32_t flags,
                  const WorldVector* mount, int32_t phase, int32_t tracerEvery);
int wpStartTurretStation(SceneNode* gunObject, int32_t position, uint32_t flags, int32_t rounds);
int wpRecountStations();
// Rounds left at a station (0..15) and at a gun position's turret (0..5);
// -1 for none.
int32_t wpStationRounds(int station);
int32_t wpTurretRounds(int32_t position);
// The salvo toggle switched off when on.
void wpSalvoOff();
// One of the 16 weapon stations emptied; one of the 7 turret stations stopped.
void wpUnloadStation(int station);
void wpStopTurretStation(int station);
// The next salvo group of the ordnance selection.
void wpStepOrdnanceSelection();
// A station whose system failed is disabled.
void wpMarkStationDirty(int entry);
// Rounds fired and hits scored in this flight.
int32_t wpShotsFired();
int32_t wpHitsScored();
// Closes the flight's weapon log.
void wpEndFlightLog();

// ---- What the artillery and the gun stations need of the ordnance
// (ordnance_adapters.cpp): the facts of the rows they fire and their drag.
struct SceneNode;
struct WorldVector;
struct WpWeaponFacts {
  double muzzleSpeed;      // units a second
  double lifetime;         // ms
  double defaultInterval;  // ms
  double maxRange;         // units
  double dragCoefficient;
  uint32_t flags;
};
// 0, or -1 for a weapon id the ordnance does not know.
int wpWeaponFacts(int32_t weapon, WpWeaponFacts* out);
// The drag deceleration (units a second squared) of a round of that drag
// coefficient at a height (units) and speed (units a second).
double wpDragDeceleration(double coefficient, int32_t height, double speed);
// A shell of an artillery battery: 0, or -1 when no record is free.
int wpSpawnArtilleryShell(int32_t weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                          uint32_t flags, int32_t owner, SceneNode* battery);
// A round of a gun station: 0, or -1 when no record is free.
struct WpStationShot {
  int32_t weapon;
  uint32_t launchFlags;
  int32_t country;
  int32_t tracerColour;
  double launchFactor;
  int32_t lifetimeMs;  // 0: the weapon's own
  SceneNode* target;
  SceneNode* owner;
  int32_t position[3];  // world units
  int32_t velocity[3];  // units a second
};
int wpSpawnStationShot(const WpStationShot* shot);
