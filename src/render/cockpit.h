// What a flight session needs of the cockpit. Until the cockpit is built,
// cockpit_stub.cpp notes each call in the step log and does the least its
// callers need. A call with a result answers as its module does on failure
// while its step is set to fail in the step log (ssSetFailingStep), so the
// failure paths of a session can be followed.
#pragma once
#include <cstdint>

void ckInit();
void ckUpdate();
void ckShutdown();
void ckRepaint(int32_t ignored);
void ckSetShade(int32_t on);
void ckSetGunsightOff(int32_t on);
// Drawn with view 0 while it carries the cockpit overlay: nothing yet (not
// in the step log, as it comes every frame).
void ckDrawFixedInstruments();
