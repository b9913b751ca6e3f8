/*
 * Sets up a known flight state, pushes one load or speed past its limit, and checks which failure
 * bits, flap position or gear jam result. The state is global, so each test first calls limitsOn
 * for a baseline and then changes single values. One call of fmGearFlapLimits is one step, which
 * lets the tests count steps exactly.
 */
#include "flight/limits.h"

#include <gtest/gtest.h>

#include "flight/aero.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/landing_gear.h"
#include "flight/plane_record.h"

namespace {

// A monoplane with the structural limits switched on, flying at an
// indicated airspeed, its limits drawn without tolerance.
void limitsOn(double ias, int airframeClass = 0) {
  ASSERT_EQ(fcCreateFlightCtrl(), 0);
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  PlaneRecord& p = gOwnPlane;
  p.planeKind = 0;
  p.airframeClass = airframeClass;
  p.engineCount = 0;
  p.WingPosLiftLimit = 20000, p.WingNegLiftLimit = -10000, p.WingLiftLimitTolerance = 0.5;
  p.GearSpeedLimit = 200, p.SpeedLimitTolerance = 0, p.AirFrameSpeedLimit = 500;
  for (double& f : p.FlapsSpeedLimit) f = 180;
  p.FlapsAreBlowBack = 0;
  svSet(&p.failedSystems, 0);
  svSet(&p.flaps, 0);
  svSet(&gFlightCtrl.autoTrimGain, 3);
  svSet(&gFlightCtrl.diveBrake, 0);
  fmDrawBreakLimits();
  // Must follow fmDrawBreakLimits, whose drawn values would otherwise replace these exact ones.
  // Clearing wingSteps starts the overload count afresh.
  for (int w = 0; w < 2; w++) {
    gFmFlight.breakLimits.wingPos[w] = 20000, gFmFlight.breakLimits.wingNeg[w] = -10000;
    gFmFlight.breakLimits.wingSteps[w] = 0;
  }
  gFmFlight.gearStuck = 0;
  // Both wings start well inside -10000 to 20000, so only the wing a test overloads can break.
  gFmStep.leftWingLift = gFmStep.rightWingLift = 5000;
  gFmStep.airspeedMph = ias;
  gFmStep.densityRoot = 1.0;
}

}  // namespace

TEST(StructuralLimits, AWingBeyondItsLimitBreaksOnTheTwentiethStep) {
  limitsOn(150);
  // Over 20000 but under 30000, so the wing must stay overloaded for twenty steps.
  gFmStep.leftWingLift = 21000;
  for (int step = 1; step <= 19; step++) fmGearFlapLimits();
  EXPECT_EQ(gOwnPlane.failedSystems.value, 0);
  fmGearFlapLimits();
  EXPECT_EQ((uint32_t)gOwnPlane.failedSystems.value & 0x8000000u, 0x8000000u);
  EXPECT_EQ((uint32_t)gOwnPlane.failedSystems.value & 0x10000000u, 0u);
}

TEST(StructuralLimits, ALiftFarBeyondTheLimitBreaksAtOnce) {
  limitsOn(150);
  gFmStep.rightWingLift = 31000;  // beyond 1.5 x the limit
  fmGearFlapLimits();
  EXPECT_EQ((uint32_t)gOwnPlane.failedSystems.value & 0x18000000u, 0x10000000u);
}

TEST(StructuralLimits, ALiftBackWithinTheLimitResetsTheCount) {
  limitsOn(150);
  for (int step = 0; step < 30; step++) {
    // Steps 9, 19 and 29 drop back to 5000. The 27 overloaded steps would pass twenty if they
    // added up, but no run exceeds nine.
    gFmStep.leftWingLift = step % 10 == 9 ? 5000 : 21000;
    fmGearFlapLimits();
  }
  EXPECT_EQ(gOwnPlane.failedSystems.value, 0);
}

TEST(StructuralLimits, OverspeedingTheLoweredGearJamsIt) {
  limitsOn(150);
  svSet(&gOwnPlane.gearDown, 1);
  fmGearFlapLimits();
  gFmStep.airspeedMph = 260;
  fmGearFlapLimits();
  EXPECT_EQ(gFmFlight.gearStuck, 1);
  EXPECT_EQ(gOwnPlane.gearDown.value, 1);
}

TEST(StructuralLimits, OverspeededFlapsStepUpAndJam) {
  limitsOn(150);
  svSet(&gOwnPlane.flaps, 2);
  fmGearFlapLimits();
  gFmStep.airspeedMph = 250;
  fmGearFlapLimits();
  // One step over the 180 limit raises the flaps by a single position, from 2 to 1.
  EXPECT_EQ(gOwnPlane.flaps.value, 1);
  EXPECT_EQ((uint32_t)gOwnPlane.failedSystems.value, 0x80000000u);
  fmFlapSet(0);  // jammed
  EXPECT_EQ(gOwnPlane.flaps.value, 1);
}

TEST(StructuralLimits, TheAirframeSpeedLimitFailsItsSystems) {
  // Lift stays at 5000, so the wing bits 0x18000000 within the mask come from exceeding 500, not
  // from overload.
  limitsOn(520);
  fmGearFlapLimits();
  // The mask's bits, and the gear that the lost wings take with them.
  EXPECT_EQ((uint32_t)gOwnPlane.failedSystems.value, 0x98003F00u | 0x60000000u);
}

TEST(FlapCommands, RefuseWhatTheLimitsForbid) {
  limitsOn(150);
  fmFlapStep(1);
  EXPECT_EQ(gOwnPlane.flaps.value, 1);
  gFmStep.airspeedMph = 190;  // above the flap speed: no lowering
  fmFlapStep(1);
  EXPECT_EQ(gOwnPlane.flaps.value, 1);
  gFmStep.airspeedMph = 150;
  svSet(&gFlightCtrl.diveBrake, 1);  // only flaps up with the dive brake out
  fmFlapSet(3);
  EXPECT_EQ(gOwnPlane.flaps.value, 1);
  fmFlapSet(0);
  EXPECT_EQ(gOwnPlane.flaps.value, 0);
  svSet(&gFlightCtrl.diveBrake, 0);
  fmFlapSet(99);  // beyond the range: to the last position
  EXPECT_EQ(gOwnPlane.flaps.value, gOwnPlane.flaps.maximum);
  // The new setup also returns the flaps to 0, so the refused command leaves them there.
  limitsOn(150, 1);  // a biplane has no flaps to command
  fmFlapSet(1);
  EXPECT_EQ(gOwnPlane.flaps.value, 0);
}
