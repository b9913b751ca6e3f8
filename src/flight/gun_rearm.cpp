// The stations re-armed when the player moves between the gun positions of
// his aircraft, and the rounds of a position exchanged with the game server.
#include "flight/gun_positions.h"

#include "core/session_flags.h"
#include "flight/coords.h"
#include "flight/fly_step.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "net/message_layer.h"
#include "net/msgdefs.h"
#include "net/net.h"
#include "scene/transform.h"
#include "weapons/weapons.h"

namespace {

// The mask 0x13 joins the turret bit 0x10 and both trigger bits 0x3, so clearing it strips an
// entry of every role before kEntryGun is set.
constexpr int32_t kEntryTurret = 0x10, kEntryTriggers = 0x3, kEntryGun = 0x1, kEntryPlayerGunMask = 0x13;
constexpr int32_t kStationAtPosition = 0x20, kStationPlayerGun = 0x40, kTurretIdle = 8;

// Null without a plane type, parameter block or loadout; a loadout number out of range falls back
// to the first. Callers pass the null on to entryCount, which counts it as empty.
const Loadout* currentLoadout() {
  int32_t type = gOwnPlane.planeType;
  const PlaneParams* block = type > 0 ? pdGetPlaneBlock(gPlaneTypes, type) : nullptr;
  if (!block || block->loadoutCount <= 0) return nullptr;
  int32_t l = fmGetLoadout(type);
  if (l < 0 || l >= block->loadoutCount || l >= kMaxLoadouts) l = 0;
  return &block->loadouts[l];
}

// Held to 0..kLoadoutStations, so loops over the entries stay inside the array.
int32_t entryCount(const Loadout* l) {
  return !l ? 0 : l->entryCount < 0 ? 0 : l->entryCount > kLoadoutStations ? kLoadoutStations : l->entryCount;
}

bool validTurretPosition(int32_t p) { return p >= 1 && p < kGunPositions; }

// The flags an entry fires with once the player sits at position now:
// only the entry of his position is a player's gun.
int32_t flagsFor(const LoadoutEntry& e, int32_t now) {
  int32_t flags = e.flags;
  // In the pilot's seat of his own aircraft the flags stay as they are. Elsewhere flags 0x12
  // become 0x01 for the player's entry, a fixed gun he fires, and 0x10 for another, which remains
  // a turret without triggers.
  if (now != 0 || gGunPositions.ridingAsGunner) {
    flags &= ~kEntryTriggers;
    if (e.gunPosition == now) flags = (flags & ~kEntryPlayerGunMask) | kEntryGun;
  }
  return flags;
}

// Loads an entry again with the rounds it has left.
void reload(const LoadoutEntry& e, int32_t index, int32_t flags, int32_t rounds, int32_t now) {
  SceneNode* gun = (SceneNode*)plShapeObject(&gOwnPlane);
  // Tests the adjusted flags, not e.flags: the player's own turret has lost its turret bit in
  // flagsFor and so goes on to wpLoadStation.
  if (flags & kEntryTurret) {
    if (!validTurretPosition(e.gunPosition)) return;
    // While riding as gunner every turret counts as used; otherwise an unmanned one starts with
    // kTurretIdle.
    bool used = gGunPositions.ridingAsGunner || gGunPositions.positions[e.gunPosition].manned;
    wpStartTurretStation(gun, e.gunPosition - 1, used ? 0 : kTurretIdle, rounds);
    return;
  }
  if (e.gunPosition == now && now != 0)
    flags |= kStationAtPosition;
  else if (now == 0 && (e.flags & kEntryTriggers))
    flags |= kStationPlayerGun;
  int32_t mount[3];
  fmFeetToWorld(e.mount, mount);
  const WorldVector mountAt = {mount[0], mount[1], mount[2]};
  // Gets both the entry's own round count and the rounds that are left.
  wpLoadStation(gun, e.weaponId, e.rounds, rounds, index, (uint32_t)flags, &mountAt, e.firePhase, e.tracerEvery);
}

// Returns the first entry of the position and writes index only when it finds one.
const LoadoutEntry* entryOf(const Loadout* l, int32_t position, int32_t* index) {
  for (int32_t i = 0; i < entryCount(l); i++)
    if (l->entries[i].gunPosition == position) {
      *index = i;
      return &l->entries[i];
    }
  return nullptr;
}

// A turret keeps its rounds under its position, a fixed gun under its entry index; a negative
// count becomes 0.
int32_t roundsOf(const LoadoutEntry& e, int32_t index) {
  int32_t r = (e.flags & kEntryTurret) && validTurretPosition(e.gunPosition) ? wpTurretRounds(e.gunPosition - 1)
                                                                             : wpStationRounds(index);
  return r < 0 ? 0 : r;
}

}  // namespace

// Takes each firing entry down and loads it again in the form that suits the new seat, carrying
// its rounds over.
void gnRearmStations(int32_t now, int32_t old) {
  if (now == old || !gnValidPosition(now) || !gnValidPosition(old)) return;
  const Loadout* l = currentLoadout();
  for (int32_t i = 0; i < entryCount(l); i++) {
    const LoadoutEntry& e = l->entries[i];
    if (!(e.flags & (kEntryTurret | kEntryTriggers))) continue;
    bool turret = (e.flags & kEntryTurret) && validTurretPosition(e.gunPosition);
    // Read before the unloading below. The entry of the old position was loaded as the player's
    // fixed gun, so its rounds are in the station; the other turrets hold theirs themselves. From
    // old position 0 every turret is read as a turret.
    int32_t rounds = turret && e.gunPosition != old ? wpTurretRounds(e.gunPosition - 1) : wpStationRounds(i);
    wpUnloadStation(i);
    // The entry may be loaded in either form, so both are released.
    if (validTurretPosition(e.gunPosition)) wpStopTurretStation(e.gunPosition - 1);
    if (rounds > 0) reload(e, i, flagsFor(e, now), rounds, now);
  }
}

int gnSendStationAmmo(int32_t position) {
  if (!gnValidPosition(position)) return -1;
  int32_t index = 0, rounds = 0;
  // A position without an entry reports 0 rounds, and that 0 is also sent.
  if (const LoadoutEntry* e = entryOf(currentLoadout(), position, &index)) rounds = roundsOf(*e, index);
  // Offline only the sending is skipped; the count is returned all the same.
  if (gNetworkActive && gGameConnection >= 0) {
    MessageRecord r{};
    r.family = FAMILY_UTIL;
    r.id = utilSET_AMMO_LOAD;
    r.slot[0] = (uint32_t)position;
    r.slot[1] = (uint32_t)rounds;
    nmSend(gGameConnection, &r);
  }
  return rounds;
}

void gnLoadStation(int32_t rounds, int32_t position) {
  if (!gnValidPosition(position) || position == 0) return;
  int32_t index = 0;
  const LoadoutEntry* e = entryOf(currentLoadout(), position, &index);
  if (!e) return;
  // Both forms are released even for 0 rounds, which is how the position ends up empty.
  wpUnloadStation(index);
  wpStopTurretStation(position - 1);
  // Uses the current seat for flags and loading, so the entry takes the same form as after a seat
  // change.
  if (rounds > 0) reload(*e, index, flagsFor(*e, gGunPositions.current), rounds, gGunPositions.current);
}
