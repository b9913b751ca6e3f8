// The flight model's fixed 40 ms step of the player's aircraft (gOwnPlane):
// forces and moments, rotational and translational integration, automatic
// trims, the ways an aircraft is lost, and the engine and limit sub-steps.
#pragma once
#include <cstdint>

#include "flight/fm_state.h"
#include "flight/plane_data.h"

// One 40 ms step with the session's facts (fm_state.h), which the step keeps
// in gFmStep.inputs for the modules it calls.
void fmStep(const FmInputs& inputs);
// The step's derived values (airspeed, flight-path angles, weight, body
// axes, atmosphere, control surfaces) refreshed without moving the aircraft:
// for a player at a gun position or riding as gunner. The first call of a
// flight places the aircraft at its start.
void fmRefreshWithoutStep(const FmInputs& inputs);
// Clears the step's state for a new flight; the next fmStep places the
// aircraft at gFmFlight.startPosition and gFmFlight.startAttitude.
void fmResetStep();
// gFmSession.climbSpeed = mph x 1.4666; returns it truncated to whole ft/s.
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
