// Artillery: a player in the observer position calls in his side's
// batteries (the weapon objects of the fields, their guns the vertices of
// the battery model's part 151) on the ground below him: a spotting round,
// corrections, then a barrage. The caller checks the permission.
#pragma once
#include "scene/model.h"

#include <cstdint>

enum {
  WP_ART_MIN_RANGE = 720000,        // 2,000 yards
  WP_ART_MAX_RANGE = 7560000,       // 21,000 yards
  WP_ART_PREFERRED_RANGE = 3420000, // 9,500 yards
  WP_ART_RELOAD_MS = 15000,
  WP_ART_BARRAGE_ROUNDS = 19,
  WP_ART_MUZZLE = 6000,
  WP_ART_SHELL = 132,
  WP_ART_GUN_PART = 151,
  WP_ART_GAUGE_ETA = 49,
  WP_ART_GAUGE_STATE = 50,
  WP_ART_LAUNCH_FLAGS = 0x404F,
};

enum WpArtilleryState { WP_ART_IDLE = 0, WP_ART_SPOTTED = 1, WP_ART_FIRING = 2 };

struct ArtilleryState {
  WorldVector aimPoint;
  AngleTriple aimAngles;
  SceneNode* battery;
  ModelPolygon* gunPart;
  int32_t gunIndex;
  int32_t lastFireTime;
  int32_t nextInterval;
  int32_t etaTime;
  int32_t state;
  int32_t roundsLeft;
};
extern ArtilleryState gArtillery;

// The shell spawner (null: the ordnance's wpSpawnArtilleryShell); tests put
// their own in.
typedef int (*WpShellSpawner)(int32_t weapon, int32_t serial, const WorldVector* position,
                              const WorldVector* velocity, uint32_t flags, int32_t owner, SceneNode* battery);
void wpSetShellSpawner(WpShellSpawner spawner);
// The target is the ground below the eye object (wpSetEyeObject, gun_stations.h).

// State and gauges to 0, the battery forgotten (the weapons start, a field change).
void wpInitArtillery();
int wpSelectBattery(const WorldVector* target);
void wpSpot();
void wpCorrect(int32_t angle, int32_t distance);
void wpBarrage();
void wpArtilleryFire();
// Gauge slots 49 (seconds to the landing of the first round) and 50 (the state).
int32_t wpArtilleryGauge(int32_t slot);
// The firing solution from a battery position to an aim point: the angles
// and the flight time in whole seconds.
void wpArtillerySolve(AngleTriple* angles, const WorldVector* from, const WorldVector* to, int32_t weapon,
                      int32_t* seconds);
// The height error of a shell fired at a pitch over a range and height difference.
double wpArtilleryFlight(double range, double dy, int32_t pitch, int32_t weapon, int32_t* seconds);
