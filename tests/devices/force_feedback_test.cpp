// Force feedback on the fake haptic device: "ff.cfg", the springs, effects
// created, started, stopped, released and scaled.
#include <gtest/gtest.h>

#include "devices/force_feedback.h"
#include "devices/sound_inputs.h"
#include "flight/plane_record.h"
#include "platform/os/pf_haptic.h"
#include "core/clock.h"
#include "core/config.h"
#include "support/scratch_dir.h"

namespace {

// Looks up the device's side of a record, and gives nullptr while the record holds no effect. Look
// it up again after each stop or reap, since the effect may have been released.
const PfHapticFakeEffect* fake(int record) { return pfHapticFakeEffect(gForceEffects[record].object); }

class ForceFeedback : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake has to be chosen before ffInit, which otherwise asks for a real stick.
    pfHapticUseFake(1);
    gClock = FrameClock{};
    gOwnPlane.engineCount = 1;
    gOwnPlane.airframeClass = 0;
  }
  void TearDown() override {
    // Shut down while the fake is still selected, since the effects held were made on it.
    ffShutdown();
    pfHapticUseFake(0);
  }
  // Writes ff.cfg with every group on at the strength, then starts.
  void start(int strength = 50, bool springs = true) {
    ForceFeedbackSettings s{};
    s.enable = 1;
    // The strength reaches the device as a gain a hundred times as large: start(80) leads to 8000.
    for (auto& g : s.groups) g = {1, strength};
    s.groups[0].on = springs;
    ASSERT_EQ(cfWriteForceFeedback(&s), 0);
    ASSERT_EQ(ffInit(), 0);
    ASSERT_EQ(ffStarted(), 1);
    ffStartFlight();
  }
  ScratchDir scratch_;
};

TEST_F(ForceFeedback, WithoutTheSettingsFileItStaysOff) {
  EXPECT_EQ(ffInit(), 0);
  EXPECT_EQ(ffStarted(), 0);
  ffStartFlight();
  ffGunsStart();
  EXPECT_EQ(pfHapticFakeCount(), 0);
}

TEST_F(ForceFeedback, ARealDeviceIsAskedForWhenNoFakeIsSet) {
  pfHapticUseFake(0);
  ForceFeedbackSettings s{};
  s.enable = 1;
  ASSERT_EQ(cfWriteForceFeedback(&s), 0);
  // SDL's dummy drivers have no force-feedback stick.
  EXPECT_EQ(ffInit(), -1);
  EXPECT_EQ(ffStarted(), 0);
}

TEST_F(ForceFeedback, SpringsAreCreatedAtStartAndHeldThroughTheFlight) {
  start(80);
  ASSERT_NE(fake(FF_SPRING_Y), nullptr);
  ASSERT_NE(fake(FF_SPRING_X), nullptr);
  EXPECT_EQ(pfHapticFakeCount(), 2) << "only the springs are made at start";
  EXPECT_EQ(fake(FF_SPRING_Y)->effect.kind, PF_HAPTIC_SPRING);
  EXPECT_EQ(fake(FF_SPRING_Y)->effect.axes, PF_HAPTIC_AXIS_Y);
  EXPECT_EQ(fake(FF_SPRING_Y)->effect.gain, 8000);
  EXPECT_EQ(fake(FF_SPRING_X)->playing, 1);
  // The arguments are the two offsets, x then y, followed by the two coefficients in the same
  // order.
  ffSetCentering(100, -200, 3000, 4000);
  EXPECT_EQ(fake(FF_SPRING_X)->effect.offset, 100);
  EXPECT_EQ(fake(FF_SPRING_X)->effect.coefficient, 3000);
  EXPECT_EQ(fake(FF_SPRING_Y)->effect.offset, -200);
  EXPECT_EQ(fake(FF_SPRING_Y)->effect.coefficient, 4000);
  ffEndFlight();
  EXPECT_EQ(fake(FF_SPRING_Y)->playing, 0);
  EXPECT_NE(fake(FF_SPRING_Y), nullptr) << "the springs are kept for the next flight";
}

TEST_F(ForceFeedback, WithTheSpringsOffCentringDoesNothing) {
  start(50, false);
  EXPECT_EQ(pfHapticFakeCount(), 0);
  ffSetCentering(100, 100, 100, 100);
  // With the group off, not even the record takes the new offset.
  EXPECT_EQ(gForceEffects[FF_SPRING_X].offset, 0);
}

