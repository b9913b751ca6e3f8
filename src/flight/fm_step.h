// The flight model's fixed 40 ms step of the player's aircraft (gOwnPlane):
// forces and moments, rotational and translational integration, automatic
// trims, the ways an aircraft is lost, and the engine and limit sub-steps.
#pragma once
#include <cstdint>

#include "flight/plane_data.h"

// Auto-trim state (the commands are in controls.h).
extern int32_t gAutoTrimMode;  // 0 off, 1 level, 2 angle, 3 speed
extern int32_t gWingLeveller, gBallCentring;
extern double gElevatorTrim, gAileronTrim, gRudderTrim;
extern double gPitchTarget;  // pitch held by modes 2 and 3
extern double gClimbSpeed;   // indicated ft/s held by mode 3

// One 40 ms step.
void fmStep();
// Clears the step's state for a new flight; the next fmStep places the
// aircraft at gStartPosition and gStartAttitude.
void fmResetStep();
// gClimbSpeed = mph x 1.4666; returns it truncated to whole ft/s.
int fmSetClimbSpeed(int mph);
// Control effectiveness of elevator, rudder and aileron at an indicated
// speed in mph, from the type's control points (1.0 below 100 mph, 0 above
// 700 mph).
void fmControlEffect(int mph, double factors[3]);
// Loses the aircraft with an end reason (every crash path ends here): the crash
// flag, timer and reason; the fly step ends the flight 3 seconds later.
void fmLosePlane(int reason);
// The parameter block of the flown type, null when none is loaded.
const PlaneParams* fmPlaneBlock();
