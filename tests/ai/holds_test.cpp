// The control holds on a recording plane model.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/control_holds.h"
#include "fake_model.h"

namespace {

// Arms control holds, runs a control step and compares the setter calls that the model recorded,
// as text and in order. For each table row all holds are cleared, the row arms its own and sets
// the model's state, and one step runs in the row's phase; the phase decides which holds may
// write. The separate tests cover what one step cannot show: a flag carried from one phase to the
// next, the targets derived for aiming, and the hook on the model. The first four values in a
// hold's braces are the active flag, target, tolerance and gain.
struct HoldCase {
  const char* what;
  void (*arm)(ControlHolds* h);
  void (*state)(FakeModel* m);
  int phase;
  std::vector<std::string> calls;
};

void noState(FakeModel*) {}

// Roll-rate hold: the error is 1.0 - 0.5 = 0.5, times the gain 0.5 is 0.25, and divided by 2 pi it
// is 0.039789. Pitch slew: 0.3 - 0.1 = 0.2. Roll slew from 3.0 to -3.0: the short way is +0.2832,
// so the limited rate is positive. Speed hold: 50 below the target adds 1.0 to the throttle of
// 0.5, and the expected 1.5 shows that the hold itself does not cut it off at 1.
const HoldCase kHoldCases[] = {
    {"all holds inactive: nothing moves", [](ControlHolds*) {}, noState, kPhaseControls, {}},
    {"all holds inactive in phase 3", [](ControlHolds*) {}, noState, kPhaseRates, {}},
    {"all holds inactive in phase 2", [](ControlHolds*) {}, noState, kPhaseLimits, {}},
    {"roll-rate hold: gain x error / 2 pi on the aileron",
     [](ControlHolds* h) {
       h->rollRateHold = {1, 1.0f, 0, 0.5f, 0, 0};
     },
     [](FakeModel* m) { m->rollRate = 0.5f; }, kPhaseControls, {"AddAileron 0.039789"}},
    {"pitch-rate hold on the elevator",
     [](ControlHolds* h) { h->pitchRateHold = {1, -1.0f, 0, 1, 0, 0}; }, noState, kPhaseControls,
     {"AddElevator -0.159155"}},
    {"yaw-rate set in phase 3", [](ControlHolds* h) { h->yawRateSet = {1, 0.25f, 0, 1, 0, 0}; }, noState,
     kPhaseRates, {"SetYawRate 0.250000"}},
    {"roll slew is limited to 0.785 rad/s and centres the aileron",
     [](ControlHolds* h) { h->rollSlew = {1, 2.0f, 0.0174533f, 0.1f, 0, 0}; }, noState, kPhaseRates,
     {"SetRollRate 0.785398", "SetAileron 0.000000"}},
    {"roll slew across +-pi turns the short way",
     [](ControlHolds* h) { h->rollSlew = {1, -3.0f, 0.0174533f, 0.1f, 0, 0}; },
     [](FakeModel* m) { m->roll = 3.0f; }, kPhaseRates, {"SetRollRate 0.785398", "SetAileron 0.000000"}},
    {"pitch slew sets the wrapped error as the rate",
     [](ControlHolds* h) { h->pitchSlew = {1, 0.3f, 0, 1, 0, 0}; }, [](FakeModel* m) { m->pitch = 0.1f; },
     kPhaseRates, {"SetPitchRate 0.200000"}},
    {"zero-rate flags win over the slews",
     [](ControlHolds* h) {
       // The roll slew is armed as well, so the row shows which one wins: the slew's rate is not
       // written, and neither is its centring of the aileron.
       h->rollSlew = {1, 2.0f, 0, 1, 0, 0};
       h->zeroRollRate = h->zeroPitchRate = h->zeroYawRate = 1;
     },
     noState, kPhaseRates, {"SetRollRate 0.000000", "SetPitchRate 0.000000", "SetYawRate 0.000000"}},
    {"speed hold at the target leaves the throttle",
     [](ControlHolds* h) { h->speedHold = {1, 300, 0, 1, 0, 0}; }, noState, kPhaseControls,
     {"SetThrottle 0.500000"}},
    {"speed hold below the target opens the throttle",
     [](ControlHolds* h) { h->speedHold = {1, 350, 0, 1, 0, 0}; }, noState, kPhaseControls,
     {"SetThrottle 1.500000"}},
    {"load hold does nothing at speed 0",
     [](ControlHolds* h) { h->loadHold = {1, 3, 0, 1, 0, 0}; }, [](FakeModel* m) { m->speed = 0; },
     kPhaseControls, {}},
    {"load hold pulls toward the load",
     [](ControlHolds* h) { h->loadHold = {1, 3, 0, 1, 0, 0}; }, [](FakeModel* m) { m->speed = 260; },
     kPhaseControls, {"AddElevator 0.004000"}},  // a tenth of the law's 0.04
    {"forward speed set in phase 2",
     [](ControlHolds* h) { h->forwardSpeedSet = {1, 123, 0, 1, 0, 0}; }, noState, kPhaseLimits,
     {"SetBodyVelocity 123.000000"}},
    {"a rate hold within its tolerance snaps the rate in phase 3",
     [](ControlHolds* h) { h->yawRateHold = {1, 0.2f, 0.05f, 1, 0, 1}; }, noState, kPhaseRates,
     {"SetYawRate 0.000000"}},
};

class HoldTable : public testing::TestWithParam<HoldCase> {};

TEST_P(HoldTable, WritesExactlyWhatTheLawSays) {
  const HoldCase& c = GetParam();
  ControlHolds h;
  // Clearing must come before arming: it switches off every active flag, including any the row has
  // set.
  h.ClearHolds();
  c.arm(&h);
  FakeModel m;
  c.state(&m);
  h.ControlStep(&m, c.phase);
  // The whole list is compared, so an extra, missing or reordered call fails too.
  EXPECT_EQ(m.calls, c.calls) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Holds, HoldTable, testing::ValuesIn(kHoldCases));

TEST(Holds, ARateHoldReportsReachedOnlyWithATolerance) {
  FakeModel m;
  m.yawRate = 0.18f;
  ControlHolds h;
  h.ClearHolds();
  // The error is 0.2 - 0.18 = 0.02. With a tolerance of 0 the hold does not report it as reached;
  // with 0.05 it does.
  h.yawRateHold = {1, 0.2f, 0, 1, 0, 0};
  h.ControlStep(&m, kPhaseControls);
  EXPECT_EQ(h.yawRateHold.reached, 0);
  h.yawRateHold.tolerance = 0.05f;
  h.ControlStep(&m, kPhaseControls);
  EXPECT_EQ(h.yawRateHold.reached, 1);
  // The control phase recorded calls of its own; they are dropped so that only the rate phase is
  // compared. That phase acts on the reached flag left by the step before and writes a rate of 0,
  // not the target of 0.2.
  m.calls.clear();
  h.ControlStep(&m, kPhaseRates);
  EXPECT_EQ(m.calls, std::vector<std::string>{"SetYawRate 0.000000"});
  EXPECT_EQ(m.yawRate, 0);
}

TEST(Holds, AimHoldBanksForTheTurnWithinTheLimit) {
  FakeModel m;
  m.speed = 322;
  ControlHolds h;
  h.AimHold(&m, 0.1f, 0.5f, 2.0f);
  // The bank of a level turn follows speed x turn rate / g: 322 x 0.5 / 32.2 = 5, and atan(5) =
  // 1.373 rad is under the limit of 2.0. The calls below lower the limit to 1.0, which then cuts
  // the bank on both sides.
  EXPECT_NEAR(h.rollHold.target, atanf(5.0f), 1e-4);
  EXPECT_EQ(h.rollHold.active, 1);
  EXPECT_FLOAT_EQ(h.rollHold.gain, 1);
  EXPECT_FLOAT_EQ(h.pitchHold.target, 0.1f);
  EXPECT_FLOAT_EQ(h.yawHold.target, 0.5f);
  h.AimHold(&m, 0.1f, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(h.rollHold.target, 1.0f);
  h.AimHold(&m, 0.1f, -0.5f, 1.0f);
  EXPECT_FLOAT_EQ(h.rollHold.target, -1.0f);
}

TEST(Holds, TheRollHoldDampsTowardItsTarget) {
  FakeModel m;
  m.speed = 260;
  m.roll = 0.5f;
  ControlHolds h;
  h.ClearHolds();
  // Multiplier and authority are set to 1 so that the law's full output shows.
  h.gainMultiplier = 1;
  h.rollHold = {1, 0.0f, 0, 1, 0, 0};
  h.authority = 1;
  h.ControlStep(&m, kPhaseControls);
  // 10 x (1 x (0.5 - 0) + 2 x 0): the aileron rolls the roll back.
  EXPECT_NEAR(m.aileron, 5.0f, 1e-3);
  // The sticks take a tenth of what the law says.
  m.aileron = 0;
  // The hold adds to the aileron, which is why it was put back to 0. The same error then gives 0.5
  // in place of 5.0.
  h.authority = kHoldAuthority;
  h.ControlStep(&m, kPhaseControls);
  EXPECT_NEAR(m.aileron, 0.5f, 1e-4);
}

TEST(Holds, TheHookRunsOnlyWithAPilotAndClearingKeepsTargets) {
  FakeModel m;
  ControlHolds h;
  h.ClearHolds();
  h.pitchRateSet = {1, 0.3f, 0, 1, 0, 0};
  // The last argument is the pilot's holds; with null the hook must leave the model alone even in
  // a phase it serves.
  ControlHolds::Hook(kPhaseRates, 0, &m, nullptr);
  EXPECT_TRUE(m.calls.empty());
  h.Attach(&m);
  m.CallHook(kPhaseRates);
  EXPECT_FLOAT_EQ(m.pitchRate, 0.3f);
  m.CallHook(1);  // not in the mask
  ControlHolds::Detach(&m);
  EXPECT_EQ(m.stepHook, nullptr);
  h.ClearHolds();
  EXPECT_EQ(h.pitchRateSet.active, 0);
  // Clearing drops the active flag but not the target, so a hold switched on again without a new
  // target would steer to the old one.
  EXPECT_FLOAT_EQ(h.pitchRateSet.target, 0.3f);
}

}  // namespace
