// The program's own frame of the generated world, taken as its screenshot:
// a camera flying over the terrain and one standing at field 1, at noon and
// at night. Each view also has a small reference picture in
// tests/scene/reference/ (regenerate with TV_UPDATE_REFERENCES=1).
#include "support/reference_picture.h"
#include "support/scratch_dir.h"
#include "world_fixture.h"
#include "render/pixel_format.h"
#include "scene/scene.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Frame = ShotFrame;

int channel(uint32_t p, int k) { return shotChannel(p, k); }
int distance(uint32_t a, uint32_t b) { return shotDistance(a, b); }

// The program's screenshot of the page shown.
Frame screenshot() {
  EXPECT_EQ(grFlip(), 0);
  return worldScreenshot("shot");
}

void checkReference(const Frame& f, const char* name) { checkReferencePicture(f, "tests/scene/reference", name); }

class WorldView : public WorldFixture {
 protected:
  void SetUp() override { openWorld(TV_GAME_DIR, "tvawt3"); }
  void TearDown() override { closeWorld(); }
  ScratchDir scratch;
};

// Flying north at 1,500 feet over the south coast of the main island, the
// nose 10 degrees down: the horizon stands focal x tan(10 degrees) above the
// centre (the field of view is 90 degrees, so the focal length is 320).
TEST_F(WorldView, FlyingOverTheTerrain) {
  const int16_t pitch = -1820;  // 10 degrees down
  place(cellCentre(2), 180000, cellCentre(-31), 0, pitch);
  drawFrame();
  Frame f = screenshot();
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  const uint32_t sky = rgbOfScene(gSky.skyColor);
  // Sky at the top, on every column.
  for (int32_t x = 0; x < 640; x += 64) EXPECT_LE(distance(f.at(x, 2), sky), 12) << "sky at the top, column " << x;
  // The horizon: below the last row of sky up the middle (clouds may stand
  // above it), with the haze of the horizon band a few rows thick.
  int32_t horizon = -1;
  for (int32_t y = 479; y >= 0 && horizon < 0; y--)
    if (distance(f.at(320, y), sky) <= 12) horizon = y + 1;
  const int32_t expected = 240 - (int32_t)std::lround(320 * std::tan(10 * 3.14159265 / 180));
  EXPECT_NEAR(horizon, expected, 8) << "the horizon where the pitch puts it";
  // Below it the ground: not sky, not black, and with land (green over red)
  // and sea (blue over red) in it.
  const GroundCounts ground = countGround(f, expected + 20, sky);
  EXPECT_EQ(ground.black, 0) << "black ground";
  EXPECT_LT(ground.sky, 50) << "the ground is missing";
  EXPECT_GT(ground.land, 1000) << "no land below the horizon";
  EXPECT_GT(ground.sea, 100) << "no sea below the horizon";
  checkReference(f, "flight");
}

// From 300 feet above field 1, south of its runway, looking north 15
// degrees down: the runway's grey lies ahead (a cell is 4,369 feet).
TEST_F(WorldView, FromTheTowerOfFieldOne) {
  const int32_t cx = 0, cz = -4;  // field 1 in tools/terrain/tvawt3.txt
  int32_t ground = trCodeHeight(gTerrainMap[4 * ((cx & 0xFF) << 8 | (cz & 0xFF)) + 1]);
  place(cellCentre(cx), ground + 36000, cellCentre(cz) - 400000, 0, -2730);
  drawFrame();
  Frame f = screenshot();
  ASSERT_EQ(f.width, 640);
  const uint32_t sky = rgbOfScene(gSky.skyColor);
  EXPECT_LE(distance(f.at(320, 2), sky), 12) << "sky at the top";
  int runway = 0, grass = 0;
  for (int32_t y = 160; y < 480; y += 2)
    for (int32_t x = 0; x < 640; x += 2) {
      uint32_t p = f.at(x, y);
      int r = channel(p, 0), g = channel(p, 1), b = channel(p, 2);
      runway += std::abs(r - g) < 10 && std::abs(g - b) < 14 && r > 35 && r < 160;
      grass += g > r + 12;
    }
  EXPECT_GT(runway, 500) << "no runway in front of the tower";
  EXPECT_GT(grass, 200) << "no grass around the runway";
  checkReference(f, "tower");
}

// The same view of the upper sky at noon and at night: the night is darker
// and shows stars, the day none.
TEST_F(WorldView, NoonAndNight) {
  Frame noon, night;
  noonAndNight(screenshot, &noon, &night);
  if (HasFatalFailure()) return;
  const uint32_t sky = rgbOfScene(gSky.skyColor);
  int stars = 0;
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 640; x++) {
      uint32_t p = night.at(x, y);
      stars += channel(p, 0) + channel(p, 1) + channel(p, 2) > 3 * std::max({channel(sky, 0), channel(sky, 1), channel(sky, 2)}) + 90;
    }
  EXPECT_GT(stars, 5) << "no stars in the night sky";
  int noonStars = 0;
  const uint32_t noonSky = noon.at(320, 2);
  for (int32_t y = 0; y < 200; y++)
    for (int32_t x = 0; x < 640; x++) noonStars += distance(noon.at(x, y), noonSky) > 60;
  EXPECT_EQ(noonStars, 0) << "stars by day";
}

// The map over field 1 at zoom 2: the terrain below as the height map, the
// grid in grey with its square numbers, field numbers and the viewer's
// white marker in the middle.
TEST_F(WorldView, TheMapOverFieldOne) {
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);  // as the display's start sets them
  Frame f = mapOverFieldOne(screenshot);
  if (f.width != 640) return;
  const uint32_t marker = coApplyRamp(coGetColor(5));
  // The marker: white strokes 4 to 12 pixels above the centre.
  int markerPixels = 0;
  for (int32_t y = 240 - 13; y <= 240 - 3; y++)
    for (int32_t x = 318; x <= 322; x++) markerPixels += distance(f.at(x, y), rgbOfScene(marker)) <= 24;
  EXPECT_GE(markerPixels, 6) << "no marker at the centre";
  checkReference(f, "map");
}

}  // namespace
