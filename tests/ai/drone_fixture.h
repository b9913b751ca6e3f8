// Drones with their pilots over a flat world, with the aircraft data of the
// program folder; shots and console lines caught.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/ai_reset.h"
#include "ai/drone_pilot.h"
#include "ai/drone_types.h"
#include "ai/gunners.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "flight/flight_start.h"
#include "flight/misc_file.h"
#include "flight/surface.h"
#include "support/math_tables.h"
#include "test_pilot.h"

// Sets up small air scenes for the pilot tests: SetUp resets the AI, fixes the clock and the own
// side, and installs two sinks that append shots and console lines to these globals. drone() and
// fake() build a pilot on its model, register it and hand back a raw pointer that the fixture
// owns. Tests then move gClock themselves, call the pilots and look at what was caught.
inline std::vector<AiShot> gShots;
inline std::vector<std::string> gConsole;

class DroneFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(chdir(TV_GAME_DIR), 0);
    pdLoadMisc();
    ASSERT_TRUE(loadMathTables("def3d.trn"));
  }
  void SetUp() override {
    aiResetForTests();
    aiLoadBuiltinDroneTypes();
    aiSetFireMode(2);
    fmSetFlatWorld(1, 0.0, 3);
    // A fixed start, so no test inherits the time another one has reached.
    gClock.nowMs = 1000000;
    gOwnCountry = 1;
    gShots.clear();
    gConsole.clear();
    aiSetShotSink([](const AiShot& s) { gShots.push_back(s); });
    apSetPrintSink([](int, const char* text) { gConsole.push_back(text); });
  }
  // Pilots point to models and models to types, so the owners are emptied in that order.
  void TearDown() override {
    aiSetShotSink(nullptr);
    apSetPrintSink(nullptr);
    fmSetFlatWorld(0, 0, 0);
    pilots.clear();
    fakes.clear();
    drones.clear();
    types.clear();
    aiResetForTests();
    gOwnCountry = 0;
  }
  // A registered, configured drone of a type on a side, flying north.
  DronePilot* drone(const char* name, int32_t side, double altitude, double speed = 300) {
    int plane = fcFindPlaneType(name);
    EXPECT_GE(plane, 0) << name;
    types.emplace_back(new AircraftType(name, plane));
    DroneInit init = {};
    init.velocity[1] = speed;
    // Altitude is stored in 1/120 ft: 8000 ft becomes 960000.
    init.worldPosition[1] = (int32_t)(altitude * 120);
    init.planeNumber = plane;
    init.defaultAltitude = altitude;
    drones.emplace_back(new DroneModel(init, types.back().get()));
    drones.back()->Reset();
    pilots.emplace_back(new DronePilot((int32_t)pilots.size(), drones.back().get(), side));
    DronePilot* p = pilots.back().get();
    EXPECT_GE(aiRegisterPilot(p), 0);
    p->Configure();
    return p;
  }
  // A registered pilot on a plain model at a point (the world's axes).
  TestAiPilot* fake(float x, float y, float z, int32_t side = 1) {
    fakeModels.emplace_back(new FakeModel);
    fakeModels.back()->position = Attitude3(x, y, z);
    fakes.emplace_back(new TestAiPilot(fakeModels.back().get()));
    TestAiPilot* p = fakes.back().get();
    p->side = side;
    EXPECT_GE(aiRegisterPilot(p), 0);
    return p;
  }
  // Matches a part of a line, and looks back as far as the last gConsole.clear().
  static bool printed(const std::string& text) {
    for (const std::string& l : gConsole)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // The unique_ptrs keep each object in place when a vector grows, so pointers given to a test
  // stay good until TearDown.
  std::vector<std::unique_ptr<AircraftType>> types;
  std::vector<std::unique_ptr<DroneModel>> drones;
  std::vector<std::unique_ptr<DronePilot>> pilots;
  std::vector<std::unique_ptr<FakeModel>> fakeModels;
  std::vector<std::unique_ptr<TestAiPilot>> fakes;
};
