// The stick on SDL's virtual joystick: normalising, response curves,
// averaging, hats and buttons, hot-plug, centring and the mouse as the stick.
#include <gtest/gtest.h>

#include <fstream>

#include "core/config.h"
#include "core/session_flags.h"
#include "devices/devices.h"
#include "platform/os/pf_joystick.h"
#include "platform/os/pf_mouse.h"
#include "support/scratch_dir.h"

namespace {

class Stick : public ::testing::Test {
 protected:
  void SetUp() override {
    gFlying = 0;
    inReset();
  }
  void TearDown() override {
    if (device_ >= 0) pfJoyDetachVirtual(device_);
    inRelease();
    inReset();
    gFlying = 0;
  }
  // A virtual joystick with 4 axes, 12 buttons and two hats, the stick of a
  // started input module.
  void attach() {
    ASSERT_EQ(pfJoyInit(), 1);
    device_ = pfJoyAttachVirtual(12, 2);
    ASSERT_GE(device_, 0);
    for (int a = 0; a < 4; a++) pfJoySetVirtualAxis(device_, a, a == 2 ? 65535 : 32767);
    inInit();
    ASSERT_NE(gInput.deviceFlags, 0u);
  }
  uint32_t read(int32_t axes[IN_AXES]) { return inReadStick(axes); }
  ScratchDir dir_;
  int device_ = -1;
};

TEST_F(Stick, NormalisingTable) {
  struct Case {
    int32_t axis, deadband, raw, expected;
  } cases[] = {
      {IN_X, 1000, 33767, 0},   {IN_X, 1000, 65535, 1000}, {IN_X, 1000, 31767, 0},
      {IN_X, 1000, 0, -1000},   {IN_X, 0, 49151, 500},     {IN_Y, 0, 16383, -500},
      {IN_Z, 0, 65535, 0},      {IN_Z, 0, 0, 1000},        {IN_Z, 0, 32767, 501},
      {IN_RZ, 40000, 65535, 0},  // a range that is not positive gives 0
  };
  for (const Case& c : cases) {
    gInput.working.deadbands[c.axis] = c.deadband;
    gInput.working.origin[c.axis] = 32767;
    EXPECT_EQ(inNormalise(c.axis, c.raw), c.expected) << c.axis << " " << c.raw;
  }
}

TEST_F(Stick, ResponseCurveTable) {
  for (int i = 0; i < 10; i++) gInput.working.scale[0][i] = i * 10;
  struct Case {
    int32_t axis, in, out;
  } cases[] = {
      {0, 550, 302}, {0, -550, -302}, {0, 1000, 1000}, {0, 0, 0}, {0, 950, 902},
      {1, 550, 550},   // flat curve of 100 everywhere
      {3, 550, 550},   // the throttle has no curve
  };
  for (const Case& c : cases) EXPECT_EQ(inApplyCurve(c.axis, c.in), c.out) << c.axis << " " << c.in;
}

TEST_F(Stick, AxesHatsButtonsAndInversion) {
  attach();
  struct Case {
    int32_t hat, hat2;
    uint32_t bits;
  } hats[] = {
      {0, -1, 1u << 10},      {4500, -1, 1u << 17},  {9000, -1, 1u << 13}, {13500, -1, 1u << 19},
      {18000, -1, 1u << 12},  {22500, -1, 1u << 18}, {27000, -1, 1u << 11}, {31500, -1, 1u << 16},
      {-1, -1, 0},            {-1, 0, 1u << 6},      {-1, 18000, 1u << 7}, {-1, 27000, 1u << 8},
      {-1, 9000, 1u << 9},
  };
  int32_t axes[IN_AXES];
  for (const Case& c : hats) {
    pfJoySetVirtualHat(device_, 0, c.hat);
    pfJoySetVirtualHat(device_, 1, c.hat2);
    EXPECT_EQ(read(axes), c.bits) << c.hat << " " << c.hat2;
  }
  pfJoySetVirtualHat(device_, 0, -1);
  pfJoySetVirtualHat(device_, 1, -1);
  // Buttons: 0..5 are BUT1..6, 6 and 7 BUT7 and BUT8; buttons 10 and 11 keep
  // clear of the hat bits.
  struct Button {
    int button;
    uint32_t bits;
  } buttons[] = {{0, 1u << 0}, {5, 1u << 5}, {6, 1u << 14}, {7, 1u << 15}, {10, 1u << 22}, {11, 1u << 23}};
  for (const Button& b : buttons) {
    pfJoySetVirtualButton(device_, b.button, 1);
    uint32_t mask = read(axes);
    EXPECT_EQ(mask, b.bits) << b.button;
    EXPECT_EQ(mask & 0xF03C0u, b.bits & 0xF03C0u);
    pfJoySetVirtualButton(device_, b.button, 0);
  }
  gInput.working.damping[0] = gInput.working.damping[1] = gInput.working.damping[2] = 0;
  pfJoySetVirtualAxis(device_, 0, 65535);  // x right
  pfJoySetVirtualAxis(device_, 1, 0);      // y forward
  pfJoySetVirtualAxis(device_, 2, 0);      // throttle at its minimum: full
  pfJoySetVirtualAxis(device_, 3, 65535);  // twist right
  read(axes);
  EXPECT_EQ(axes[IN_X], 1000);
  EXPECT_EQ(axes[IN_Y], -1000);
  EXPECT_EQ(axes[IN_Z], 1000);
  EXPECT_EQ(axes[IN_RZ], 1000);
  EXPECT_EQ(inGetStickType(), IN_STICK_PLAIN | IN_STICK_THROTTLE | IN_STICK_RUDDER);
}

TEST_F(Stick, DampingAveragesTheLastSamples) {
  attach();
  gInput.working.damping[0] = 100;  // ten samples
  gInput.working.damping[1] = 5;    // none
  int32_t axes[IN_AXES];
  pfJoySetVirtualAxis(device_, 0, 65535);
  pfJoySetVirtualAxis(device_, 1, 65535);
  read(axes);
  EXPECT_EQ(axes[IN_X], 100);
  EXPECT_EQ(axes[IN_Y], 1000);
  for (int i = 0; i < 9; i++) read(axes);
  EXPECT_EQ(axes[IN_X], 1000);
}

TEST_F(Stick, VanishedJoystickCentresAndAReturnIsPickedUp) {
  attach();
  for (int32_t& d : gInput.working.damping) d = 0;
  int32_t axes[IN_AXES];
  pfJoySetVirtualAxis(device_, 0, 65535);
  pfJoySetVirtualAxis(device_, 2, 16384);
  pfJoySetVirtualButton(device_, 0, 1);
  EXPECT_EQ(read(axes), 1u);
  EXPECT_EQ(axes[IN_X], 1000);
  int32_t throttle = axes[IN_Z];
  ASSERT_EQ(pfJoyDetachVirtual(device_), 0);
  device_ = -1;
  EXPECT_EQ(read(axes), 0u);
  EXPECT_EQ(axes[IN_X], 0);
  EXPECT_EQ(axes[IN_Y], 0);
  EXPECT_EQ(axes[IN_RZ], 0);
  EXPECT_EQ(axes[IN_Z], throttle);  // the throttle stays put
  device_ = pfJoyAttachVirtual(12, 2);
  ASSERT_GE(device_, 0);
  pfJoySetVirtualAxis(device_, 1, 65535);
  read(axes);
  EXPECT_EQ(axes[IN_Y], 1000);
}

TEST_F(Stick, CentringSavesOnlyTheCentre) {
  attach();
  gInput.saved.deadbands[0] = 500;
  gInput.working.deadbands[0] = 500;
  inWidenDeadband();
  EXPECT_EQ(gInput.working.deadbands[0], 9000);
  pfJoySetVirtualAxis(device_, 0, 40000);
  inCenterStick();
  StickConfig file;
  ASSERT_EQ(cfReadStick(&file), 0);
  EXPECT_EQ(file.origin[0], 40000);
  EXPECT_EQ(file.deadbands[0], 500);  // the bomb sight's band is not kept
  inRestoreDeadband();
  EXPECT_EQ(gInput.working.deadbands[0], 500);
  EXPECT_EQ(gInput.working.origin[0], 40000);
}

TEST_F(Stick, MouseAsTheStickReachesFullDeflection) {
  inInit();  // no joystick: the mouse is the stick
  ASSERT_EQ(inIsMouseStick(), 1);
  inSetMouseArea(800, 600);
  for (int32_t& d : gInput.working.damping) d = 0;
  int32_t axes[IN_AXES];
  struct Case {
    int32_t x, y, ax, ay;
  } cases[] = {{799, 599, 1000, 1000}, {0, 0, -1000, -1000}, {400, 300, 0, 0}};
  for (const Case& c : cases) {
    inSetMousePos(c.x, c.y);
    read(axes);
    EXPECT_NEAR(axes[IN_X], c.ax, 2) << c.x;
    EXPECT_NEAR(axes[IN_Y], c.ay, 2) << c.y;
  }
  inSetMousePos(799, 599);
  read(axes);
  EXPECT_EQ(axes[IN_X], 1000);
  gInput.working.mouseYAxisBottomIsPitchUp = 0;
  read(axes);
  EXPECT_EQ(axes[IN_Y], -1000);
  inSetMouseButton(1);
  EXPECT_EQ(read(axes), 1u);
  // Steering held by the button: released, the stick centres.
  gInput.working.holdMouseButtonToSteer = 1;
  inSetMouseSteer(0);
  inSetMouseSteer(1);
  inSetMouseSteer(0);
  EXPECT_EQ(read(axes), 0u);
  EXPECT_EQ(axes[IN_X], 0);
}

}  // namespace

