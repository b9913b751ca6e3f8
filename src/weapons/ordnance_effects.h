// The effects and sounds of the ordnance's launches, flights and impacts,
// made of the effect spawners and the sound calls.
#pragma once
#include <cstdint>

#include "scene/transform.h"

struct Projectile;
struct SceneNode;

void wpSmokeTrail(SceneNode* node);  // the trail following a rocket
void wpMuzzleSmoke(SceneNode* launcher);  // a heavy AA gun's puff
void wpMuzzleFlash(SceneNode* launcher, const WorldVector* mount, int32_t type, int32_t ms);
void wpCrater(const WorldVector* at, int32_t kind, int32_t ms);  // kind 1 bomb, 2 shell
void wpDebrisShower(const WorldVector* at, int large);
// The dust, sparks and fragments of a round's impact (how: 1 an object, 2
// the ground).
void wpImpactEffects(const Projectile* p, SceneNode* object, const WorldVector* at, int how, int heavy);
// A paratrooper's landing: a short trail of dust.
void wpLandingMarker(SceneNode* node);
void wpSmokePuff(const WorldVector* at);  // the 2D client's rocket smoke
// A sound at a node's position (nothing without the node), and the flak
// sound at an offset from the listener.
void wpPlayAtNode(int32_t sound, SceneNode* node);
void wpPlayFlakAt(const WorldVector* offset);
