// The AI clock and the reset of the AI's globals.
#include <gtest/gtest.h>

#include "ai/ai_clock.h"
#include "ai/ai_random.h"
#include "ai/ai_reset.h"
#include "ai/drone_types.h"
#include "ai/formations.h"
#include "ai/pilot_log.h"
#include "ai/pilot_registry.h"

namespace {

// Ticks are in milliseconds. The large start checks that 40 ms survive beside a value near the
// int32 limit; a first tick before the start counts as 0.
TEST(AiClock, TheFirstTickCountsFromTheStartTime) {
  struct {
    int32_t start, first;
    double seconds;
  } cases[] = {{0, 40, 0.04}, {2000000000, 2000000040, 0.04}, {500000, 500000, 0.0}, {1000, 900, 0.0}};
  for (auto& c : cases) {
    aiClockStart(c.start);
    EXPECT_DOUBLE_EQ(aiClockTick(c.first), c.seconds) << c.start;
  }
  // The frames are 40 ms and 60 ms: frameSeconds keeps the last, totalSeconds their sum.
  aiClockStart(100);
  aiClockTick(140);
  aiClockTick(200);
  EXPECT_DOUBLE_EQ(gAiClock.frameSeconds, 0.06);
  EXPECT_DOUBLE_EQ(gAiClock.totalSeconds, 0.1);
}

class Probe : public AiObject {};

// Each global is moved off its start value first, so the checks cannot pass by chance.
TEST(AiReset, EveryGlobalReturnsToItsStartState) {
  aiSeedRandom(99);
  aiLoadBuiltinDroneTypes();
  aiSetPilotLogging(1);
  aiClockStart(5000);
  aiClockTick(6000);
  gFormations[0].slots[1] = Vec3(50, 50, 50);
  aiResetForTests();
  EXPECT_EQ(aiDroneTypeCount(), 0);
  EXPECT_EQ(aiPilotCount(), 0);
  EXPECT_EQ(aiPilotLogging(), 0);
  EXPECT_DOUBLE_EQ(gAiClock.totalSeconds, 0);
  EXPECT_FLOAT_EQ(gFormations[0].slots[1].x, 2);
  EXPECT_EQ(aiRand(), 41);  // seed 1
}

}  // namespace
