// Easy mode: a simplified flight model in which the lift follows a commanded
// angle of attack that gives 1 g along the flight path, with the engine
// torque, propeller wash and the pitch damping left out.
#pragma once

// Switches easy mode on or off for the flown type; returns on.
int fmSetDweebMode(int on);
// gFmFlight.easyAoa for this step (and the lift offset and the blend); returns it.
double fmEasyAoa();
// The lift offset: gFmFlight.easyAoa - wingAngleRad.
double fmEasyLiftOffset();
