// Easy mode: a simplified flight model in which the lift follows a commanded
// angle of attack that gives 1 g along the flight path, with the engine
// torque, propeller wash and the pitch damping left out.
#pragma once
#include <cstdint>

// The angle of attack that gives 1 g, faded in by gEasyBlend (0..3000 ms)
// after leaving the ground.
extern double gEasyAoa;
extern int32_t gEasyBlend;
// The commanded angle of attack as a fraction of maxAoaRad; follows the
// elevator command by at most 0.15 a step.
extern double gEasyAoaCommand;
// The attitude the model is drawn with: the attitude pitched by the easy
// lift offset.
extern double gEasyAttitude[3];

// Switches easy mode on or off for the flown type; returns on.
int fmSetDweebMode(int on);
// gEasyAoa for this step (and the lift offset and the blend); returns it.
double fmEasyAoa();
// The lift offset: gEasyAoa - wingAngleRad.
double fmEasyLiftOffset();
