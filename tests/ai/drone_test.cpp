// Drone models and their physics over a flat world, with the aircraft data
// of the program folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "ai/ai_reset.h"
#include "ai/drone_model.h"
#include "ai/player_model.h"
#include "core/clock.h"
#include "flight/flight_start.h"
#include "flight/misc_file.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "flight/surface.h"
#include "scene/archives.h"
#include "support/math_tables.h"

namespace {

// Keeps one aircraft type and one drone at a time. make() builds both and gives the drone its
// first Update, which only starts its clock; advance() then moves gClock and calls Update with the
// same span, and the physics runs in steps of 40 ms. A second make() replaces the pair, so
// pointers taken from the earlier drone must not be used after it.
class Drones : public testing::Test {
 protected:
  // The aircraft data's blocks are read when first needed, from the program
  // folder; these tests write nothing.
  static void SetUpTestSuite() {
    ASSERT_EQ(chdir(TV_GAME_DIR), 0);
    pdLoadMisc();
    ASSERT_TRUE(loadMathTables("def3d.trn"));
  }
  void SetUp() override {
    aiResetForTests();
    fmSetFlatWorld(1, 0.0, 3);
    gClock.nowMs = 1000000;
  }
  void TearDown() override { fmSetFlatWorld(0, 0, 0); }

  // A drone of a type at an altitude, flying ahead at a speed.
  DroneModel* make(const char* name, double altitude, double speed, int16_t heading = 0) {
    int plane = fcFindPlaneType(name);
    EXPECT_GE(plane, 0) << name;
    type.reset(new AircraftType(name, plane));
    DroneInit init = {};
    init.velocity[1] = speed;
    // World altitude counts 1/120 ft: 10000 ft becomes 1200000. As it is not 0, the default
    // altitude below plays no part.
    init.worldPosition[1] = (int32_t)(altitude * 120);
    init.angles[2] = heading;
    init.planeNumber = plane;
    init.defaultAltitude = 3000;
    drone.reset(new DroneModel(init, type.get()));
    drone->Reset();
    drone->Update(0);  // starts the clock
    return drone.get();
  }
  void advance(int ms) {
    gClock.nowMs += ms;
    drone->Update(ms / 1000.0);
  }

  std::unique_ptr<AircraftType> type;
  std::unique_ptr<DroneModel> drone;
};

TEST_F(Drones, ALongPauseRunsAllStepsUpTo175AndThenOnly20) {
  // 7000 ms make 7000 / 40 = 175 steps, all of which run; 7040 ms would make 176, past the limit,
  // and only 20 run.
  struct {
    int ms, steps;
  } cases[] = {{40, 1}, {39, 0}, {7000, 175}, {7040, 20}, {100000, 20}};
  for (auto& c : cases) {
    make("SPIT5", 10000, 300);
    // From a boundary such as 1000040, 39 ms end just short of 1000080 and give no step; a start 1
    // ms later would reach it and give one.
    gClock.nowMs = 40 * (gClock.nowMs / 40);  // a step boundary
    drone->Update(0);
    advance(c.ms);
    EXPECT_EQ(drone->StepsThisUpdate(), c.steps) << c.ms << " ms";
  }
}

TEST_F(Drones, TheFirstUpdateDoesNotDependOnTheClock) {
  for (int32_t start : {0, 40, 1000000, 2000000000}) {
    gClock.nowMs = start;
    make("P51", 10000, 300);
    EXPECT_EQ(drone->StepsThisUpdate(), 0) << start;
    drone->SetFailedSystems(kDamagedEngine(0));
    // No time has passed since make(), so the timer is seen at its full 3 s before any step
    // shortens it.
    drone->Update(0);
    EXPECT_DOUBLE_EQ(drone->EngineTimer(0), 3.0) << start;
  }
}

TEST_F(Drones, KeepFlyingOnAClockBelowZeroAndAcrossItsWrap) {
  struct {
    const char* what;
    int32_t start;
  } cases[] = {{"below zero (25 days of uptime)", -2000000000},
               {"just below zero", -1000},
               {"across the wrap from the largest count", INT32_MAX - 1000}};
  for (auto& c : cases) {
    gClock.nowMs = c.start;
    make("SPIT5", 10000, 300);
    double y = drone->FlightRecord()->position[1];
    int steps = 0;
    for (int i = 0; i < 50; i++) {
      // Added as unsigned, since signed overflow is undefined. In the last case the 25th step
      // reaches INT32_MAX and the 26th goes on at INT32_MIN + 39.
      gClock.nowMs = (int32_t)((uint32_t)gClock.nowMs + 40u);
      drone->Update(0.04);
      steps += drone->StepsThisUpdate();
    }
    EXPECT_EQ(steps, 50) << c.what;
    EXPECT_NEAR(drone->FlightRecord()->position[1] - y, 2 * 300, 30) << c.what << ": 2 s at 300 ft/s";
  }
}

TEST_F(Drones, AnAttitudeThatIsNotANumberIsRefused) {
  make("SPIT5", 10000, 300);
  advance(40);
  drone->SetPitch(NAN);
  drone->SetRoll(INFINITY);
  drone->SetYaw(-NAN);
  drone->SetPositionAttitude(Attitude3(NAN, 0, 0), Point3(0, 0, 0));
  // One second of steps gives a value that got through time to spread into position and velocity.
  for (int i = 0; i < 25; i++) advance(40);
  const PlaneRecord& r = *drone->FlightRecord();
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(std::isfinite(r.attitude[i])) << i;
    EXPECT_TRUE(std::isfinite(r.position[i])) << i;
    EXPECT_TRUE(std::isfinite(r.velocity[i])) << i;
  }
  // Had the call with the NaN position been taken in part, its altitude of 0 would show here.
  EXPECT_NEAR(r.position[2], 10000, 200);
}

