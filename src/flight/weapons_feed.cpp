#include "flight/weapons_feed.h"

#include "flight/coords.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/gun_positions.h"
#include "flight/misc_file.h"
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
#include "weapons/weapon_links.h"

namespace {

SceneNode* ownObject() { return (SceneNode*)plShapeObject(&gOwnPlane); }

void velocity(WorldVector* out) {
  int32_t w[3];
  fmFeetToWorld(gOwnPlane.velocity, w);
  *out = WorldVector{w[0], w[1], w[2]};
}

void shake(int32_t ms, int32_t strength, double amount) { fmStartShake(ms, strength, amount); }
int32_t loadout() { return fmGetLoadout(fmGetPlaneNumber()); }
int atGunPosition() { return gGunPositions.ridingAsGunner || gGunPositions.current != 0; }
void showStores(const int32_t loadedOfKind[9]) { plShowStores(&gOwnPlane, loadedOfKind); }

// The flight model's density ratio (1 at sea level).
double density(double feet) {
  double ratio = 1.0, root = 1.0;
  fmAtmosphere(&ratio, &root, feet);
  return ratio;
}

// The player's own aircraft as the hit tests see it: where it was at the
// start of the frame, how it moves and its type's hit grid.
int hitAircraft(SceneNode* node, WpHitAircraft* out) {
  if (!node || node != ownObject()) return 0;
  out->id = (int32_t)arGetOwnPlayerId();
  out->previous = {gOwnPlane.lastPosition[0], gOwnPlane.lastPosition[1], gOwnPlane.lastPosition[2]};
  out->velocity = {gOwnPlane.worldVelocity[0], gOwnPlane.worldVelocity[1], gOwnPlane.worldVelocity[2]};
  out->hitGrid = pdWeaponBlock(&gOwnPlane);
  return 1;
}
const WpHitLinks kHitLinks = {hitAircraft, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

const WpFlightLink kLink = {ownObject, velocity,      nullptr, fcBayDoorsOpen, nullptr,
                            fmAddRecoilImpulse, shake, loadout, atGunPosition, showStores};

}  // namespace

void fmLinkWeapons() {
  wpSetFlightLink(&kLink);
  wpSetHitLinks(&kHitLinks);
  wpSetAirDensity(density);
}

void fmWeaponsAtFlightStart() {
  SceneNode* own = ownObject();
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
