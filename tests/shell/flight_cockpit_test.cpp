// The cockpit and the sounds of a flight in the offline session: the art and
// the camera a flight starts with, the aircraft's model and the main view
// following the flight, the view keys, and the stall warning heard on the
// mixed output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "flight/flight_ctrl.h"
#include "flight/flight_input.h"
#include "flight/flight_views.h"
#include "flight/fm_state.h"
#include "flight/gun_positions.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "flight_session.h"
#include "scene/scene.h"
#include "devices/sound_engine.h"
#include "platform/os/pf_audio.h"
#include "platform/os/pf_joystick.h"
#include "render/cockpit.h"
#include "render/cockpit_internal.h"
#include "scene/camera.h"
#include "scene/model.h"
#include "scene/views.h"
#include "sound_fixture.h"

namespace {

constexpr uint32_t kScanBackView = 80, kScanV = 47, kScanU = 22;

constexpr uint32_t kScanAlt = 56;

void postScan(uint32_t scan, bool down, bool alt = false) {
  pfPostKey(gMainWindow, (int)scan, 'X', down ? 1 : 0, 0, alt ? 1 : 0);
  deliverQueued();
}

// A key struck with Alt held.
void altStroke(uint32_t scan) {
  pfPostKey(gMainWindow, (int)kScanAlt, VK_MENU, 1, 0, 1);
  postScan(scan, true, true);
  postScan(scan, false, true);
  pfPostKey(gMainWindow, (int)kScanAlt, VK_MENU, 0, 0, 0);
  deliverQueued();
}

TEST_F(FlightSession, AFlightStartsInTheCockpitOfItsType) {
  enterFlight("SPIT5");
  EXPECT_STREQ(ckLoadedArt(), "SPIT5");
  EXPECT_EQ(ckHasPanelImage(), 1);
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_COCKPIT);
  EXPECT_EQ(gCkArt.section, 0);
  EXPECT_FALSE(printed("\nUsing the F6F-5 art instead"));
  // The camera rests on the aircraft's own model, which is hidden from
  // inside.
  SceneNode* shape = (SceneNode*)plShapeObject(&gOwnPlane);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(gCkCamera.object, shape);
  EXPECT_NE(shape->flags & OB_NODE_HIDDEN, 0u);
}

TEST_F(FlightSession, WithoutItsArtAFlightFallsBackToTheDefaultArt) {
  for (const char* f : {"cockpits/SPIT51.VEW", "cockpits/SPIT53.VEW"}) std::filesystem::remove(f);
  enterFlight("SPIT5");
  // The type's other art does not exist either: the cockpit says so and
  // takes its own fallback.
  EXPECT_TRUE(printed("\nYou have not yet downloaded the art file DEFAULT"));
  EXPECT_TRUE(printed("\nUsing the F6F-5 art instead"));
  EXPECT_STREQ(ckLoadedArt(), "F6F5");
  EXPECT_EQ(ckHasPanelImage(), 1);
}

TEST_F(FlightSession, TheModelAndTheMainViewFollowTheFlight) {
  enterFlight("SPIT5", 3000);
  for (int i = 0; i < 50; i++) frame(40);
  ASSERT_EQ(gFmFlight.crashed, 0);
  SceneNode* shape = (SceneNode*)plShapeObject(&gOwnPlane);
  ASSERT_NE(shape, nullptr);
  // Feet to world units: x west, y up, z north.
  EXPECT_NEAR(shape->position.x, -gFly.eyePos[0] * 120, 2);
  EXPECT_NEAR(shape->position.y, gFly.eyePos[2] * 120, 2);
  EXPECT_NEAR(shape->position.z, gFly.eyePos[1] * 120, 2);
  EXPECT_GT(shape->position.y, 2500 * 120);
  Camera* camera = vwGetCamera(0);
  ASSERT_NE(camera, nullptr);
  // The eye sits in the cockpit: within a few feet of the model's origin.
  EXPECT_NEAR(camera->position.x, shape->position.x, 30 * 120);
  EXPECT_NEAR(camera->position.y, shape->position.y, 30 * 120);
  EXPECT_NEAR(camera->position.z, shape->position.z, 30 * 120);
}

