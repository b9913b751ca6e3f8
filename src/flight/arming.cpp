// Arming the aircraft from a loadout of its type: the weapon stations and
// the gun positions' turrets.
#include "flight/arming.h"

#include "core/console.h"
#include "core/log.h"
#include "flight/coords.h"
#include "flight/gun_positions.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "scene/transform.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons.h"

#include <cstdio>

namespace {

constexpr int32_t kEntryTurret = 0x10, kEntryTriggers = 0x3, kStationPlayerGun = 0x40, kTurretIdle = 8;

// A station the weapons refused (an unknown weapon, or more records than the
// pool has left) flies empty: the player and the log are told which.
void reportUnloaded(int32_t station, const LoadoutEntry& e) {
  const char* name = wpWeaponName(e.weaponId);
  char what[64];
  snprintf(what, sizeof what, "%s", name ? name : "an unknown weapon");
  apPrint(gConsoleChannel2, "\nStation %d cannot be loaded with %d x %s", (int)station, (int)e.rounds, what);
  lgPrintf(LG_ERROR, "arming: station %d refused %d record(s) of weapon %d (%s), %d round(s) each", (int)station,
           (int)e.rounds, (int)e.weaponId, what, (int)e.roundsPerRecord);
}

}  // namespace

void fmArmLoadout(const PlaneParams* block, int32_t loadout) {
  wpResetOrdnance();
  if (!block) return;
  if (loadout < 0 || loadout >= block->loadoutCount || loadout >= kMaxLoadouts) loadout = 0;
  const Loadout& l = block->loadouts[loadout];
  SceneNode* gun = (SceneNode*)plShapeObject(&gOwnPlane);
  int32_t count = l.entryCount < 0 ? 0 : l.entryCount > kLoadoutStations ? kLoadoutStations : l.entryCount;
  for (int32_t i = 0; i < count; i++) {
    const LoadoutEntry& e = l.entries[i];
    int32_t mount[3];
    fmFeetToWorld(e.mount, mount);
    const WorldVector mountAt = {mount[0], mount[1], mount[2]};
    if (e.flags & kEntryTurret) {
      // A turret of a position outside 1..6 has no gunner's seat to start.
      int32_t position = e.gunPosition;
      if (position < 1 || position >= kGunPositions) continue;
      const GunPosition& g = gGunPositions.positions[position];
      bool used = g.manned || gGunPositions.ridingAsGunner || position == gGunPositions.current;
      wpStartTurretStation(gun, position - 1, used ? 0 : kTurretIdle, e.roundsPerRecord);
      continue;
    }
    int32_t flags = e.flags | ((e.flags & kEntryTriggers) ? kStationPlayerGun : 0);
    if (wpLoadStation(gun, e.weaponId, e.rounds, e.roundsPerRecord, i, (uint32_t)flags, &mountAt, e.firePhase,
                      e.tracerEvery) != 0)
      reportUnloaded(i, e);
  }
  wpRecountStations();
}
