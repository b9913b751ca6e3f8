/*
 * Steps engine power, throttle share, heat, fuel and the gauges one call at a time and compares
 * the results with worked values. fmEngines handles spool-up and fuel, fmEngineHeat handles
 * temperature, and fmGauges turns the aircraft's state into the integers of GaugeValues. One model
 * step is 0.04 s, so 25 calls make a second. The aircraft is global: the fixture prepares a
 * running engine, while the plain gauge tests set just the fields they read.
 */
#include "flight/engines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "flight/controls.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/gauges.h"
#include "flight/landing_gear.h"
#include "flight/plane_record.h"

namespace {

// A single-engine aircraft with its engine running, no parameter block.
class EngineFixture : public testing::Test {
 protected:
  // The order matters: an engine does not start without fuel, so fuel is filled before
  // fcStartEngine, and the engine state is reset before the start rather than after it. The
  // capture keeps the start message out of the test output.
  void SetUp() override {
    ASSERT_EQ(fcCreateFlightCtrl(), 0);
    ASSERT_EQ(fcCreateFlightSwitches(), 0);
    PlaneRecord& p = gOwnPlane;
    p.engineCount = 1;
    p.EngRunningPer[0] = 1.0;
    p.EngineSpoolupTime = 2.0;
    p.EngineCutoutG = -1.0;
    p.fuelBurnPerSec = 0.001;
    p.wepLimit = 60000;
    p.wepRecovery = 120000;
    p.wepAvailable = 300000;
    gFmFlight.fuel = 1.0;
    gFmStep.loadFactor = 1.0;
    fmResetEngines();
    testing::internal::CaptureStderr();
    fcStartEngine(0);
    testing::internal::GetCapturedStderr();
  }
};

}  // namespace

TEST_F(EngineFixture, SpoolUpIsLinearFarFromTheTargetThenSlowsAndArrives) {
  fmEngines(1.0);
  EXPECT_NEAR(gFmFlight.engineRun[0], 0.02, 1e-12);  // 1 / (25 x 2 s) a step
  fmEngines(1.0);
  EXPECT_NEAR(gFmFlight.engineRun[0], 0.04, 1e-12);
  for (int i = 0; i < 28; i++) fmEngines(1.0);
  EXPECT_NEAR(gFmFlight.engineRun[0], 0.60,
              1e-12);  // 0.4 from the target: slower from here
  fmEngines(1.0);
  EXPECT_NEAR(gFmFlight.engineRun[0], 0.62, 1e-12);
  // At 0.60 the remaining 0.4 still allowed a whole step of 0.02. From 0.62 only 0.38 remains, so
  // this step is shorter and ends below 0.64.
  fmEngines(1.0);
  EXPECT_LT(gFmFlight.engineRun[0], 0.64);
  for (int i = 0; i < 2000; i++) fmEngines(1.0);
  EXPECT_NEAR(gFmFlight.engineRun[0], 1.0, 1e-9);
}

TEST_F(EngineFixture, AnEngineThatIsNotSelectedKeepsItsThrottleShare) {
  fmEngines(0.5);
  EXPECT_EQ(gFmFlight.engineThrottle[0], 0.5);
  // Deselecting cuts the engine off from the throttle lever but does not stop it: the share of 0.5
  // set before must survive a call with 1.0.
  svSet(&gFlightCtrl.engineSelect[0], 0);
  fmEngines(1.0);
  EXPECT_EQ(gFmFlight.engineThrottle[0], 0.5);
}

TEST_F(EngineFixture, NegativeLoadCutsARunningEngineToIdle) {
  for (int i = 0; i < 400; i++) fmEngines(1.0);
  // The load is now below EngineCutoutG, which the fixture sets to -1. Power falls to 0.01 rather
  // than 0, and the engine recovers without a new start once the load is back at 1. Each run of
  // 400 steps is 16 s, long enough to settle.
  gFmStep.loadFactor = -1.5;
  for (int i = 0; i < 400; i++) fmEngines(1.0);
  EXPECT_NEAR(gFmFlight.engineRun[0], 0.01, 1e-6);
  gFmStep.loadFactor = 1.0;
  for (int i = 0; i < 400; i++) fmEngines(1.0);
  EXPECT_NEAR(gFmFlight.engineRun[0], 1.0, 1e-6);
}

TEST_F(EngineFixture, WepSwitchesOffWithTheThrottleAndWithHeat) {
  testing::internal::CaptureStderr();
  fcSetWep(1);
  ASSERT_EQ(gFlightCtrl.wep.value, 1);
  fmEngines(0.8);  // the engine's share below 0.9
  EXPECT_EQ(gFlightCtrl.wep.value, 0);
  fcSetWep(1);
  // Heat: from 75 the engine passes 145 after 70/75 of wepLimit.
  int steps = 0;
  // Only the heat step runs here, so the throttle rule in fmEngines cannot be what ends WEP. The
  // rise is 75 degrees per wepLimit, so 70 degrees take 56000 ms, or 1400 steps of 40 ms. The
  // limit of 5000 keeps a failure from looping forever.
  while (gFlightCtrl.wep.value && steps < 5000) {
    fmEngineHeat();
    steps++;
  }
  testing::internal::GetCapturedStderr();
  EXPECT_NEAR(steps, 70.0 / 75 * 60000 / 40, 1.0);
  EXPECT_LT(gFmFlight.engineTemp[0], 150.0);
  EXPECT_EQ(gOwnPlane.failedSystems.value, 0);
}

