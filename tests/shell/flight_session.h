// An offline session of the program in a test folder with the demo data's
// aircraft and cockpit art, flown through key messages posted to the main
// window and the frame step.
#pragma once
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
#include "platform/win/pf_keys.h"
#include "platform/win/pf_queue.h"
#include "shell/mainwnd.h"
#include "shell/session.h"
#include "shell_fixture.h"
#include "ui/ui.h"
#include "pilot.h"

inline std::vector<std::string> gConsole;

// The virtual key of each scan code the pilot uses.
inline int virtualKey(uint32_t scan) {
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
    case 48: return 'B';
    case 24: return 'O';
    case 20: return 'T';
    case 67: return VK_F1 + 8;  // F9
    default: return 0;
  }
}

// Delivers what is queued as the flight loop does.
inline void deliverQueued() {
  PfMsg msg;
  while (pfPeekMessage(&msg, PM_REMOVE)) {
    pfTranslateMessage(&msg);
    pfDispatchMessage(&msg);
  }
}

inline void postKey(uint32_t scan, bool down) {
  pfPostKey(gMainWindow, (int)scan, virtualKey(scan), down ? 1 : 0, 0, 0);
  deliverQueued();
}

class FlightSession : public ShellTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/MISC.BIN", "MISC.BIN");
    useCockpitArt();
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
  void enterFlight(const char* type, int32_t altitude = 0) {
    int32_t plane = fcFindPlaneType(type);
    ASSERT_GT(plane, 0);
    fmSetPlaneNumber(plane);
    fmSetAirStartAltitude(altitude);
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