// F1 shows the map over the main view, straight down from the map's height
// over the aircraft; F1 again gives the cockpit back.
TEST_F(FlightSession, TheMapKeyShowsTheMapAndGivesTheCockpitBack) {
  constexpr uint32_t kScanMap = 59;  // F1
  enterFlight("SPIT5", 3000);
  SceneNode* shape = (SceneNode*)plShapeObject(&gOwnPlane);
  ASSERT_NE(shape, nullptr);
  postScan(kScanMap, true);
  frame(40);
  postScan(kScanMap, false);
  frame(40);
  ASSERT_EQ(gMapShown, 1);
  EXPECT_TRUE(vwGetViewFlags(0) & CAM_MAP_MODE);
  Camera* camera = vwGetCamera(0);
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->position.y, gMapHeight, 30 * 120) << "the camera stands at the map's height";
  EXPECT_NEAR(camera->position.x, shape->position.x, 2000 * 120) << "over the aircraft";
  postScan(kScanMap, true);
  frame(40);
  postScan(kScanMap, false);
  frame(40);
  EXPECT_EQ(gMapShown, 0);
  EXPECT_FALSE(vwGetViewFlags(0) & CAM_MAP_MODE);
  EXPECT_NEAR(camera->position.y, shape->position.y, 30 * 120) << "back in the cockpit";
}

// Starting a flight again while flying frees the first aircraft's model;
// the views and the cockpit let go of it first.
TEST_F(FlightSession, AFlightStartedAgainLeavesNothingOnTheOldModel) {
  enterFlight("SPIT5", 3000);
  frame(40);
  gEnterFlight = 1;
  frame(40);
  frame(40);
  EXPECT_EQ(gFly.started, 1);
  EXPECT_NE(plShapeObject(&gOwnPlane), nullptr);
}

TEST_F(FlightSession, ViewKeysTurnTheHeadAndLeaveTheAircraft) {
  enterFlight("SPIT5", 3000);
  int32_t front = gCkCamera.base[2];
  postScan(kScanBackView, true);
  frame(40);
  EXPECT_EQ(gCkCamera.look, ckResolveSection(CK_DIR_BACK));
  EXPECT_NE(gCkCamera.base[2], front);
  postScan(kScanBackView, false);
  frame(40);
  EXPECT_EQ(gCkCamera.look, 0);
  EXPECT_EQ(gCkCamera.base[2], front);

  // ALT+V: the outside view offline, and back into the cockpit.
  SceneNode* shape = (SceneNode*)plShapeObject(&gOwnPlane);
  altStroke(kScanV);
  frame(40);
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_CHASE);
  EXPECT_EQ(shape->flags & OB_NODE_HIDDEN, 0u);
  altStroke(kScanV);
  frame(40);
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_COCKPIT);
  EXPECT_NE(shape->flags & OB_NODE_HIDDEN, 0u);

  // U: the landing view only slow with the gear down; in the air at 160 mph
  // with the gear up it stays off.
  postScan(kScanU, true);
  postScan(kScanU, false);
  frame(40);
  EXPECT_EQ(ckLandingViewOn(), 0);
}

// The offline session flown with a joystick (a virtual one of the platform).
class FlightStick : public FlightSession {
 protected:
  void SetUp() override {
    FlightSession::SetUp();
    inRelease();
    ASSERT_EQ(pfJoyInit(), 1);
    device_ = pfJoyAttachVirtual(8, 1);
    ASSERT_GE(device_, 0);
    stick(0);
    throttle(0);
    inInit();
    for (int32_t& d : gInput.working.damping) d = 0;
  }
  void TearDown() override {
    ssShutdown();
    pfJoyDetachVirtual(device_);
    FlightSession::TearDown();
  }
  // Elevator -1000 (forward) .. 1000 (back).
  void stick(int32_t elevator) { pfJoySetVirtualAxis(device_, 1, 32767 + elevator * 32768 / 1000); }
  // Throttle 0 (closed) .. 1000 (full).
  void throttle(int32_t setting) { pfJoySetVirtualAxis(device_, 2, 65535 - setting * 65535 / 1000); }
  int device_ = -1;
};

