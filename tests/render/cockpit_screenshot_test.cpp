// The front cockpit view of an offline flight on the OpenGL device (Mesa,
// SDL's off-screen driver) at both screen sizes: the panel over the 3D view
// with its needles where the gauges put them, the airspeed needle following
// the airspeed, and a flight in a climbing turn compared with a reference
// picture per size, with no world showing through the dials' faces.
//
// TV_UPDATE_COCKPIT_REFERENCE=1 writes the reference pictures anew into
// tests/render/reference/ (look at them before committing).
#include "shell/shell_fixture.h"

#include "core/config.h"
#include "flight/flight.h"
#include "flight/flight_start.h"
#include "flight/fly_step.h"
#include "flight/flight_input.h"
#include "flight/gauges.h"
#include "core/session_flags.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_device.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_surface.h"
#include "render/cockpit.h"
#include "ui/console_lines.h"
#include "render/device.h"
#include "render/font_atlas.h"
#include "render/image.h"
#include "scene/nodes.h"
#include "support/png_write.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "core/alloc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Size {
  int32_t width, height;
};

class CockpitScreenshot : public ShellTest, public ::testing::WithParamInterface<Size> {
 protected:
  CockpitScreenshot() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gTitleLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/title.dll").c_str());
    pfResetDisplay();
    uiCreateDialogFonts(640);
    std::filesystem::copy(std::string(TV_GAME_DIR) + "/cockpits", "cockpits");
  }
  ~CockpitScreenshot() override {
    ssShutdown();
    pfSetDeviceBackend(nullptr);
    pfResFree(gTitleLibrary);
    gTitleLibrary = 0;
    uiDeleteFonts();
  }
  // The screen of the parameter's size in the video settings, on a device
  // that has OpenGL 3.3.
  void useScreenSize() {
    VideoConfig video;
    cfReadVideo(&video);
    video.width = GetParam().width, video.height = GetParam().height;
    ASSERT_EQ(cfWriteVideo(&video), 0);
    ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  }
  // The aircraft data, the gunsights and the data kit's generated terrain,
  // the offline sessions' default.
  static void useFlightData() {
    for (const char* f : {"MISC.BIN", "tvawt3.trn", "tvawt3.TEX"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + f, f);
    for (const auto& e : std::filesystem::directory_iterator(TV_GAME_DIR))
      if (e.path().extension() == ".gst") std::filesystem::copy_file(e.path(), e.path().filename());
  }
  // An offline session at the parameter's size with the flight data, the
  // Spitfire chosen for the next flight.
  void startSpitfireSession() {
    ASSERT_NO_FATAL_FAILURE(useScreenSize());
    useFlightData();
    ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
    apDestroyConsole();  // the panel alone: the console would lie over its lower edge
    fmSetPlaneNumber(fcFindPlaneType("SPIT5"));
  }
  std::vector<uint32_t> frame() {
    EXPECT_EQ(ssFrame(), 0);
    int32_t w = 0, h = 0;
    const uint32_t* shown = pfLastPresented(gMainWindow, &w, &h);
    EXPECT_EQ(w, GetParam().width);
    EXPECT_EQ(h, GetParam().height);
    return shown && w == GetParam().width ? std::vector<uint32_t>(shown, shown + (size_t)w * h) : std::vector<uint32_t>();
  }
};

// Pixels whose colours differ by more than 24 in a channel.
size_t apart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width, int32_t x0, int32_t y0,
             int32_t x1, int32_t y1) {
  size_t n = 0;
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++) {
      size_t i = (size_t)y * width + x;
      for (int shift : {0, 8, 16})
        if (std::abs((int)(a[i] >> shift & 0xFF) - (int)(b[i] >> shift & 0xFF)) > 24) {
          n++;
          break;
        }
    }
  return n;
}

std::string referencePath(const Size& s) {
  return std::string(getenv("TV_SOURCE_DIR")) + "/tests/render/reference/cockpit_front_" + std::to_string(s.width) +
         ".pcx";
}

