// Collisions with solid objects of the scene, flown through the flight
// laboratory's code: a wall pushes the aircraft back, another aircraft's
// node loses it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "flight/chute.h"
#include "flight/collide.h"
#include "flight/coords.h"
#include "flight/fm_state.h"
#include "flight/plane_record.h"
#include "air_start.h"
#include "lab.h"
#include "model_support.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "core/session_flags.h"

namespace {

class Collisions : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(TV_GAME_DIR);
    ASSERT_EQ(obGridInit(), 1);
  }
  void TearDown() override {
    for (SceneModel* m : models_) {
      obGridRemove(obFirstNode(m));
      obFreeObject(m);
    }
    gFlightFlags = 0;
  }

  // An air start, moved to the middle of a grid cell: the solids near the
  // aircraft are looked for in the one cell that holds it.
  void startInCell(double altitude, double mph) {
    airStart("SPIT5", altitude, mph);
    gOwnPlane.position[0] = -(1 << 18) / 120.0;
    gOwnPlane.position[1] = (1 << 18) / 120.0 - 300;
  }

  // A model from the text, linked, its first node filed in the grid's cell.
  SceneNode* place(const std::string& text, const char* name) {
    SceneModel* m = convertText(text, name);
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    obLinkObject(m);
    models_.push_back(m);
    EXPECT_EQ(obGridInsert(0, obFirstNode(m)), 1);
    return obFirstNode(m);
  }

  // Flies the seconds; the lowest forward speed on the way (ft/s).
  double fly(double seconds) {
    LabRow row{};
    double slowest = 1e9;
    for (int n = 1; n <= (int)(seconds / 0.04); n++) {
      labStep(n * 0.04, &row);
      slowest = std::min(slowest, gOwnPlane.velocity[1]);
    }
    return slowest;
  }

  std::vector<SceneModel*> models_;
};

}  // namespace

TEST_F(Collisions, AWallAheadPushesTheAircraftBack) {
  startInCell(1000, 200);
  double clear = fly(3);
  startInCell(1000, 200);
  int32_t at[3];
  double ahead[3] = {gOwnPlane.position[0], gOwnPlane.position[1] + 400, gOwnPlane.position[2]};
  fmFeetToWorld(ahead, at);
  std::string text = "node WALL kind 8 radius 20000 at " + std::to_string(at[0]) + " " + std::to_string(at[1]) + " " +
                     std::to_string(at[2]) + "\n box -12000 -12000 -200 12000 12000 200\nend\n";
  ASSERT_NE(place(text, "WALL"), nullptr);
  double walled = fly(3);
  EXPECT_LT(walled, clear - 20);
  EXPECT_EQ(gFmFlight.crashed, 0);  // a solid pushes, it does not end the flight
}

TEST_F(Collisions, AnotherAircraftLosesThePlaneWhenCollisionsCount) {
  struct Case {
    const char* name;
    int32_t flightFlags;
    const char* nodeFlags;
    bool chute;
    int reason;
  } cases[] = {
      {"collisions on", kFlightPlaneCollisions, "0x10000", false, 9},
      {"collisions off", 0, "0x10000", false, 0},
      {"node left out", kFlightPlaneCollisions, "0x90000", false, 0},
      {"pilot under the parachute", kFlightPlaneCollisions, "0x10000", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gFlightFlags = 0;
    startInCell(3000, 200);
    gFlightFlags = c.flightFlags;
    gChuteActive = c.chute;
    int32_t at[3];
    fmFeetToWorld(gOwnPlane.position, at);
    std::string text = std::string("node BANDIT kind 8 flags ") + c.nodeFlags + " radius 30000 at " +
                       std::to_string(at[0]) + " " + std::to_string(at[1]) + " " + std::to_string(at[2]) +
                       "\n box -600 -200 -600 600 200 600\nend\n";
    SceneNode* bandit = place(text, "BANDIT");
    ASSERT_NE(bandit, nullptr);
    fmSolidCollisions();
    gChuteActive = 0;
    EXPECT_EQ(gFmFlight.crashed ? gFmFlight.crashReason : 0, c.reason);
    obGridRemove(bandit);
  }
}
