// What a flight session needs of the flight subsystem: the start of flight,
// flight input, the fly step, the link state, leaving the flight and the gun
// positions. Each of these notes its call in the step log, so a session's
// order can be followed.
#pragma once

void fcInitFlight();
void fcStartFlight();
void fcPollInput();
void fcFlyStep();
void fcMirrorLinkState();
void fcLeaveFlight();
void gnResetStations();
// Moves the player's aircraft to the tower viewer's observer, at rest.
void vwParkPlayerAtViewer();

#include "flight/flight_input.h"
#include "flight/fly_step.h"
#include "flight/gun_positions.h"
#include "flight/services.h"