TEST_F(Drones, ADamagedEngineFailsAfterThreeSecondsOfSubSteps) {
  make("P51", 10000, 300);
  drone->SetFailedSystems(kDamagedEngine(0));
  advance(1000);  // 25 sub-steps of one update
  // 25 steps of 0.04 s take 1 s off the timer's 3 s.
  EXPECT_NEAR(drone->EngineTimer(0), 2.0, 1e-9);
  EXPECT_EQ(drone->EngineOutput(0), 1.0);
  // 60 more steps are 2.4 s, past the 2 s left.
  for (int i = 0; i < 60; i++) advance(40);
  EXPECT_EQ(drone->EngineOutput(0), 0.0);
  make("B17", 10000, 300);  // four engines: the failed one stops at once
  drone->SetFailedSystems(kFailEngine(2));
  advance(40);
  EXPECT_EQ(drone->EngineOutput(2), 0.0);
  EXPECT_EQ(drone->EngineOutput(1), 1.0);
}

TEST_F(Drones, ADroneBelowGroundIsLiftedAndCarriesNoWeight) {
  make("SPIT5", 2, 0);
  advance(40);
  EXPECT_EQ(drone->IsOnGround(), 1);
  EXPECT_GE(drone->GetAltitude(), 6.0f);
  Vec3 v;
  drone->GetWorldVelocity(&v);
  EXPECT_GE(v.z, 0.0f);
}

TEST_F(Drones, TheGroundClampHoldsADiveAbove56Feet) {
  make("SPIT5", 300, 400);
  drone->SetGroundClamp(1);
  // 0.8 rad nose down at 400 ft/s sinks about 287 ft/s, so without the clamp the drone would pass
  // 56 ft within a second; the loop runs for 8 s.
  drone->SetPitch(-0.8f);
  for (int i = 0; i < 200; i++) {
    advance(40);
    ASSERT_GE(drone->GetAltitude(), 56.0f - 1e-3f);
  }
}

