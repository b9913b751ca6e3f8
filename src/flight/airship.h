// The airship's gas cells: gas and ballast that bleed, vent and leak, and
// their buoyancy, weight and inertia in each flight step; and the spread of
// destroyed cells to their neighbours.
#pragma once

// Fills every cell for the start of a flight at the present altitude and
// trims the ballast so that the airship floats.
void fmAirshipFill();
// The gas step of one flight step.
void fmAirshipGasStep();
// The gravity and inertial force (world frame) of a point mass of weight w at
// the body point r, and its moment about the centre of gravity.
void fmPointMassForce(const double r[3], double moment[3], double weight, double force[3]);
// Destroyed cells may take their neighbours with them.
void fmAirshipCellSpread();
