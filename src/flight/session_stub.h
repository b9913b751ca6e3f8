// Stand-ins for the flight calls of a flight session (start and end of
// flight, flight input, the fly step, flight controls, gun positions) until
// those modules exist. Each notes its call in the step log. The flight
// modules that build these replace this file.
#pragma once

void fcInitFlight();
void fcStartFlight();
void fcPollInput();
void fcFlyStep();
void fcMirrorLinkState();
void fcLeaveFlight();
void gnResetStations();
