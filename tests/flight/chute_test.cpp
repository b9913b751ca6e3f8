// The ejection and the parachute descent, flown through the flight
// laboratory's code on the generated aircraft.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "flight/chute.h"
#include "flight/controls.h"
#include "flight/damage.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/plane_record.h"
#include "air_start.h"
#include "lab.h"
#include "net/net.h"
#include "core/clock.h"
#include "core/session_flags.h"

namespace {

// An air start, offline and outside a head-to-head game.
void offlineStart(const char* plane, double altitude) {
  airStart(plane, altitude, 150);
  gNetworkActive = 0;
  gHthActive = 0;
}

// The three presses of the eject key at one moment.
int ejectNow() {
  fcEject();
  fcEject();
  return fcEject();
}

// The descent until the flight ends (at most the seconds given).
struct Descent {
  LabRow row{};
  double landingSink = 0;  // ft/s down in the last frame under the canopy
  double seconds = 0;
  int reason = 0;

  explicit Descent(double limit = 300) {
    for (int n = 1; n <= (int)(limit / 0.04) && gChuteActive; n++) {
      landingSink = gOwnPlane.chuteVelocity[2] < 0 ? -gOwnPlane.chuteVelocity[2] : 0;
      labStep(n * 0.04, &row);
      seconds = n * 0.04;
    }
    reason = gFmFlight.lastEndReason;
  }
};

}  // namespace

TEST(Eject, ThreePressesWithinASecondBailOut) {
  struct Case {
    int t1, t2, t3;
    bool ejects;
  } cases[] = {{0, 500, 900, true}, {0, 600, 1100, false}, {0, 1000, 1000, true}, {0, 0, 1001, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t3);
    offlineStart("SPIT5", 3000);
    int base = gClock.nowMs;
    int results = 0;
    for (int t : {c.t1, c.t2, c.t3}) {
      gClock.nowMs = base + t;
      results += fcEject();
    }
    EXPECT_EQ(gChuteActive, c.ejects ? 1 : 0);
    EXPECT_EQ(results, c.ejects ? 1 : 0);
    EXPECT_EQ((gOwnPlane.stateFlags & kPlaneBailedOut) != 0, c.ejects);
  }
}

TEST(Eject, NotFlyingDoesNothingAndAHeadToHeadGameEndsTheFlight) {
  offlineStart("SPIT5", 3000);
  gFlying = 0;
  EXPECT_EQ(ejectNow(), 1);
  EXPECT_EQ(gChuteActive, 0);

  offlineStart("SPIT5", 3000);
  gHthActive = 1;
  EXPECT_EQ(ejectNow(), 1);
  EXPECT_EQ(gChuteActive, 0);
  EXPECT_EQ(gFmFlight.lastEndReason, kEndCrashed);
  gHthActive = 0;
}

TEST(Parachute, FallsAtASaneRateAndLandsSafely) {
  offlineStart("SPIT5", 3000);
  ASSERT_EQ(ejectNow(), 1);
  EXPECT_EQ(gFmFlight.lowBail, 0);
  // The pilot leaves with the aircraft's velocity plus a push up and out.
  EXPECT_GT(gOwnPlane.chuteVelocity[1], 150 * 1.4666 * 0.9);
  Descent d;
  EXPECT_EQ(d.reason, kEndBailedOut);
  EXPECT_EQ(gChuteActive, 0);
  EXPECT_EQ(gFmFlight.chuteOpen, 1);
  // Under the open canopy: between 10 and 60 ft/s down at the ground.
  EXPECT_GT(d.landingSink, 10.0);
  EXPECT_LT(d.landingSink, 60.0);
  // From 3,000 ft the whole descent takes more than free fall would.
  EXPECT_GT(d.seconds, sqrt(2 * 3000 / 32.2));
  EXPECT_EQ(gOwnPlane.stateFlags, 0u);
}

TEST(Parachute, DriftsWithTheAir) {
  // The flight model adds the arena wind to a velocity to get the airspeed,
  // so the air moves at minus the wind: the parachutist drifts that way.
  offlineStart("SPIT5", 3000);
  ASSERT_EQ(ejectNow(), 1);
  Descent calm;
  double calmX = gOwnPlane.chutePosition[0];

  offlineStart("SPIT5", 3000);
  fcSetWind(20, 0, 0);
  ASSERT_EQ(ejectNow(), 1);
  Descent windy;
  double drift = gOwnPlane.chutePosition[0] - calmX;
  EXPECT_EQ(windy.reason, kEndBailedOut);
  EXPECT_LT(drift, -20 * windy.seconds * 0.8);
  EXPECT_GT(drift, -20 * windy.seconds * 1.2);
  fcSetWind(0, 0, 0);
}

TEST(Parachute, BailingOutTooLowCrashes) {
  offlineStart("SPIT5", 300);
  ASSERT_EQ(ejectNow(), 1);
  EXPECT_EQ(gFmFlight.lowBail, 1);
  Descent d;
  EXPECT_EQ(gFmFlight.chuteOpen, 0);
  EXPECT_EQ(d.reason, kEndCrashed);
}

TEST(Parachute, ABiplanePilotHasNoCanopy) {
  offlineStart("SPIT5", 3000);
  gOwnPlane.airframeClass = 1;
  ASSERT_EQ(ejectNow(), 1);
  gOwnPlane.airframeClass = 0;
  EXPECT_EQ(gFmFlight.lowBail, 1);
}

TEST(Parachute, TheRipcordOpensTheCanopyAtOnce) {
  offlineStart("SPIT5", 6000);
  ASSERT_EQ(ejectNow(), 1);
  LabRow row{};
  for (int n = 1; n <= 25; n++) labStep(n * 0.04, &row);
  EXPECT_EQ(gFmFlight.chuteDeploying, 0);
  gClock.nowMs += 2000;  // a new series of presses
  ASSERT_EQ(ejectNow(), 1);
  EXPECT_EQ(gFmFlight.chutePulled, 1);
  EXPECT_EQ(gFmFlight.chuteDeployHeight, (int)gOwnPlane.chutePosition[2]);
  EXPECT_EQ(gFmFlight.chuteOpenHeight, gFmFlight.chuteDeployHeight - 500);
  labStep(1.04, &row);
  EXPECT_EQ(gFmFlight.chuteDeploying, 1);
  EXPECT_EQ(gChuteActive, 1);
}

TEST(Parachute, AKilledPilotEndsTheFlight) {
  offlineStart("SPIT5", 3000);
  ASSERT_EQ(ejectNow(), 1);
  svSet(&gOwnPlane.failedSystems, 0x100000);
  LabRow row{};
  labStep(0.04, &row);
  EXPECT_EQ(gFmFlight.lastEndReason, kEndKilled);
  EXPECT_EQ(gChuteActive, 0);
}