// An overspeed dive: the aircraft as drawn, and the cockpit view with it,
// shakes in pitch from frame to frame; the flight itself does not.
TEST_F(FlightStick, AnOverspeedDiveShakesTheDrawnAircraftAndTheView) {
  enterFlight("CAMEL", 6000);
  SceneNode* shape = (SceneNode*)plShapeObject(&gOwnPlane);
  ASSERT_NE(shape, nullptr);
  Camera* camera = vwGetCamera(0);
  ASSERT_NE(camera, nullptr);
  const double limit = gOwnPlane.AirFrameSpeedLimit;
  auto ias = [] { return gFmStep.airspeedMph * gFmStep.densityRoot; };
  // Pitch angles (16-bit units) of the drawn model, the view and the flight.
  struct Sample {
    double model, view, flight;
  };
  auto sample = [&] {
    const OrientationRecord* o = obOrientation(shape);
    return Sample{o ? (double)o->angles.pitch : 0.0, (double)camera->angles.pitch,
                  gOwnPlane.attitude[0] * 32768 / 3.14159};
  };
  std::vector<Sample> calm, over;
  for (int i = 0; i < 1500 && over.size() < 30; i++) {
    // Slowed down with the throttle closed first, then the nose down into a
    // dive at full power.
    const bool diving = calm.size() == 30;
    throttle(diving ? 1000 : 0);
    stick(diving ? -500 : 0);
    frame(40);
    ASSERT_EQ(gFmFlight.crashed, 0);
    if (ias() < limit - 60 && calm.size() < 30) calm.push_back(sample());
    if (calm.size() == 30 && ias() > limit - 30) over.push_back(sample());
  }
  ASSERT_EQ(calm.size(), 30u) << "never flew below the shake";
  ASSERT_EQ(over.size(), 30u) << "the dive never came near the airframe's limit";
  // The frame-to-frame jolt: the median size of the second difference.
  auto jolt = [](const std::vector<Sample>& s, double Sample::*of) {
    std::vector<double> d;
    for (size_t i = 1; i + 1 < s.size(); i++) d.push_back(std::fabs(s[i + 1].*of - 2 * s[i].*of + s[i - 1].*of));
    std::nth_element(d.begin(), d.begin() + d.size() / 2, d.end());
    return d[d.size() / 2];
  };
  // 30 mph into the shake turns the drawn pitch by 30 / 50 / 180 radians
  // (35 units) every second frame: a jolt of about 70 units.
  EXPECT_GT(jolt(over, &Sample::model), 40) << "the drawn aircraft does not shake";
  EXPECT_GT(jolt(over, &Sample::view), 40) << "the view does not shake";
  EXPECT_LT(jolt(calm, &Sample::model), 15);
  EXPECT_LT(jolt(calm, &Sample::view), 15);
  EXPECT_LT(jolt(over, &Sample::flight), 15) << "the shake is only drawn";
}

// The offline session with its sounds, the mixer pulled by the test.
class FlightSounds : public FlightStick {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("sounds");
    for (const auto& e : std::filesystem::directory_iterator(std::string(TV_GAME_DIR) + "/sounds"))
      std::filesystem::copy_file(e.path(), std::filesystem::path("sounds") / e.path().filename());
    pfAudioSetPulled(1);
    FlightStick::SetUp();
    ASSERT_EQ(gSoundOn, 1);
  }
  void TearDown() override {
    ssShutdown();
    pullMixed(16);
    pfAudioSetPulled(0);
    FlightStick::TearDown();
  }
  // A frame with its 40 ms of sound.
  Mixed soundFrame() {
    frame(40);
    return pullMixed(seconds(0.04));
  }
};

TEST_F(FlightSounds, PullingIntoAStallSoundsTheStallWarning) {
  enterFlight("SPIT5", 4000);
  Mixed before, stalled;
  int32_t level = 0;
  for (int i = 0; i < 25; i++) {
    Mixed m = soundFrame();
    before.lr.insert(before.lr.end(), m.lr.begin(), m.lr.end());
  }
  EXPECT_EQ(gFly.stallLevel, 0);
  stick(1000);
  for (int i = 0; i < 150 && level == 0; i++) {
    soundFrame();
    level = gFly.stallLevel;
  }
  ASSERT_GT(level, 0) << "the pull did not reach the stall";
  for (int i = 0; i < 10; i++) {
    Mixed m = soundFrame();
    stalled.lr.insert(stalled.lr.end(), m.lr.begin(), m.lr.end());
  }
  // The stall buzzer of the demo sounds is a 400 Hz tone.
  EXPECT_GT(stalled.powerAt(400), 10 * before.powerAt(400) + 1e-6)
      << "before " << before.powerAt(400) << " stalled " << stalled.powerAt(400);
}

}  // namespace