TEST_F(Drones, SpeedAndRateLimitsHold) {
  make("SPIT5", 10000, 300);
  double limit = drone->FlightRecord()->AirFrameSpeedLimit * 1.46666;
  ASSERT_GT(limit, 0);
  // Each value starts outside its limit: sideways 800 ft/s, forward the type's own limit, and for
  // the rates one full turn (6.28 rad) a second. Backward flight, tried further down, is held to
  // 100 ft/s.
  drone->SetBodyVelocity(Vec3(-900, (float)(limit + 200), 0));
  drone->SetRollRate(100);
  drone->SetPitchRate(-100);
  advance(40);
  Vec3 body;
  drone->GetBodyVelocity(&body);
  EXPECT_LE(body.y, limit + 1e-3);
  EXPECT_GE(body.x, -800.0f - 1e-3f);
  EXPECT_LE(fabsf(drone->GetRollRate()), 6.2831853f + 1e-5f);
  EXPECT_LE(fabsf(drone->GetPitchRate()), 6.2831853f + 1e-5f);
  drone->SetBodyVelocity(Vec3(0, -500, 0));
  advance(40);
  drone->GetBodyVelocity(&body);
  EXPECT_GE(body.y, -100.0f - 1e-3f);
}

// 120 s of neutral sticks and full throttle at 10,000 ft: the record after it.
PlaneRecord fly120(DroneModel* d, int* steps) {
  d->SetThrottle(1);
  for (int i = 0; i < 3000; i++) {
    gClock.nowMs += 40;
    d->Update(0.04);
    *steps += d->StepsThisUpdate();
    Vec3 body;
    d->GetBodyVelocity(&body);
    EXPECT_TRUE(std::isfinite(body.x) && std::isfinite(body.y) && std::isfinite(body.z));
    EXPECT_LE(fabsf(body.x), 800.0f + 1e-3f);
    EXPECT_LE(fabsf(body.z), 800.0f + 1e-3f);
    EXPECT_LE(fabsf(d->GetRollRate()), 6.2831853f + 1e-5f);
    EXPECT_GE(d->GetAltitude(), 6.0f);
    if (testing::Test::HasFailure()) break;
  }
  // Returned by value, so it outlives the drone that the next make() deletes.
  return *d->FlightRecord();
}

TEST_F(Drones, TwoMinutesOfNeutralSticksAreFiniteAndRepeatExactly) {
  for (const char* name : {"SPIT5", "B17", "CAMEL", "ME262"}) {
    int steps = 0;
    gClock.nowMs = 5000;
    make(name, 10000, 300);
    PlaneRecord first = fly120(drone.get(), &steps);
    EXPECT_EQ(steps, 3000) << name;
    for (double p : first.position) EXPECT_TRUE(std::isfinite(p)) << name;
    // Same start time as the first run: the steps fall alike, and the results can be compared bit
    // for bit.
    gClock.nowMs = 5000;
    make(name, 10000, 300);
    PlaneRecord second = fly120(drone.get(), &steps);
    EXPECT_EQ(memcmp(first.position, second.position, sizeof first.position), 0) << name;
    EXPECT_EQ(memcmp(first.attitude, second.attitude, sizeof first.attitude), 0) << name;
    EXPECT_EQ(memcmp(first.velocity, second.velocity, sizeof first.velocity), 0) << name;
  }
}

TEST_F(Drones, TheLeftWingsDamageBitRollsTheAircraftLeft) {
  make("SPIT5", 10000, 300);
  advance(400);
  float before = drone->GetRoll();
  drone->SetFailedSystems(kFailLeftWing);
  for (int i = 0; i < 10; i++) advance(40);
  // A positive roll raises the left wing; losing its lift drops it.
  EXPECT_LT(drone->GetRoll(), before - 0.05f);
  make("SPIT5", 10000, 300);
  advance(400);
  drone->SetFailedSystems(kFailRightWing);
  for (int i = 0; i < 10; i++) advance(40);
  // The roll kept from the first aircraft serves here too, as both start alike and fly the same
  // 400 ms undamaged.
  EXPECT_GT(drone->GetRoll(), before + 0.05f);
}

TEST_F(Drones, DragFailuresMultiplyDragBy144) {
  make("SPIT5", 10000, 300);
  advance(40);
  float clean = drone->GetDrag();
  // A new drone from the same start, so that the failures are the only difference between the two
  // drag values. The name's 144 is the factor 1.44 in hundredths.
  make("SPIT5", 10000, 300);
  drone->SetFailedSystems(kFailDragOne | kFailDragTwo);
  advance(40);
  EXPECT_NEAR(drone->GetDrag() / clean, 1.44, 1e-4);
}