TEST_F(ForceFeedback, StallShakeAndBuffetScaleWithTheirLevel) {
  start();
  const struct {
    int level;
    // The periods fit 1000000 / (100 - level) with the divisor held at 12 or more: level 50 gives
    // 20000 and level 95 gives 83333. The magnitude is 3333 in the rows below 100 and 10000 from
    // 100 up.
    int32_t magnitude, period;
  } stall[] = {{50, 3333, 20000}, {95, 3333, 83333}, {0, 3333, 10000}, {100, 10000, 83333}, {150, 10000, 83333}};
  for (auto c : stall) {
    ffStallShake(c.level);
    ASSERT_NE(fake(FF_STALL), nullptr);
    EXPECT_EQ(fake(FF_STALL)->effect.magnitude, c.magnitude) << c.level;
    EXPECT_EQ(fake(FF_STALL)->effect.period, c.period) << c.level;
    EXPECT_EQ(fake(FF_STALL)->playing, 1);
  }
  EXPECT_EQ(fake(FF_STALL)->starts, 1) << "updated while it plays, not restarted";
  ffStallShakeStop();
  EXPECT_EQ(fake(FF_STALL), nullptr) << "stopped and released";
  for (double level : {100.0, 250.0}) {
    ffBuffet(level);
    // Level 100 gives 0.5, so magnitude 5000 and an offset within 2500 either way; level 250 would
    // give 1.25 and is held at 1.0.
    double x = std::min(level * 0.005, 1.0);
    EXPECT_EQ(fake(FF_BUFFET)->effect.magnitude, (int32_t)(x * 10000));
    EXPECT_EQ(fake(FF_BUFFET)->effect.period, 110000);
    EXPECT_LE(std::abs(fake(FF_BUFFET)->effect.offset), (int32_t)(5000 * x));
  }
}

// For bit 0x1 the engine count picks the main direction: one engine gives 8000 fore and aft, two
// give 7000 sideways. With two engines bit 0x2 turns the side offset to -7000. Bit 0x40 causes no
// jolt.
TEST_F(ForceFeedback, FailureJoltsFollowTheTable) {
  start();
  const struct {
    uint32_t bit;
    int engines, category;
    int32_t side, sideOffset, foreAft, foreAftOffset, rumble;
  } cases[] = {
      {0x1, 1, 0, 0, 0, 8000, 8000, 500},          {0x1, 2, 0, 7000, 7000, 1000, 1000, 500},
      {0x2, 2, 0, 7000, -7000, 1000, 1000, 500},   {0x2, 4, 0, 5000, 5000, 1000, 1000, 500},
      {0x400, 1, 0, 0, 0, 3000, 3000, 700},        {0x4000, 1, 1, 0, 0, 0, 0, 0},
      {0x10000, 1, 0, 0, 0, 7000, -7000, 200},     {0x80000, 1, 1, 10000, 10000, 0, 0, 9000},
      {0x80000000, 1, 0, 0, 0, 2000, 2000, 500},   {0x80000000, 1, 1, 10000, -10000, 0, 0, 9000},
      {0x40, 1, 0, 0, 0, 0, 0, 0},
  };
  for (auto c : cases) {
    gOwnPlane.engineCount = c.engines;
    gOwnPlane.airframeClass = c.category;
    // The rows share these effects. Finishing them lets the next jolt start them anew instead of
    // updating one that still plays, and the zeroed records keep a row that sets nothing from
    // showing the last row's numbers.
    for (int r : {FF_JOLT_SIDE, FF_JOLT_FORE_AFT}) {
      if (gForceEffects[r].object) pfHapticFakeFinish(gForceEffects[r].object);
      gForceEffects[r].magnitude = gForceEffects[r].offset = 0;
    }
    // The rumble adds up over jolts, so without this a row would also show what earlier rows
    // added.
    ffResetRumble();
    // Start counts run on from row to row and the effect may not exist yet, so each row is judged
    // by the difference.
    int sideStarts = fake(FF_JOLT_SIDE) ? fake(FF_JOLT_SIDE)->starts : 0;
    int foreStarts = fake(FF_JOLT_FORE_AFT) ? fake(FF_JOLT_FORE_AFT)->starts : 0;
    ffEventJolt(c.bit);
    SCOPED_TRACE(testing::Message() << std::hex << c.bit << " engines " << std::dec << c.engines);
    EXPECT_EQ(gForceEffects[FF_JOLT_SIDE].magnitude, c.side);
    EXPECT_EQ(gForceEffects[FF_JOLT_SIDE].offset, c.sideOffset);
    EXPECT_EQ(gForceEffects[FF_JOLT_FORE_AFT].magnitude, c.foreAft);
    EXPECT_EQ(gForceEffects[FF_JOLT_FORE_AFT].offset, c.foreAftOffset);
    EXPECT_EQ(gForceEffects[FF_RUMBLE].magnitude, c.rumble);
    EXPECT_EQ(fake(FF_JOLT_SIDE) ? fake(FF_JOLT_SIDE)->starts - sideStarts : 0, c.side ? 1 : 0) << "played only with a magnitude";
    EXPECT_EQ(fake(FF_JOLT_FORE_AFT) ? fake(FF_JOLT_FORE_AFT)->starts - foreStarts : 0, c.foreAft ? 1 : 0);
  }
}