namespace {

TEST_F(Stick, MouseStickStartsCentredInAFlight) {
  inInit();  // no joystick: the mouse steers
  ASSERT_EQ(inIsMouseStick(), 1);
  for (int32_t& d : gInput.working.damping) d = 0;
  int32_t axes[IN_AXES];
  read(axes);
  EXPECT_EQ(axes[IN_X], 0);
  EXPECT_EQ(axes[IN_Y], 0);
  inSetMousePos(0, 0);  // the pointer left in a corner in the front end
  gFlying = 1;
  read(axes);
  EXPECT_EQ(axes[IN_X], 0);
  EXPECT_EQ(axes[IN_Y], 0);
}

}  // namespace

namespace {

TEST_F(Stick, MouseMotionsMoveTheStickInFlightOnly) {
  inInit();  // no joystick: the mouse steers
  inSetMouseArea(800, 600);
  for (int32_t& d : gInput.working.damping) d = 0;
  int32_t axes[IN_AXES];
  // Out of flight the pointer is free: motions are not the stick's.
  read(axes);
  EXPECT_EQ(pfMouseRelative(), 0);
  pfMouseAddMotion(200, 0);
  gFlying = 1;
  read(axes);
  ASSERT_EQ(pfMouseRelative(), 1);
  EXPECT_EQ(axes[IN_X], 0);
  // Half the area to the right from the centre: full right; further motions
  // hold it there; back by a quarter: half.
  struct Case {
    int32_t dx, dy, ax, ay;
  } cases[] = {{400, 0, 1000, 0}, {300, 0, 1000, 0}, {-200, -150, 500, -500}, {-200, 150, 0, 0}};
  for (const Case& c : cases) {
    pfMouseAddMotion(c.dx, c.dy);
    read(axes);
    EXPECT_NEAR(axes[IN_X], c.ax, 4) << c.dx;
    EXPECT_NEAR(axes[IN_Y], c.ay, 4) << c.dy;
  }
  // The flight's end gives the pointer back.
  gFlying = 0;
  read(axes);
  EXPECT_EQ(pfMouseRelative(), 0);
}

}  // namespace

