#include "core/steplog.h"
#include "weapons/artillery.h"
#include "weapons/gun_stations.h"
#include "weapons/hit_tests.h"
#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "devices/sound_engine.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"
#include "weapons/weapon_links.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapons.h"

namespace {

// The gun stations move before the projectiles, the batteries fire after.
void forgetTarget(SceneNode* node) { wpForgetTarget(node); }
const WpStepLinks kSteps = {wpUpdateGunStations, wpArtilleryFire, forgetTarget, nullptr, nullptr};

// The effects of the ordnance's launches, flights and impacts.
constexpr int32_t kSmokeKind = 13;
void smokeTrail(SceneNode* node) {
  const WorldVector here = {0, 0, 0};
  fxSpawnSmokeCloud(node, 0, &here, 250, 24, 60);
}
void muzzleSmoke(SceneNode* launcher) {
  if (launcher) fxSpawnSmoke(&launcher->position, kSmokeKind, 2000, 0, launcher);
}
void muzzleFlash(SceneNode* launcher, const WorldVector* mount, int32_t type, int32_t ms) {
  fxSpawnEffect(type, launcher, 0, mount, ms, 1);
}
void hitBurst(const WorldVector* at) { fxHitBurst(at); }
void flakBurst(const WorldVector* at) { fxFlakBurst(at); }
void explosionWithSound(const WorldVector* at) { fxExplosionWithSound(at); }
void groundExplosion(const WorldVector* at) { fxGroundExplosion(at); }
void groundFlashWithSound(const WorldVector* at) { fxGroundFlashWithSound(at); }
void crater(const WorldVector* at, int32_t kind, int32_t ms) { kind == 1 ? fxSpawnCrater1(at, ms) : fxSpawnCrater2(at, ms); }
void debrisShower(const WorldVector* at, int large) { large ? fxDebrisShowerLarge(at) : fxDebrisShowerSmall(at); }
void impactEffects(const Projectile*, SceneNode*, const WorldVector* at, int how, int heavy) {
  if (heavy) {
    fxBurst20(at);
  } else if (how == 2) {
    fxHitBurst(at);
  } else {
    fxBurst10(at);
  }
}
void smokePuff(const WorldVector* at) { fxSpawnSmoke(at, kSmokeKind, 1000, 0, nullptr); }
const WpEffectLinks kEffects = {smokeTrail,    fxDetachObject, muzzleSmoke,  muzzleFlash,   hitBurst,
                                flakBurst,     explosionWithSound, groundExplosion, groundFlashWithSound, crater,
                                debrisShower,  impactEffects,  nullptr,      smokePuff};

// Sounds and the stick's feel of firing.
void playNode(int32_t sound, SceneNode* node) {
  if (node) sdPlayAt(&node->position.x, sound);
}
void playFlakAt(const WorldVector* offset) { sdPlayFlakAt(&offset->x); }
void gunStart() { sdGunStart(); }
const WpSoundLinks kSounds = {playNode,      sdPlayIndex,   playFlakAt,    sdQueueHit,        gunStart,
                              sdGunStop,     sdCannonStart, sdCannonStop,  ffGunsStart,       ffGunsStop,
                              ffCannonStart, ffCannonStop,  ffRocketLaunchJolt, ffBombReleaseJolt};

}  // namespace

void wpLinkEffectsAndSounds() {
  wpSetEffectLinks(&kEffects);
  wpSetSoundLinks(&kSounds);
}

void wpInit() {
  ssLogStep("wpInit");
  wpSetStepLinks(&kSteps);
  wpInitGunStations();
  wpInitArtillery();
  wpInitStations();
  wpSetSerialBase(1);
  wpInitPools();
  wpLoadWeaponShapes();
  wpResetHitSounds();
  wpResetHitBatches();
}

void wpUpdate() {
  ssLogStep("wpUpdate");
  wpOrdnanceUpdate();
}

void wpShutdown() {
  ssLogStep("wpShutdown");
  wpSetEyeObject(nullptr);  // the session's models are going
  fxSetListener(nullptr);
  wpFreeAllGunStations();
  wpFreeStations();
  wpFreePools();
  wpFreeWeaponShapes();
}
