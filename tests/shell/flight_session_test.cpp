// The program flown in an offline session: key messages posted to the main
// window go through its keyboard hook and the message loop's delivery into
// the frame step, which flies the flight model. A whole circuit with the
// keyboard alone, and with a virtual joystick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/console.h"
#include "core/session_flags.h"
#include "devices/devices.h"
#include "flight/flight.h"
#include "flight/flight_start.h"
#include "flight/surface.h"
#include "pilot.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "shell/mainwnd.h"
#include "shell/session.h"
#include "shell_fixture.h"
#include "ui/ui.h"

namespace {

std::vector<std::string> gConsole;

// The virtual key of each scan code the pilot uses.
int virtualKey(uint32_t scan) {
  switch (scan) {
    case kKey0: return '0';
    case kKey1: return '1';
    case kEquals: return VK_OEM_PLUS;
    case kMinus: return VK_OEM_MINUS;
    case kComma: return VK_OEM_COMMA;
    case kSpace: return VK_SPACE;
    case kKeyK: return 'K';
    case kKeyI: return 'I';
    case kKeyM: return 'M';
    case kKeyD: return 'D';
    case kKeyA: return 'A';
    case kKeyG: return 'G';
    case kKeyQ: return 'Q';
    case kKeyE: return 'E';
    default: return 0;
  }
}

// Delivers what is queued as the flight loop does.
void deliverQueued() {
  PfMsg msg;
  while (pfPeekMessage(&msg, PM_REMOVE)) {
    pfTranslateMessage(&msg);
    pfDispatchMessage(&msg);
  }
}

void postKey(uint32_t scan, bool down) {
  pfPostKey(gMainWindow, (int)scan, virtualKey(scan), down ? 1 : 0, 0, 0);
  deliverQueued();
}

class FlightSession : public ShellTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/MISC.BIN", "MISC.BIN");
    gConsole.clear();
    ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
    apSetPrintSink([](int, const char* text) { gConsole.push_back(text); });
    // No generated terrain yet: the flight model's flat world, a runway
    // everywhere.
    fmSetFlatWorld(1, 0.0, kSurfaceRunway);
  }
  void TearDown() override {
    apSetPrintSink(nullptr);
    fmSetFlatWorld(0, 0.0, 0);
  }
  // Enters a flight of the type as the plane selector does.
  void enterFlight(const char* type) {
    int32_t plane = fcFindPlaneType(type);
    ASSERT_GT(plane, 0);
    fmSetPlaneNumber(plane);
    fmSetAirStartAltitude(0);
    gEnterFlight = 1;
    frame(40);
    ASSERT_EQ(gFlying, 1);
    ASSERT_EQ(gFly.started, 1);
  }
  // One frame of the session, ms later.
  void frame(int32_t ms) {
    ShellTest::now += (uint32_t)ms;
    deliverQueued();
    ASSERT_EQ(ssFrame(), 0);
  }
  bool printed(const std::string& text) {
    for (const std::string& line : gConsole)
      if (line == text) return true;
    return false;
  }
};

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

}  // namespace
