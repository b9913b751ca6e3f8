// Easy mode, turbulence, the emergency ballast and the bomb-bay doors,
// through the flight laboratory's code on the generated aircraft.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "flight/controls.h"
#include "flight/easy_mode.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/plane_record.h"
#include "flight/shake.h"
#include "air_start.h"
#include "lab.h"
#include "platform/os/pf_rand.h"
#include "flight/plane_state.h"
#include "script.h"
#include "core/clock.h"

namespace {

// Flies the script for the seconds; the extremes of load factor and roll
// after the first second.
struct ScriptRun {
  LabRow row{};
  // Both extremes start beyond any real load, so the first sample replaces them. A run of one
  // second or less takes no sample and leaves 1e9 and -1e9.
  double minLoad = 1e9, maxLoad = -1e9, maxRoll = 0;

  ScriptRun(const char* script, double seconds) {
    Script s;
    std::string why;
    EXPECT_TRUE(labParseScript(script, &s, &why)) << why;
    for (int n = 1; n <= (int)(seconds / 0.04); n++) {
      // Events are applied at the time the step begins and the step then runs to n * 0.04. An
      // event at 0 therefore already acts in step 1; 20 seconds give 500 steps.
      labApplyDue(&s, (n - 1) * 0.04);
      labStep(n * 0.04, &row);
      // Steps 1 to 25 end at or before 1.0 s and are left out, so the settling after the air start
      // does not count.
      if (n * 0.04 <= 1.0) continue;
      minLoad = fmin(minLoad, row.load);
      maxLoad = fmax(maxLoad, row.load);
      maxRoll = fmax(maxRoll, fabs(row.roll));
    }
  }
};

std::string captured(void (*command)()) {
  testing::internal::CaptureStderr();
  command();
  return testing::internal::GetCapturedStderr();
}

}  // namespace

TEST(EasyMode, SwitchesTheParametersAndBack) {
  airStart("SPIT5", 5000, 200);
  const PlaneRecord& p = gOwnPlane;
  // p refers to the live record, so the full model's values must be copied before the switch
  // overwrites them.
  double pitchMoment = p.PitchMoment, rpm = p.PropRpm[0], offset = p.elevatorOffsetRad;
  EXPECT_EQ(fmSetDweebMode(1), 1);
  EXPECT_EQ(p.easyModeSwitch.value, 1);
  EXPECT_EQ(p.PitchMoment, 40.0);
  EXPECT_EQ(p.PropRpm[0], 500000.0);
  EXPECT_EQ(p.Vortex[0], 0.0);
  EXPECT_EQ(p.elevatorOffsetRad, 0.0);
  // A trim other than zero makes the last check mean something: leaving easy mode has to clear it.
  gFmFlight.rudderTrim = 0.05;
  EXPECT_EQ(fmSetDweebMode(0), 0);
  EXPECT_EQ(p.easyModeSwitch.value, 0);
  EXPECT_EQ(p.PitchMoment, pitchMoment);
  EXPECT_EQ(p.PropRpm[0], rpm);
  EXPECT_NEAR(p.elevatorOffsetRad, offset, 1e-12);
  EXPECT_EQ(gFmFlight.rudderTrim, 0.0);
}

TEST(EasyMode, HoldsOneGHandsOff) {
  airStart("SPIT5", 5000, 220);
  // With the auto-trim off, only easy mode itself can hold the load near 1 g.
  ScriptRun run("0 easy on\n0 auto off\n", 20);
  EXPECT_GT(run.minLoad, 0.9);
  EXPECT_LT(run.maxLoad, 1.1);
  EXPECT_EQ(run.row.endReason, 0);
}

TEST(EasyMode, IsGentlerThanTheFullModel) {
  // Hands off without the auto-trim the engine's torque and the propeller
  // wash roll the full model; easy mode keeps the wings level.
  airStart("SPIT5", 5000, 220);
  ScriptRun easy("0 easy on\n0 auto off\n", 20);
  airStart("SPIT5", 5000, 220);
  ScriptRun full("0 auto off\n", 20);
  EXPECT_LT(easy.maxRoll, 2.0);
  // The bound is relative: if easy mode rolls at most 1.5, the full model must exceed 15.
  EXPECT_GT(full.maxRoll, 10 * easy.maxRoll);
  // A firm pull stays within a sane load in easy mode.
  airStart("SPIT5", 5000, 220);
  ScriptRun pull("0 easy on\n1 stick 0 500\n", 6);
  EXPECT_GT(pull.maxLoad, 1.5);
  EXPECT_LT(pull.maxLoad, 9.0);
}

TEST(Turbulence, GustsStayWithinTheStrengthAndEnd) {
  airStart("SPIT5", 5000, 200);
  pfSrand(7);
  // The gust limits of the two shake tests follow the second argument divided by ten: 100 allows
  // 10 here, 300 allows 30 in the seeded test.
  fmStartShake(600, 100, 100.0);
  int start = gClock.nowMs, gusts = 0;
  double lastGust = 0, maxWind = 0;
  LabRow row{};
  // The cap of 40 steps, 1.6 s, ends the loop even if the shake does not stop, and the check after
  // it then fails.
  for (int n = 1; n <= 40 && gFmFlight.shakeActive; n++) {
    labStep(n * 0.04, &row);
    for (int i = 0; i < 3; i++) {
      EXPECT_LE(fabs(gFmFlight.shakeGust[i]), 10.0);
      maxWind = fmax(maxWind, fabs(gFmStep.wind[i]));
    }
    if (gFmFlight.shakeGust[0] != lastGust) gusts++, lastGust = gFmFlight.shakeGust[0];
  }
  EXPECT_EQ(gFmFlight.shakeActive, 0);
  // The end is only seen at whole steps, so three steps of 40 ms are allowed on top: 720 ms at the
  // latest.
  EXPECT_LE(gClock.nowMs - start, 600 + 3 * 40);
  EXPECT_GE(gusts, 3);  // a new gust every 100 ms or so
  EXPECT_GT(maxWind, 0.0);
  EXPECT_LE(maxWind, 10.0);
  // Without a shake the wind is the arena's.
  labStep(2.0, &row);
  EXPECT_EQ(gFmStep.wind[0], 0.0);
}

