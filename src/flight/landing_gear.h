// The landing gear of the player's aircraft: three sprung and damped wheels
// with brakes and a steerable third wheel, the drag of the lowered gear, the
// arrester hook, wheel breakage and the offline landing attempts.
#pragma once

// Clears the gear and landing state for a new flight.
void fmResetGear();
// Sets up the wheels from gFmFlight.contactGeometry and gFmStep.weight.
void fmGearSetup();
// Landing attempt, belly scrape, hook hold, airship landed and standing
// (before the wheels in each step).
void fmLandingMessages();
// Gear drag, then the wheels while low over the ground.
void fmLandingCheck();
// Breaks overloaded wheels and those whose systems failed.
void fmWheelBreakage();
