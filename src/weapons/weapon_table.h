// The weapon table: one compiled-in row per weapon id 0..150 saying how the
// weapon fires, how its projectile flies, what it weighs, how big its blast
// is, which sounds it makes and which handler set moves it. The damage table
// (damage_table.h) is indexed by the same id.
#pragma once
#include <cstdint>

constexpr int kWeaponCount = 151;
constexpr uint32_t kTracerColourWord = 0x2988FD;  // carried by every row, read by nothing

// Behaviour bits of WeaponRecord::flags.
enum : uint32_t {
  kWfSmokeTrail = 0x1,          // a smoke trail follows the projectile
  kWfAnnounceFired = 0x4,       // a local launch is announced as fired
  kWfAnnounceGuided = 0x8,      // a local launch is announced as guided
  kWfGunRound = 0x10,           // hit radius times the arena factor; hits batched
  kWfExplosive = 0x20,          // hits reported singly with distance
  kWfParatrooper = 0x40,        // its shape goes into the spatial grid
  kWfGuidedWarning = 0x80,
  kWfProximity = 0x100,
  kWfFiringMask = 0x200,        // a local launch sets the station's firing-mask bit
  kWfNoHitTest = 0x400,
  kWfCounted = 0x800,           // counted in the shots and hits totals
  kWfAimAtAircraft = 0x1000,
  kWfAimAtOrdnance = 0x2000,
  kWfFixedCadence = 0x10000,    // the next shot time advances by exactly one interval
  kWfNoGroundTest = 0x20000,    // runs in the water (torpedoes)
  kWfMuzzleSmoke = 0x40000,
  kWfDispersion = 0x80000,
  kWfFixedSteps = 0x100000,     // integrated in fixed 40 ms steps
  kWfDrag = 0x200000,           // drag while falling (bombs)
  kWfWaterSkip = 0x400000,      // skips off water
  kWfTimeFuse = 0x800000,       // bursts where it is when its life ends
  kWfLoftedLaunch = 0x1000000,  // launched 10 degrees above the barrel
};

// Ordnance kinds; per-kind counts are kept in arrays of kOrdnanceKinds.
enum : int32_t {
  kOrdGuns = 0,
  kOrdRockets = 2,
  kOrdParatroopers = 4,
  kOrdBombs = 6,
  kOrdTorpedoes = 8,
  kOrdnanceKinds = 9,
};

// The handler sets: which launch, update, draw and impact handlers a row uses
// (ordnance_handlers.h).
enum WeaponHandlerSet : int32_t {
  kSetNone = 0,
  kSetG1,   // gun and cannon rounds
  kSetG2,   // shells
  kSetG3,   // rockets
  kSetG4,   // bombs
  kSetG5,   // parachute fragmentation bomb
  kSetG6,   // paratrooper
  kSetG7,   // anti-aircraft rounds
  kSetG8,   // torpedoes
  kSetG9,   // light AA shell
  kSetG10,  // AA rounds with a bullet impact
  kSetG11,  // 40 mm AA
  kSetG12,  // flak
  kSetG13,  // heavy flak shell
  kHandlerSets,
};

// Speeds are world units per second (120 to the foot), times milliseconds,
// weights pounds, radii units.
struct WeaponRecord {
  int32_t id;
  uint32_t flags;
  char className[9];  // model class, also the scene model of the projectile's shape
  char name[20];
  double fireInterval;  // ms between two rounds of one station
  double muzzleSpeed;   // 0: no launch speed of its own
  int32_t motorAcceleration;  // rockets, units/s^2 while the motor burns
  int32_t motorBurnTime;      // rockets, ms
  double lifetime;            // ms of flight
  double weaponWeight;        // the gun, or one store
  double roundWeight;         // one round of carried ammunition
  double recoilWeight;        // weight of the recoil impulse
  int32_t armingTime;         // ms after launch before an impact has any effect
  int32_t handlerSet;         // WeaponHandlerSet
  int32_t seekerFlag;
  int32_t holdWord;
  int32_t accelerationLimit;
  double hitRadius;
  double blastRadius;
  char kindCode[10];       // short code shown on the ordnance gauge
  double defaultInterval;  // interval of AI gun stations and the range helpers
  double dragCoefficient;  // divisor of the drag deceleration; larger = less drag
  int32_t launchSound;     // sound index, -1 none
  int32_t explosionSound;  // 24: the flak burst; -1 none
  int32_t hitSound;
  uint32_t tracerColourWord;
  double maxRange;  // units
  int32_t ordnanceKind;
};

// The compiled table, row i holding weapon id i.
extern const WeaponRecord kWeaponTable[kWeaponCount];

// The row of a weapon id, or null outside 0..150.
const WeaponRecord* wpWeapon(int id);
// Its name, or null outside 0..150.
const char* wpWeaponName(int id);
// Its ordnance kind, -1 outside 0..150.
int wpOrdnanceKind(int id);
// Truncated fields; 0 outside 0..150.
int wpWeaponInterval(int id);
int wpWeaponDefaultInterval(int id);
int wpWeaponSpeed(int id);
int wpWeaponLifetime(int id);
int wpWeaponMaxRange(int id);
// maxRange when the weapon has no muzzle speed, else lifetime x speed / 1000
// (both truncated first); 0 outside 0..150.
int wpWeaponReach(int id);
// 1 when distance is at most the smaller of the reach and the cap.
int wpInReach(int id, int distance, int cap);
