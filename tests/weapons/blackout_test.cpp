// Blackout and red-out: the tint levels and timings by load factor, as the
// screen tint the recording device is asked to draw.
#include "render/device_fixture.h"
#include "render/screen_rect.h"

#include "core/clock.h"
#include "core/session_flags.h"
#include "render/color.h"
#include "weapons/effect_spawn.h"

#include <gtest/gtest.h>

namespace {

class Blackout : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_EQ(coInit(), 1);
    fxResetBlackoutState();
    rnSetScreenTint(0, 0, 0, 0);
    gFlying = 1;
    gClock = FrameClock{};
    gClock.nowMs = 50000, gClock.frameMs = 40;
  }
  void TearDown() override {
    fxResetBlackoutState();
    rnSetScreenTint(0, 0, 0, 0);
    gFlying = 0;
    coShutdown();
    DeviceTest::TearDown();
  }
  // Calls fxBlackout(load) for ms of 40 ms frames; the level after the last.
  static int32_t hold(int32_t load, int32_t ms) {
    for (int32_t t = 0; t < ms; t += 40) {
      gClock.nowMs += 40;
      fxBlackout(load);
    }
    return fxBlackoutLevel();
  }
  // The tint drawn over the screen: its colour word (0xAARRGGBB), 0 when nothing is drawn.
  static uint32_t drawnTint() {
    pfRecordClear();
    rnDrawScreenTint();
    std::vector<std::vector<PfTlVertex>> d = draws();
    if (d.empty()) return 0;
    EXPECT_EQ(d.back().size(), 4u);
    return d.back()[0].color;
  }
};

TEST_F(Blackout, LevelsByLoadAndTime) {
  struct Step {
    const char* what;
    int32_t load, ms, level;
    uint32_t rgb;  // 0x00RRGGBB of the tint
  };
  const Step kSteps[] = {
      {"level flight", 100, 400, 0, 0},
      {"6 G greys", 600, 4000, 135, 0},
      {"5.1 G is the edge", 510, 400, 0, 0},
      {"5.95 G", 595, 400, 127, 0},
      {"6.8 G for 2 s still greys", 680, 2000, 255, 0},
      {"just over 2 s blacks out", 680, 80, 255, 0},
      {"back to 1 G: black while 3 s remain", 100, 3960, 255, 0},
      {"then it fades with the time left", 100, 1520, 129, 0},
      {"and clears", 100, 1600, 0, 0},
      {"-2.5 G reddens", -250, 400, 0, 0xFF0000},
      {"-3 G", -300, 400, 127, 0xFF0000},
      {"-3.5 G holds full red", -350, 200, 255, 0xFF0000},
      {"the hold runs down twice a call", 0, 1440, 255, 0xFF0000},
      {"and ends", 0, 120, 0, 0},
  };
  for (const Step& s : kSteps) {
    EXPECT_EQ(hold(s.load, s.ms), s.level) << s.what;
    uint32_t c = drawnTint();
    if (s.level == 0) {
      EXPECT_EQ(c, 0u) << s.what;
    } else {
      EXPECT_NEAR((double)(c >> 24), (double)s.level, 1.0) << s.what;
      EXPECT_EQ(c & 0xFFFFFF, s.rgb) << s.what;
    }
  }
}

TEST_F(Blackout, EndingTheFlightClearsTheTint) {
  EXPECT_EQ(hold(700, 2200), 255);
  gFlying = 0;
  EXPECT_EQ(hold(700, 40), 0);
  EXPECT_EQ(drawnTint(), 0u);
}

TEST_F(Blackout, AResetClearsTheAccumulators) {
  hold(700, 1960);  // just short of a black-out
  fxResetBlackout();
  hold(700, 1960);  // the accumulator started again: still short
  EXPECT_EQ(hold(100, 40), 0);
  // Without the reset the two together black out.
  fxResetBlackout();
  hold(700, 1960);
  hold(700, 1960);
  EXPECT_EQ(hold(100, 40), 255);
}

TEST_F(Blackout, TheSameLevelIsAppliedOnce) {
  hold(600, 400);
  EXPECT_NEAR((double)(drawnTint() >> 24), 135.0, 1.0);
  rnSetScreenTint(0, 0, 0, 0);
  hold(600, 400);
  EXPECT_EQ(drawnTint(), 0u) << "an unchanged level is not applied again";
}

}  // namespace
