/*
 * Keeps the latest step names in a ring, storing the caller's pointers rather than copies, and
 * compares each with the failing step.
 */
#include "core/steplog.h"

#include <cstring>

namespace {

const char* gSteps[SS_STEP_LOG_SIZE];
int32_t gStepTotal;  // steps noted since the last clear
const char* gFailingStep;

}  // namespace

int ssLogStep(const char* name) {
  gSteps[gStepTotal % SS_STEP_LOG_SIZE] = name;
  gStepTotal++;
  // Folding 1024 back to 512 keeps the same slot and a full count, and the total cannot overflow.
  if (gStepTotal == 2 * SS_STEP_LOG_SIZE) gStepTotal = SS_STEP_LOG_SIZE;
  return gFailingStep && strcmp(gFailingStep, name) == 0;
}

void ssSetFailingStep(const char* name) { gFailingStep = name; }

void ssClearStepLog() { gStepTotal = 0; }

int32_t ssStepCount() { return gStepTotal < SS_STEP_LOG_SIZE ? gStepTotal : SS_STEP_LOG_SIZE; }

const char* ssStepAt(int32_t i) {
  int32_t count = ssStepCount();
  if (i < 0 || i >= count) return nullptr;
  int32_t first = gStepTotal - count;
  return gSteps[(first + i) % SS_STEP_LOG_SIZE];
}
