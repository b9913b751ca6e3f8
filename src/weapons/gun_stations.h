// AI gun stations: guns the client aims and fires by itself (the
// anti-aircraft batteries of the fields, and gun positions of aircraft),
// created around the player as he moves and dropped when he leaves. A pool
// of 100 with free and active lists linked by index.
#pragma once
#include "scene/model.h"

#include <cstdint>

enum {
  WP_GUN_STATIONS = 100,
  WP_GS_FREE_RANGE = 3600000,     // stations farther from the player are freed
  WP_GS_CREATE_RANGE = 4200000,   // ground guns nearer get stations
  WP_GS_CREATE_MAX = 32,
  WP_GS_PASS_MS = 2000,
  WP_GS_MAX_DISPERSION = 1820,    // 10 degrees
  WP_GS_SUPPRESS_MS = 5000,
  WP_GS_KINDS = 5,
};

enum : uint32_t {
  WP_GS_GROUND = 0x1,
  WP_GS_PLAYER_TURRET = 0x2,
  WP_GS_SEES_PLAYER = 0x4,
  WP_GS_TURRET_HITS = 0x8,
  WP_GS_AIRCRAFT_GUN = 0x10,
};

enum : uint32_t { WP_CLASS_AIRCRAFT = 0x10000, WP_CLASS_PROJECTILE = 0x80000 };

enum WpFuseMode { WP_FUSE_NONE = 0, WP_FUSE_SHORTENED = 1, WP_FUSE_TIMED = 2 };

struct GunStation;
typedef int (*WpStationAim)(GunStation* s, AngleTriple* aim);

struct GunStation {
  int32_t weaponId;
  int32_t gunPosition;
  uint32_t flags;
  uint32_t classMask;
  int32_t lastAttemptTime, lastShotTime, lastScanTime, scanInterval;
  int32_t rounds;
  double launchFactor;
  int32_t tracerColour;
  WorldVector targetPosition, targetVelocity;
  WorldVector mountOffset;
  AngleTriple mountDirection;
  WorldVector position;
  WorldVector muzzleOffset;
  int32_t muzzleEffect;
  AngleTriple restAngles, aimAngles;
  WorldVector aimPoint;
  int16_t arcHalfWidth;
  SceneModel* shape;
  SceneNode* shapeNode;
  SceneNode* owner;
  SceneNode* target;
  int32_t fuseMode;
  int32_t suppressedSince, suppressDuration;
  int32_t burstLength, burstStart, burstRunning;
  int32_t lastSolutionTime, aimDelay;
  int32_t lastTrackTime;
  int16_t arcHeadingMin, arcHeadingMax, arcPitchMin, arcPitchMax;
  AngleTriple jitter;
  int16_t dispersion;
  AngleTriple trackOwnerAngles;  // the owner's angles at the last tracking pass
  AngleTriple solutionAngles, lastTargetAngles, barrelAngles;
  int32_t minRange, maxRange;
  double trackRate, trackGrowth;
  int32_t turnRate;
  int32_t next, prev;
};

struct GunStationKind {
  const char* modelName;
  int32_t weapon;
  uint32_t classMask;
  int32_t scanMs, burstMs, fuse, turnRate, minRange;
  WorldVector muzzleOffset;
  int32_t muzzleEffect, tracerColour;
};
extern const GunStationKind gGunStationKinds[WP_GS_KINDS];
extern GunStation gGunStations[WP_GUN_STATIONS];

// The player's eye object (his aircraft while flying); the artillery aims
// below it and the stations are made and dropped around it.
void wpSetEyeObject(SceneNode* eye);
SceneNode* wpEyeObject();
// How a target moves (position, velocity in units a second): null gives
// the node's position and no velocity.
typedef void (*WpMotionReader)(SceneNode* node, WorldVector* position, WorldVector* velocity);
void wpSetMotionReader(WpMotionReader reader);
// The country of a candidate (0..4; -1 unknown): null gives the player's
// own country for the eye object and the ground object's for others.
typedef int32_t (*WpCountryReader)(SceneNode* node);
void wpSetCountryReader(WpCountryReader reader);
// What a gun position of an aircraft carries (its plane type's table) and
// whether the player's gunners may fire come from the flight through the weapons' imports; the player's turrets also
// need gGunnersClear (weapons/trigger.h).
// The spawner of the stations' rounds (null: the ordnance's).
typedef int (*WpStationSpawner)(const struct WpStationShot* shot);
void wpSetStationSpawner(WpStationSpawner spawner);

int wpInitGunStations();
int wpFreeAllGunStations();
void wpUpdateGunStations();
// A station taken from the free list with the pool's defaults, or null.
GunStation* wpAllocGunStation(int32_t weapon, uint32_t flags, uint32_t classMask, SceneNode* owner);
void wpFreeGunStation(GunStation* s);
int wpCreateObjectStations(SceneNode* object);
// A station for gun position p (0..5) of an aircraft: 0, or -1 (no plane
// record, no free station, its gun-position part missing or destroyed).
int wpCreateGunStation(SceneNode* aircraft, int32_t position, uint32_t flags, int32_t rounds);
// The player's turrets manned by the AI gunner (flag 0x2): started anew,
// stopped (wpStopTurretStation, weapons.h), all stopped, and their rounds
// (-1 for none).
int wpStartTurretStation(SceneNode* aircraft, int32_t position, uint32_t flags, int32_t rounds);
void wpStopAllTurretStations();
int32_t wpTurretRounds(int32_t position);
int wpHasGunStations(const SceneNode* object);
void wpFreeGunStationsOf(const SceneNode* object);
void wpForgetTarget(const SceneNode* object);
void wpStationSuppress(const SceneNode* object);
int32_t wpActiveGunStations();
// Arena parameters: turn rate (degrees a second), track rate and growth of
// aircraft guns, then of ground batteries; the greatest gun range (units).
void wpSetGunStationParams(int32_t turnRate, double aircraftRate, double aircraftGrowth, double groundRate,
                           double groundGrowth);
void wpSetGunStationRange(int32_t units);

// One firing attempt of a station (the manager calls it when due): 1 when a
// round left.
int wpStationFire(GunStation* s);
// The tracking dispersion after a time since the start of the previous
// burst: the shrink of the fire control for a track rate in percent.
int32_t wpTrackedDispersion(int32_t dispersion, double trackRate, int32_t sinceBurstStart, bool network);
