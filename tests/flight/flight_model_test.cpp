// The flight model flown through the flight laboratory's code on the
// generated aircraft of MISC.BIN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "flight/aero.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/gauges.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "lab.h"
#include "script.h"

namespace {

// An air start and a run of the script for the given seconds; the last row.
struct Flight {
  LabRow last{};
  LabRow first{};
  // Started beyond any real altitude, so the first row replaces both.
  double minAltitude = 1e9, maxAltitude = -1e9;
  double maxRoll = 0;

  // Runs the whole flight in the constructor, so a test only reads the fields afterwards. EXPECT
  // is used because ASSERT cannot return from a constructor.
  Flight(const char* plane, double altitude, double mph, const char* script, double seconds, double fuel = 1.0) {
    std::filesystem::current_path(TV_GAME_DIR);
    LabSetup setup;
    setup.plane = plane;
    setup.altitude = altitude;
    setup.speedMph = mph;
    setup.fuel = fuel;
    std::string why;
    Script s;
    EXPECT_TRUE(labParseScript(script, &s, &why)) << why;
    EXPECT_TRUE(labStart(setup, &why)) << why;
    // Adding 0.5 rounds to the nearest step. A plain cut could lose one when the division comes
    // out just under a whole number: 60.04 s must give 1501 steps.
    int steps = (int)(seconds / 0.04 + 0.5);
    for (int n = 1; n <= steps; n++) {
      // Events are applied at the time the step begins, so a setting at 0 already acts on the
      // first step, and one at 1 s acts from step 26.
      labApplyDue(&s, (n - 1) * 0.04);
      labStep(n * 0.04, &last);
      if (n == 1) first = last;
      minAltitude = fmin(minAltitude, last.altitude);
      maxAltitude = fmax(maxAltitude, last.altitude);
      maxRoll = fmax(maxRoll, fabs(last.roll));
      // Stops at the end of the flight, so last keeps the row that carries the reason.
      if (last.endReason) break;
    }
  }
};

// The heading change from 0, in -180..180 degrees.
double turned(const LabRow& row) { return remainder(row.heading, 360.0); }

}  // namespace

TEST(ControlSense, RightStickLowersTheRightWingAndTurnsRight) {
  // The stick is held for one second and then centred, so the roll and turn read at 3 s are what
  // remains after the input.
  Flight f("SPIT5", 5000, 250, "0 stick 400 0\n1 stick 0 0\n", 3);
  EXPECT_GT(f.last.roll, 10.0);    // right wing down
  EXPECT_GT(turned(f.last), 0.5);  // the compass heading rises
}

TEST(ControlSense, LeftStickLowersTheLeftWing) {
  Flight f("SPIT5", 5000, 250, "0 stick -400 0\n1 stick 0 0\n", 3);
  EXPECT_LT(f.last.roll, -10.0);
  EXPECT_LT(turned(f.last), -0.5);
}

TEST(ControlSense, StickBackRaisesTheNose) {
  Flight f("SPIT5", 5000, 250, "0 stick 0 300\n", 2);
  // Measured from the row after the first step, not from zero, because the starting pitch depends
  // on the aircraft and its speed.
  EXPECT_GT(f.last.pitch, f.first.pitch + 4.0);
  EXPECT_GT(f.last.load, 1.3);
}

TEST(ControlSense, StickForwardLowersTheNose) {
  Flight f("SPIT5", 5000, 250, "0 stick 0 -300\n", 2);
  EXPECT_LT(f.last.pitch, f.first.pitch - 4.0);
  EXPECT_LT(f.last.load, 0.7);
}

TEST(ControlSense, RightRudderTurnsTheNoseRight) {
  Flight f("SPIT5", 5000, 250, "0 rudder 500\n", 2);
  EXPECT_GT(turned(f.last), 1.0);
}

TEST(ControlSense, ATwinWithItsLeftEngineStoppedYawsLeft) {
  // The same flight on both engines is the reference, so any turn the two have in common cancels
  // out and only the effect of the stopped engine is left.
  Flight both("JU88A", 5000, 220, "0 auto off\n", 3);
  Flight right("JU88A", 5000, 220, "0 auto off\n0 engine 1 off\n", 3);
  EXPECT_LT(turned(right.last), turned(both.last) - 5.0);
}

TEST(Fuel, SixtySecondsAtFullPowerBurnWhatTheTypeConsumes) {
  for (const char* plane : {"SPIT5", "P51", "B17", "ME262", "JU88A", "CAMEL"}) {
    SCOPED_TRACE(plane);
    Flight f(plane, 8000, 250, "", 60.04);  // the first step places the aircraft
    const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, gOwnPlane.planeNumber);
    ASSERT_NE(block, nullptr);
    // The consumption is per engine and hour: two engines at 60 gallons an hour would burn 2 x 60
    // / 60 = 2 gallons. last.fuel is a share of the tank, so it is multiplied by FuelGalons before
    // comparing.
    double burnt = block->EngCnt * block->GalonsPerHour / 60.0;  // gallons in a minute
    EXPECT_NEAR((1.0 - f.last.fuel) * block->FuelGalons, burnt, burnt * 0.005);
  }
}

