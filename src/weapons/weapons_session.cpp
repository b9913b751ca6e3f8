#include "core/steplog.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapons.h"

void wpInit() {
  ssLogStep("wpInit");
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
  wpFreeStations();
  wpFreePools();
  wpFreeWeaponShapes();
}
