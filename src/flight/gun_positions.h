// The gun positions of the player's aircraft and riding as a gunner in
// another player's aircraft.
#pragma once
#include <cstdint>

#include "flight/plane_data.h"  // kGunPositions: 0 the pilot's seat, 1..6 turrets

struct GunPositions {
  int32_t current;         // the position the player is at
  int32_t ridingAsGunner;  // in another player's aircraft
  int32_t manned[kGunPositions];
};
extern GunPositions gGunPositions;

// 1 for a position 0..6 (a value from a message is checked with it first).
int gnValidPosition(int32_t position);
// Takes a position of the own aircraft: -1 for a position outside 0..6,
// else 0 (nothing changes while riding as gunner or at that position).
int gnTakePosition(int32_t position);
