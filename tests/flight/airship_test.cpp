// The airship's gas cells flown through the flight laboratory's code on the
// generated airship of MISC.BIN.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "flight/airship.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/plane_record.h"
#include "lab.h"

namespace {

// The airship at rest in the air at 2,000 ft, engines idle, trim neutral.
void floatAirship() {
  std::filesystem::current_path(TV_GAME_DIR);
  LabSetup setup;
  setup.plane = "ZEPP";
  setup.altitude = 2000;
  setup.speedMph = 0;
  std::string why;
  ASSERT_TRUE(labStart(setup, &why)) << why;
  svSet(&gFlightCtrl.throttle, 0);
  gFmFlight.autoTrimMode = gFmFlight.wingLeveller = gFmFlight.ballCentring = 0;
  ASSERT_EQ(gOwnPlane.planeKind, 3);
  ASSERT_EQ(gOwnPlane.airframeClass, 1);  // the airship's overspeed set, no flaps
  ASSERT_GT(gOwnPlane.NumGasCells, 0);
}

// Flies the seconds; the lowest and highest altitude on the way.
void fly(double seconds, double* low, double* high, LabRow* row) {
  for (int n = 1; n <= (int)(seconds / 0.04); n++) {
    labStep(n * 0.04, row);
    ASSERT_EQ(row->endReason, 0);
    *low = fmin(*low, row->altitude);
    *high = fmax(*high, row->altitude);
  }
}

}  // namespace

TEST(Airship, HoldsItsAltitudeAtNeutralTrim) {
  floatAirship();
  double start = gOwnPlane.position[2], low = start, high = start;
  LabRow row{};
  fly(60, &low, &high, &row);
  EXPECT_GT(low, start - 50);
  EXPECT_LT(high, start + 50);
  for (int k = 0; k < gOwnPlane.NumGasCells; k++) EXPECT_GT(gOwnPlane.ballast[k], 0.0) << k;
}

TEST(Airship, DroppingBallastClimbsAndVentingGasDescends) {
  struct Case {
    const char* name;
    int ballast, valve;
    double sign;
  } cases[] = {{"ballast", 1, 0, 1.0}, {"valve", 0, 1, -1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    floatAirship();
    double start = gOwnPlane.position[2], low = start, high = start;
    for (int k = 0; k < gOwnPlane.NumGasCells; k++) {
      gOwnPlane.ballastDropping[k] = c.ballast;
      gOwnPlane.gasValveOpen[k] = c.valve;
    }
    LabRow row{};
    fly(30, &low, &high, &row);
    EXPECT_GT((row.altitude - start) * c.sign, 30.0) << row.altitude - start;
  }
}

TEST(Airship, CellsLoseGasAndBallastByTheStep) {
  floatAirship();
  PlaneRecord& p = gOwnPlane;
  LabRow row{};
  labStep(0.04, &row);
  double gas = p.gasLift[0], ballast = p.ballast[0], leaking = p.gasLift[1];
  p.gasValveOpen[0] = p.ballastDropping[0] = 1;
  svSet(&p.failedSystems, 256 << 1 | 0x4000 << 2);  // cell 2 leaks, cell 3 is destroyed
  labStep(0.08, &row);
  EXPECT_NEAR(p.gasLift[0], gas - 0.16, 1e-9);
  EXPECT_NEAR(p.ballast[0], ballast - 1.6, 1e-9);
  EXPECT_NEAR(p.gasLift[1], leaking - 0.08, 1e-9);
  for (int n = 0; n < 200; n++) labStep(0, &row);
  EXPECT_EQ(p.gasLift[2], 0.0);  // 12 a step, never below 0
  p.ballast[0] = 1.0;
  labStep(0, &row);
  EXPECT_EQ(p.ballast[0], 0.0);
  EXPECT_EQ(p.ballastDropping[0], 0);
}
