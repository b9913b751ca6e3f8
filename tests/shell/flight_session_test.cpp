// The program flown in an offline session: key messages posted to the main
// window go through its keyboard hook and the message loop's delivery into
// the frame step, which flies the flight model. A whole circuit with the
// keyboard alone, and with a virtual joystick.
#include "flight_session.h"
#include "render/display_state.h"

#include <fstream>
#include <iterator>

namespace {

TEST_F(FlightSession, StartIsRefusedForAMissingType) {
  fmSetPlaneNumber(0);
  gEnterFlight = 1;
  frame(40);
  EXPECT_EQ(gFly.started, 0);
  for (int i = 0; i < 5; i++) frame(40);  // the frame step goes on without an aircraft
  EXPECT_EQ(gSessionActive, 1);
}

TEST_F(FlightSession, KeyboardAlone) {
  enterFlight("SPIT5");
  Mission m;
  KeyboardPilot pilot{postKey, {}};
  flyMission(pilot, &m, [&](int32_t ms) { frame(ms); });
  EXPECT_TRUE(printed("\nTouchdown! Starting landing attempt..."));
  EXPECT_TRUE(printed("\nLanding attempt successful!"));
  EXPECT_EQ(gFmFlight.crashed, 0) << m.log;
}

TEST_F(FlightSession, VirtualJoystick) {
  // The session's input started without a joystick (the mouse was the
  // stick); started again with one attached, the joystick is the stick.
  inRelease();
  ASSERT_EQ(pfJoyInit(), 1);
  int device = pfJoyAttachVirtual(8, 1);
  ASSERT_GE(device, 0);
  pfJoySetVirtualAxis(device, 2, 65535);  // throttle closed
  inInit();
  ASSERT_EQ(inIsMouseStick(), 0);
  for (int32_t& d : gInput.working.damping) d = 0;
  enterFlight("SPIT5");
  Mission m;
  StickPilot pilot;
  pilot.press = postKey;
  pilot.device_ = device;
  flyMission(pilot, &m, [&](int32_t ms) { frame(ms); });
  EXPECT_TRUE(printed("\nLanding attempt successful!"));
  EXPECT_EQ(gFmFlight.crashed, 0) << m.log;
  pfJoyDetachVirtual(device);
}

// The screenshot key (Alt+S) through the keyboard hook and the frame step:
// the shot replaces a link planted where it goes, and what the link led to
// is left as it was.
TEST_F(FlightSession, TheScreenshotKeyNeverWritesThroughALinkAtTheShotsName) {
  enterFlight("SPIT5");
  std::ofstream("victim") << "kept";
  std::filesystem::create_symlink("victim", "Scr0000.bmp");
  frame(40);
  pfPostKey(gMainWindow, 56, VK_MENU, 1, 0, 1);
  pfPostKey(gMainWindow, 31, 'S', 1, 0, 1);
  frame(40);
  pfPostKey(gMainWindow, 31, 'S', 0, 0, 1);
  pfPostKey(gMainWindow, 56, VK_MENU, 0, 0, 0);
  frame(40);
  std::ifstream in("victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "kept");
  ASSERT_FALSE(std::filesystem::is_symlink("Scr0000.bmp"));
  std::ifstream shot("Scr0000.bmp", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(shot)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 66u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // A whole 16-bit picture of the screen: the header, then every row.
  EXPECT_EQ(bytes.size(), 66u + 2u * (size_t)gDisplay.width * (size_t)gDisplay.height);
}

}  // namespace
