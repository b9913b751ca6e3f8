// The 2D client's offline session over the generated terrain, played with
// the platform's input events: key messages posted to the main window and a
// virtual joystick. Its own display draws the world, the cockpit panel and
// the instruments into one 16-bit surface (span rasteriser and blits), and
// the screenshot key writes that surface. The pictures are checked for sky,
// ground and panel and compared with small reference pictures in
// tests/shell/reference/ (TV_UPDATE_REFERENCES=1 writes them); a climbing
// turn moves the horizon and the needles, the instruments wait under the
// enlarged console, the keyboard takes the aircraft off the field, and the
// trigger fires tracers into the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/offline.h"
#include "core/clock.h"
#include "core/keys.h"
#include "core/session_flags.h"
#include "devices/devices.h"
#include "devices/input.h"
#include "devices/keymap.h"
#include "flight_session.h"
#include "display2d/display2d.h"
#include "flight/flight.h"
#include "flight/flight_start.h"
#include "flight/fly_step.h"
#include "flight/fm_state.h"
#include "flight/plane_record.h"
#include "pilot.h"
#include "platform/os/pf_joystick.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "render/cockpit.h"
#include "render/cockpit_internal.h"
#include "render/color.h"
#include "scene/model.h"
#include "scene/time_of_day.h"
#include "shell/mainwnd.h"
#include "shell/session.h"
#include "shell_fixture.h"
#include "support/png_write.h"
#include "support/reference_picture.h"
#include "ui/console_lines.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapons.h"
#include "weapons/weapon_table.h"

namespace {

constexpr int kScanAlt = 56, kScanS = 31, kScanF = 33;
// The view above the cockpit panel of the fighters' art at 640 x 480.
constexpr int32_t kViewTop = 12, kViewBottom = 290;

// A key as the keyboard gives it: scan code, virtual key, up or down.
void postScan(int scan, int vk, bool down, bool alt = false) {
  pfPostKey(gMainWindow, scan, vk, down ? 1 : 0, 0, alt ? 1 : 0);
  deliverQueued();
}

bool blue(uint32_t p) { return shotChannel(p, 2) > shotChannel(p, 0) + 40 && shotChannel(p, 2) >= shotChannel(p, 1); }

// The row of a column where the sky ends, from the top of the view.
int32_t skyEnd(const ShotFrame& s, int32_t x) {
  for (int32_t y = kViewTop; y < kViewBottom; y++)
    if (!blue(s.at(x, y))) return y;
  return kViewBottom;
}

class Flight2D : public ShellTest {
 protected:
  void SetUp() override {
    for (const char* f : {"MISC.BIN", "tvawt3.trn"})
      std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + f, f);
    useCockpitArt();
    ASSERT_EQ(useDialogLibrary(), 1);
    ssUse2DClient(1);
    ofSetMissionType(4);  // landing practice: from the field, no drones about
    ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
    vwSetClock(12, 0, 0);
  }
  void TearDown() override {
    ssShutdown();
    if (device_ >= 0) pfJoyDetachVirtual(device_);
    fmSetAirStartAltitude(0);
    fmSetStartField(0, 0);
    ssUse2DClient(0);
  }
  void frame(int32_t ms = 40) {
    ShellTest::now += (uint32_t)ms;
    deliverQueued();
    ASSERT_EQ(ssFrame(), 0);
  }
  void enterFlight(const char* type, int32_t altitude) {
    int32_t plane = fcFindPlaneType(type);
    ASSERT_GT(plane, 0);
    fmSetPlaneNumber(plane);
    fmSetAirStartAltitude(altitude);
    gEnterFlight = 1;
    frame();
    ASSERT_EQ(gFlying, 1);
  }
  // Alt+S, the screenshot key: the program writes Scr<n>.bmp; read back and
  // kept as a PNG beside the build for a person to look at.
  ShotFrame screenshot(const char* keep) {
    // One a 2 seconds: the clock goes on as far as it must.
    if (lastShot_ && ShellTest::now - lastShot_ < 2100) ShellTest::now = lastShot_ + 2100;
    postScan(kScanAlt, VK_MENU, true, true);
    postScan(kScanS, 'S', true, true);
    postScan(kScanS, 'S', false, true);
    postScan(kScanAlt, VK_MENU, false);
    frame();
    lastShot_ = ShellTest::now;
    std::string name;
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.path().filename().string().rfind("Scr", 0) == 0) name = e.path().string();
    EXPECT_FALSE(name.empty()) << "the screenshot key wrote no picture";
    ShotFrame s = readScreenshot(name);
    std::filesystem::remove(name);
    const char* root = getenv("TV_SOURCE_DIR");
    if (root) pngWrite((std::filesystem::path(root) / "build" / (std::string(keep) + ".png")).string(), s.rgb, s.width, s.height);
    return s;
  }
  // The panel's own pixels: the share of the panel's positions whose pixel
  // on the screen is the art's (needles and numbers cover the rest).
  static double panelShown(const ShotFrame& s) {
    const PanelImage* image = gCkArt.current;
    if (!image || image == gCkArt.empty || !gCkArt.screen) return 0;
    int64_t same = 0, all = 0;
    for (int32_t r = 0; r < image->rangeCount; r++)
      for (int32_t p = image->ranges[r][0]; p <= image->ranges[r][1] && p < s.width * s.height; p++) {
        const uint8_t* c = image->palette[gCkArt.screen[p]];
        const uint32_t want = (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
        same += shotDistance(s.rgb[(size_t)p], want) <= 8;
        all++;
      }
    return all ? (double)same / all : 0;
  }
  int device_ = -1;
  uint32_t lastShot_ = 0;
};

