// The program's own frame of the generated world, taken as its screenshot:
// a camera flying over the terrain and one standing at field 1, at noon and
// at night. Each view also has a small reference picture in
// tests/scene/reference/ (regenerate with TV_UPDATE_REFERENCES=1).
#include "support/scratch_dir.h"
#include "world_fixture.h"
#include "render/pixel_format.h"
#include "scene/scene.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Frame {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, row 0 the top
  uint32_t at(int32_t x, int32_t y) const { return rgb[(size_t)y * width + x]; }
};

int channel(uint32_t p, int k) { return (int)(p >> (16 - 8 * k) & 0xFF); }
int distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int k = 0; k < 3; k++) d = std::max(d, std::abs(channel(a, k) - channel(b, k)));
  return d;
}
uint32_t rgbOfScene(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

// The program's screenshot of the page shown: a 16-bit 5:6:5 bitmap, rows bottom-up.
Frame screenshot() {
  EXPECT_EQ(grFlip(), 0);
  EXPECT_EQ(grSaveScreenshot("shot.bmp"), 0);
  if (const char* keep = getenv("TV_KEEP_SHOTS")) {
    static int n;
    std::ifstream src("shot.bmp", std::ios::binary);
    std::ofstream(std::string(keep) + "/shot" + std::to_string(n++) + ".bmp", std::ios::binary) << src.rdbuf();
  }
  std::ifstream in("shot.bmp", std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Frame out;
  if (f.size() < 66) return out;
  out.width = (int32_t)(f[18] | f[19] << 8), out.height = (int32_t)(f[22] | f[23] << 8);
  out.rgb.resize((size_t)out.width * out.height);
  for (int32_t y = 0; y < out.height; y++)
    for (int32_t x = 0; x < out.width; x++) {
      size_t at = 66 + ((size_t)(out.height - 1 - y) * out.width + x) * 2;
      uint32_t p = (uint32_t)f[at] | (uint32_t)f[at + 1] << 8;
      uint32_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
      out.rgb[(size_t)y * out.width + x] = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    }
  return out;
}

double meanBrightness(const Frame& f) {
  double s = 0;
  for (uint32_t p : f.rgb) s += channel(p, 0) + channel(p, 1) + channel(p, 2);
  return s / (3.0 * f.rgb.size());
}

// A 64 x 48 average of the frame, the reference's size.
std::vector<uint8_t> shrink(const Frame& f) {
  std::vector<uint8_t> out(64 * 48 * 3);
  int32_t bw = f.width / 64, bh = f.height / 48;
  for (int32_t by = 0; by < 48; by++)
    for (int32_t bx = 0; bx < 64; bx++)
      for (int k = 0; k < 3; k++) {
        int sum = 0;
        for (int32_t y = 0; y < bh; y++)
          for (int32_t x = 0; x < bw; x++) sum += channel(f.at(bx * bw + x, by * bh + y), k);
        out[(by * 64 + bx) * 3 + k] = (uint8_t)(sum / (bw * bh));
      }
  return out;
}

// Compares with the reference picture (PPM), or writes it when asked to.
void checkReference(const Frame& f, const char* name) {
  std::vector<uint8_t> small = shrink(f);
  const char* root = getenv("TV_SOURCE_DIR");
  std::string path = std::string(root ? root : ".") + "/tests/scene/reference/" + name + ".ppm";
  if (getenv("TV_UPDATE_REFERENCES")) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n64 48\n255\n";
    out.write((const char*)small.data(), (std::streamsize)small.size());
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no reference picture " << path << " (TV_UPDATE_REFERENCES=1 writes it)";
  std::string magic;
  int w, h, maxValue;
  in >> magic >> w >> h >> maxValue;
  in.get();
  std::vector<uint8_t> ref(64 * 48 * 3);
  in.read((char*)ref.data(), (std::streamsize)ref.size());
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(w * h, 64 * 48);
  int far = 0;
  double total = 0;
  for (size_t i = 0; i < ref.size(); i++) {
    int d = std::abs((int)ref[i] - (int)small[i]);
    total += d;
    far += d > 40;
  }
  EXPECT_LT(total / ref.size(), 10.0) << name << ": the frame drifted from its reference picture";
  EXPECT_LT(far, (int)ref.size() / 20) << name;
}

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
  int land = 0, sea = 0, black = 0, skyBelow = 0;
  for (int32_t y = expected + 20; y < 480; y += 2)
    for (int32_t x = 0; x < 640; x += 2) {
      uint32_t p = f.at(x, y);
      int r = channel(p, 0), g = channel(p, 1), b = channel(p, 2);
      black += r + g + b < 30;
      skyBelow += distance(p, sky) <= 6;
      land += (g > r + 10 && g > b) || (r > b + 20 && g > b + 10);  // grass or sand
      sea += b > r + 20 && b >= g;
    }
  EXPECT_EQ(black, 0) << "black ground";
  EXPECT_LT(skyBelow, 50) << "the ground is missing";
  EXPECT_GT(land, 1000) << "no land below the horizon";
  EXPECT_GT(sea, 100) << "no sea below the horizon";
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
  place(cellCentre(2), 180000, cellCentre(-40), 0, 8192);  // 45 degrees up: the upper sky
  // The sky colours follow the sun one frame later: two frames each.
  vwSetClock(12, 0, 0);
  drawFrame();
  drawFrame();
  Frame noon = screenshot();
  vwSetClock(0, 30, 0);
  drawFrame();
  drawFrame();
  Frame night = screenshot();
  ASSERT_FALSE(noon.rgb.empty());
  ASSERT_FALSE(night.rgb.empty());
  EXPECT_LT(meanBrightness(night), meanBrightness(noon) / 2);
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
  const int32_t cx = 0, cz = -4;  // field 1
  place(cellCentre(cx), 36000, cellCentre(cz), 0, 0);
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);  // as the display's start sets them
  mpInit();
  svSet(&gMapZoom, 2);
  ASSERT_EQ(mpToggle(), 0);
  ASSERT_NE(mpViewNode(0), nullptr);
  // In flight the cockpit puts view 0 on the map's node; here the test does.
  vwSetFixedCamera(0, mpViewNode(0), nullptr, nullptr);
  vwUpdateViews();
  drawFrame();
  Frame f = screenshot();
  mpToggle();
  mpShutdown();
  ASSERT_EQ(f.width, 640);
  const uint32_t grid = coApplyRamp(coGetColor(4)), marker = coApplyRamp(coGetColor(5));
  int gridPixels = 0, land = 0, sea = 0;
  for (int32_t y = 0; y < 480; y++)
    for (int32_t x = 0; x < 640; x++) {
      uint32_t p = f.at(x, y);
      gridPixels += distance(p, rgbOfScene(grid)) <= 12;
      int r = channel(p, 0), g = channel(p, 1), b = channel(p, 2);
      land += g > b && g > 40;
      sea += b > r + 20 && b > g;
    }
  EXPECT_GT(gridPixels, 2 * 480) << "no grid lines";
  EXPECT_GT(land, 2000) << "no land on the map";
  EXPECT_GT(sea, 2000) << "no sea on the map";
  // The marker: white strokes 4 to 12 pixels above the centre.
  int markerPixels = 0;
  for (int32_t y = 240 - 13; y <= 240 - 3; y++)
    for (int32_t x = 318; x <= 322; x++) markerPixels += distance(f.at(x, y), rgbOfScene(marker)) <= 24;
  EXPECT_GE(markerPixels, 6) << "no marker at the centre";
  checkReference(f, "map");
}

}  // namespace
