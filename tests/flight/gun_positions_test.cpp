// Gun positions: loading from a loadout, taking a position, riding as
// gunner, the manned mask and the turret angles of each control mode.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/console.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/plane_record.h"

namespace {

std::vector<std::string> gLines;

class GunPositionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLines.clear();
    apSetPrintSink([](int, const char* text) { gLines.push_back(text); });
    ASSERT_EQ(fcCreateFlightSwitches(), 0);
    loadout_ = Loadout{};
    loadout_.entryCount = 4;
    // Entry 1: position 2, a turret with limits; entry 3: position 5.
    LoadoutEntry& a = loadout_.entries[1];
    a.gunPosition = 2;
    a.flags = 0x10;
    a.pitchMin = -0.5;
    a.pitchMax = 2.0;
    a.headingMin = -1.0;
    a.headingMax = 1.0;
    LoadoutEntry& b = loadout_.entries[3];
    b.gunPosition = 5;
    b.flags = 0x10;
    b.pitchMode = b.headingMode = kTurretRateLimited;
    b.pitchMin = -0.2;
    b.pitchMax = 0.2;
    b.headingMin = -0.5;
    b.headingMax = 0.5;
    gnLoadPositions(&loadout_);
  }
  void TearDown() override { apSetPrintSink(nullptr); }
  Loadout loadout_;
};

TEST_F(GunPositionsTest, LoadsTheTurretEntries) {
  const GunPosition* p = gGunPositions.positions;
  EXPECT_EQ(p[0].inUse, 0);
  EXPECT_EQ(p[2].inUse, 1);
  EXPECT_EQ(p[2].stationIndex, 1);
  EXPECT_DOUBLE_EQ(p[2].pitch, 0.75);
  EXPECT_EQ(p[5].inUse, 1);
  EXPECT_EQ(p[5].stationIndex, 3);
  EXPECT_DOUBLE_EQ(p[5].pitchRate, kTurretRate);
  // An entry naming a position outside 1..6 takes none.
  loadout_.entries[0].gunPosition = 7;
  loadout_.entries[2].gunPosition = -1;
  loadout_.entryCount = 1000;  // more entries than a loadout holds: only its 16 are read
  gnLoadPositions(&loadout_);
  int inUse = 0;
  for (const GunPosition& g : gGunPositions.positions) inUse += g.inUse;
  EXPECT_EQ(inUse, 2);
}

TEST_F(GunPositionsTest, TakingPositions) {
  struct Case {
    const char* name;
    int32_t position, result, current;
    uint32_t failed;
    bool message;
  } cases[] = {
      {"a turret", 2, 0, 2, 0, false},
      {"the same again", 2, 0, 2, 0, false},
      {"a position without station", 3, 0, 2, 0, false},
      {"the pilot's seat", 0, 0, 0, 0, false},
      {"a disabled position", 5, 0, 0, 0x200000u << 4, true},
      {"beyond the seven", 7, -1, 0, 0, false},
      {"negative", -1, -1, 0, 0, false},
      {"a huge value", 0x7FFFFFFF, -1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gLines.clear();
    svSet(&gOwnPlane.failedSystems, (int32_t)c.failed);
    EXPECT_EQ(gnTakePosition(c.position), c.result);
    EXPECT_EQ(gGunPositions.current, c.current);
    EXPECT_EQ(!gLines.empty() && gLines[0] == "\nThat gun position has been disabled", c.message);
  }
}

TEST_F(GunPositionsTest, RidingAsGunner) {
  struct Case {
    int32_t position, current;
  } cases[] = {{5, 5}, {3, 0}, {9, 0}, {-4, 0}, {2, 2}};
  for (const Case& c : cases) {
    gGunPositions.ridingAsGunner = 0;
    gnRideAs(c.position);
    EXPECT_EQ(gGunPositions.current, c.current) << c.position;
    EXPECT_EQ(gGunPositions.ridingAsGunner, 1);
    // Riders move with gnRideAs only.
    EXPECT_EQ(gnTakePosition(0), 0);
    EXPECT_EQ(gGunPositions.current, c.current);
  }
}

TEST_F(GunPositionsTest, MaskMansSevenPositionsOnly) {
  gnSetPositionMask(0x7FFFFF85);
  EXPECT_EQ(gGunPositions.mask, 0x05);
  EXPECT_EQ(gGunPositions.mannedCount, 2);
  EXPECT_EQ(gGunPositions.positions[0].manned, 1);
  EXPECT_EQ(gGunPositions.positions[2].manned, 1);
  EXPECT_EQ(gGunPositions.positions[1].manned, 0);
}

TEST_F(GunPositionsTest, TurretAngles) {
  ASSERT_EQ(gnTakePosition(2), 0);
  // Averaged mode: full stick reaches its angle after five calls; the pitch
  // limits -0.5 and 2.0 map full stick to 2.0, folded over the vertical.
  int32_t pitch = 0;
  for (int i = 0; i < 4; i++) pitch = gnTurretPitch(1.0, 40, 0);
  EXPECT_GT(std::fabs(gGunPositions.positions[2].pitch - (3.14159 - 2.0)), 0.1);  // not yet
  pitch = gnTurretPitch(1.0, 40, 0);
  EXPECT_NEAR(gGunPositions.positions[2].pitch, 3.14159 - 2.0, 1e-9);
  EXPECT_EQ(pitch, (int32_t)((3.14159 - 2.0) * 32768 / 3.14159));
  // The mouse as the stick turns the pitch input round.
  for (int i = 0; i < 5; i++) gnTurretPitch(1.0, 40, 1);
  EXPECT_NEAR(gGunPositions.positions[2].pitch, -0.5, 1e-9);
  // Rate mode: 0.05 does not move, 0.06 does; the limits hold.
  ASSERT_EQ(gnTakePosition(5), 0);
  GunPosition& g = gGunPositions.positions[5];
  g.pitch = 0;
  gnTurretPitch(0.05, 1000, 0);
  EXPECT_EQ(g.pitch, 0.0);
  gnTurretPitch(0.06, 1000, 0);
  EXPECT_NEAR(g.pitch, 0.06 * kTurretRate, 1e-12);
  gnTurretPitch(1.0, 10000, 0);
  EXPECT_EQ(g.pitch, 0.2);
  g.heading = 0;
  gnTurretHeading(-1.0, 100);
  EXPECT_NEAR(g.heading, 0.1 * kTurretRate, 1e-12);  // the heading turns against the stick
  // Without limits in mode 2.
  g.headingMode = kTurretRateFree;
  gnTurretHeading(-1.0, 10000);
  EXPECT_GT(g.heading, 0.5);
}

}  // namespace
