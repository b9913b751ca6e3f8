// The start of flight at the field's spawn node: the row of the node chosen
// by aircraft kind and easy mode, its position and heading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fly_fixture.h"
#include "model_support.h"
#include "scene/nodes.h"

namespace {

class SpawnStart : public FlyTest {
 protected:
  void TearDown() override {
    for (SceneModel* m : models_) obFreeObject(m);
    models_.clear();
    FlyTest::TearDown();
  }
  // A spawn node of that name at the world position, linked into the world.
  void node(const char* name, int32_t x, int32_t y, int32_t z) {
    std::string text = std::string("node ") + name + " kind 7 at " + std::to_string(x) + " " + std::to_string(y) +
                       " " + std::to_string(z) + "\n box 0 0 0 10 10 10\nend\n";
    SceneModel* m = convertText(text, name);
    ASSERT_NE(m, nullptr);
    obLinkObject(m);
    models_.push_back(m);
  }
  std::vector<SceneModel*> models_;
};

TEST_F(SpawnStart, RowByKindAndEasyMode) {
  struct Case {
    const char* name;
    const char* type;
    int32_t options;
    std::vector<const char*> nodes;  // nodes of field 1, index 0, at x = 120 x (position in the list + 1)
    const char* chosen;
    double x;  // feet
  } cases[] = {
      {"a fighter", "SPIT5", 0, {"F01E100", "F01E000"}, "F01E000", -2},
      {"a bomber", "B17", 0, {"F01E000", "F01E100"}, "F01E100", -2},
      {"a bomber without its row", "B17", 0, {"F01E000"}, "F01E000", -1},
      {"a fighter in easy mode", "SPIT5", 1, {"F01E000", "F01E200"}, "F01E200", -2},
      {"a bomber in easy mode", "B17", 1, {"F01E100", "F01E300"}, "F01E300", -2},
      {"easy mode without its row", "B17", 1, {"F01E100"}, "F01E100", -1},
      {"no node: the plain row's name", "SPIT5", 0, {}, "F01E000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (SceneModel* m : models_) obFreeObject(m);
    models_.clear();
    for (size_t i = 0; i < c.nodes.size(); i++) node(c.nodes[i], (int32_t)(120 * (i + 1)), 0, 240);
    ASSERT_EQ(fmSetStartField(1, 0), 0);
    fmSetFlightOptions(c.options);
    fmSetPlaneNumber(fcFindPlaneType(c.type));
    fmSetAirStartAltitude(0);
    ASSERT_EQ(fcStartFlightNow(), 0);
    EXPECT_STREQ(gNextFlight.spawnPointName, c.chosen);
    EXPECT_DOUBLE_EQ(gFmFlight.startPosition[0], c.x);
    if (c.x != 0) {
      EXPECT_DOUBLE_EQ(gFmFlight.startPosition[1], 2.0);
    }
  }
  fmSetFlightOptions(0);
}

TEST_F(SpawnStart, FieldAndIndexNameTheNode) {
  node("F03E007", 360, 0, -1200);
  ASSERT_EQ(fmSetStartField(3, 7), 0);
  fmSetPlaneNumber(fcFindPlaneType("SPIT5"));
  fmSetAirStartAltitude(0);
  ASSERT_EQ(fcStartFlightNow(), 0);
  EXPECT_STREQ(gNextFlight.spawnPointName, "F03E007");
  EXPECT_DOUBLE_EQ(gFmFlight.startPosition[0], -3.0);
  EXPECT_DOUBLE_EQ(gFmFlight.startPosition[1], -10.0);
}

TEST_F(SpawnStart, TheSpawnPointsEyePointFacesTheAircraftDownTheRunway) {
  // A field's spawn point is a marker: its eye point (part 151) runs from
  // the place along the runway. The aircraft stands there facing that way.
  struct Case {
    const char* what;
    int32_t dx, dz;  // the eye point's direction, world units
    double heading;  // radians, as the record holds it
  } cases[] = {
      {"a runway along x", 1000, 0, 3.14159 / 2},
      {"the other end of it", -1000, 0, -3.14159 / 2},
      {"a runway along z", 0, 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (SceneModel* m : models_) obFreeObject(m);
    models_.clear();
    std::string text = "node F01E000 kind 0 flags 4 at 2400 360 -1200\n poly 0 0 0 " + std::to_string(c.dx) +
                       " 0 " + std::to_string(c.dz) + " " + (c.dz ? "100 0 0" : "0 0 100") +
                       " part 151 flags 14 color 0xFF000000\nend\n";
    SceneModel* m = convertText(text, "F01E000");
    ASSERT_NE(m, nullptr);
    obLinkObject(m);
    models_.push_back(m);
    ASSERT_EQ(fmSetStartField(1, 0), 0);
    fmSetPlaneNumber(fcFindPlaneType("SPIT5"));
    fmSetAirStartAltitude(0);
    ASSERT_EQ(fcStartFlightNow(), 0);
    EXPECT_DOUBLE_EQ(gFmFlight.startPosition[0], -20.0);
    EXPECT_DOUBLE_EQ(gFmFlight.startPosition[1], -10.0);
    EXPECT_NEAR(gFmFlight.startAttitude[2], c.heading, 0.001);
  }
}

TEST_F(SpawnStart, SpawnNameOfABomberNeedsItsNode) {
  struct Case {
    int32_t bomber;
    bool node;
    const char* name;
  } cases[] = {{0, false, "F03E007"}, {0, true, "F03E007"}, {1, false, "F03E007"}, {1, true, "F03E107"}};
  for (const Case& c : cases) {
    for (SceneModel* m : models_) obFreeObject(m);
    models_.clear();
    if (c.node) node("F03E107", 0, 0, 0);
    gOwnPlane.IsBomber = c.bomber;
    ASSERT_EQ(fmSetStartField(3, 7), 0);
    EXPECT_STREQ(gNextFlight.spawnPointName, c.name) << c.bomber << " " << c.node;
  }
}

}  // namespace
