// What the scene needs of the floors above it: the effects' sprites drawn
// in a view's sprite pass, what a hit or destroyed ground object means to
// the weapons, the effects and the mission statistics, and what the map
// reads of the player's aircraft. One table, filled by the program once at
// start (src/shell/links.cpp); only the entries on the "not built yet" list
// of docs/architecture.md are null, and their callers say so.
#pragma once
#include <cstdint>

#include "scene/transform.h"

struct Camera;
struct SceneNode;

struct SceneImports {
  // The sprite pass of a view: the particles' and the trackers' sprites.
  void (*drawParticleSprites)(Camera* camera);
  void (*drawTrackerSprites)(Camera* camera);
  // The ordnance kind of a weapon id (0..8; 0 for an unknown id).
  int32_t (*ordnanceKind)(int32_t weapon);
  // The mission statistics of a hit ground object (what: 1 object, 2 ship)
  // and of a kill. Not built yet.
  void (*countTargetHit)(int32_t what, int32_t ordnance, int32_t amount);
  void (*countKill)(int32_t n);
  // The effects of a destroyed and of a repaired ground object (the repair's
  // is not built yet).
  void (*destroyedEffects)(SceneNode* node, int32_t kind, const WorldVector* position);
  void (*repairedEffects)(SceneNode* node);
  // The gun stations standing on the ground objects, returned before the
  // objects go (the field unloaded or rebuilt).
  int (*freeGunStations)();
  // The map: the player's aircraft node (null when it has none), hiding its
  // cockpit interior, and the country of an aircraft node (-1 unknown).
  SceneNode* (*playerNode)();
  void (*hideInterior)();
  int32_t (*planeCountry)(const SceneNode* node);
};

// Copies the table (the program's wiring and tests call it).
void obSetImports(const SceneImports* imports);
// The table in force.
extern SceneImports gSceneImports;