// The frame as an 8-bit picture with its palette: the 256 commonest
// colours, the others taking the nearest of them.
void writeReference(const std::string& path, const std::vector<uint32_t>& f, const Size& s) {
  std::map<uint32_t, size_t> counts;
  for (uint32_t p : f) counts[p]++;
  std::vector<std::pair<size_t, uint32_t>> byCount;
  for (const auto& [colour, n] : counts) byCount.push_back({n, colour});
  std::sort(byCount.begin(), byCount.end(), std::greater<>());
  std::vector<uint32_t> colours;
  for (size_t c = 0; c < byCount.size() && c < 256; c++) colours.push_back(byCount[c].second);
  std::map<uint32_t, uint8_t> index;
  for (const auto& [colour, n] : counts) {
    long best = -1;
    uint8_t k = 0;
    for (size_t c = 0; c < colours.size(); c++) {
      long d = 0;
      for (int shift : {0, 8, 16}) {
        long e = (long)(colours[c] >> shift & 0xFF) - (long)(colour >> shift & 0xFF);
        d += e * e;
      }
      if (best < 0 || d < best) best = d, k = (uint8_t)c;
    }
    index[colour] = k;
  }
  std::vector<uint8_t> pixels(f.size());
  for (size_t i = 0; i < f.size(); i++) pixels[i] = index[f[i]];
  BmColor palette[256] = {};
  for (size_t c = 0; c < colours.size(); c++)
    palette[c] = BmColor{(uint16_t)((colours[c] >> 16 & 0xFF) << 8), (uint16_t)((colours[c] >> 8 & 0xFF) << 8),
                         (uint16_t)((colours[c] & 0xFF) << 8)};
  ASSERT_EQ(bmWritePcx(path.c_str(), pixels.data(), s.width, s.height, palette), 1);
}

std::vector<uint32_t> readReference(const std::string& path) {
  BmColor palette[256];
  int32_t w = 0, h = 0;
  uint8_t* pixels = bmReadPcxFile(path.c_str(), palette, &w, &h);
  std::vector<uint32_t> out;
  if (!pixels) return out;
  for (int32_t i = 0; i < w * h; i++) {
    const BmColor& c = palette[pixels[i]];
    out.push_back((uint32_t)(c.red >> 8) << 16 | (uint32_t)(c.green >> 8) << 8 | (uint32_t)(c.blue >> 8));
  }
  utFree(pixels);
  return out;
}

TEST_P(CockpitScreenshot, TheFrontViewShowsThePanelWithTheGaugesNeedles) {
  const Size s = GetParam();
  ASSERT_NE(gTitleLibrary, 0u);
  ASSERT_NO_FATAL_FAILURE(useScreenSize());
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  ASSERT_NE(rnGetDevice(), nullptr);
  apDestroyConsole();  // the panel alone: the console would lie over its lower edge
  ckLoadArt("F6F5");
  ASSERT_STREQ(ckLoadedArt(), "F6F5");

  GaugeValues[kGaugeAirspeed] = 200;
  GaugeValues[kGaugeAltitude] = 12345;
  GaugeValues[kGaugeClimb] = 1000;
  GaugeValues[kGaugeHeading] = 90;
  GaugeValues[kGaugeFuel] = 75;
  GaugeValues[kGaugeOilPressure] = 60;
  GaugeValues[kGaugeEngineTemp] = 150;
  GaugeValues[kGaugeLeftWheel] = GaugeValues[kGaugeRightWheel] = 1;
  const std::vector<uint32_t> shot = frame();
  ASSERT_FALSE(shot.empty());

  // The 3D view (the world, which moves from frame to frame) shows through
  // above the panel; the panel's grey below. The fighters' panel colour
  // #3C4248 as 16-bit pixels keep it.
  const uint32_t kPanel = 0x39424Au;
  auto at = [&](int32_t x, int32_t y) { return shot[(size_t)(y * s.width / 640) * s.width + x * s.width / 640]; };
  EXPECT_NE(at(320, 150), kPanel);
  EXPECT_EQ(at(5, 470), kPanel);
  // The panel's top: the first row from which the panel's left edge runs
  // unbroken to the bottom. Pictures are compared from there down only.
  int32_t panelTop = s.height - 1;
  while (panelTop > 0 && shot[(size_t)(panelTop - 1) * s.width + 5] == kPanel) panelTop--;
  ASSERT_LT(panelTop, s.height / 2 + s.height / 4) << "the panel's edge is too short";
  // The airspeed needle at 200 mph: 128 degrees clockwise from up on the
  // dial at (70, 350); the image needle is 30 pixels at either size.
  int32_t cx = 70 * s.width / 640, cy = 350 * s.width / 640;
  double a = 128 * M_PI / 180;
  uint32_t mid = shot[(size_t)lround(cy - 18 * cos(a)) * s.width + (size_t)lround(cx + 18 * sin(a))];
  EXPECT_GT(mid & 0xFF, 0xC0u) << std::hex << mid;
  EXPECT_GT(mid >> 8 & 0xFF, 0xC0u) << std::hex << mid;

  // The airspeed needle moves with the airspeed; on the panel above and
  // beside its dial nothing changes (the airspeed's number box lies below
  // the dials' row).
  GaugeValues[kGaugeAirspeed] = 400;
  const std::vector<uint32_t> faster = frame();
  ASSERT_EQ(faster.size(), shot.size());
  int32_t r = 40 * s.width / 640, rowBottom = 395 * s.width / 640;
  EXPECT_GT(apart(shot, faster, s.width, cx - r, cy - r, cx + r, cy + r), 20u);
  EXPECT_EQ(apart(shot, faster, s.width, 0, panelTop, s.width - 1, cy - r - 1), 0u);
  // The artificial horizon beside it (x 115..220 at 640) and the engine dial
  // at the right (x 550..630) are fixed instruments drawn behind windows in
  // the panel every frame; they are left out here.
  const int32_t horizonLeft = 115 * s.width / 640, horizonRight = 220 * s.width / 640;
  const int32_t engineLeft = 550 * s.width / 640, engineRight = 630 * s.width / 640;
  EXPECT_EQ(apart(shot, faster, s.width, cx + r + 1, cy - r, horizonLeft - 1, rowBottom), 0u);
  EXPECT_EQ(apart(shot, faster, s.width, horizonRight + 1, cy - r, engineLeft - 1, rowBottom), 0u);
  EXPECT_EQ(apart(shot, faster, s.width, engineRight + 1, cy - r, s.width - 1, rowBottom), 0u);
}