TEST_F(Flight2D, TheWorldAndTheCockpitAreDrawnOnTheScreen) {
  fmSetStartField(1, 0);
  enterFlight("SPIT5", 0);
  for (int i = 0; i < 30; i++) frame();
  ShotFrame s = screenshot("flight2d_runway");
  ASSERT_EQ(s.width, 640);
  ASSERT_EQ(s.height, 480);
  // Sky along the top of the view, the runway's grey and the grass below
  // the horizon, the panel's art below the view.
  int32_t sky = 0, ground = 0;
  for (int32_t x = 8; x < 632; x += 8) {
    sky += blue(s.at(x, kViewTop + 8));
    const uint32_t p = s.at(x, kViewBottom - 10);
    ground += !blue(p) && shotChannel(p, 0) + shotChannel(p, 1) + shotChannel(p, 2) > 60;
  }
  EXPECT_GT(sky, 70) << "no sky at the top";
  EXPECT_GT(ground, 70) << "no ground above the panel";
  EXPECT_GT(panelShown(s), 0.9) << "the panel is not on the screen";
  checkReferencePicture(s, "tests/shell/reference", "flight2d_runway");
}

TEST_F(Flight2D, AClimbingTurnMovesTheHorizonAndTheNeedles) {
  inRelease();
  ASSERT_EQ(pfJoyInit(), 1);
  device_ = pfJoyAttachVirtual(8, 1);
  ASSERT_GE(device_, 0);
  pfJoySetVirtualAxis(device_, 2, 0);  // full throttle
  inInit();
  enterFlight("SPIT5", 3000);
  for (int i = 0; i < 10; i++) frame();
  ShotFrame level = screenshot("flight2d_level");
  pfJoySetVirtualAxis(device_, 0, 32767 + 12000);  // right bank
  pfJoySetVirtualAxis(device_, 1, 32767 - 16000);  // pull
  for (int i = 0; i < 50; i++) frame();
  ShotFrame turning = screenshot("flight2d_turn");
  ASSERT_EQ(turning.width, 640);
  // The horizon: where the sky ends on the left and the right of the view,
  // left of the mission's statistics at the top right.
  const int32_t levelTilt = skyEnd(level, 100) - skyEnd(level, 480);
  const int32_t turnTilt = skyEnd(turning, 100) - skyEnd(turning, 480);
  EXPECT_LT(std::abs(levelTilt), 20) << "level flight shows a level horizon";
  EXPECT_GT(std::abs(turnTilt - levelTilt), 50) << "the banked horizon is tilted";
  // The needles: the panel's pixels that changed between the two pictures.
  int32_t changed = 0;
  for (int32_t y = kViewBottom + 10; y < 480; y++)
    for (int32_t x = 0; x < 640; x++) changed += level.at(x, y) != turning.at(x, y);
  EXPECT_GT(changed, 400) << "the instruments did not move";
  EXPECT_GT(panelShown(turning), 0.85);
  checkReferencePicture(turning, "tests/shell/reference", "flight2d_turn");
}

