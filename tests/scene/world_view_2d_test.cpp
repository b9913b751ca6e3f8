// The generated world as the 2D client draws it: the views through the span
// rasteriser into the 2D display's surface, taken as the program's
// screenshot. The same places as the 3D views' pictures: flying over the
// terrain, at field 1, noon and night, and the map; each with a small
// reference picture in tests/scene/reference/ (TV_UPDATE_REFERENCES=1).
#include "support/reference_picture.h"
#include "support/scratch_dir.h"
#include "world_fixture.h"
#include "core/statevar.h"
#include "display2d/display2d.h"
#include "render/pixel_format.h"
#include "scene/map.h"
#include "scene/parts.h"
#include "scene/scene.h"

#include <cmath>
#include <fstream>
#include <string>

namespace {

ShotFrame screenshot() { return worldScreenshot("shot2d_"); }

class WorldView2D : public WorldFixture {
 protected:
  void SetUp() override { openWorld(TV_GAME_DIR, "tvawt3", 640, 480, true); }
  void TearDown() override { closeWorld(); }
  ScratchDir scratch;
};

// North at 1,500 feet over the south coast, the nose 10 degrees down: sky
// above the horizon where the pitch puts it, land and sea below.
TEST_F(WorldView2D, FlyingOverTheTerrain) {
  place(cellCentre(2), 180000, cellCentre(-31), 0, -1820);
  drawFrame();
  ShotFrame f = screenshot();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  // The sky dome's three colours, from the haze at the horizon up.
  uint32_t sky[3];
  for (int k = 0; k < 3; k++) sky[k] = rgbOfScene(coApplyRamp(obFindPart(gStandard.sky, k + 1)->color & 0xFFFFFF));
  auto isSky = [&](uint32_t p) {
    return shotDistance(p, sky[0]) <= 12 || shotDistance(p, sky[1]) <= 12 || shotDistance(p, sky[2]) <= 12;
  };
  for (int32_t x = 0; x < 640; x += 64) EXPECT_TRUE(isSky(f.at(x, 2))) << "sky at the top, column " << x;
  // The horizon: the first row from the top that is not the sky, up the middle.
  int32_t horizon = -1;
  for (int32_t y = 0; y < 480 && horizon < 0; y++)
    if (!isSky(f.at(320, y))) horizon = y;
  const int32_t expected = 240 - (int32_t)std::lround(320 * std::tan(10 * 3.14159265 / 180));
  EXPECT_NEAR(horizon, expected, 6) << "the horizon where the pitch puts it";
  const GroundCounts ground = countGround(f, expected + 20, sky[0]);
  EXPECT_EQ(ground.black, 0) << "black ground";
  EXPECT_GT(ground.land, 1000) << "no land below the horizon";
  EXPECT_GT(ground.sea, 100) << "no sea below the horizon";
  checkReferencePicture(f, "tests/scene/reference", "flight_2d");
}

// The span rasteriser writes only what changed: the same frame again
// writes nothing, a small turn of the head rewrites a part of the screen.
TEST_F(WorldView2D, AFrameDrawnAgainWritesOnlyWhatChanged) {
  place(cellCentre(2), 180000, cellCentre(-31), 0, -1820);
  drawFrame();
  EXPECT_GT(rsPixelsWritten(vwGetViewport(0)), 640 * 480 / 2);
  drawFrame();
  EXPECT_EQ(rsPixelsWritten(vwGetViewport(0)), 0);
  place(cellCentre(2), 180000, cellCentre(-31), 60, -1820);
  drawFrame();
  const int32_t written = rsPixelsWritten(vwGetViewport(0));
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 640 * 480);
}

// From 300 feet above field 1 looking north 15 degrees down: the runway's
// grey ahead, grass around it.
TEST_F(WorldView2D, FromTheTowerOfFieldOne) {
  const int32_t cx = 0, cz = -4;
  int32_t ground = trCodeHeight(gTerrainMap[4 * ((cx & 0xFF) << 8 | (cz & 0xFF)) + 1]);
  place(cellCentre(cx), ground + 36000, cellCentre(cz) - 400000, 0, -2730);
  drawFrame();
  ShotFrame f = screenshot();
  ASSERT_EQ(f.width, 640);
  int grass = 0;
  for (int32_t y = 160; y < 480; y += 2)
    for (int32_t x = 0; x < 640; x += 2) {
      uint32_t p = f.at(x, y);
      grass += shotChannel(p, 1) > shotChannel(p, 0) + 12;
    }
  EXPECT_GT(grass, 200) << "no grass around the field";
  checkReferencePicture(f, "tests/scene/reference", "tower_2d");
}

TEST_F(WorldView2D, NoonAndNight) {
  ShotFrame noon, night;
  noonAndNight(screenshot, &noon, &night);
}

// The map over field 1: the height map in the port's own picture, shown in
// the spans of colour 2, with the grid and the viewer's marker over it.
TEST_F(WorldView2D, TheMapOverFieldOne) {
  ShotFrame f = mapOverFieldOne(screenshot);
  if (f.width == 640) checkReferencePicture(f, "tests/scene/reference", "map_2d");
}

}  // namespace