namespace {

struct MotorCase {
  const char* what;
  uint32_t scan;  // the key, pressed once
  double hertz;   // the demo sound's motor tone
};

// Moving the gear and the flaps: their motors' whine on the mixed output.
TEST_F(FlightSounds, TheGearAndFlapMotorsAreHeard) {
  const MotorCase kCases[] = {{"gear", 34 /* G */, 220}, {"flaps", 16 /* Q */, 300}};
  enterFlight("SPIT5", 4000);
  auto collect = [&](Mixed* into, int n) {
    for (int i = 0; i < n; i++) {
      Mixed m = soundFrame();
      into->lr.insert(into->lr.end(), m.lr.begin(), m.lr.end());
    }
  };
  Mixed settle;
  collect(&settle, 50);  // the start's sounds die away
  for (const MotorCase& c : kCases) {
    Mixed before, moving;
    collect(&before, 10);
    postScan(c.scan, true);
    soundFrame();
    postScan(c.scan, false);
    collect(&moving, 10);
    EXPECT_GT(moving.powerAt(c.hertz), 4 * before.powerAt(c.hertz) + 1e-6)
        << c.what << ": before " << before.powerAt(c.hertz) << " moving " << moving.powerAt(c.hertz);
    collect(&settle, 50);
  }
}

TEST_F(FlightSounds, TheGunTriggerSoundsTheGuns) {
  enterFlight("SPIT5", 4000);
  constexpr uint32_t kScanFireGuns = 33;  // KEY_F
  Mixed before, firing, after;
  auto collect = [&](Mixed* into, int n) {
    for (int i = 0; i < n; i++) {
      Mixed m = soundFrame();
      into->lr.insert(into->lr.end(), m.lr.begin(), m.lr.end());
    }
  };
  Mixed settle;
  collect(&settle, 50);  // the start's sounds die away
  collect(&before, 25);
  postScan(kScanFireGuns, true);
  collect(&firing, 25);
  EXPECT_EQ(gFlightInput.gunTrigger, 1);
  postScan(kScanFireGuns, false);
  soundFrame();
  collect(&after, 25);
  // The Spitfire's guns are the demo sounds' "30CAL2" by its library's
  // alias: bursts over a 900 Hz tone.
  const double b = before.powerAt(900), f = firing.powerAt(900), a = after.powerAt(900);
  EXPECT_GT(f, 5 * b + 1e-6) << "before " << b << " firing " << f;
  EXPECT_LT(a, 2 * b + 1e-6) << "before " << b << " after " << a;
}

}  // namespace

namespace {

TEST_F(FlightSession, AGunPositionShowsTheGunnersStation) {
  enterFlight("B17", 3000);
  EXPECT_STREQ(ckLoadedArt(), "B17");
  int32_t position = 0;
  for (int32_t p = 1; p < kGunPositions && !position; p++)
    if (gGunPositions.positions[p].inUse) position = p;
  ASSERT_GT(position, 0);
  ASSERT_EQ(gnTakePosition(position), 0);
  frame(40);
  EXPECT_STREQ(ckLoadedArt(), "GUNNER");
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_GUN);
  EXPECT_EQ(ckHasPanelImage(), 1);
  ASSERT_EQ(gnTakePosition(0), 0);
  frame(40);
  EXPECT_STREQ(ckLoadedArt(), "B17");
  EXPECT_EQ(ckGetCameraMode(), CK_CAMERA_COCKPIT);
  EXPECT_FALSE(printed("\nUsing the F6F-5 art instead"));
}

}  // namespace

namespace {

TEST_F(FlightSession, TheLandingViewOnlySlowOnTheGround) {
  enterFlight("SPIT5");  // parked on the runway, the gear down
  postScan(kScanU, true);
  postScan(kScanU, false);
  frame(40);
  ASSERT_EQ(ckLandingViewOn(), 1);
  EXPECT_EQ(ckHasPanelImage(), 0) << "the landing view hides the panel";
  // Above 200 mph or with the gear up the fly step leaves it.
  svSet(&gOwnPlane.gearDown, 0);
  frame(40);
  EXPECT_EQ(ckLandingViewOn(), 0);
  EXPECT_EQ(ckHasPanelImage(), 1);
}

}  // namespace
