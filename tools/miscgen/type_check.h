// The checks miscgen makes on each aircraft type before it is written.
#pragma once

#include "flight/plane_data.h"

// Reports (txError) a block the program would refuse, a power table not
// filled for every altitude row, and a block whose flight-model derivation
// does not settle or gives coefficients that are not positive, and a
// loadout the weapons could not load whole (more records than the pool can
// spare, a gun or turret without rounds, a gun that does not fire while its
// trigger is held).
void mgCheckType(const PlaneDirEntry& entry, const PlaneParams* block);
