// The step log: modules that stand in for subsystems not written yet note
// each call here, so the order of a session's start, frame and shutdown can
// be followed (and checked by the tests). A fixed ring of the latest names.
#pragma once
#include <cstdint>

enum { SS_STEP_LOG_SIZE = 512 };

// Notes a step (the name must stay valid: a string literal). 1 when the step
// is the one set to fail (a stand-in then answers as its module does on
// failure), else 0.
int ssLogStep(const char* name);
// Makes the stand-in of the named step fail from now on (null: none fails).
void ssSetFailingStep(const char* name);
// Forgets every step noted so far.
void ssClearStepLog();
// Steps noted since the last clear (at most SS_STEP_LOG_SIZE, the oldest
// dropped), and the i-th of them, oldest first (null outside the range).
int32_t ssStepCount();
const char* ssStepAt(int32_t i);
