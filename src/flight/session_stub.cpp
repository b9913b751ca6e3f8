#include "flight/flight.h"

#include "core/steplog.h"

void fcInitFlight() { ssLogStep("fcInitFlight"); }
void fcStartFlight() { ssLogStep("fcStartFlight"); }
void fcPollInput() { ssLogStep("fcPollInput"); }
void fcFlyStep() { ssLogStep("fcFlyStep"); }
void fcMirrorLinkState() { ssLogStep("fcMirrorLinkState"); }
void fcLeaveFlight() { ssLogStep("fcLeaveFlight"); }
void gnResetStations() { ssLogStep("gnResetStations"); }
