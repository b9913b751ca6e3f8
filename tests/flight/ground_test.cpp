// Wheels and airframe on the ground, flown through the flight laboratory's
// code on the generated aircraft of MISC.BIN over its flat runway.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "flight/controls.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/landing_gear.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "lab.h"

namespace {

const PlaneParams* startLab(const char* plane, bool field, double altitude = 1000, double mph = 200) {
  std::filesystem::current_path(TV_GAME_DIR);
  LabSetup setup;
  setup.plane = plane;
  setup.field = field;
  setup.altitude = altitude;
  setup.speedMph = mph;
  std::string why;
  EXPECT_TRUE(labStart(setup, &why)) << why;
  return pdGetPlaneBlock(gPlaneTypes, gOwnPlane.planeNumber);
}

// A pilot's feet on the rudder pedals: holds the heading the run began on.
void holdHeading(const LabRow& row) {
  double error = remainder(row.heading, 360.0), rate = gOwnPlane.bodyRates[2] * 57.3;
  int rudder = (int)std::fmax(std::fmin(-error * 150 - rate * 150, 1000.0), -1000.0);
  svSet(&gFlightCtrl.rudder, rudder);
}

bool anyWheelBroken() { return gFmFlight.wheels[0].broken || gFmFlight.wheels[1].broken || gFmFlight.wheels[2].broken; }

}  // namespace

TEST(Parked, StandsStillWithTheEngineOff) {
  for (const char* plane : {"P51", "SPIT5", "B17", "ME262", "CAMEL"}) {
    SCOPED_TRACE(plane);
    startLab(plane, true);
    LabRow row{};
    for (int n = 1; n <= 750; n++) labStep(n * 0.04, &row);  // settles on its wheels
    const LabRow settled = row;
    double drift = 0, attitude = 0, load = 0;
    for (int n = 751; n <= 750 + 1500; n++) {
      labStep(n * 0.04, &row);
      drift = fmax(drift, hypot(row.x - settled.x, row.y - settled.y));
      drift = fmax(drift, fabs(row.altitude - settled.altitude));
      attitude = fmax(attitude, fabs(row.pitch - settled.pitch) + fabs(row.roll - settled.roll) +
                                    fabs(remainder(row.heading - settled.heading, 360.0)));
      load = fmax(load, fabs(row.load - 1.0));
    }
    EXPECT_LT(drift, 0.5);
    // The heading may creep by the rounding of the attitude integration.
    EXPECT_LT(attitude, 0.2);
    EXPECT_FALSE(anyWheelBroken());
    EXPECT_EQ(gOwnPlane.failedSystems.value, 0);
    EXPECT_TRUE(gFmStep.wheelContact);
    EXPECT_FALSE(gFmStep.anyContactPoint);
    // The G meter reads the load along the body's up axis: 1.0 to the
    // gauge's tenth in a tail-down stance.
    EXPECT_LT(load, 0.05);
    EXPECT_EQ(row.endReason, 0);
  }
}

TEST(TakeOff, LiftsOffNearTheStallSpeedOnItsHeading) {
  for (const char* plane : {"P51", "SPIT5", "BF109E", "B17", "JU88A", "ME262"}) {
    SCOPED_TRACE(plane);
    const PlaneParams* block = startLab(plane, true);
    for (int i = 0; i < gOwnPlane.engineCount; i++) fcSetEngine(i, 1);
    svSet(&gFlightCtrl.throttle, 1000);
    LabRow row{};
    double liftOff = 0, worstHeading = 0;
    bool belly = false;
    double stall = block->StallSpeedMPH * sqrt(gFmStep.weight / block->BaseWieght);
    for (int n = 1; n <= 1500 && !liftOff; n++) {
      holdHeading(row);
      // Stick back: the tail wheel stays down and steers.
      svSet(&gFlightCtrl.elevator, 400);
      labStep(n * 0.04, &row);
      worstHeading = fmax(worstHeading, fabs(remainder(row.heading, 360.0)));
      belly = belly || gFmStep.anyContactPoint;
      if (row.ias > 20 && !gFmStep.wheelContact) liftOff = row.ias;
      ASSERT_EQ(row.endReason, 0);
    }
    EXPECT_GE(liftOff, 0.9 * stall);
    EXPECT_LE(liftOff, 1.5 * stall);
    EXPECT_LT(worstHeading, 10.0);
    EXPECT_FALSE(belly);
    EXPECT_FALSE(anyWheelBroken());
  }
}

