// A flight started as the session starts one, over the flat test world, with
// the program's aircraft data; the frame clock driven by the test.
#pragma once
#include "support/math_tables.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/console.h"
#include "core/keys.h"
#include "core/session_flags.h"
#include "devices/devices.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_start.h"
#include "flight/fm_state.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/surface.h"
#include "flight/collide.h"
#include "scene/archives.h"

inline std::vector<std::string>& consoleLines() {
  static std::vector<std::string> lines;
  return lines;
}

class FlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(TV_GAME_DIR);
    static bool loaded = [] {
      pdLoadMisc();
      loadMathTables("def3d.trn");
      obOpenArchives("def3d.trn", "def3d.tex");
      return true;
    }();
    (void)loaded;
    consoleLines().clear();
    apSetPrintSink([](int, const char* text) { consoleLines().push_back(text); });
    kmResetDefaults();
    kbReset();
    inReset();
    gInput.working.useMouse = 1;  // no joystick: nothing here writes the stick's file
    gClock.nowMs = 100000;
    gClock.frameMs = 40;
    gFlying = 0;
    gNetworkActive = 0;
    gQuitRequested = 0;
    fcCreateFlightCtrl();
    fmSetFlatWorld(1, 0.0, kSurfaceRunway);
  }
  void TearDown() override {
    apSetPrintSink(nullptr);
    fcLeaveFlight();
    fcFreeFlightCtrl();
    gFlying = 0;
    gQuitRequested = 0;
    kbReset();
  }
  // Starts a flight of the named type; altitude 0 is parked on the runway.
  void start(const char* type, int32_t altitude = 0) {
    int32_t plane = fcFindPlaneType(type);
    ASSERT_GT(plane, 0) << type;
    fmSetPlaneNumber(plane);
    fmSetAirStartAltitude(altitude);
    gFly.lastTickMs = gClock.nowMs / 40 * 40;
    ASSERT_EQ(fcStartFlightNow(), 0);
    gFlying = 1;
    frame(40);  // the first step places the aircraft
  }
  // One frame of ms milliseconds: input, then the fly step.
  void frame(int32_t ms) {
    gClock.nowMs += ms;
    gClock.frameMs = ms;
    fcPollInput();
    fcFlyStep();
  }
  void frames(int32_t count, int32_t ms = 40) {
    for (int i = 0; i < count; i++) frame(ms);
  }
  bool printed(const std::string& text) {
    for (const std::string& line : consoleLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};