// The picture as a plain PPM file, for a person to look at.
void writePpm(const std::string& path, const std::vector<uint32_t>& f, const Size& s) {
  FILE* out = fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  fprintf(out, "P6\n%d %d\n255\n", s.width, s.height);
  for (uint32_t p : f) {
    const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
    fwrite(rgb, 1, 3, out);
  }
  fclose(out);
}

// A flight of the offline session as the player starts one: the type's own
// cockpit art over the world, the needles following the flight.
TEST_P(CockpitScreenshot, AnOfflineFlightShowsItsCockpitOverTheWorld) {
  const Size s = GetParam();
  ASSERT_NO_FATAL_FAILURE(startSpitfireSession());
  ASSERT_EQ(fmSetStartField(1, 0), 0);
  fmSetAirStartAltitude(3000);
  gEnterFlight = 1;
  auto flyFor = [&](int32_t ms) {
    std::vector<uint32_t> last;
    for (int32_t t = 0; t < ms; t += 40) {
      ShellTest::now += 40;
      last = frame();
    }
    return last;
  };
  const std::vector<uint32_t> early = flyFor(400);
  ASSERT_FALSE(early.empty());
  ASSERT_EQ(gFly.started, 1);
  EXPECT_STREQ(ckLoadedArt(), "SPIT5");
  const int32_t slow = GaugeValues[kGaugeAirspeed];
  // At the air start's full power the airspeed grows.
  const std::vector<uint32_t> later = flyFor(10000);
  ASSERT_FALSE(later.empty());
  const int32_t fast = GaugeValues[kGaugeAirspeed];
  EXPECT_GT(fast, slow + 20) << "full power did not speed the aircraft up";
  if (const char* dir = getenv("TV_FLIGHT_SHOT_DIR")) {
    writePpm(std::string(dir) + "/flight_" + std::to_string(s.width) + "_early.ppm", early, s);
    writePpm(std::string(dir) + "/flight_" + std::to_string(s.width) + "_later.ppm", later, s);
  }
  // The panel covers the bottom of the screen, the world shows above it.
  const uint32_t kPanel = 0x39424Au;
  auto at = [&](const std::vector<uint32_t>& f, int32_t x, int32_t y) {
    return f[(size_t)(y * s.width / 640) * s.width + x * s.width / 640];
  };
  EXPECT_EQ(at(later, 5, 470), kPanel);
  EXPECT_NE(at(later, 320, 150), kPanel);
  // The airspeed dial (at (70, 350) at 640) shows the change.
  int32_t cx = 70 * s.width / 640, cy = 350 * s.width / 640, r = 40 * s.width / 640;
  EXPECT_GT(apart(early, later, s.width, cx - r, cy - r, cx + r, cy + r), 20u);
}