namespace {

// The aircraft a little above the runway, gear down, engines idle, at a
// speed along the heading and a sink rate, nose at the pitch.
const PlaneParams* approach(const char* plane, double stallShare, double sink, double pitch) {
  const PlaneParams* block = startLab(plane, false, 1.5);
  PlaneRecord& p = gOwnPlane;
  if (!p.gearDown.value) fcToggleGear();
  svSet(&gFlightCtrl.throttle, 0);
  gFmFlight.autoTrimMode = gFmFlight.wingLeveller = gFmFlight.ballCentring = 0;
  double speed = block->StallSpeedMPH * stallShare * kFeetPerMile;
  p.attitude[0] = pitch;
  double v[3] = {0, speed * cos(pitch), speed * sin(pitch)};
  if (stallShare < 2) v[1] = speed, v[2] = 0;  // a level approach
  v[2] -= sink;
  memcpy(p.velocity, v, sizeof v);
  memset(p.bodyRates, 0, sizeof p.bodyRates);
  return block;
}

}  // namespace

TEST(Landing, AGentleTouchdownRollsOutAndTheBrakesStopIt) {
  for (const char* plane : {"P51", "SPIT5", "B17"}) {
    SCOPED_TRACE(plane);
    const PlaneParams* block = approach(plane, 1.3, 8, 0.1);
    LabRow row{};
    double stoppedAt = 0;
    for (int n = 1; n <= 2500 && !stoppedAt; n++) {
      // Held on the wheels until it cannot fly; then the tail comes down and
      // the pilot brakes while the tail wheel stays on the ground.
      bool slow = gFmStep.wheelContact && row.ias < 0.7 * block->StallSpeedMPH;
      bool tailDown = gFmFlight.wheels[2].touching;
      svSet(&gFlightCtrl.wheelBrakes, slow && tailDown);
      svSet(&gFlightCtrl.elevator, !slow ? -150 : tailDown ? 0 : 1000);
      holdHeading(row);
      labStep(n * 0.04, &row);
      ASSERT_EQ(row.endReason, 0);
      if (gFmStep.wheelContact && row.tas < 1) stoppedAt = row.time;
    }
    EXPECT_GT(stoppedAt, 0);
    EXPECT_EQ(gOwnPlane.failedSystems.value, 0);
    EXPECT_FALSE(anyWheelBroken());
  }
}

TEST(Landing, FortyFeetASecondBreaksTheGear) {
  approach("P51", 1.3, 40, 0.1);
  LabRow row{};
  for (int n = 1; n <= 100; n++) labStep(n * 0.04, &row);
  EXPECT_TRUE(gFmFlight.wheels[0].broken && gFmFlight.wheels[1].broken);
  EXPECT_TRUE((uint32_t)gOwnPlane.failedSystems.value & 0x60000000u);
}

TEST(Landing, NoseFirstAtThreeHundredMilesAnHourIsACrash) {
  approach("P51", 300.0 / 100, 0, -0.5);
  LabRow row{};
  for (int n = 1; n <= 100 && !row.endReason; n++) labStep(n * 0.04, &row);
  // The pilot killed (2) or the airframe crashed (4).
  EXPECT_TRUE(row.endReason == 2 || row.endReason == 4) << row.endReason;
  EXPECT_NE(gFmFlight.crashReason, 0);
}
