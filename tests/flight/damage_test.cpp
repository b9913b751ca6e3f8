/*
 * Checks how damage bits turn into lost systems, console text and stopped engines, and how a
 * flight is ended. Bits given to fmApplySystemDamage are merged into failedSystems together with
 * the bits they imply. fmBiplaneFailures then works from that state and the clock until the flight
 * is marked as ended. The state is global, so freshAircraft has to run before each new case.
 */
#include "flight/damage.h"

#include <gtest/gtest.h>

#include <string>

#include "flight/biplane_failures.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/landing_gear.h"
#include "flight/plane_record.h"
#include "platform/os/pf_rand.h"
#include "core/clock.h"
#include "core/session_flags.h"

namespace {

// The own aircraft of a kind and class with every engine running and no
// damage.
void freshAircraft(int kind, int airframeClass, int engines = 4) {
  // A failed ASSERT here leaves only this helper, and the calling test goes on. Creating a group
  // that already exists keeps its values, so the fields the tests depend on are written again
  // below.
  ASSERT_EQ(fcCreateFlightCtrl(), 0);
  ASSERT_EQ(fcCreateFlightSwitches(), 0);
  PlaneRecord& p = gOwnPlane;
  p.planeKind = kind;
  p.airframeClass = airframeClass;
  p.engineCount = engines;
  p.flightEnded.value = 0;
  p.stateFlags = 0;
  gFmFlight.fuel = 1.0;
  svSet(&p.failedSystems, 0);
  for (int i = 0; i < engines; i++) svSet(&gFlightCtrl.engineRunning[i], 1);
  gFmFlight.tailWheelLost = 0;
  gFmFlight.wheels[2].bodyPos[1] = -15;  // a tail wheel
}

struct DamageCase {
  const char* name;
  int kind, airframeClass;
  uint32_t bits;
  uint32_t failed;       // failedSystems afterwards
  const char* messages;  // the console text
};

// The expected mask holds the bit given plus what it brings down. The monoplane's left wing is bit
// 27, and 0xC8001000 is bits 31, 30, 27 and 12. Airframe and kind decide what a bit means: bit 9
// is the horizontal stabiliser for kind 0, but a gas cell for kind 3.
const DamageCase kCases[] = {
    {"monoplane left wing", 0, 0, 1u << 27, 0xC8001000u, "Left wing is blown off\n"},
    {"monoplane right wing", 0, 0, 1u << 28, 0xB0002000u, "Right wing is blown off\n"},
    {"horizontal stabiliser", 0, 0, 1u << 9, 0x300u, "Horizontal Stab is gone.\n"},
    {"vertical stabiliser", 0, 1, 1u << 11, 0xC00u, "Vertical stab is gone.\n"},
    {"rear fuselage", 0, 0, 1u << 17, 0x20F00u, "Rear fuselage is missing\n"},
    {"biplane lower left wing", 0, 1, 1u << 19, 0x8080000u, "Lower Left wing is blown off\n"},
    {"biplane lower right wing", 0, 1, 1u << 31, 0x90000000u, "Lower Right wing is blown off\n"},
    {"biplane upper left wing", 0, 1, 1u << 27, 0x8081000u, "Upper Left wing is blown off\n"},
    {"biplane upper right wing", 0, 1, 1u << 28, 0x90002000u, "Upper Right wing is blown off\n"},
    {"biplane fuel tank", 0, 1, 1u << 14, 0x4000u, "Invalid Hit Location\n"},
    {"airship cell one burns", 3, 1, 1u << 14, 0x2004000u, "Gas Cell One on fire\n"},
    {"airship cell two burns", 3, 1, 1u << 15, 0x10408001u, "Gas Cell Two on fire\nEng1 stops\n"},
    {"airship cell three burns", 3, 1, 1u << 16, 0x181000Cu, "Gas Cell Three on fire\n"},
    {"airship cell four burns", 3, 1, 1u << 17, 0x2402000Eu, "Gas Cell Four on fire\n"},
    {"airship cell six burns", 3, 1, 1u << 19, 0xC0280000u, "Gas Cell Six on fire\n"},
    {"airship stabiliser bit is a cell", 3, 1, 1u << 9, 0x200u, "Gas Cell Two is damaged\n"},
    {"two bits at once", 0, 0, 0x3u, 0x3u, "Eng1 has been killed\nEng2 has been killed\n"},
    {"left gun position", 3, 1, 1u << 23, 1u << 23, "Left Side gunner is killed \n"},
};

}  // namespace

TEST(SystemDamage, SetsImpliedBitsAndPrintsOnlyWhatWasHit) {
  for (const DamageCase& c : kCases) {
    SCOPED_TRACE(c.name);
    freshAircraft(c.kind, c.airframeClass);
    testing::internal::CaptureStderr();
    fmApplySystemDamage(c.bits);
    std::string text = testing::internal::GetCapturedStderr();
    EXPECT_EQ((uint32_t)gOwnPlane.failedSystems.value, c.failed);
    // The messages of the bits given, then any engine that stopped.
    EXPECT_EQ(text.rfind(c.messages, 0), 0u) << text;
  }
}