TEST(Turbulence, ASeededShakeRepeats) {
  double first[3];
  for (int run = 0; run < 2; run++) {
    airStart("SPIT5", 5000, 200);
    pfSrand(42);
    fmStartShake(1000, 300, 200.0);
    LabRow row{};
    for (int n = 1; n <= 3; n++) labStep(n * 0.04, &row);
    for (int i = 0; i < 3; i++) {
      if (run == 0) first[i] = gFmFlight.shakeGust[i];
      // The first run compares the gust with itself. The second must match it exactly, which needs
      // the same air start and the same seed before each shake.
      EXPECT_EQ(gFmFlight.shakeGust[i], first[i]);
      EXPECT_LE(fabs(gFmFlight.shakeGust[i]), 30.0);
    }
  }
}

TEST(EmergencyBallast, AsksTwiceThenDumpsAndClimbs) {
  airStart("ZEPP", 2000, 0);
  svSet(&gFlightCtrl.throttle, 0);
  // Throttle and trim aids are off, so the climb measured below comes from the lost weight and not
  // from the controls.
  gFmFlight.autoTrimMode = gFmFlight.wingLeveller = gFmFlight.ballCentring = 0;
  int now = gClock.nowMs;
  EXPECT_EQ(captured(fcEmergencyBallast), "Emergency jettison ordered\n");
  gClock.nowMs = now + 1500;  // too late: the count restarts
  EXPECT_EQ(captured(fcEmergencyBallast), "Emergency jettison ordered\n");
  // This is 500 ms after the restarted count, so it is the second press; the third follows another
  // 500 ms later. The 1,500 ms gap above was too long.
  gClock.nowMs = now + 2000;
  EXPECT_EQ(captured(fcEmergencyBallast), "Are you sure Captain?\n");
  EXPECT_EQ(gOwnPlane.ballastDropping[0], 0);
  gClock.nowMs = now + 2500;
  EXPECT_EQ(captured(fcEmergencyBallast), "Aye aye Captain, dumping everything\n");
  for (int k = 0; k < gOwnPlane.NumGasCells; k++) EXPECT_EQ(gOwnPlane.ballastDropping[k], 1);
  EXPECT_LE(gFmFlight.fuel, 0.05);
  // The reference height is read after the dump; 750 steps give the airship 30 seconds to gain 100
  // ft.
  double start = gOwnPlane.position[2];
  LabRow row{};
  for (int n = 1; n <= 750; n++) labStep(n * 0.04, &row);
  EXPECT_GT(row.altitude, start + 100);
}

TEST(BayDoors, ToggleWithTheirTextsWhenTheModelHasThem) {
  airStart("B17", 5000, 200);
  ASSERT_EQ(gFlightCtrl.bayDoors.value, 0);
  // Refused by the doors' validation: no text of the toggle, no change.
  if (!plHasBayDoors(&gOwnPlane)) {
    EXPECT_EQ(captured(fcToggleBayDoors), "Plane Does Not Have Bay Doors\n");
    EXPECT_EQ(gFlightCtrl.bayDoors.value, 0);
    // With the shape detached the doors' validation must pass, which lets the toggle be tested
    // even when the model has no doors.
    plDetachShape(&gOwnPlane);
  }
  ASSERT_EQ(plHasBayDoors(&gOwnPlane), 1);
  EXPECT_EQ(captured(fcToggleBayDoors), "Bay Doors Opened\n");
  EXPECT_EQ(gFlightCtrl.bayDoors.value, 1);
  EXPECT_EQ(gFlightCtrl.bayDoors.changed, 0);
  EXPECT_EQ(captured(fcToggleBayDoors), "Bay Doors Closed\n");
  EXPECT_EQ(gFlightCtrl.bayDoors.value, 0);
}

TEST(FuelDump, CutsToFivePercentOnly) {
  struct Case {
    double before, after;
  } cases[] = {{1.0, 0.05}, {0.04, 0.04}, {0.05, 0.05}};
  for (const Case& c : cases) {
    // The fuel is set directly, without a flight. A tank already below five percent must stay as
    // it is: 0.04 is not raised to 0.05.
    gFmFlight.fuel = c.before;
    EXPECT_EQ(fmDumpFuel(), 0);
    EXPECT_EQ(gFmFlight.fuel, c.after);
  }
}

TEST(StepInputs, TheArenasCrashLimitHoldsOnlyInANetworkGame) {
  airStart("SPIT5", 3000, 200);
  fcSetCrashG(7.5);
  struct Case {
    int32_t networkActive;
    double crashG;
  } cases[] = {{1, 7.5}, {0, 11.0}, {1, 7.5}};
  // The limit of 7.5 is set once. The offline row falls back to 11.0, and the last row shows that
  // the arena's value was kept meanwhile.
  for (const Case& c : cases) {
    FmInputs in;
    in.networkActive = c.networkActive;
    fmStep(in);
    EXPECT_EQ(gFmStep.inputs.networkActive, c.networkActive);
    EXPECT_DOUBLE_EQ(gFmStep.crashG, c.crashG) << c.networkActive;
  }
}