TEST_F(EngineFixture, AnOverheatedEngineIsKilled) {
  // Just under the temperature that kills the engine, so a single step crosses it. Power then
  // drops straight to 0 instead of spooling down.
  gFmFlight.engineTemp[0] = 149.99;
  gFmFlight.oilPressure[0] = 0.0;  // no oil: it heats up
  fmEngineHeat();
  EXPECT_EQ(gOwnPlane.failedSystems.value & 1, 1);
  EXPECT_EQ(gFmFlight.engineRun[0], 0.0);
}

TEST_F(EngineFixture, FuelRunsOutInTheMiddleOfTheBurn) {
  for (int i = 0; i < 400; i++) fmEngines(1.0);
  // A full step burns 0.001 x 0.04 = 0.00004 of the tank, four times what is left. Fuel must stop
  // at exactly 0, not go negative.
  gFmFlight.fuel = 0.00001;  // less than one step at full power
  testing::internal::CaptureStderr();
  fmEngines(1.0);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gFmFlight.fuel, 0.0);
  EXPECT_EQ(gFlightCtrl.engineRunning[0].value, 0);
  EXPECT_NE(printed.find("Eng1 stops"), std::string::npos);
}

namespace {

struct HeadingCase {
  double radians;
  int32_t degrees;
};

}  // namespace

TEST(Gauges, HeadingReadsCompassDegrees) {
  // The fraction is cut before a negative heading is brought into range. 3.0 rad is 171.9 degrees
  // and reads 171, while -3.0 becomes -171 and reads 360 - 171 = 189, not 188.
  const HeadingCase cases[] = {{0.0, 0}, {1.5708, 90}, {-1.5708, 270}, {3.0, 171}, {-3.0, 189}};
  for (const HeadingCase& c : cases) {
    gOwnPlane.attitude[2] = c.radians;
    fmGauges();
    EXPECT_EQ(GaugeValues[kGaugeHeading], c.degrees) << c.radians;
  }
}

TEST(Gauges, ClimbIsSmoothedAndLimited) {
  gOwnPlane.velocity[2] = 500;  // 30,000 ft/min
  for (int i = 0; i < 300; i++) fmGauges();
  EXPECT_EQ(GaugeValues[kGaugeClimb], 7000);
  gOwnPlane.velocity[2] = -500;
  for (int i = 0; i < 300; i++) fmGauges();
  EXPECT_EQ(GaugeValues[kGaugeClimb], -7000);
  // Without the reset the needle would move from -7000 gradually. With it, the next call shows the
  // true rate at once.
  gFmFlight.gaugeReset = 1;
  gOwnPlane.velocity[2] = 0;
  fmGauges();
  EXPECT_EQ(GaugeValues[kGaugeClimb], 0);
}

TEST(Gauges, AltitudeInTheAircraftsUnitsOrTheChosenOnes) {
  struct Case {
    // Option 0 follows the aircraft's own units, 1 forces feet and 2 forces metres. The last two
    // rows give the aircraft the opposite units, to show that the option wins. 1000 ft is 304.8 m,
    // cut to 304.
    int32_t option, metric, shown;
  } cases[] = {{0, 1, 304}, {0, 0, 1000}, {1, 1, 1000}, {2, 0, 304}};
  gOwnPlane.position[2] = 1000.0;
  for (const Case& c : cases) {
    gFmSession.gaugeUnits = c.option;
    gOwnPlane.PlaneGaugesAreMetric = c.metric;
    fmGauges();
    EXPECT_EQ(GaugeValues[kGaugeAltitude], c.shown) << c.option << " " << c.metric;
  }
}

TEST_F(EngineFixture, AStoppedEngineReadsBelowZero) {
  fmGauges();
  EXPECT_EQ(GaugeValues[kGaugeEnginePower], 0);  // running, not spun up yet
  testing::internal::CaptureStderr();
  fcStopEngine(0);
  testing::internal::GetCapturedStderr();
  fmGauges();
  // -25 sets a stopped engine apart from one that runs but has no power yet, which reads 0.
  EXPECT_EQ(GaugeValues[kGaugeEnginePower], -25);
  EXPECT_EQ(GaugeValues[kGaugeEngineRunning], 0);
}

TEST(Gauges, EachWheelShowsOnlyWhileDownAndWhole) {
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  struct Case {
    int32_t gearDown;
    int broken;  // the wheel broken: -1 none, else 0 left, 1 right, 2 third
    int32_t nose, left, right;
  } cases[] = {
      {1, -1, 1, 1, 1}, {0, -1, 0, 0, 0}, {1, 2, 0, 1, 1}, {1, 0, 1, 0, 1}, {1, 1, 1, 1, 0}, {0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (ContactPoint& w : gFmFlight.wheels) w.broken = 0;
    if (c.broken >= 0) gFmFlight.wheels[c.broken].broken = 1;
    svSet(&gOwnPlane.gearDown, c.gearDown);
    fmGauges();
    EXPECT_EQ(GaugeValues[kGaugeNoseWheel], c.nose) << c.gearDown << " " << c.broken;
    EXPECT_EQ(GaugeValues[kGaugeLeftWheel], c.left) << c.gearDown << " " << c.broken;
    EXPECT_EQ(GaugeValues[kGaugeRightWheel], c.right) << c.gearDown << " " << c.broken;
  }
  // The wheels are global, so the broken marks are cleared for whatever test runs next.
  for (ContactPoint& w : gFmFlight.wheels) w.broken = 0;
}
