// What a flight session needs of the flight subsystem: the start of flight,
// flight input, the fly step, the link state, leaving the flight and the gun
// positions. Those not built yet are in session_stub.cpp, which notes each
// call in the step log.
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
