#include "flight/weapons_feed.h"

#include "flight/coords.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/fly_step.h"
#include "flight/gun_positions.h"
#include "flight/misc_file.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/services.h"
#include "flight/shake.h"
#include "net/net.h"
#include "weapons/effect_spawn.h"
#include "weapons/gun_stations.h"
#include "weapons/effects.h"
#include "weapons/hit_tests.h"
#include "weapons/ordnance_physics.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapons_imports.h"

SceneNode* fmOwnObject() { return (SceneNode*)plShapeObject(&gOwnPlane); }

void fmOwnVelocity(WorldVector* out) {
  int32_t w[3];
  fmFeetToWorld(gOwnPlane.velocity, w);
  *out = WorldVector{w[0], w[1], w[2]};
}

void fmWeaponShake(int32_t ms, int32_t strength, double amount) { fmStartShake(ms, strength, amount); }

// The loadout the aircraft was armed with: one its type does not have is
// its first.
int32_t fmOwnLoadout() {
  int32_t plane = fmGetPlaneNumber(), loadout = fmGetLoadout(plane);
  const PlaneParams* block = plane >= 0 && plane < kMaxPlaneTypes ? pdGetPlaneBlock(gPlaneTypes, plane) : nullptr;
  return block && (loadout < 0 || loadout >= block->loadoutCount) ? 0 : loadout;
}

int fmAtGunPosition() { return gGunPositions.ridingAsGunner || gGunPositions.current != 0; }
int fmRidingAsGunner() { return gGunPositions.ridingAsGunner; }
void fmShowStores(const int32_t loadedOfKind[9]) { plShowStores(&gOwnPlane, loadedOfKind); }

// The flight model's density ratio (1 at sea level).
double fmAirDensity(double feet) {
  double ratio = 1.0, root = 1.0;
  fmAtmosphere(&ratio, &root, feet);
  return ratio;
}

// The player's own aircraft as the hit tests see it: where it was at the
// start of the frame, how it moves and its type's hit grid.
int fmHitAircraft(SceneNode* node, WpHitAircraft* out) {
  if (!node || node != fmOwnObject()) return 0;
  out->id = (int32_t)arGetOwnPlayerId();
  out->previous = {gOwnPlane.lastPosition[0], gOwnPlane.lastPosition[1], gOwnPlane.lastPosition[2]};
  out->velocity = {gOwnPlane.worldVelocity[0], gOwnPlane.worldVelocity[1], gOwnPlane.worldVelocity[2]};
  out->hitGrid = pdWeaponBlock(&gOwnPlane);
  return 1;
}

constexpr int32_t kEntryTurret = 0x10;  // a loadout entry's turret flag

// The turret entry of the loadout for gun position p + 1 (the positions of
// the player's own aircraft: another aircraft's plane record comes with the
// remote slots).
int fmGunMount(SceneNode* aircraft, int32_t position, int32_t* weapon, double arcs[4]) {
  if (!aircraft || aircraft != fmOwnObject()) return -1;
  int32_t plane = fmGetPlaneNumber();
  const PlaneParams* block = plane >= 0 && plane < kMaxPlaneTypes ? pdGetPlaneBlock(gPlaneTypes, plane) : nullptr;
  if (!block || block->loadoutCount <= 0) return 0;
  const Loadout& l = block->loadouts[fmOwnLoadout()];
  int32_t count = l.entryCount < 0 ? 0 : l.entryCount > kLoadoutStations ? kLoadoutStations : l.entryCount;
  for (int32_t i = 0; i < count; i++) {
    const LoadoutEntry& e = l.entries[i];
    if (!(e.flags & kEntryTurret) || e.gunPosition != position + 1) continue;
    *weapon = e.weaponId;
    arcs[0] = e.headingMin, arcs[1] = e.headingMax, arcs[2] = e.pitchMin, arcs[3] = e.pitchMax;
    return 1;
  }
  return 0;
}

void fmWeaponsAtFlightStart() {
  SceneNode* own = fmOwnObject();
  wpSetEyeObject(own);
  fxSetListener(own);
}

void fmWeaponsForgetObject(SceneNode* node) {
  if (!node) return;
  fxDetachObject(node);
  wpFreeGunStationsOf(node);
  wpForgetTarget(node);
  wpForgetObject(node);
  if (wpEyeObject() == node) {
    wpSetEyeObject(nullptr);
    fxSetListener(nullptr);
  }
}