namespace {

// The pointer is held only while the mouse steers: Alt+M lets the mouse go
// (also without a joystick: the stick centres and the keyboard flies) and
// takes it again; the right button held lets go while it is held, or, with
// HOLD_MOUSE_BUTTON_TO_STEER, steers only while held.
TEST_F(Stick, ThePointerIsHeldOnlyWhileTheMouseSteers) {
  inInit();  // no joystick: the mouse steers
  inSetMouseArea(800, 600);
  for (int32_t& d : gInput.working.damping) d = 0;
  int32_t axes[IN_AXES];
  gFlying = 1;
  read(axes);
  ASSERT_EQ(pfMouseRelative(), 1);
  EXPECT_EQ(inMouseHeld(), 1);
  inToggleMouseStick();
  read(axes);
  EXPECT_EQ(inIsMouseStick(), 0);
  EXPECT_EQ(inMouseHeld(), 0);
  EXPECT_EQ(pfMouseRelative(), 0);
  pfMouseAddMotion(400, 300);  // the pointer moves freely: not the stick
  inSetMousePos(799, 599);
  read(axes);
  EXPECT_EQ(axes[IN_X], 0);
  EXPECT_EQ(axes[IN_Y], 0);
  inToggleMouseStick();
  read(axes);
  EXPECT_EQ(inIsMouseStick(), 1);
  EXPECT_EQ(pfMouseRelative(), 1);
  EXPECT_EQ(axes[IN_X], 0);  // taken again at the centre

  const struct {
    int32_t holdToSteer, rightButton, held;
  } cases[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holdToSteer * 10 + c.rightButton);
    gInput.working.holdMouseButtonToSteer = c.holdToSteer;
    inSetMouseSteer(!c.rightButton);  // a change, so that the next request counts
    inSetMouseSteer(c.rightButton);
    read(axes);
    EXPECT_EQ(inMouseHeld(), c.held);
    EXPECT_EQ(pfMouseRelative(), c.held);
  }
  // Settings that make the mouse the stick for good keep it.
  gInput.saved.useMouse = 1;
  inToggleMouseStick();
  EXPECT_EQ(inIsMouseStick(), 1);
  gFlying = 0;
  read(axes);
  EXPECT_EQ(pfMouseRelative(), 0);
}

}  // namespace
