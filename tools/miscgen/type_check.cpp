#include "type_check.h"

#include <memory>

#include "flight/misc_codec.h"
#include "flight/params_derive.h"
#include "flight/plane_record.h"
#include "text_input.h"
#include "weapons/projectile.h"

namespace {

// Records a loadout may load: the other half of the player's pool carries
// the rounds and stores in flight.
constexpr int kLoadoutRecordLimit = kLocalProjectiles / 2;
constexpr int kEntryTurret = 0x10, kEntryTriggers = 0x3, kEntryFireWhileHeld = 0x4;
constexpr int kLastGunWeapon = 56, kPistol = 122;  // weapon ids of gun and cannon rounds

bool gunRounds(int weapon) { return (weapon >= 0 && weapon <= kLastGunWeapon) || weapon == kPistol; }

// A loadout the weapons cannot load whole: more records than the pool can
// spare, a turret or a gun without rounds, a gun that fires one round a
// press.
void checkLoadout(const PlaneDirEntry& entry, const Loadout& l, int index) {
  int records = 0;
  for (int i = 0; i < l.entryCount && i < kLoadoutStations; i++) {
    const LoadoutEntry& e = l.entries[i];
    if (e.flags & kEntryTurret) {
      if (e.roundsPerRecord <= 0)
        txError("%s: loadout %d station %d: a turret needs its rounds in the rounds-per-record column", entry.name,
                index, i);
      continue;
    }
    if (e.rounds < 0 || e.roundsPerRecord < 0) {
      txError("%s: loadout %d station %d: negative rounds", entry.name, index, i);
      continue;
    }
    records += e.rounds;
    if (!gunRounds(e.weaponId) || !(e.flags & kEntryTriggers)) continue;
    if (e.roundsPerRecord == 0 || e.rounds == 0)
      txError("%s: loadout %d station %d: a gun needs records of rounds (rounds per record above 0)", entry.name,
              index, i);
    if (!(e.flags & kEntryFireWhileHeld))
      txError("%s: loadout %d station %d: a gun fires while its trigger is held (flag 0x4)", entry.name, index, i);
  }
  if (records > kLoadoutRecordLimit)
    txError("%s: loadout %d loads %d records; at most %d fit beside the rounds in flight (a gun's belt is one record "
            "of many rounds)",
            entry.name, index, records, kLoadoutRecordLimit);
}

}  // namespace

void mgCheckType(const PlaneDirEntry& entry, const PlaneParams* block) {
  char why[200];
  if (pdCheckPlaneParams(block, why, sizeof why) < 0) {
    txError("%s: %s", entry.name, why);
    return;
  }
  if (block->powerRowCount != kPowerRows)
    txError("%s: the power table has %d altitude rows; all %d are needed", entry.name, (int)block->powerRowCount,
            kPowerRows);
  auto record = std::make_unique<PlaneRecord>();
  if (fmLoadPlaneParams(record.get(), block) < 0)
    txError(
        "%s: the flight-model derivation does not settle or gives a coefficient that is not positive "
        "(lift %g, induced drag %g, parasite drag %g)",
        entry.name, record->liftSlope, record->inducedDragCo, record->parasiteDragCo);
  for (int i = 0; i < block->loadoutCount && i < kMaxLoadouts; i++) checkLoadout(entry, block->loadouts[i], i);
}