// Tab enlarges the console over the panel: the instruments wait under it
// (their pixels stay as they were) and move again once it is small.
TEST_F(Flight2D, TheInstrumentsWaitUnderTheEnlargedConsole) {
  constexpr int kScanTab = 15;
  inRelease();
  ASSERT_EQ(pfJoyInit(), 1);
  device_ = pfJoyAttachVirtual(8, 1);
  ASSERT_GE(device_, 0);
  pfJoySetVirtualAxis(device_, 2, 0);
  inInit();
  enterFlight("SPIT5", 3000);
  for (int i = 0; i < 5; i++) frame();
  auto tab = [&] {
    postScan(kScanTab, VK_TAB, true);
    postScan(kScanTab, VK_TAB, false);
    frame();
  };
  // The pixels of the instruments that read a gauge: round the hub of a
  // dial out to its needle's reach, the box of the others. (The horizon,
  // the gunsight and the engines' twin needles are drawn with the view.)
  auto instrumentsChanged = [](const ShotFrame& a, const ShotFrame& b) {
    int32_t changed = 0;
    for (int32_t y = kViewBottom + 10; y < 480; y++)
      for (int32_t x = 0; x < 640; x++) {
        if (a.at(x, y) == b.at(x, y)) continue;
        bool inside = false;
        for (int32_t i = 0; i < gCkInst.count && !inside; i++) {
          const InstrumentRecord& r = gCkInst.records[i];
          if (r.w[CK_W_SOURCE] == CK_NO_SOURCE) continue;
          const int32_t x0 = r.w[CK_W_X0], y0 = r.w[CK_W_Y0], x1 = r.w[CK_W_X1], y1 = r.w[CK_W_Y1];
          if (r.w[CK_W_TYPE] == CK_T_DIAL || r.w[CK_W_TYPE] == CK_T_ALTIMETER) {
            const double reach = std::hypot(x1 - x0, y1 - y0) + 6;
            inside = std::hypot(x - x0, y - y0) <= reach;
          } else {
            inside = x >= std::min(x0, x1) && x <= std::max(x0, x1) && y >= std::min(y0, y1) && y <= std::max(y0, y1);
          }
        }
        changed += inside;
      }
    return changed;
  };
  tab();
  ASSERT_EQ(apConsoleEnlarged(), 1);
  ShotFrame held = screenshot("flight2d_console_large");
  pfJoySetVirtualAxis(device_, 0, 32767 + 12000);
  pfJoySetVirtualAxis(device_, 1, 32767 - 16000);
  for (int i = 0; i < 60; i++) frame();  // the screenshot key takes one picture in 2 s
  ShotFrame still = screenshot("flight2d_console_large_later");
  EXPECT_EQ(instrumentsChanged(held, still), 0) << "the instruments were drawn under the enlarged console";
  tab();
  ASSERT_EQ(apConsoleEnlarged(), 0);
  for (int i = 0; i < 55; i++) frame();
  ShotFrame moving = screenshot("flight2d_console_small");
  EXPECT_GT(instrumentsChanged(still, moving), 100) << "the instruments did not come back";
}

TEST_F(Flight2D, TheKeyboardTakesTheAircraftOffTheField) {
  fmSetStartField(1, 0);
  enterFlight("SPIT5", 0);
  KeyboardPilot pilot{[](uint32_t scan, bool down) { postScan((int)scan, virtualKey(scan), down); }, {}};
  FlightRecordView v = viewRecord();
  ASSERT_TRUE(v.ground);
  const double heading = v.heading, start = v.altitude;
  int32_t frames = 0;
  for (; frames < 25 * 120; frames++) {
    v = viewRecord();
    if (!v.ground && v.altitude > start + 300) break;
    PilotDemand d;
    d.heading = heading;
    d.throttle = frames < 50 ? 500 : 1000;
    d.pitch = v.ias > 80 ? 30 : v.pitch;
    if (!v.ground) d.pitch = pitchForClimb(v, 1500);
    pilot(d, v);
    frame();
    ASSERT_EQ(gFmFlight.crashed, 0) << "crashed after " << frames << " frames";
  }
  EXPECT_GT(v.altitude, start + 300) << "no climb from the field within two minutes";
  EXPECT_FALSE(v.ground);
  ShotFrame s = screenshot("flight2d_takeoff");
  int32_t sky = 0;
  for (int32_t x = 8; x < 632; x += 8) sky += blue(s.at(x, kViewTop + 8));
  EXPECT_GT(sky, 40);
}

// The guns' key, struck a round at a time (the demo aircraft's machine gun
// fires once a stroke; one round in five is a tracer).
TEST_F(Flight2D, TheTriggerFiresTracersIntoTheView) {
  enterFlight("SPIT5", 3000);
  for (int i = 0; i < 5; i++) frame();
  ShotFrame before = screenshot("flight2d_before_firing");
  for (int i = 0; i < 30; i++) frame();
  ASSERT_EQ(gKeyMap.holdDown[HD_FIREGUNS], kScanF) << "the guns' key of the key map";
  const int32_t shots = wpShotsFired();
  for (int i = 0; i < 12; i++) {
    postScan(kScanF, 'F', true);
    frame();
    postScan(kScanF, 'F', false);
    frame();
  }
  EXPECT_GE(wpShotsFired() - shots, 5) << "the key fires a round a stroke, as often as the gun can";
  int32_t tracers = 0;
  for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p))
    tracers += p->node && !(p->node->flags & OB_NODE_HIDDEN);
  EXPECT_GT(tracers, 0) << "no tracer in the air";
  ShotFrame firing = screenshot("flight2d_firing");
  // The tracers: the yellow of the guns' tracer rounds ahead of the nose,
  // where the view held none before the burst.
  auto yellow = [](uint32_t p) {
    return shotChannel(p, 0) > shotChannel(p, 2) + 80 && shotChannel(p, 1) > shotChannel(p, 2) + 80;
  };
  int32_t streaks = 0;
  for (int32_t y = kViewTop; y < kViewBottom; y++)
    for (int32_t x = 200; x < 440; x++) streaks += yellow(firing.at(x, y)) && !yellow(before.at(x, y));
  EXPECT_GT(streaks, 0) << "no tracers in the view";
}

}  // namespace