TEST_F(ForceFeedback, RumbleAccumulatesToTheLimit) {
  start();
  gOwnPlane.engineCount = 1;
  // Each of these adds 500, so twenty come to 10000, the limit.
  for (int i = 0; i < 20; i++) ffEventJolt(0x1);
  EXPECT_EQ(gForceEffects[FF_RUMBLE].magnitude, 10000);
  EXPECT_LE(std::abs(gForceEffects[FF_RUMBLE].offset), 3000);
  EXPECT_EQ(fake(FF_RUMBLE)->effect.magnitude, 10000);
  ffResetRumble();
  EXPECT_EQ(fake(FF_RUMBLE)->effect.magnitude, 0);
}

TEST_F(ForceFeedback, GunsStartOnceStopAndAreReapedWhenDone) {
  start(40);
  ffGunsStart();
  ffGunsStart();
  ASSERT_NE(fake(FF_GUNS), nullptr);
  EXPECT_EQ(fake(FF_GUNS)->starts, 1) << "not restarted while it plays";
  EXPECT_EQ(fake(FF_GUNS)->effect.gain, 4000);
  EXPECT_EQ(fake(FF_GUNS)->effect.waveform, PF_WAVE_SAW_UP);
  ffGunsStop();
  EXPECT_EQ(fake(FF_GUNS), nullptr);
  ffCannonStart();
  ffHitJolt();
  ffBombReleaseJolt(2);
  ffRocketLaunchJolt(1);
  EXPECT_EQ(fake(FF_BOMB)->effect.offset, 900);
  EXPECT_EQ(fake(FF_ROCKET)->effect.offset, 300);
  // Six by now: the two springs, the cannon, the hit, the bomb and the rocket.
  int held = pfHapticFakeCount();
  pfHapticFakeFinish(gForceEffects[FF_HIT].object);
  // With ticks10 at 0 the reaping does nothing, so the finished hit is held until a step that has
  // a tick.
  gClock.ticks10 = 0;
  ffReap();
  EXPECT_EQ(pfHapticFakeCount(), held) << "no 10 ms boundary: nothing reaped";
  gClock.ticks10 = 1;
  ffReap();
  EXPECT_EQ(pfHapticFakeCount(), held - 1) << "the finished hit is released";
  ffStopAll();
  EXPECT_EQ(pfHapticFakeCount(), 2) << "everything on demand stopped and released; the springs stay";
  ffGunsStart();
  EXPECT_NE(fake(FF_GUNS), nullptr) << "still in flight after stopping everything";
  ffEndFlight();
  ffGunsStart();
  EXPECT_EQ(fake(FF_GUNS), nullptr) << "no effects out of flight";
}

TEST_F(ForceFeedback, AGroupSwitchedOffNeverPlays) {
  ForceFeedbackSettings s{};
  s.enable = 1;
  for (auto& g : s.groups) g = {1, 50};
  s.groups[7].on = 0;  // guns
  ASSERT_EQ(cfWriteForceFeedback(&s), 0);
  ASSERT_EQ(ffInit(), 0);
  ffStartFlight();
  ffGunsStart();
  // The effect is not even created, while the cannon, which this switch does not cover, still gets
  // one.
  EXPECT_EQ(gForceEffects[FF_GUNS].object, 0);
  ffCannonStart();
  EXPECT_NE(gForceEffects[FF_CANNON].object, 0);
}

}  // namespace
