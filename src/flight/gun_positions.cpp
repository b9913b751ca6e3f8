// The seven gun positions of the player's aircraft: position 0 is the
// pilot's seat, 1..6 the turrets of the loadout.
#include "flight/gun_positions.h"

#include <cstring>

#include "core/steplog.h"
#include "flight/flight.h"

GunPositions gGunPositions;

void gnResetStations() {
  ssLogStep("gnResetStations");
  memset(&gGunPositions, 0, sizeof gGunPositions);
}

int gnValidPosition(int32_t position) { return position >= 0 && position < kGunPositions; }

int gnTakePosition(int32_t position) {
  if (!gnValidPosition(position)) return -1;
  if (gGunPositions.ridingAsGunner || position == gGunPositions.current) return 0;
  gGunPositions.current = position;
  return 0;
}
