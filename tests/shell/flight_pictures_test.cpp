// What the player sees of an offline flight on the OpenGL device (Mesa,
// SDL's off-screen driver), flown by key messages posted to the main
// window: the in-flight map over the whole view with no cockpit panel over
// it, and the outside view showing the own aircraft without a panel. Each
// picture is also written beside the test's folder (flight_*.png) for a
// person to look at.
#include "flight_session.h"

#include "core/config.h"
#include "flight/fly_step.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_device.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_surface.h"
#include "render/cockpit.h"
#include "render/device.h"
#include "render/font_atlas.h"
#include "scene/camera.h"
#include "scene/model.h"
#include "scene/scene.h"
#include "shell/program.h"
#include "support/png_write.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr uint32_t kScanAlt = 56, kScanV = 47, kScanMap = 59;  // F1
// The fighters' panel colour #3C4248 as the 16-bit screen keeps it.
constexpr uint32_t kPanel = 0x39424Au;

struct Picture {
  std::vector<uint32_t> px;
  uint32_t at(int32_t x, int32_t y) const { return px[(size_t)y * kWidth + x]; }
  // The share of the pixels below row top that are the panel's colour.
  double panelShare(int32_t top) const {
    size_t n = 0;
    for (int32_t y = top; y < kHeight; y++)
      for (int32_t x = 0; x < kWidth; x++) n += at(x, y) == kPanel;
    return (double)n / ((double)(kHeight - top) * kWidth);
  }
};

// Pixels of a box whose colours differ by more than 24 in a channel.
size_t apart(const Picture& a, const Picture& b, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  size_t n = 0;
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++)
      for (int shift : {0, 8, 16})
        if (std::abs((int)(a.at(x, y) >> shift & 0xFF) - (int)(b.at(x, y) >> shift & 0xFF)) > 24) {
          n++;
          break;
        }
  return n;
}

void postScan(uint32_t scan, bool down, bool alt = false) {
  pfPostKey(gMainWindow, (int)scan, 'X', down ? 1 : 0, 0, alt ? 1 : 0);
  deliverQueued();
}

class FlightPictures : public ShellTest {
 protected:
  FlightPictures() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gTitleLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/title.dll").c_str());
    pfResetDisplay();
    uiCreateDialogFonts(kWidth);  // as the program makes them at its start
    namespace fs = std::filesystem;
    for (const char* f : {"MISC.BIN", "tvawt3.trn", "tvawt3.TEX"}) fs::copy_file(std::string(TV_GAME_DIR) + "/" + f, f);
    useCockpitArt();
  }
  ~FlightPictures() override {
    ssShutdown();
    pfSetDeviceBackend(nullptr);
    pfResFree(gTitleLibrary);
    gTitleLibrary = 0;
    uiDeleteFonts();
    gNextFlight.startPoseSet = 0;
    fmSetAirStartAltitude(0);
  }
  void SetUp() override {
    VideoConfig video;
    cfReadVideo(&video);
    video.width = kWidth, video.height = kHeight;
    ASSERT_EQ(cfWriteVideo(&video), 0);
    ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
    ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
    ASSERT_NE(rnGetDevice(), nullptr);
    apDestroyConsole();  // the pictures alone: the console would lie over the panel's lower edge
    fmSetPlaneNumber(fcFindPlaneType("SPIT5"));
    ASSERT_EQ(fmSetStartField(1, 0), 0);
    fmSetAirStartAltitude(3000);
    gEnterFlight = 1;
    for (int i = 0; i < 10; i++) frame(40);
    ASSERT_EQ(gFly.started, 1);
    ASSERT_STREQ(ckLoadedArt(), "SPIT5");
  }
  // One frame of the session, ms later, and the picture it showed.
  Picture frame(int32_t ms) {
    ShellTest::now += (uint32_t)ms;
    deliverQueued();
    EXPECT_EQ(ssFrame(), 0);
    int32_t w = 0, h = 0;
    const uint32_t* shown = pfLastPresented(gMainWindow, &w, &h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    Picture p;
    if (shown && w == kWidth && h == kHeight) p.px.assign(shown, shown + (size_t)w * h);
    else p.px.assign((size_t)kWidth * kHeight, 0);
    return p;
  }
  void keep(const Picture& p, const char* name) {
    pngWrite((scratch_.path().parent_path() / name).string(), p.px, kWidth, kHeight);
  }
  void strike(uint32_t scan, bool alt = false) {
    if (alt) pfPostKey(gMainWindow, (int)kScanAlt, VK_MENU, 1, 0, 1);
    postScan(scan, true, alt);
    postScan(scan, false, alt);
    if (alt) pfPostKey(gMainWindow, (int)kScanAlt, VK_MENU, 0, 0, 0);
    deliverQueued();
  }
};

