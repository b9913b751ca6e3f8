// Play tests: the real program's offline session with the shipped demo data,
// driven as a player drives it and judged by what happens in the game.
//
// The fixture makes a program folder of the test's own holding links to
// every data file of the build's game folder (the generated terrain, the
// aircraft data, cockpits, sounds, dialog and picture libraries), starts the
// program's main window on the headless window system as the program's
// start does (its data-file check included), and from then on touches the
// program only through platform input:
//
//   startOffline("P-51D Mustang")  the main menu's Offline button, the plane
//                                  selector's class, aircraft and loadout
//                                  chosen with the mouse, then Fly; returns
//                                  with the first flight frame run
//   frame(ms), frames(n, ms)       flight-loop passes on the test clock: the
//                                  waiting messages delivered, one frame step
//   key(scan, down), tap(scan)     keyboard events (scan codes of the key map)
//   mouseTo(x, y), stick(x, y)     the pointer moved over the main window;
//                                  the mouse as the stick
//   leave()                        Esc, and the front end back
//
// Effects are read from the game's own records: own() (the player's plane
// record), station(i) and the pools (weapons/), ground objects (scene/), the
// console's lines (printed()). The clock moves only when a frame or the
// front end asks for time, so rates are exact: a frame of 40 ms is 40 ms of
// game time whatever the machine's load.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

struct PlaneRecord;
struct WeaponStation;

// Scan codes of the default key map.
enum : uint32_t {
  kScanEsc = 0x01, kScan1 = 0x02, kScan0 = 0x0B, kScanMinus = 0x0C, kScanEquals = 0x0D, kScanQ = 0x10,
  kScanE = 0x12, kScanI = 0x17, kScanA = 0x1E, kScanS = 0x1F, kScanD = 0x20, kScanF = 0x21, kScanG = 0x22,
  kScanK = 0x25, kScanB = 0x30, kScanM = 0x32, kScanComma = 0x33, kScanSpace = 0x39,
};

class PlaySession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Offline from the main menu, the aircraft of that long name (as the
  // selector lists it) with the loadout of that index, and Fly; an empty
  // name flies what the selector starts with, the Plane page untouched.
  // Fails the test unless the flight runs after its first frame.
  void startOffline(const std::string& aircraft, int loadout = 0);
  // Esc in flight: the session ends and the front end comes back.
  void leave();

  // One pass of the flight loop after ms of game time: every waiting message
  // delivered, then one frame step.
  void frame(int32_t ms = 40);
  void frames(int n, int32_t ms = 40) {
    for (int i = 0; i < n && !HasFatalFailure(); i++) frame(ms);
  }
  // Runs frames of 40 ms until the check holds (true) or the time has run
  // out (false).
  bool frameUntil(const std::function<bool()>& check, int32_t maxMs);

  void key(uint32_t scan, bool down);
  void tap(uint32_t scan) {
    key(scan, true);
    key(scan, false);
  }
  void mouseTo(int32_t x, int32_t y);
  // The mouse as the stick: the mouse moved (as the display reports a held
  // pointer's motions in flight) until the stick stands at x from -1 (full
  // left) to 1 (full right), y from -1 (pushed forward) to 1 (pulled back);
  // a flight starts with it centred.
  void stick(double x, double y);

  static PlaneRecord& own();
  static WeaponStation* station(int index);
  // Rounds and stores of the player's stations in flight now, by ordnance
  // kind (0 gun rounds, 6 bombs ...).
  static int flying(int kind);
  // 1 when a line of the message console holds the text.
  static bool printed(const std::string& text);

 private:
  void frontEnd(std::vector<std::function<bool()>> script);

  ScratchDir scratch_;
  int32_t stickAt_[2] = {0, 0};  // pixels from the centre the stick's motions have added up to
};
