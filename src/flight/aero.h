// The aerodynamic forces and moments of one flight-model step: the flow at
// the two wings, the tail and the fin; lift, drag and side force; the pitch,
// roll and yaw moments; and the rotational integration that turns them into
// body rates and a new attitude. The flaps move here too.
#pragma once

// One step: flaps, flows, forces, moments, rates and attitude.
void fmAerodynamics();
// The body's angle of attack as a negative number, -atan2(v . up, v . forward)
// of velocity + wind: 0 at 3 ft/s or less, -3.14159 with |v . forward| / 1000
// at most 0.1.
double fmBodyAoa();
// The lift-curve factor at an angle of attack (radians): 1.0 up to maxAoaRad,
// else the record's curve by degree, 0 past 44 degrees.
double fmWingLiftFactor(double aoa);
// Moves the flap travel one step toward the selected position and gives the
// coefficients at the travel.
void fmFlapMotion(double* lift, double* drag, double* pitch);
