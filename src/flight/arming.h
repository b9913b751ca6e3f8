// Arming the player's aircraft at the start of a flight.
#pragma once
#include <cstdint>

struct PlaneParams;

// Every station emptied, then the loadout's entries loaded (a loadout the
// type does not have is its first): turret entries start their gun
// position's turret, idle while no gunner sits there; the others load a
// weapon station with the aircraft's model as the gun. A null block only
// empties the stations.
void fmArmLoadout(const PlaneParams* block, int32_t loadout);
