#include "flight/params_derive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "flight/fm_state.h"
#include "flight/plane_record.h"
#include "misc_fixture.h"
#include "core/statevar.h"

namespace {

// A block with two breakpoints (100 and 200 mph) and rows whose values tell
// the row and column apart: T[r][c] = r + c / 10.
std::unique_ptr<PlaneParams> thrustBlock() {
  auto p = std::make_unique<PlaneParams>();
  fixtureParams(p.get(), 0);
  for (int r = 0; r < kPowerRows; r++)
    for (int c = 0; c < kPowerColumns; c++) p->powerTable[r][c] = r + c / 10.0;
  p->powerTable[0][0] = 2.5;  // the static factor
  p->ExaustThrust = 40.0;
  return p;
}

const double kMph = 1.4666;

}  // namespace

TEST(Thrust, BelowTheFirstBreakpointUsesTheStaticFactorAtAnyAltitude) {
  auto p = thrustBlock();
  for (int32_t altitude : {0, 5000, 79000, -100}) {
    EXPECT_DOUBLE_EQ(fmThrust(p.get(), altitude, 1000.0, 99.9 * kMph, 0), 40.0 + 1000.0 * 2.5) << altitude;
    EXPECT_DOUBLE_EQ(fmThrustNoProp(p.get(), altitude, 3000.0, 50 * kMph), 3000.0) << altitude;
  }
  EXPECT_DOUBLE_EQ(fmThrust(p.get(), 0, 1000.0, 0.0, 0), 40.0 + 2500.0);
}

TEST(Thrust, TableLookupByAltitudeRowAndSpeed) {
  auto p = thrustBlock();
  struct Case {
    int32_t altitude;
    double mph;
    double factor;
  } cases[] = {
      {0, 100, 0.1},             // exactly the first breakpoint: its column
      {999, 100, 0.1},           // still row 0
      {1000, 100, 1.1},          // row 1
      {-500, 100, 0.1},          // negative altitudes read row 0
      {0, 150, 0.15},            // halfway between columns 1 and 2
      {2000, 200, 2.2},          // exactly the second breakpoint
      {0, 250, 0.2 + 50 * 0.3},  // beyond the last: its value plus the slope column per mph
      {120000, 100, 79.1},       // above the table: its last row
  };
  for (const Case& c : cases) {
    double speed = c.mph * kMph;
    double thrust = fmThrust(p.get(), c.altitude, 1000.0, speed, 0);
    EXPECT_NEAR(gFmStep.lastPowerFactor, c.factor, 1e-9) << c.altitude << " ft " << c.mph << " mph";
    EXPECT_NEAR(thrust, 40.0 + 1000.0 * c.factor * 550 / speed, 1e-6);
    EXPECT_NEAR(fmThrust(p.get(), c.altitude, 3000.0, speed, 1), 3000.0 * c.factor, 1e-6) << "jet";
  }
}

class Derivation : public ::testing::Test {
 protected:
  std::unique_ptr<PlaneParams> block = std::make_unique<PlaneParams>();
  std::unique_ptr<PlaneRecord> record = std::make_unique<PlaneRecord>();
  void SetUp() override {
    fixtureParams(block.get(), 0);
    block->MaxSpeedMPH = 350;
    block->BestClimbRateFPM = 2500;
    block->BestClimbSpeedMPH = 160;
    block->StallSpeedMPH = 80;
    for (int r = 0; r < kPowerRows; r++) {
      const double eta[3] = {0.55, 0.75, -0.0005};  // 100 mph, 200 mph, slope beyond
      for (int c = 0; c < 3; c++) block->powerTable[r][c + 1] = eta[c];
    }
    block->powerTable[0][0] = 2.5;
    svSetRange(&record->flaps, 0, 0, 5);
    svSet(&record->flaps, 5);
  }
};

