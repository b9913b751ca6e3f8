// The pilot's ejection and the parachute descent after it. The parachutist
// moves in the player's record (chutePosition, chuteVelocity, feet and ft/s)
// once per frame, drifting with the arena wind, through free fall, the
// deploying canopy and the open canopy, until the ground ends the flight.
#pragma once
#include <cstdint>

// 1 while the pilot hangs under the parachute.
extern int32_t gChuteActive;
// Speed in whole mph for the wind sound (under the parachute the
// parachutist's).
extern int32_t gSoundAirspeed;

// The eject key: three presses within 1,000 ms bail out (or, under the
// parachute, pull the ripcord). 1 when something took place, else 0.
int fcEject();
// One frame of the parachute descent (gClock.frameMs); 0.
int fmChuteStep();
// Start of flight: no parachute, no presses counted.
void fmResetChute();