// The panel covers the screen's lower part from about row 300 (at 640).
constexpr int32_t kPanelTop = 310;

TEST_F(FlightPictures, TheMapShowsOverTheWholeViewWithNoPanel) {
  const Picture cockpit = frame(40);
  keep(cockpit, "flight_cockpit.png");
  ASSERT_GT(cockpit.panelShare(kPanelTop), 0.5) << "the cockpit shows no panel";
  strike(kScanMap);
  Picture map = frame(40);
  map = frame(40);
  keep(map, "flight_map.png");
  ASSERT_EQ(gMapShown, 1);
  EXPECT_LT(map.panelShare(kPanelTop), 0.02) << "the panel is drawn over the map";
  // The map's ground lies where the panel was, and it is not a plain fill.
  EXPECT_GT(apart(cockpit, map, 0, kPanelTop, kWidth - 1, kHeight - 1), (size_t)(kWidth * (kHeight - kPanelTop) / 2));
  size_t colours = 0;
  for (int32_t x = 1; x < kWidth; x++) colours += map.at(x, 400) != map.at(x - 1, 400);
  EXPECT_GT(colours, 4u) << "no map under the panel's place";
  strike(kScanMap);
  const Picture back = frame(40);
  keep(back, "flight_map_closed.png");
  EXPECT_EQ(gMapShown, 0);
  EXPECT_GT(back.panelShare(kPanelTop), 0.5) << "the panel did not come back";
}

TEST_F(FlightPictures, TheOutsideViewShowsTheAircraftWithNoPanel) {
  constexpr uint32_t kScanZoomIn = 26;  // [
  SceneNode* shape = (SceneNode*)plShapeObject(&gOwnPlane);
  ASSERT_NE(shape, nullptr);
  strike(kScanV, true);
  // The chase camera swings in from afar and settles behind the aircraft.
  Picture outside;
  for (int i = 0; i < 150; i++) outside = frame(40);
  keep(outside, "flight_outside.png");
  ASSERT_EQ(ckGetCameraMode(), CK_CAMERA_CHASE);
  EXPECT_LT(outside.panelShare(kPanelTop), 0.02) << "the panel is drawn over the outside view";
  EXPECT_EQ(shape->flags & OB_NODE_HIDDEN, 0u);
  // The camera aims at the aircraft, so it is drawn in the middle of the
  // screen: the same moment with the aircraft hidden shows which pixels are
  // its own.
  auto aircraftPixels = [&](const char* name) {
    const Picture with = frame(0);
    shape->flags |= OB_NODE_HIDDEN;
    const Picture without = frame(0);
    shape->flags &= ~(uint32_t)OB_NODE_HIDDEN;
    keep(with, name);
    return apart(with, without, kWidth / 2 - 100, kHeight / 2 - 75, kWidth / 2 + 100, kHeight / 2 + 75);
  };
  // At the default view distance it stands 940 ft off: small, but there.
  Camera* camera = vwGetCamera(0);
  ASSERT_NE(camera, nullptr);
  const double distance = std::hypot((double)camera->position.x - shape->position.x,
                                     (double)camera->position.y - shape->position.y,
                                     (double)camera->position.z - shape->position.z);
  EXPECT_NEAR(distance, 112800, 12000);
  const size_t far = aircraftPixels("flight_outside.png");
  EXPECT_GT(far, 4u) << "no aircraft in the middle of the outside view";
  // The zoom key brings the camera nearer: the aircraft fills many more.
  for (int i = 0; i < 6; i++) strike(kScanZoomIn);
  for (int i = 0; i < 150; i++) frame(40);
  const size_t near = aircraftPixels("flight_outside_near.png");
  EXPECT_GT(near, 80u);
  EXPECT_GT(near, 4 * far);
  // Alt+V again: back in the cockpit, the panel with it.
  strike(kScanV, true);
  const Picture cockpit = frame(40);
  keep(cockpit, "flight_outside_closed.png");
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_COCKPIT);
  EXPECT_GT(cockpit.panelShare(kPanelTop), 0.5);
}

}  // namespace
