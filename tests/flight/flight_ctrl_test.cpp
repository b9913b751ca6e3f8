/*
 * Exercises the two groups of control variables, their ranges, and the commands that change them.
 * svSet returns 0 when it takes a value and -1 when it refuses one, and some variables do further
 * work or refuse for reasons beyond their range. A group must be created before its variables are
 * used. Creating it again changes nothing until fcResetFlightCtrl has forgotten it. Commands for
 * engines, gear and trims act on these variables together with the aircraft record.
 */
#include "flight/flight_ctrl.h"

#include <gtest/gtest.h>

#include <memory>

#include "flight/controls.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/gauges.h"
#include "flight/landing_gear.h"
#include "flight/params_derive.h"
#include "core/session_flags.h"

TEST(FlightCtrl, GroupOneStartsCentredWithEveryEngineSelected) {
  ASSERT_EQ(fcCreateFlightCtrl(), 0);
  FlightCtrl& c = gFlightCtrl;
  EXPECT_EQ(c.throttle.value, 0);
  EXPECT_EQ(c.elevator.value, 0);
  // The stick axes run both ways from the centre, up to 1000, while the throttle has no negative
  // side. One step past an end is refused, not clamped.
  EXPECT_EQ(svSet(&c.elevator, -1000), 0);
  EXPECT_EQ(svSet(&c.aileron, 1001), -1);
  EXPECT_EQ(svSet(&c.throttle, -1), -1);
  for (const StateVar& v : c.engineSelect) EXPECT_EQ(v.value, 1);
  EXPECT_EQ(fcFreeFlightCtrl(), 0);
  EXPECT_EQ(fcFreeFlightCtrl(), 0);  // a second call does nothing
}

TEST(FlightCtrl, GroupTwoSetsRangesAndLowersTheGear) {
  // The gear is put up first, so the 1 found below is the work of the creation.
  svSet(&gOwnPlane.gearDown, 0);
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  PlaneRecord& p = gOwnPlane;
  EXPECT_EQ(p.gearDown.value, 1);
  EXPECT_EQ(p.flightEnded.value, 0);
  EXPECT_EQ(svSet(&p.flaps, 5), 0);
  EXPECT_EQ(svSet(&p.flaps, 6), -1);
  // failedSystems is a mask using all 32 bits, so its range must reach the negative numbers: a
  // lost wing sets bit 31.
  EXPECT_EQ(svSet(&p.failedSystems, INT32_MIN), 0);
  EXPECT_EQ(svSet(&gFlightCtrl.autoTrimGain, 3), 0);
  EXPECT_EQ(svSet(&gFlightCtrl.autoTrimGain, 4), -1);
  EXPECT_EQ(svSet(&gFlightCtrl.engineRunning[3], 2), -1);
  EXPECT_EQ(fcFreeFlightSwitches(), 0);
}

TEST(FlightCtrl, BayDoorsOfAnAircraftWithoutThemStayShut) {
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  gOwnPlane.shape = 1;  // a model without bay doors
  // The doors are tried twice, on the ground and flying. Both tries are refused, but only the
  // second may print, so the message is looked for once and then again past its first place.
  testing::internal::CaptureStderr();
  gFlying = 0;
  EXPECT_EQ(svSet(&gFlightCtrl.bayDoors, 1), -1);
  gFlying = 1;
  EXPECT_EQ(svSet(&gFlightCtrl.bayDoors, 1), -1);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gFlightCtrl.bayDoors.value, 0);
  EXPECT_EQ(fcBayDoorsOpen(), 1);  // without doors the bombs fall anyway
  // Printed once: only while flying.
  size_t first = printed.find("Plane Does Not Have Bay Doors");
  ASSERT_NE(first, std::string::npos) << printed;
  EXPECT_EQ(printed.find("Plane Does Not Have Bay Doors", first + 1), std::string::npos);
}

TEST(FlightCtrl, BayDoorsOfAnAircraftWithThemShowAndMarkTheState) {
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  gOwnPlane.shape = 0;  // no model: the doors are there
  // Setting this variable has side effects: it updates the visual state bit and the gauge, and
  // marks the plane state as changed. Writing the value directly would miss them.
  EXPECT_EQ(svSet(&gFlightCtrl.bayDoors, 1), 0);
  EXPECT_EQ(gOwnPlane.visualState & 0x100, 0x100u);
  EXPECT_EQ(GaugeValues[kGaugeBayDoors], 1);
  EXPECT_EQ(gPlaneStateDirty, 1);
  EXPECT_EQ(fcBayDoorsOpen(), 1);
  svSet(&gFlightCtrl.bayDoors, 0);
  EXPECT_EQ(gOwnPlane.visualState & 0x100, 0u);
}

