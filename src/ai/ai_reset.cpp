/*
 * Resets the AI's shared state through each module's own clear, build or start call; formations
 * end up rebuilt, not empty.
 */
#include "ai/ai_reset.h"

#include "ai/ai_clock.h"
#include "ai/ai_containers.h"
#include "ai/ai_random.h"
#include "ai/drone_types.h"
#include "ai/formations.h"
#include "ai/pilot_log.h"
#include "ai/pilot_registry.h"

void aiResetForTests() {
  aiClearPilots();
  aiClearDroneTypes();
  aiClearPilotParams();
  aiClearSites();
  aiBuildFormations();
  aiSeedRandom(1);
  aiClockStart(0);
  aiSetPilotLogging(0);
}
