/*
 * Logs the name of each cockpit call and ignores its argument; the fixed-instrument draw does
 * nothing, not even log.
 */
#include "render/cockpit.h"

#include "core/steplog.h"

void ckInit() { ssLogStep("ckInit"); }
void ckUpdate() { ssLogStep("ckUpdate"); }
void ckShutdown() { ssLogStep("ckShutdown"); }
void ckRepaint(int32_t) { ssLogStep("ckRepaint"); }
void ckSetShade(int32_t) { ssLogStep("ckSetShade"); }
void ckSetGunsightOff(int32_t) { ssLogStep("ckSetGunsightOff"); }
void ckDrawFixedInstruments() {}