TEST_F(Drones, YawRateSamplesAreWrappedAcrossAHalfTurn) {
  // Heading close to a half turn, turning through it.
  make("SPIT5", 10000, 300, 32700);
  // 3.13 is 0.0116 rad short of the half turn, and 0.5 rad/s for 40 ms turns 0.02, so the first
  // step crosses it. Without wrapping, that sample would be about -2 * pi / 0.04 = -157 rad/s.
  drone->SetYaw(3.13f);
  advance(40);
  for (int i = 0; i < 20; i++) {
    drone->SetYawRate(0.5f);
    advance(40);
    ASSERT_LT(fabsf(drone->GetAvgYawRate()), 2.0f);
  }
}

TEST_F(Drones, ControlsClampAndTheStartIsLevel) {
  gClock.nowMs = 0;
  int plane = fcFindPlaneType("SPIT5");
  AircraftType t("SPIT5", plane);
  DroneInit init = {};
  EXPECT_EQ(init.planeNumber, 4);  // the default
  init.angles[0] = 4000;  // roll and pitch are ignored
  init.angles[1] = 3000;
  // 16384 is a quarter turn, since 65536 units make a full one.
  init.angles[2] = 16384;
  init.planeNumber = plane;
  // worldPosition stays 0, so the drone takes this altitude.
  init.defaultAltitude = 4321;
  DroneModel d(init, &t);
  d.Reset();
  EXPECT_FLOAT_EQ(d.GetAltitude(), 4321);
  EXPECT_FLOAT_EQ(d.GetPitch(), 0);
  EXPECT_FLOAT_EQ(d.GetRoll(), 0);
  EXPECT_NEAR(d.GetYaw(), 3.14159 / 2, 1e-4);
  d.SetElevator(1.5f);
  EXPECT_FLOAT_EQ(d.GetElevator(), 1.0f);
  d.SetAileron(0.5f);
  d.AddAileron(-3);
  EXPECT_FLOAT_EQ(d.GetAileron(), -1.0f);
  // Values that are not numbers move nothing.
  d.SetElevator(NAN);
  // The elevator goes to 0 on NaN, while the roll rate below keeps the value it had.
  EXPECT_FLOAT_EQ(d.GetElevator(), 0.0f);
  d.SetRollRate(0.5f);
  d.SetRollRate(NAN);
  EXPECT_FLOAT_EQ(d.GetRollRate(), 0.5f);
  d.SetBodyVelocity(Vec3(0, INFINITY, 0));
  Vec3 body;
  d.GetBodyVelocity(&body);
  EXPECT_TRUE(std::isfinite(body.y));
  d.SetThrottle(NAN);
  EXPECT_EQ(d.EngineThrottle(0), 0.0);
  d.SetThrottle(-0.2f);
  EXPECT_EQ(d.EngineThrottle(0), 0.0);
  EXPECT_EQ(d.EngineThrottle(3), 0.0);
  d.SetYaw(-3.5f);
  EXPECT_NEAR(d.GetYaw(), 2.78319, 1e-4);
  EXPECT_EQ(d.Kind(), kAiPlaneModel);
  EXPECT_EQ(d.type, &t);
}

TEST_F(Drones, BoostMultipliesAFullThrottleOnce) {
  make("P51", 10000, 400);
  // This block is shared by all aircraft of the type, so the changed factor must be put back at
  // the end; the check for null comes before the change, as it leaves the test.
  PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, drone->FlightRecord()->planeNumber);
  ASSERT_NE(block, nullptr);
  double kept = block->wepFactor[10];
  block->wepFactor[10] = 1.2;
  drone->SetThrottle(1);
  advance(40);
  EXPECT_DOUBLE_EQ(drone->EngineThrottle(0), 1.2);
  // Still 1.2 after a second step, not 1.2 * 1.2 = 1.44: the factor goes on the set throttle, not
  // on the last result.
  advance(40);
  EXPECT_DOUBLE_EQ(drone->EngineThrottle(0), 1.2);
  drone->SetThrottle(0.9f);
  advance(40);
  EXPECT_NEAR(drone->EngineThrottle(0), 0.9, 1e-6);
  drone->SetThrottle(1);
  drone->SetBoost(0);
  advance(40);
  EXPECT_DOUBLE_EQ(drone->EngineThrottle(0), 1.0);
  block->wepFactor[10] = kept;
}

