#include "core/steplog.h"
#include "weapons/artillery.h"
#include "weapons/gun_stations.h"
#include "weapons/weapon_links.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapons.h"

namespace {

// The gun stations move before the projectiles, the batteries fire after.
void forgetTarget(SceneNode* node) { wpForgetTarget(node); }
const WpStepLinks kSteps = {wpUpdateGunStations, wpArtilleryFire, forgetTarget, nullptr, nullptr};

}  // namespace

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
}

void wpUpdate() {
  ssLogStep("wpUpdate");
  wpOrdnanceUpdate();
}

void wpShutdown() {
  ssLogStep("wpShutdown");
  wpFreeAllGunStations();
  wpFreeStations();
  wpFreePools();
  wpFreeWeaponShapes();
}