TEST(FlightCtrl, WepFactorIsOneWhileWepIsOff) {
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  auto block = std::make_unique<PlaneParams>();
  for (int i = 0; i < kPowerRows; i++) block->wepFactor[i] = 1.0 + i / 100.0;
  // Row 5 holds 1.05, so a result of 1.0 shows that the table is not used while WEP is off.
  EXPECT_EQ(fmWepFactor(block.get(), 5000), 1.0);
  svSet(&gFlightCtrl.wep, 1);
  // Each row covers 1000 ft without interpolation: 25500 falls in row 25 and gives 1.25. Altitudes
  // below zero use row 0, and those above the table use its last row, 79, which gives 1.79.
  struct Case {
    int32_t altitude;
    double factor;
  } cases[] = {{0, 1.0}, {999, 1.0}, {1000, 1.01}, {-500, 1.0}, {25500, 1.25}, {200000, 1.79}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(fmWepFactor(block.get(), c.altitude), c.factor) << c.altitude;
}

TEST(Trims, StepsStopAtTheirLimits) {
  gOwnPlane.MaxElevatorTrim = 0.2;
  fcSetElevatorTrim(0.1);
  // More steps than the way from 0.1 to 0.2 needs, so the surplus ones press against the limit.
  // The 45 steps down cover the whole span of 0.4 in the same way.
  for (int i = 0; i < 25; i++) fcElevatorTrimUp();
  EXPECT_DOUBLE_EQ(fcGetElevatorTrim(), 0.2);
  for (int i = 0; i < 45; i++) fcElevatorTrimDown();
  EXPECT_DOUBLE_EQ(fcGetElevatorTrim(), -0.2);
}

TEST(Engines, NoFuelNoStart) {
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  gOwnPlane.engineCount = 2;
  testing::internal::CaptureStderr();
  // The refused start is silent: it neither prints nor changes the running value.
  fcStartEngine(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gFlightCtrl.engineRunning[0].value, 0);
}

TEST(Engines, AReversibleEngineFlipsAtEveryStart) {
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  ASSERT_EQ(fcCreateFlightCtrl(), 0);
  gFmFlight.fuel = 0.5;
  gOwnPlane.engineCount = 1;
  gOwnPlane.engCanReverse[0] = 1;
  testing::internal::CaptureStderr();
  // Three toggles make a start, a stop and a start. Each start flips the direction, so the first
  // runs astern and the second ahead, leaving engReversed at 0. The stop also deselects the
  // engine, and the next start selects it again.
  fcToggleEngine(0);
  fcToggleEngine(0);
  EXPECT_EQ(gFlightCtrl.engineSelect[0].value, 0);
  fcToggleEngine(0);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gOwnPlane.engReversed[0], 0);
  EXPECT_NE(printed.find("Engine 1 running astern"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Engine 1 running ahead"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Eng1 stops"), std::string::npos) << printed;
  EXPECT_EQ(gFlightCtrl.engineSelect[0].value, 1);
}

TEST(Gear, TheCommandMovesAnOperableGearOnlyWhenNotStuck) {
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  PlaneRecord& p = gOwnPlane;
  struct Case {
    int32_t operable, stuck, groundStart;
    int32_t gearAfter;
  } cases[] = {{1, 0, 0, 0}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 1, 1}};
  for (const Case& c : cases) {
    svSet(&p.gearDown, 1);
    svSet(&p.groundStartSwitch, c.groundStart);
    svSet(&gFlightCtrl.autoTrimGain, 0);
    p.gearOperable = c.operable;
    p.LandingGearType = 0;
    gFmFlight.gearStuck = c.stuck;
    // The command reports 1 even when the gear stays where it is, so the return value does not
    // tell whether it moved. Only the first row, operable, not stuck and with no ground start,
    // raises it.
    EXPECT_EQ(fcToggleGear(), 1);
    EXPECT_EQ(p.gearDown.value, c.gearAfter) << c.operable << c.stuck << c.groundStart;
  }
  gFmFlight.gearStuck = 0;
}

TEST(FlightCtrl, AResetForgetsBothGroupsSoTheNextStartIsFresh) {
  ASSERT_EQ(fcCreateFlightCtrl(), 0);
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  svSet(&gFlightCtrl.throttle, 700);
  svSet(&gFlightCtrl.engineSelect[2], 0);
  svSet(&gFlightCtrl.wheelBrakes, 1);
  svSet(&gOwnPlane.easyModeSwitch, 1);
  gPlaneStateDirty = 1;
  ASSERT_EQ(fcCreateFlightCtrl(), 0);  // the group exists: nothing changes
  EXPECT_EQ(gFlightCtrl.throttle.value, 700);
  // Needed before the next creation: as shown just above, an existing group would keep its
  // throttle of 700. After the reset, both creations put the starting values back.
  fcResetFlightCtrl();
  EXPECT_EQ(gPlaneStateDirty, 0);
  ASSERT_EQ(fcCreateFlightCtrl(), 0);
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  EXPECT_EQ(gFlightCtrl.throttle.value, 0);
  EXPECT_EQ(gFlightCtrl.engineSelect[2].value, 1);
  EXPECT_EQ(gFlightCtrl.wheelBrakes.value, 0);
  EXPECT_EQ(gOwnPlane.easyModeSwitch.value, 0);
  EXPECT_EQ(svSet(&gFlightCtrl.throttle, 1001), -1);  // the ranges are set again
}
