// A whole flight flown with the keyboard alone, and again with a joystick:
// parked on the runway, run up, take off, climb to 1,000 ft, turn back,
// land, brake to a stop; the flight record checked at each stage.
#include <gtest/gtest.h>

#include "fly_fixture.h"
#include "pilot.h"

namespace {

// Key events as the keyboard messages give them to the key ring.
void keyEvent(uint32_t scan, bool down) {
  if (down)
    kbKeyDown(scan << 16);
  else
    kbKeyUp(scan << 16 | 0xC0000000u);
}

using FlyE2E = FlyTest;

TEST_F(FlyE2E, KeyboardAlone) {
  start("SPIT5");
  Mission m;
  KeyboardPilot pilot{keyEvent, {}};
  flyMission(pilot, &m, [&](int32_t ms) { frame(ms); });
  EXPECT_TRUE(printed("\nTouchdown! Starting landing attempt..."));
  EXPECT_TRUE(printed("\nLanding attempt successful"));
  EXPECT_EQ(gFmFlight.crashed, 0) << m.log << gFmFlight.crashReason;
}

TEST_F(FlyE2E, VirtualJoystick) {
  ASSERT_EQ(pfJoyInit(), 1);
  int device_ = pfJoyAttachVirtual(8, 1);
  ASSERT_GE(device_, 0);
  pfJoySetVirtualAxis(device_, 2, 65535);  // throttle closed
  inInit();
  ASSERT_EQ(inIsMouseStick(), 0);
  ASSERT_EQ(inGetStickType(), IN_STICK_PLAIN | IN_STICK_THROTTLE | IN_STICK_RUDDER);
  for (int32_t& d : gInput.working.damping) d = 0;  // whatever the settings say, the test's stick is direct
  start("SPIT5");
  Mission m;
  StickPilot pilot;
  pilot.press = keyEvent;
  pilot.device_ = device_;
  flyMission(pilot, &m, [&](int32_t ms) { frame(ms); });
  EXPECT_TRUE(printed("\nLanding attempt successful"));
  EXPECT_EQ(gFmFlight.crashed, 0) << m.log;
  pfJoyDetachVirtual(device_);
  inRelease();
  inReset();
}

}  // namespace