// A climbing turn to the right, held still: the horizon banked and raised,
// the world behind the panel tilted. The panel below its edge is the
// reference picture; through the windows of the fixed instruments (the
// artificial horizon and the engine dial, drawn behind the panel) nothing of
// the world may show: the horizon's box corners and the engine dial's face
// are the face's near-black, and the dial's hands turn over it.
TEST_P(CockpitScreenshot, AClimbingTurnShowsTheReferencePanelAndNoWorldThroughIt) {
  const Size s = GetParam();
  ASSERT_NO_FATAL_FAILURE(startSpitfireSession());
  // Over the first field, 3,000 ft up, the nose 12 degrees up and the right
  // wing 35 degrees down.
  const SceneNode* field = obFindNode("F01E000");
  ASSERT_NE(field, nullptr);
  gNextFlight.startPoseSet = 1;
  gNextFlight.startPosition[0] = -field->position.x / 120.0;
  gNextFlight.startPosition[1] = field->position.z / 120.0;
  gNextFlight.startPosition[2] = 0;
  gNextFlight.startAttitude[0] = 12 * M_PI / 180;
  gNextFlight.startAttitude[1] = 35 * M_PI / 180;
  gNextFlight.startAttitude[2] = 0;
  fmSetAirStartAltitude(3000);
  gEnterFlight = 1;
  std::vector<uint32_t> shot;
  for (int i = 0; i < 8; i++) {
    ShellTest::now += 40;
    shot = frame();
    if (i == 2) gFlightInput.paused = 1;  // held still from here
  }
  gNextFlight.startPoseSet = 0;
  fmSetAirStartAltitude(0);
  ASSERT_FALSE(shot.empty());
  ASSERT_EQ(gFly.started, 1);
  ASSERT_STREQ(ckLoadedArt(), "SPIT5");
  if (const char* dir = getenv("TV_FLIGHT_SHOT_DIR"))
    pngWrite(std::string(dir) + "/cockpit_turn_" + std::to_string(s.width) + ".png", shot, s.width, s.height);
  auto scaled = [&](int32_t v) { return v * s.width / 640; };
  auto at = [&](int32_t x, int32_t y) { return shot[(size_t)y * s.width + x]; };
  auto faceDark = [](uint32_t p) { return (p >> 16 & 0xFF) < 0x20 && (p >> 8 & 0xFF) < 0x20 && (p & 0xFF) < 0x20; };
  // The engine dial at (590, 350), radius 38: its face, its hands (white
  // and orange), its marks and label (near white). Nothing else.
  const int32_t ex = scaled(590), ey = scaled(350), er = scaled(38) * 9 / 10;
  int32_t world = 0, face = 0;
  for (int32_t y = ey - er; y <= ey + er; y++)
    for (int32_t x = ex - er; x <= ex + er; x++) {
      if ((x - ex) * (x - ex) + (y - ey) * (y - ey) > er * er) continue;
      const uint32_t p = at(x, y);
      if (faceDark(p)) face++;
      else if ((p >> 16 & 0xFF) < 0xC0) world++;
    }
  EXPECT_GT(face, er * er * 2) << "the engine dial has no face";
  EXPECT_LT(world, er * er / 10) << "the world shows through the engine dial";
  // The horizon's box (125, 312, 90 x 76): its corners are the face's.
  const int32_t hx0 = scaled(125), hy0 = scaled(312), hx1 = scaled(125 + 90) - 1, hy1 = scaled(312 + 76) - 1;
  const int32_t k = scaled(6);
  for (int32_t cy : {hy0, hy1 - k + 1})
    for (int32_t cx : {hx0, hx1 - k + 1})
      for (int32_t y = cy; y < cy + k; y++)
        for (int32_t x = cx; x < cx + k; x++)
          EXPECT_TRUE(faceDark(at(x, y))) << "the world shows at the horizon's corner, " << x << "," << y << " "
                                          << std::hex << at(x, y);
  // The reference from the panel's top edge down.
  const uint32_t kPanel = 0x39424Au;
  int32_t panelTop = s.height - 1;
  while (panelTop > 0 && at(5, panelTop - 1) == kPanel) panelTop--;
  ASSERT_LT(panelTop, s.height / 2 + s.height / 4) << "the panel's edge is too short";
  const std::string path = referencePath(s);
  if (getenv("TV_UPDATE_COCKPIT_REFERENCE")) writeReference(path, shot, s);
  const std::vector<uint32_t> reference = readReference(path);
  ASSERT_EQ(reference.size(), shot.size()) << "no reference picture " << path;
  size_t differ = apart(reference, shot, s.width, 0, panelTop, s.width - 1, s.height - 1);
  EXPECT_LT(differ, (size_t)s.width * (s.height - panelTop) / 200) << "pixels apart from " << path;
}

INSTANTIATE_TEST_SUITE_P(BothSizes, CockpitScreenshot, ::testing::Values(Size{640, 480}, Size{1024, 768}),
                         [](const ::testing::TestParamInfo<Size>& i) { return std::to_string(i.param.width); });

}  // namespace
