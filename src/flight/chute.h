// The pilot's ejection and the parachute descent after it. The parachutist
// moves in the player's record (chutePosition, chuteVelocity, feet and ft/s)
// once per frame, drifting with the arena wind, through free fall, the
// deploying canopy and the open canopy, until the ground ends the flight.
#pragma once
#include <cstdint>

#include "flight/plane_record.h"

// 1 while the pilot hangs under the parachute.
extern int32_t gChuteActive;
// The parachute with its own model.
extern PlaneRecord gChuteRecord;
extern double gChuteAngles[3];  // pitch, roll, heading of the parachutist
// Heights above the ground (feet) at which the canopy deploys and is open.
extern int32_t gChuteDeployHeight, gChuteOpenHeight;
// The deploying and the open canopy have been shown.
extern int32_t gChuteDeploying, gChuteOpen;
// No canopy will open: bailed out too low, or from a biplane.
extern int32_t gLowBail;
// The ripcord was pulled by a second ejection series under the parachute.
extern int32_t gChutePulled;
// The aircraft's position minus the parachutist's, whole feet.
extern int32_t gChuteToPlane[3];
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
