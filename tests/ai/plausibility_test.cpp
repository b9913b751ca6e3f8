// A drone is neither a rocket nor a brick: flown by the same script as the
// player's flight model (air start at the type's rated altitude at 90 % of
// its top speed, full throttle without emergency power, held level, a
// third of the fuel aboard, 120 s), every aircraft type of the aircraft data
// settles within 10 % of the flight model's speed.
#include <gtest/gtest.h>
#include "support/math_tables.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "ai/drone_model.h"
#include "core/clock.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_start.h"
#include "flight/misc_file.h"
#include "flight/surface.h"
#include "lab.h"

namespace {

const double kSeconds = 120;
const double kFuel = 0.35;  // the drones' fuel load

// Published rated altitudes of the flying types of the demo data (feet).
struct Rated {
  const char* name;
  double altitude;
};
const Rated kRated[] = {{"F6F5", 23400}, {"SPIT5", 20000}, {"BF109E", 14560}, {"CAMEL", 1000}, {"B17", 25000},
                        {"P51", 25000},  {"ZERO", 14930},  {"ME262", 19700},  {"JU88A", 17390}};

// The player's flight model, its own auto-level holding the altitude.
double playerSpeed(const char* name, double altitude, double mph) {
  LabSetup setup;
  setup.plane = name;
  setup.altitude = altitude;
  setup.speedMph = mph;
  setup.fuel = kFuel;
  std::string why;
  EXPECT_TRUE(labStart(setup, &why)) << why;
  LabRow row{};
  for (int n = 1; n <= (int)(kSeconds / 0.04); n++) labStep(n * 0.04, &row);
  return row.tas;
}

// The drone, its elevator holding the altitude the same way: climb rate and
// height error fed back, full throttle, no boost.
double droneSpeed(const char* name, double altitude, double mph) {
  int plane = fcFindPlaneType(name);
  AircraftType type(name, plane);
  DroneInit init = {};
  init.velocity[1] = mph * 1.46666;
  init.worldPosition[1] = (int32_t)(altitude * 120);
  init.planeNumber = plane;
  DroneModel drone(init, &type);
  drone.Reset();
  drone.SetBoost(0);
  drone.SetThrottle(1);
  fmSetFlatWorld(1, 0.0, 3);
  gClock.nowMs = 40000;
  drone.Update(0);
  double trim = 0;
  for (int n = 0; n < (int)(kSeconds / 0.04); n++) {
    Vec3 v;
    drone.GetWorldVelocity(&v);
    double error = altitude - drone.GetAltitude();
    trim += 0.00002 * error;
    double elevator = trim + 0.002 * error - 0.01 * v.z - 0.3 * drone.GetPitchRate();
    drone.SetElevator((float)elevator);
    drone.SetAileron(0.5f * drone.GetRoll() + 0.1f * drone.GetRollRate());
    gClock.nowMs += 40;
    drone.Update(0.04);
  }
  EXPECT_NEAR(drone.GetAltitude(), altitude, 500) << name << " did not hold level";
  return drone.GetSpeed() / 1.46666;
}

TEST(Plausibility, DroneTopSpeedsLieWithinTenPercentOfTheFlightModel) {
  ASSERT_EQ(chdir(TV_GAME_DIR), 0);
  pdLoadMisc();
  ASSERT_TRUE(loadMathTables("def3d.trn"));
  printf("%-8s %9s %11s %11s %8s\n", "type", "alt_ft", "player_mph", "drone_mph", "diff_%");
  int flown = 0;
  for (int plane = 0; plane < gPlaneTypeCount; plane++) {
    const PlaneDirEntry& e = gPlaneTypes[plane];
    if (!e.present || e.kind == kKindAirship || e.kind == 2) continue;  // airships and figures
    const Rated* rated = nullptr;
    for (const Rated& r : kRated)
      if (!strcmp(r.name, e.name)) rated = &r;
    ASSERT_NE(rated, nullptr) << e.name << " has no rated altitude in this test";
    double mph = 0.9 * pdGetPlaneBlock(gPlaneTypes, plane)->MaxSpeedMPH;
    double player = playerSpeed(e.name, rated->altitude, mph);
    double drone = droneSpeed(e.name, rated->altitude, mph);
    double diff = 100 * (drone - player) / player;
    printf("%-8s %9.0f %11.1f %11.1f %8.1f\n", e.name, rated->altitude, player, drone, diff);
    EXPECT_LE(fabs(diff), 10.0) << e.name;
    flown++;
  }
  EXPECT_GE(flown, 9);
}

}  // namespace