TEST_F(Derivation, ReproducesTheClimbAndTopSpeedBalance) {
  ASSERT_EQ(fmLoadPlaneParams(record.get(), block.get()), 0);
  const PlaneRecord& r = *record;
  double W = block->BaseWieght, vs = 80 * kMph, vc = 160 * kMph, vm = 350 * kMph, c = 2500.0 / 60;
  EXPECT_DOUBLE_EQ(r.liftSlope, W / (vs * vs) / r.maxAoaRad);
  EXPECT_GT(r.inducedDragCo, 0.0);
  EXPECT_GT(r.parasiteDragCo, 0.0);

  // At top speed in level flight the drag model gives the thrust, and lift
  // and thrust carry the weight at the angle of attack the model implies.
  double Tm = fmThrust(block.get(), 0, block->HorsePower, vm, 0);
  double Tc = fmThrust(block.get(), 0, block->HorsePower, vc, 0);
  double Dc = Tc - c * W / vc;
  auto aoaAt = [&](double T, double D, double climb, double u) {
    double a = 0;
    for (int i = 0; i < 200; i++) {
      double t = a + climb - r.wingAngleRad;
      double fx = T * cos(t) - D * cos(climb), fy = T * sin(t) - D * sin(climb) - W;
      a = sqrt(fx * fx + fy * fy) / (r.liftSlope * u * u);
    }
    return a;
  };
  double am = aoaAt(Tm, Tm, 0, vm), ac = aoaAt(Tc, Dc, asin(c / vc), vc);
  EXPECT_NEAR(r.inducedDragCo * am * am * vm * vm + r.parasiteDragCo * vm * vm, Tm, Tm * 1e-7);
  EXPECT_NEAR(r.inducedDragCo * ac * ac * vc * vc + r.parasiteDragCo * vc * vc, Dc, Dc * 1e-7);
  EXPECT_DOUBLE_EQ(r.pitchLiftCo, r.liftSlope / block->PitchDiv / sin(r.maxAoaRad));
}

TEST_F(Derivation, ConvertsUnitsAndCopies) {
  block->MaxAOA = 15;
  block->RollForce = 600;
  block->RollWieght = 64;
  block->FlapsPosDeg[0] = 19.6;
  block->FlapsPitchCo[1] = 4.0;
  block->EngCanReverse[0] = 0.5;
  block->EngCanReverse[1] = 0.51;
  block->NumGasCells = 9;
  block->FuelGalons = 100;
  block->GalonsPerHour = 72;
  block->FlapsSpeedLimit[3] = 180;
  block->LandingGearType = 1.6;
  block->BaseWieght = 7000.9;
  ASSERT_EQ(fmLoadPlaneParams(record.get(), block.get()), 0);
  const PlaneRecord& r = *record;
  EXPECT_DOUBLE_EQ(r.maxAoaRad, 15 * 10 * 6.28318 / 3600);
  EXPECT_DOUBLE_EQ(r.rollForceRad, 600 * 6.28318 / 3600);
  EXPECT_DOUBLE_EQ(r.rollWeight32, 2.0);
  EXPECT_EQ(r.flapDeg[0], 0);
  EXPECT_EQ(r.flapDeg[1], 20);
  EXPECT_DOUBLE_EQ(r.flapPitchCo[2], 4.0 / block->PitchMoment);
  EXPECT_EQ(r.engCanReverse[0], 0);
  EXPECT_EQ(r.engCanReverse[1], 1);
  EXPECT_EQ(r.NumGasCells, 6);
  EXPECT_DOUBLE_EQ(r.fuelCapacityLb, 600.0);
  EXPECT_DOUBLE_EQ(r.fuelBurnPerSec, 72.0 / 100 / 3600);
  EXPECT_EQ(r.FlapsSpeedLimit[4], 180.0);
  EXPECT_EQ(r.LandingGearType, 2);
  EXPECT_EQ(r.BaseWieght, 7000);
  EXPECT_EQ(r.engineCount, 1);
}

TEST_F(Derivation, FlapPositionsSetTheFlapsMaximum) {
  struct {
    double positions;
    int32_t maximum;
  } cases[] = {{6, 4}, {4, 4}, {2, 2}, {0, 0}};
  for (auto c : cases) {
    svSetRange(&record->flaps, 5, 0, 5);
    svSet(&record->flaps, 5);
    block->NumberFlapPositions = c.positions;
    fmLoadPlaneParams(record.get(), block.get());
    EXPECT_EQ(record->flaps.maximum, c.maximum) << c.positions;
    EXPECT_LE(record->flaps.value, c.maximum);
    EXPECT_LE(record->flaps.defaultValue, c.maximum);
  }
}

TEST_F(Derivation, InconsistentPerformanceIsRefused) {
  struct {
    const char* what;
    double climb, climbSpeed;
  } cases[] = {
      {"climb faster than the climb speed", 60 * 200 * kMph, 200},
      {"climb beyond the engine's power", 9000, 160},
  };
  for (auto c : cases) {
    block->BestClimbRateFPM = c.climb;
    block->BestClimbSpeedMPH = c.climbSpeed;
    EXPECT_EQ(fmLoadPlaneParams(record.get(), block.get()), -1) << c.what;
  }
}

// A wing that lifts next to nothing at the climb speed would need an angle of
// attack of a turn or more to carry the weight: refused, however large.
TEST_F(Derivation, WingsThatCannotCarryTheWeightAreRefused) {
  for (double stall : {1e4, 1e9, 1e150}) {
    block->StallSpeedMPH = stall;
    EXPECT_EQ(fmLoadPlaneParams(record.get(), block.get()), -1) << stall;
  }
}