TEST(Fuel, AnEmptyTankStopsEveryEngine) {
  testing::internal::CaptureStderr();
  // One ten-thousandth of a tank runs dry early in the 5 s, which leaves time for the power to
  // fall below one half.
  Flight f("B17", 8000, 200, "", 5, 0.0001);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.last.fuel, 0.0);
  for (int i = 0; i < 4; i++) EXPECT_EQ(gFlightCtrl.engineRunning[i].value, 0) << i;
  EXPECT_NE(printed.find("Eng4 stops"), std::string::npos);
  EXPECT_LT(gFmFlight.engineRun[0], 0.5);  // spinning down
}

TEST(LevelFlight, TheAutoTrimHoldsAltitudeAndWingsLevel) {
  for (const char* plane : {"SPIT5", "F6F5", "BF109E", "P51", "ZERO", "ME262", "JU88A", "B17", "CAMEL"}) {
    SCOPED_TRACE(plane);
    // The biplane gets a lower starting speed than the others.
    double mph = std::string(plane) == "CAMEL" ? 100 : 220;
    Flight f(plane, 6000, mph, "", 60);
    EXPECT_EQ(f.last.endReason, 0);
    EXPECT_GT(f.minAltitude, 5900);
    EXPECT_LT(f.maxAltitude, 6100);
    EXPECT_LT(f.maxRoll, 2.0);
    EXPECT_NEAR(f.last.load, 1.0, 0.05);  // the G meter reads 1 in level flight
    // The gauge counts tenths of a g, so 10 means 1.0.
    EXPECT_NEAR(GaugeValues[kGaugeLoadFactor], 10, 1);
  }
}

TEST(AirStart, WhereThereIsNoAirTheAircraftFallsWithoutFailing) {
  // 60000 ft is above the 49500 ft where the atmosphere table ends, so density is exactly 0.
  // Anything divided by it would turn into infinity or NaN and spread through the state, which is
  // what the isfinite checks look for.
  Flight f("SPIT5", 60000, 200, "", 5);
  const PlaneRecord& p = gOwnPlane;
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(std::isfinite(p.position[i])) << i;
    EXPECT_TRUE(std::isfinite(p.velocity[i])) << i;
    EXPECT_TRUE(std::isfinite(p.attitude[i])) << i;
  }
  EXPECT_EQ(gFmStep.densityRatio, 0.0);
  // Free fall gives 32.2 x 5 = 161 ft/s, about 9700 ft/min, so the limit leaves a wide margin.
  EXPECT_LT(f.last.climb, -5000);  // 5 s of free fall
  EXPECT_EQ(f.last.ias, 0.0);
}

TEST(Script, SettingsAreCheckedLineByLine) {
  struct Case {
    const char* text;
    const char* reason;  // empty: accepted
  } cases[] = {
      {"0 stick 100 -200\n1.5 throttle 500 # comment\n\n2 end\n", ""},
      {"0 engine all off\n0 engine 2 on\n0 gear up\n0 auto speed\n0 trim "
       "rudder -0.05\n",
       ""},
      {"0 stick 100\n", "line 1: stick takes 2 value(s)"},
      {"0 throttle 1001\n", "line 1: throttle: the value is 0..1000"},
      {"1 flaps 5\n", "line 1: flaps: the position is 0..4"},
      {"0 end\nx throttle 5\n", "line 2: expected \"<seconds> <setting> <values>\""},
      {"0 engine 5 on\n", "line 1: engine: the engine is 1..4 or all"},
      {"0 spin\n", "line 1: unknown setting \"spin\""},
      {"-1 end\n", "line 1: expected \"<seconds> <setting> <values>\""},
  };
  for (const Case& c : cases) {
    Script s;
    std::string why;
    bool ok = labParseScript(c.text, &s, &why);
    // An empty reason means the script must be accepted, and *c.reason is then the zero at the end
    // of the string. The message is compared only for refused scripts, and its line number counts
    // from 1.
    EXPECT_EQ(ok, !*c.reason) << c.text;
    if (*c.reason) {
      EXPECT_EQ(why, c.reason) << c.text;
    }
  }
}

TEST(Script, EventsApplyInTimeOrderAtTheirStep) {
  Script s;
  std::string why;
  // The lines are out of order on purpose: the event at 1 s must apply before the one at 2 s.
  ASSERT_TRUE(labParseScript("2 throttle 300\n1 throttle 200\n3 end\n", &s, &why)) << why;
  ASSERT_EQ(fcCreateFlightCtrl(), 0);
  svSet(&gFlightCtrl.throttle, 0);
  EXPECT_EQ(labApplyDue(&s, 0.96), 0);
  EXPECT_EQ(gFlightCtrl.throttle.value, 0);
  EXPECT_EQ(labApplyDue(&s, 1.0), 0);
  EXPECT_EQ(gFlightCtrl.throttle.value, 200);
  // No call falls exactly on 2 s. An event whose time has passed is still applied at the next
  // call. The return value stays 0 until the end line is due.
  EXPECT_EQ(labApplyDue(&s, 2.5), 0);
  EXPECT_EQ(gFlightCtrl.throttle.value, 300);
  EXPECT_EQ(labApplyDue(&s, 3.0), 1);
}

