/*
 * Maps the launches, flights and impacts of the ordnance onto effect spawners and sound calls,
 * with the durations and sizes fixed here. The functions keep no state between calls, so no order
 * is needed among them. Muzzle smoke and node sounds do nothing when given a null node.
 */
#include "weapons/ordnance_effects.h"

#include "devices/sound.h"
#include "devices/sound_engine.h"
#include "scene/model.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"

namespace {
constexpr int32_t kSmokeKind = 13;
// The landing marker's dust: the colour's bytes are 204, 179, 145.
constexpr int32_t kDustColour = 204 | 179 << 8 | 145 << 16;
}  // namespace

void wpSmokeTrail(SceneNode* node) {
  const WorldVector here = {0, 0, 0};
  fxSpawnSmokeCloud(node, 0, &here, 250, 24, 60);
}

void wpMuzzleSmoke(SceneNode* launcher) {
  if (launcher) fxSpawnSmoke(&launcher->position, kSmokeKind, 2000, 0, launcher);
}

void wpMuzzleFlash(SceneNode* launcher, const WorldVector* mount, int32_t type, int32_t ms) {
  fxSpawnEffect(type, launcher, 0, mount, ms, 1);
}

void wpCrater(const WorldVector* at, int32_t kind, int32_t ms) {
  // Only kind 1 gets the first crater; every other value falls through to the second.
  kind == 1 ? fxSpawnCrater1(at, ms) : fxSpawnCrater2(at, ms);
}

void wpDebrisShower(const WorldVector* at, int large) { large ? fxDebrisShowerLarge(at) : fxDebrisShowerSmall(at); }

// The heavy flag outranks how: a heavy round bursts the same way on an object and on the ground.
void wpImpactEffects(const Projectile*, SceneNode*, const WorldVector* at, int how, int heavy) {
  if (heavy) {
    fxBurst20(at);
  } else if (how == 2) {
    fxHitBurst(at);
  } else {
    fxBurst10(at);
  }
}

void wpLandingMarker(SceneNode* node) { fxSpawnTrail(node, 0, nullptr, 500, 5, 60, kDustColour); }

void wpSmokePuff(const WorldVector* at) { fxSpawnSmoke(at, kSmokeKind, 1000, 0, nullptr); }

void wpPlayAtNode(int32_t sound, SceneNode* node) {
  if (node) sdPlayAt(&node->position.x, sound);
}

void wpPlayFlakAt(const WorldVector* offset) { sdPlayFlakAt(&offset->x); }