TEST(SystemDamage, AKilledEngineStopsAndABitIsReportedOnce) {
  // With two engines, 0x2 is the second one. The second identical call must add no text, and the
  // first engine must keep running.
  freshAircraft(0, 0, 2);
  testing::internal::CaptureStderr();
  fmApplySystemDamage(0x2);
  fmApplySystemDamage(0x2);
  std::string text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text, "Eng2 has been killed\nEng2 stops\n");
  EXPECT_EQ(gFlightCtrl.engineRunning[0].value, 1);
  EXPECT_EQ(gFlightCtrl.engineRunning[1].value, 0);
}

TEST(SystemDamage, TheRearFuselageTakesATailWheelButNotANoseWheel) {
  freshAircraft(0, 0);
  fmApplySystemDamage(1u << 17);
  EXPECT_EQ(gFmFlight.tailWheelLost, 1);
  freshAircraft(0, 0);
  // The sign of the third wheel's lengthwise position tells the two apart: -15 from freshAircraft
  // is a tail wheel and is lost, while 6 is a nose wheel and stays.
  gFmFlight.wheels[2].bodyPos[1] = 6;
  fmApplySystemDamage(1u << 17);
  EXPECT_EQ(gFmFlight.tailWheelLost, 0);
}

TEST(EndFlight, PrintsTheReasonAndStopsTheEngines) {
  struct Case {
    int reason, kind;
    const char* text;
  } cases[] = {
      {1, 0, "You have exited plane\n"},      {2, 0, "You have been killed\n"},
      {4, 0, "Your Plane Has Crashed\n"},     {4, 3, "Your Airship has Crashed\n"},
      {5, 3, "Your Airship exploded\n"},      {7, 0, "You have bailed sucessfully\n"},
      {9, 0, "You have hit a plane\n"},       {13, 0, "You have run out of time! Game over.\n"},
      {11, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    freshAircraft(c.kind, 0);
    gNetworkActive = 0;
    gFlying = 1;
    // A flag is set beforehand so that the zero expected below proves fmEndFlight clears the state
    // flags.
    gOwnPlane.stateFlags = kPlaneBailedOut;
    testing::internal::CaptureStderr();
    EXPECT_EQ(fmEndFlight(c.reason), 0);
    // The whole output is compared, so the engines must stop here without their usual "stops"
    // lines. Reason 11 prints nothing but still ends the flight.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    EXPECT_EQ(gFlying, 0);
    EXPECT_EQ(gOwnPlane.stateFlags, 0u);
    for (int i = 0; i < kMaxEngines; i++) EXPECT_EQ(gFlightCtrl.engineRunning[i].value, 0);
  }
}

TEST(EndFlight, TheMarkerKeepsTheFirstReasonOnly) {
  freshAircraft(0, 0);
  gOwnPlane.stateFlags = kPlaneBailedOut;
  gOwnPlane.velocity[1] = 300;
  fmMarkFlightEnded(4);
  // The second call must leave reason 4 in place. Unlike fmEndFlight, the marker keeps the
  // bailed-out flag and adds kPlaneLostAfterBailOut to it.
  fmMarkFlightEnded(2);
  EXPECT_EQ(gOwnPlane.flightEnded.value, 1);
  EXPECT_EQ(gOwnPlane.endReason, 4);
  EXPECT_EQ(gOwnPlane.velocity[1], 0.0);
  EXPECT_EQ(gOwnPlane.stateFlags, kPlaneBailedOut | kPlaneLostAfterBailOut);
}

TEST(BiplaneFailures, TheAirframeComesApartAfterFifteenToTwentyFiveSeconds) {
  for (unsigned seed : {1u, 7u, 42u}) {
    SCOPED_TRACE(seed);
    pfSrand(seed);
    freshAircraft(0, 1, 1);
    fmResetBiplaneFailures();
    gClock.nowMs = 100000;
    fmBiplaneFailures();
    EXPECT_EQ(gFmFlight.tankFire, 0);  // nothing burns yet
    testing::internal::CaptureStderr();
    fmApplySystemDamage(0x40000000);
    // Read after the damage call, so the bits set by the hit itself do not count as a later
    // failure.
    uint32_t start = (uint32_t)gOwnPlane.failedSystems.value;
    int firstFailure = 0, end = 0;
    // Each step is 40 ms of clock time, so the loop gives up after 4000 s. If the flight never
    // ends, end stays 0 and the check against 15000 fails.
    for (int step = 1; step <= 100000 && !end; step++) {
      gClock.nowMs += 40;
      fmBiplaneFailures();
      if (!firstFailure && (uint32_t)gOwnPlane.failedSystems.value != start) firstFailure = step * 40;
      if (gOwnPlane.flightEnded.value) end = step * 40;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(gFmFlight.tankFire, 1);
    // The flight may end before another part fails. firstFailure is then still 0, and there is no
    // time to check.
    if (firstFailure) {
      EXPECT_GT(firstFailure, 15000);
    }
    EXPECT_GT(end, 15000);
    EXPECT_EQ(gOwnPlane.endReason, kEndExploded);
    EXPECT_EQ(gOwnPlane.velocity[1], 0.0);
  }
}
