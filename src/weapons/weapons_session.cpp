/*
 * Brackets the weapons' part of a flight session and holds the imports table. wpInit sets up
 * stations, pools and shapes, and wpUpdate steps the ordnance. wpShutdown first clears the eye
 * object and the listener, then frees stations, pools and shapes.
 */
#include "core/steplog.h"
#include "weapons/artillery.h"
#include "weapons/gun_stations.h"
#include "weapons/hit_tests.h"
#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "devices/sound_engine.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects.h"
#include "weapons/weapons_imports.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapons.h"

// Static storage, so each entry is null until wpSetImports copies a table in.
WeaponsImports gWeaponsImports;
void wpSetImports(const WeaponsImports* imports) { gWeaponsImports = *imports; }

void wpInit() {
  ssLogStep("wpInit");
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
