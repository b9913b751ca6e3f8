// The landing gear of the player's aircraft: three sprung and damped wheels
// with brakes and a steerable third wheel, the drag of the lowered gear, the
// arrester hook, wheel breakage and the offline landing attempts.
#pragma once
#include <cstdint>

#include "flight/contact.h"

// 0 left main, 1 right main, 2 the third wheel: a nose wheel when its
// forward offset is positive, else a tail wheel.
extern ContactPoint gWheels[3];
extern int32_t gHookEngaged;
extern int32_t gLandingTexts;  // print the landing attempt's texts (offline)
extern int32_t gLandingArmed, gTouchdownSeen, gLandingCounted, gStoppedOnGround;
extern uint32_t gFailedAtTouchdown;
extern int32_t gTailWheelLost;  // the third wheel was torn off
extern int32_t gGearStuck;      // the gear was overspeeded and cannot move
extern int32_t gBrakeShare;     // percent of BreakDrag with the stick not pulled back
extern int32_t gRudderBrakes;   // differential braking follows the rudder

// Clears the gear and landing state for a new flight.
void fmResetGear();
// Sets up the wheels from gContactGeometry and gWeight.
void fmGearSetup();
// Landing attempt, belly scrape, hook hold, airship landed and standing
// (before the wheels in each step).
void fmLandingMessages();
// Gear drag, then the wheels while low over the ground.
void fmLandingCheck();
// Breaks overloaded wheels and those whose systems failed.
void fmWheelBreakage();
