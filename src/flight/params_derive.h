// From an aircraft type's parameter block to the flight-model fields of a
// plane record: unit conversions, and the lift and drag coefficients that
// make the flight model reproduce the type's stated climb, top speed and
// stall; and the engine thrust looked up in the block's power table.
#pragma once
#include <cstdint>

#include "flight/plane_data.h"

struct PlaneRecord;

// Converts the block into the record's flight-model fields and derives
// liftSlope, inducedDragCo and parasiteDragCo. 0; -1 when the derivation does
// not settle or gives a coefficient that is not positive (the record then
// holds what was derived so far and must not be flown).
int fmLoadPlaneParams(PlaneRecord* record, const PlaneParams* block);
// Thrust in pounds of one engine at full power: ExaustThrust + horsepower x
// factor x 550 / speed, with the factor of the power table at that altitude
// (feet) and speed (feet per second); below the first speed breakpoint
// ExaustThrust + horsepower x the static factor. A jet (non-zero jet flag)
// takes horsepower as its static thrust (fmThrustNoProp). A lookup that
// reaches the table leaves its factor in gFmStep.lastPowerFactor.
double fmThrust(const PlaneParams* block, int32_t altitude, double horsepower, double speed, int32_t jet);
// The static thrust scaled by the power factor at that altitude and speed.
double fmThrustNoProp(const PlaneParams* block, int32_t altitude, double staticThrust, double speed);
// The war-emergency power factor at an altitude (feet; negative altitudes
// read the first band): 1.0 while WEP is off, else the block's wepFactor of
// the altitude's 1,000-ft band (the last band above the table).
double fmWepFactor(const PlaneParams* block, int32_t altitude);