TEST_F(Drones, GearPointsComeSecondThirdFirst) {
  make("SPIT5", 10000, 300);
  const double points[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  memcpy(type->gearPoints, points, sizeof points);
  Vec3 a, b, c;
  EXPECT_EQ(drone->GetGearPoints(&a, &b, &c), 3);
  EXPECT_FLOAT_EQ(a.x, 4);
  EXPECT_FLOAT_EQ(b.y, 8);
  EXPECT_FLOAT_EQ(c.z, 3);
}

TEST_F(Drones, ADroneThatShowsItselfTakesItsGearFromItsModel) {
  // The archives are open before make(), so the drone finds its shape, and close only after it has
  // let the model go.
  obOpenArchives("def3d.trn", "def3d.tex");
  ASSERT_NE(obGetModelArchive(), nullptr);
  make("SPIT5", 10000, 300);
  EXPECT_NE(drone->FlightRecord()->shape, 0);
  Vec3 a, b, c;
  ASSERT_EQ(drone->GetGearPoints(&a, &b, &c), 3);
  // A tail-wheel aircraft rests nose up: its main wheels lie ahead of and
  // below the tail wheel.
  EXPECT_GT(drone->GetRestPitch(), 0.05f);
  EXPECT_LT(drone->GetRestPitch(), 0.5f);
  drone.reset();  // releases the model
  obCloseArchives();
}

TEST_F(Drones, SlewModeMovesNothingButTheScene) {
  make("SPIT5", 10000, 300);
  drone->slew = 1;
  float altitude = drone->GetAltitude();
  advance(400);
  EXPECT_EQ(drone->StepsThisUpdate(), 0);
  EXPECT_FLOAT_EQ(drone->GetAltitude(), altitude);
  aiModelMoveForward(drone.get(), 100);
  Attitude3 p;
  Point3 angles;
  drone->GetPositionAttitude(&p, &angles);
  EXPECT_NEAR(p.y, 100, 1e-3);
  aiModelAddYaw(drone.get(), 3.0f);
  aiModelAddYaw(drone.get(), 1.0f);
  drone->GetPositionAttitude(&p, &angles);
  EXPECT_NEAR(angles.z, 4.0f - 2 * 3.14159f, 1e-3);
  drone->slew = 0;
  advance(40);
  // One step and not eleven: the 400 ms spent in slew mode are not made up.
  EXPECT_EQ(drone->StepsThisUpdate(), 1);
}

TEST_F(Drones, ThePlayerModelReadsButNeverFlies) {
  PlaneRecord r{};
  r.velocity[1] = 300;
  r.attitude[2] = 3.1;
  r.elevatorCommand = 0.25;
  // The model works on r itself, so the test steers it through r and sees in r that the setters
  // wrote nothing.
  PlayerModel p(&r);
  p.Update(0.04);
  EXPECT_FLOAT_EQ(p.GetSpeed(), 300);
  EXPECT_NEAR(p.GetSpeedMph(), 300 / 1.46666, 1e-3);
  p.SetThrottle(1);
  p.SetElevator(-1);
  p.AddAileron(1);
  p.SetBodyVelocity(Vec3(0, 900, 0));
  EXPECT_FLOAT_EQ((float)r.elevatorCommand, 0.25f);
  EXPECT_EQ(r.aileronCommand, 0.0);
  EXPECT_EQ(r.velocity[1], 300.0);
  Vec3 a, b, c;
  EXPECT_EQ(p.GetGearPoints(&a, &b, &c), 0);
  // Across the half turn the yaw-rate sample stays small.
  r.attitude[2] = -3.1;
  p.Update(0.04);
  // From 3.1 to -3.1 is a turn of 0.083 rad across the half turn, not one of 6.2.
  EXPECT_LT(fabsf(p.GetAvgYawRate()), 1.0f);
  // A second update without a move gives a sample of 0.
  float average = p.GetAvgYawRate();
  p.Update(0.04);
  EXPECT_FLOAT_EQ(p.GetAvgYawRate(), average);
  EXPECT_STREQ(((const NamedObject*)p.type)->Name(), "PlayerModel");
}

}  // namespace