TEST(Stall, ComesAtTheStallSpeedAfterTheWarningAndLosesHeight) {
  for (const char* plane : {"SPIT5", "P51", "BF109E", "ZERO", "F6F5", "JU88A", "B17", "CAMEL", "ME262"}) {
    SCOPED_TRACE(plane);
    // Idle, the stick eased back by 4 units a second.
    std::string script = "0 throttle 0\n0 auto off\n";
    // The script lasts 200 s and ends at 800 units, matching the 5000 steps of 0.04 s flown below.
    for (int t = 0; t <= 200; t++) script += std::to_string(t) + " elevator " + std::to_string(t * 4) + "\n";
    std::filesystem::current_path(TV_GAME_DIR);
    Script s;
    std::string why;
    ASSERT_TRUE(labParseScript(script, &s, &why)) << why;
    LabSetup setup;
    setup.plane = plane;
    setup.altitude = 8000;
    const PlaneParams* block = nullptr;
    // The first start only makes the aircraft known, so that its parameter block can be looked up.
    // The second starts the real flight at 1.6 times the stall speed found there.
    ASSERT_TRUE(labStart(setup, &why)) << why;
    block = pdGetPlaneBlock(gPlaneTypes, gOwnPlane.planeNumber);
    setup.speedMph = block->StallSpeedMPH * 1.6;
    ASSERT_TRUE(labStart(setup, &why)) << why;
    LabRow row{};
    double warnedAt = 0, stalledAt = 0, altitudeAtStall = 0;
    for (int n = 1; n <= 5000 && !stalledAt; n++) {
      labApplyDue(&s, (n - 1) * 0.04);
      labStep(n * 0.04, &row);
      // Keeps the speed of the first warning only. The aircraft is slowing down, so a warning
      // speed above the stall speed means that the warning came first.
      if (!warnedAt && strchr(row.flags, 'S')) warnedAt = row.ias;
      // One wing past the largest angle of attack is enough to count as a stall. If neither gets
      // there, stalledAt stays 0 and the comparison with the expected speed fails.
      if (fmax(gFmStep.leftWingAoa, gFmStep.rightWingAoa) > gOwnPlane.maxAoaRad) {
        stalledAt = row.ias, altitudeAtStall = row.altitude;
      }
    }
    double lowest = altitudeAtStall;
    // 250 steps are 10 s. No more script events are applied, so the controls stay as they were at
    // the stall.
    for (int n = 0; n < 250; n++) labStep(0, &row), lowest = fmin(lowest, row.altitude);
    // Stall speed grows with the square root of weight: an aircraft 21 percent heavier than its
    // base weight stalls at 1.1 times the listed speed.
    double expected = block->StallSpeedMPH * sqrt(gFmStep.weight / block->BaseWieght);
    EXPECT_NEAR(stalledAt, expected, expected * 0.05);
    EXPECT_GT(warnedAt, stalledAt);
    EXPECT_LT(lowest, altitudeAtStall - 50);  // within 10 s
  }
}

TEST(Climb, TheExcessPowerAtTheBestClimbSpeedIsTheBestClimbRate) {
  // The rate of climb the aircraft can hold at a speed is its rate of gain
  // of energy height, h + V^2 / 2g, at that speed: measured over two seconds
  // of full power near sea level (above the ground effect of the widest
  // span), from the best climb speed.
  for (const char* plane : {"SPIT5", "P51", "BF109E", "F6F5", "ZERO", "JU88A", "B17", "CAMEL", "ME262"}) {
    SCOPED_TRACE(plane);
    std::filesystem::current_path(TV_GAME_DIR);
    LabSetup setup;
    setup.plane = plane;
    setup.altitude = 200;
    std::string why;
    ASSERT_TRUE(labStart(setup, &why)) << why;
    const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, gOwnPlane.planeNumber);
    setup.speedMph = block->BestClimbSpeedMPH;
    // Started a second time because the best climb speed is known only after the first start has
    // selected the aircraft.
    ASSERT_TRUE(labStart(setup, &why)) << why;
    LabRow row{};
    // Captures row by reference, so each call uses the latest step. Speed is turned from mph into
    // ft/s: 150 mph is 220 ft/s, which is worth about 751 ft of height.
    auto energyHeight = [&row] {
      double v = row.tas * 1.4666;
      return row.altitude + v * v / (2 * 32.2);
    };
    // The first second is flown but not measured, so the start-up of the flight does not enter the
    // rate.
    for (int n = 1; n <= 25; n++) labStep(n * 0.04, &row);
    double start = energyHeight();
    for (int n = 26; n <= 75; n++) labStep(n * 0.04, &row);
    // Steps 26 to 75 are 50 steps, or 2 s. A gain of 100 ft would give 100 / 2 x 60 = 3000 ft/min.
    double fpm = (energyHeight() - start) / 2.0 * 60;
    EXPECT_NEAR(fpm, block->BestClimbRateFPM, block->BestClimbRateFPM * 0.15);
  }
}
