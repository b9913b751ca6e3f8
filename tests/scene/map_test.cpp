// The in-flight map's state: zoom and height, contacts and their counts,
// options and which aircraft show.
#include "scene/scene_imports.h"
#include "support/wiring.h"
#include "core/session_flags.h"
#include "scene/refs.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

namespace {

class MapState : public ::testing::Test {
 protected:
  void SetUp() override {
    mpInit();
    mpSetOptions(0, 0);
    mpStoreContact(-1, nullptr, 0, 0, 0, 0);
  }
  void TearDown() override {
    mpShutdown();
    gOwnCountry = 0;
  }
  static void store(int32_t i, int32_t x, int32_t z, int32_t country) {
    WorldVector p = {x, 0, z};
    mpStoreContact(i, &p, 0, 0, country, 0);
  }
};

struct ZoomCase {
  int32_t zoom, height, squares;
};

TEST_F(MapState, ZoomSetsTheHeightAndTheGrid) {
  const ZoomCase kCases[] = {
      {1, 48000000, 12}, {2, 24000000, 4}, {3, 12000000, 0}, {9, 187500, 0}, {10, 120000, 0},
  };
  EXPECT_EQ(gMapHeight, 48000000);
  for (const ZoomCase& c : kCases) {
    svSet(&gMapZoom, c.zoom);
    EXPECT_EQ(gMapHeight, c.height) << c.zoom;
    EXPECT_EQ(mpGridSquares(gMapHeight), c.squares) << c.zoom;
  }
  svSet(&gMapZoom, 11);  // above the range: clamped or refused, never below the minimum height
  EXPECT_GE(gMapHeight, (int32_t)MP_MIN_HEIGHT);
  mpInit();
  EXPECT_EQ(gMapHeight, 48000000);
}

TEST_F(MapState, ANewSweepEmptiesTheOldContacts) {
  store(0, 1, 1, 1);
  store(1, 2, 2, 1);
  store(2, 3, 3, 1);
  store(0, 9, 9, 2);  // a new sweep
  ASSERT_NE(mpContact(0), nullptr);
  EXPECT_EQ(mpContact(0)->country, 2);
  EXPECT_EQ(mpContact(1), nullptr);
  EXPECT_EQ(mpContact(2), nullptr);
  // A skipped index empties the entries passed over.
  store(1, 0, 0, 1);
  store(5, 0, 0, 1);
  store(3, 0, 0, 1);  // lower again: a new sweep
  EXPECT_EQ(mpContact(5), nullptr);
  EXPECT_EQ(mpContact(1), nullptr);
  // An index outside the table clears it.
  mpStoreContact(400, nullptr, 0, 0, 1, 0);
  EXPECT_EQ(mpContact(3), nullptr);
  store(399, 0, 0, 1);
  store(0, 0, 0, 1);  // after 399 comes 0: the sweep goes on
  EXPECT_NE(mpContact(399), nullptr);
  store(0, 0, 0, 2);  // 0 again: a new sweep
  EXPECT_EQ(mpContact(399), nullptr);
}

struct SquareCase {
  int32_t coordinate, index;
};

TEST_F(MapState, SquaresDoNotFoldAroundTheOrigin) {
  const SquareCase kCases[] = {
      {0, 10}, {5000000, 10}, {-5000000, 9}, {-1, 9}, {MP_SQUARE, 11}, {-MP_SQUARE, 9}, {-MP_SQUARE - 1, 8},
      {-10 * MP_SQUARE, 0}, {10 * MP_SQUARE, -1}, {-10 * MP_SQUARE - 1, -1}, {INT32_MIN, -1}, {INT32_MAX, -1},
  };
  for (const SquareCase& c : kCases) EXPECT_EQ(mpSquareIndex(c.coordinate), c.index) << c.coordinate;
  store(0, 5000000, 0, 1);
  store(1, -5000000, 0, 1);
  store(2, -5000000, 0, 3);
  store(3, 0, 0, 7);  // no such country: not counted
  static int32_t counts[4][MP_SQUARES][MP_SQUARES];
  mpCountContacts(counts);
  EXPECT_EQ(counts[0][10][10], 1);
  EXPECT_EQ(counts[0][9][10], 1);
  EXPECT_EQ(counts[2][9][10], 1);
}

TEST_F(MapState, RangesAndAircraftOnTheMap) {
  mpSetRadarRange(2, 30000);
  mpSetRadarRange(7, 1);
  mpSetRadarRange(-1, 1);
  EXPECT_EQ(mpGetRadarRange(2), 30000);
  EXPECT_EQ(mpGetRadarRange(0), -1);
  EXPECT_EQ(mpGetRadarRange(7), -1);
  SceneNode node{};
  EXPECT_EQ(mpPlaneVisibleOnMap(&node), 1);  // not an aircraft
  node.flags = OB_NODE_AIRCRAFT;
  EXPECT_EQ(mpPlaneVisibleOnMap(&node), 0);  // no owner
  int32_t dummy = 0;
  node.owner = obRefNew(&dummy);
  gOwnCountry = 1;
  ProgramWiring wiring;
  SceneImports scene = gSceneImports;
  scene.planeCountry = [](const SceneNode* n) { return n->position.x; };
  obSetImports(&scene);
  node.position = {1, 5000, 0};
  EXPECT_EQ(mpPlaneVisibleOnMap(&node), 0);
  mpSetOptions(0, MP_SHOW_OWN);
  EXPECT_EQ(mpPlaneVisibleOnMap(&node), 1);
  node.position = {2, 5000, 0};  // another country's
  EXPECT_EQ(mpPlaneVisibleOnMap(&node), 0);
  mpSetOptions(6000, MP_SHOW_OTHER);
  EXPECT_EQ(mpPlaneVisibleOnMap(&node), 0);  // below the threshold
  mpSetOptions(4000, MP_SHOW_OTHER);
  EXPECT_EQ(mpPlaneVisibleOnMap(&node), 1);
  obRefFree(node.owner);
}

}  // namespace
