// Firing: the 16 weapon stations of the player's aircraft, the "weapon"
// state variables (triggers, selections, salvo and fuse delay), loading and
// unloading the stations, the trigger step that fires them each frame of a
// flight, salvoes, the ordnance gauges and the mass of the carried stores.
#pragma once
#include <cstdint>

#include "core/statevar.h"
#include "scene/transform.h"

struct SceneNode;
struct WeaponRecord;

constexpr int kWeaponStations = 16;
constexpr int32_t kDefaultConvergence = 900;  // feet

// Station flags.
enum : uint32_t {
  kStationTrigger1 = 0x1,    // guns
  kStationGroup2 = 0x2,      // fires on trigger 2 with every other group station
  kStationTriggerMask = 0x3,
  kStationRepeat = 0x4,      // fires every frame while its trigger is held
  kStationBayDoors = 0x8,    // needs the bomb-bay doors open
  kStationTurret = 0x10,     // a turret manned by the AI gunner
  kStationArenaFactor2 = 0x20,
  kStationMuzzleFlash = 0x40,
  kStationUpward = 0x80,     // fires 45 degrees up in the alternate-station mode
};

struct WeaponStation {
  int32_t disabled;
  WorldVector mount;  // units, aircraft axes
  int32_t weaponId;   // -1 after a reset
  const WeaponRecord* record;
  int32_t rounds;
  uint32_t flags;
  int32_t lastShotTime;
  int32_t phase;       // ms inside its firing group
  int32_t convergence; // units
  int32_t tracerCountdown;
  int32_t tracerEvery; // one round in this many is a tracer (0: every round)
  int32_t tracerColour;
  SceneNode* gunObject;
  int32_t fullRounds;  // rounds at loading, the gauges' 100 percent
};

// The "weapon" group and the two variables beside it.
extern StateVar gTrigger1, gTrigger2, gSelectedGunStation, gSpareWeaponSelect, gSelectedGunWeapon,
    gSelectedOrdnance, gSalvo, gFuseDelay;
extern int32_t gSalvoEnabled, gGunnersClear;

// The ordnance gauges (percent of the full load, or a store count).
struct WeaponGauges {
  int32_t gunPercent;
  int32_t ordnance;          // percent for a group selection, else the count
  const char* kindCode;      // of the selected ordnance; null when none is left
  int32_t salvo, fuseDelay;
};
extern WeaponGauges gWeaponGauges;

// Builds the variable group and resets the stations; frees it.
int wpInitStations();
void wpFreeStations();

WeaponStation* wpStation(int index);  // null outside 0..15
int wpStationCount();
// Rounds left in the arena's own count (rounds / the ammunition multiplier).
int32_t wpStationRounds(int index);
double wpGetAmmoMultiplier();
// A multiplier of 0, below 0 or not a number becomes 1.
void wpSetAmmoMultiplier(double multiplier);
void wpSetConvergence(int32_t feet);
int32_t wpGetConvergence();
int wpSetSalvo(int32_t value);
int wpSetDelay(int32_t value);
void wpSetGunnersClear();
void wpSelectNextGunStation();
void wpStepSpareSelect();
// The hit-radius factors of the arena for ordinary and flag-0x20 stations.
void wpSetArenaFactors(double factor0, double factor2);
// Tracer colours 0..4 (player's guns, other stations, gun-station kinds, others).
void wpSetTracerColours(const int32_t colours[5]);
int32_t wpTracerColour(int which);
int32_t wpSelectedOrdnanceStation();
int32_t wpOrdnanceReady();
// Records loaded per ordnance kind.
int32_t wpLoadedOfKind(int kind);

// Loads a station with count records of rounds each (0: one store a record):
// 0, or -1 when nothing was changed (bad weapon or station, too few records).
int wpLoadStation(SceneNode* gunObject, int weapon, int32_t count, int32_t rounds, int station, uint32_t flags,
                  const WorldVector* mount, int32_t phase, int32_t tracerEvery);
int wpResetOrdnance();
int wpRecountStations();
// One more hit scored by the player's counted rounds this flight.
void wpCountHitScored();
void wpUpdateStationGauges();
// One shot of a station: 0 fired, -1 not.
int wpFireStation(int station);
// The per-frame trigger handling of a flight: 0.
int wpTriggerStep();
void wpStaggerGroup(int group);

// The force (world frame) and moment (body frame) of the carried stores for
// the flight step: matrices row-major 3 x 3, vectors in the flight's axes.
void wpLoadMass(double moment[3], double force[3], const double body[9], const double inverse[9],
                const double angularAcceleration[3], const double acceleration[3]);

// Firing sounds shared by the player's guns and the AI gunner's turrets.
void wpGunSoundOn();
void wpGunSoundOff();
void wpTurretSoundOn();
void wpTurretSoundOff();
void wpCannonSoundOn();
void wpCannonSoundOff();
void wpResetFiringSounds();

// The station mask: bits of stations whose launches are announced together
// (called by the spawn), sent once a second by the ordnance update.
void wpMarkFiringStation(int station);
void wpSendStationMask();
// The last mask sent (in a network game to the game connection).
uint32_t wpLastStationMask();
// The upward guns switched on (the alternate-station mode).
int wpUpwardGunsOn();
