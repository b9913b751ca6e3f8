/*
 * Checks the frame clock with a scripted time source, so that each reading is known in advance.
 * The fixture resets the clock and installs the script; step then makes one update to set the
 * start and a second whose result the tests read from gClock.
 */
#include "platform/os/pf_time.h"
#include "core/clock.h"

#include <gtest/gtest.h>
#include <vector>

// A scripted millisecond source: each reading returns the next value; the
// last value repeats.
static std::vector<uint32_t> gReadings;
static size_t gNext;
static int gReadCount;
static uint32_t scripted() {
  gReadCount++;
  uint32_t v = gReadings[gNext];
  if (gNext + 1 < gReadings.size()) gNext++;
  return v;
}

class FrameClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ssResetFrameClock();
    pfSetTimeSource(scripted);
  }
  void TearDown() override { pfSetTimeSource(nullptr); }
  // Starts the clock at `from`, then advances it with the given readings.
  void step(uint32_t from, std::vector<uint32_t> readings) {
    gReadings = {from};
    gNext = 0;
    ssUpdateFrameClock();
    gReadings = readings;
    gNext = 0;
    // Cleared after the first update, so it counts only the readings of the measured frame.
    gReadCount = 0;
    ssUpdateFrameClock();
  }
};

TEST_F(FrameClockTest, TickCountsCountBoundariesCrossed) {
  // From 990 to 1100 the 10 ms count goes from 99 to 110, hence 11.
  struct Case {
    uint32_t from, to;
    int32_t t10, t50, t100;
  } cases[] = {
      {1009, 1011, 1, 0, 0},
      {1011, 1019, 0, 0, 0},
      {990, 1100, 11, 3, 2},
      {1000, 1001, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ssResetFrameClock();
    step(c.from, {c.to});
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    EXPECT_EQ(gClock.nowMs, (int32_t)c.to);
    EXPECT_EQ(gClock.frameMs, (int32_t)(c.to - c.from));
    EXPECT_EQ(gClock.ticks10, c.t10);
    EXPECT_EQ(gClock.ticks50, c.t50);
    EXPECT_EQ(gClock.ticks100, c.t100);
  }
}

TEST_F(FrameClockTest, FrameInTheSameMillisecondWaitsForTheNext) {
  // The update reads on while the time stands still: three equal readings, then 5001, so the frame
  // lasts 1 ms, not 0.
  step(5000, {5000, 5000, 5000, 5001});
  EXPECT_EQ(gClock.nowMs, 5001);
  EXPECT_EQ(gClock.frameMs, 1);
  EXPECT_EQ(gReadCount, 4);
}

TEST_F(FrameClockTest, KeepsRunningAcrossTheSignAndTheWrapOfTheSystemCount) {
  step(0x7FFFFFFEu, {0x80000003u});
  EXPECT_EQ(gClock.frameMs, 5);
  EXPECT_EQ(gClock.nowMs, (int32_t)0x80000003u);
  step(0xFFFFFFFBu, {0x00000005u});
  EXPECT_EQ(gClock.frameMs, 10);
  EXPECT_EQ(gClock.nowMs, 5);
  EXPECT_EQ(gReadCount, 1);
}

TEST_F(FrameClockTest, TicksStayContinuousAcrossTheWrap) {
  gReadings = {0xFFFFFFF0u};  // 4,294,967,280: 8 ms before a 10 ms boundary of the unwrapped count
  gNext = 0;
  ssUpdateFrameClock();
  gReadings = {0x00000010u};  // 32 ms later
  gNext = 0;
  ssUpdateFrameClock();
  EXPECT_EQ(gClock.frameMs, 32);
  // Unwrapped, the count ends at 4,294,967,312 and passes the multiples ending in 290, 300 and
  // 310.
  EXPECT_EQ(gClock.ticks10, 3);
}
