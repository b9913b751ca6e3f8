// The front end on a virtual X display, button by button: each menu button
// either does its work (Help starts the document opener on the manual, Head
// to Head opens its set-up dialog, Offline starts a session) or shows a box
// saying what this version does not do. The flight window shows the world;
// Esc and closing that window bring the front end back, and closing the
// front end ends the program with status 0. The 2D client flies with its
// own display.
#include "support/png_write.h"
#include "support/scratch_dir.h"
#include "support/xdisplay.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The menu's places in client pixels: its frame at 148, 188 and the light top
// edge of each of its eight buttons, 30 pixels apart.
const uint32_t kSand = 0xB89A64, kButtonEdge = 0x8C9CB0;
const int32_t kMenuX = 148, kMenuY = 188, kButtonX = 228, kButtonY = 204, kButtonStep = 30;
const int32_t kButtonW = 160, kButtonH = 26;
// The plane selector's Fly and Cancel buttons, centred in the 640 x 480 window.
const int32_t kSelectorFlyX = 456, kSelectorCancelX = 550, kSelectorButtonY = 419;
// The Game page's "Landing practice" button: a flight from the field.
const int32_t kLandingPracticeX = 76, kLandingPracticeY = 216;
// The airspeed indicator of the fighters' cockpit at 640 x 480.
const int32_t kAirspeedX = 70, kAirspeedY = 350;
enum Button { PLAY, OFFLINE, HEAD_TO_HEAD, SETUP, CREATE_ACCOUNT, WEB_PAGE, HELP, EXIT };
// The setup sheet's Keys page, and the top of its keyboard picture (below the
// list, whose chosen row has the same colour as a marked key).
const int32_t kKeysPage = 8, kPictureTop = 240;
const uint32_t kMarked = 0x000080;

bool menuShown(const XdShot& s);

// The setup sheet over the front end: a light face in the window's middle
// with dark text on it, and the menu gone.
bool sheetShown(const XdShot& s) {
  if (s.width < 640 || s.height < 480 || menuShown(s)) return false;
  int32_t light = 0, dark = 0;
  for (int32_t y = s.height / 2 - 120; y < s.height / 2 + 120; y++)
    for (int32_t x = s.width / 2 - 200; x < s.width / 2 + 200; x++) {
      uint32_t p = s.at(x, y);
      int32_t level = (int32_t)((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3;
      if (level > 170) light++;
      else if (level < 60) dark++;
    }
  return light > 400 * 240 / 2 && dark > 300;
}

bool menuShown(const XdShot& s) {
  if (s.width < kMenuX + 320 || s.height < kMenuY + 272) return false;
  if (s.at(kMenuX, kMenuY) != kSand || s.at(kMenuX + 319, kMenuY + 271) != kSand) return false;
  for (int i = 0; i < 8; i++)
    if (s.at(kButtonX + 10, kButtonY + i * kButtonStep) != kButtonEdge) return false;
  return true;
}

// The flight window's notice: text across the middle of a black frame.
// The 3D client's flight window: the world, with the sky at the top.
bool worldShown(const XdShot& s) {
  if (s.width < 320 || s.height < 240 || menuShown(s)) return false;
  return s.inked(0, 0, 80, 80) > 80 * 80 / 2;
}

// The 2D client's flight window: sky along the top of the view, and the
// cockpit panel's grey face below it.
bool cockpitShown(const XdShot& s) {
  if (s.width < 640 || s.height < 480 || menuShown(s)) return false;
  int32_t sky = 0, panel = 0;
  for (int32_t x = 16; x < 624; x += 8) {
    const uint32_t p = s.at(x, 60), q = s.at(x, 305);
    const int r = (int)(p >> 16 & 0xFF), b = (int)(p & 0xFF);
    sky += b > r + 40;
    const int qr = (int)(q >> 16 & 0xFF), qg = (int)(q >> 8 & 0xFF), qb = (int)(q & 0xFF);
    panel += std::abs(qr - qg) < 16 && std::abs(qg - qb) < 24 && qr > 40 && qr < 140;
  }
  return sky > 50 && panel > 40;
}

// Yellow tracer rounds in the middle of the view.
int32_t tracerPixels(const XdShot& s) {
  int32_t n = 0;
  for (int32_t y = 150; y < 290 && y < s.height; y++)
    for (int32_t x = 200; x < 440 && x < s.width; x++) {
      const uint32_t p = s.at(x, y);
      const int r = (int)(p >> 16 & 0xFF), g = (int)(p >> 8 & 0xFF), b = (int)(p & 0xFF);
      n += r > b + 80 && g > b + 80;
    }
  return n;
}


std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shared libraries of a process that belong to OpenGL.
std::string glLibraries(pid_t pid) {
  std::string maps = readFile("/proc/" + std::to_string(pid) + "/maps"), found;
  std::istringstream lines(maps);
  for (std::string line; std::getline(lines, line);)
    for (const char* name : {"libGL", "libEGL", "libOpenGL", "libgallium", "_dri.so", "libglapi"})
      if (line.find(name) != std::string::npos && found.find(line) == std::string::npos) found += line + "\n";
  return found;
}

class XvfbMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* ci = getenv("CI");
    bool mustRun = ci && strcmp(ci, "true") == 0;
    for (const char* tool : {"Xvfb", "xwd", "xdotool", "xwininfo"})
      if (!xdOnPath(tool)) {
        if (mustRun) FAIL() << tool << " is missing (install xvfb, x11-apps, x11-utils, xdotool)";
        GTEST_SKIP() << tool << " is missing";
      }
    ASSERT_TRUE(display_.start()) << "Xvfb did not start";
  }

  // Starts the program with a stand-in document opener on its path, which
  // notes the arguments it is given.
  void startGame(const char* program = "talvenor") {
    const std::filesystem::path bin = scratch_.path() / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" end > '" << opened().string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    std::string home = scratch_.path().string();
    errFd_ = open((scratch_.path() / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    xdStart(&game_, {std::string(TV_GAME_DIR) + "/" + program},
            {"DISPLAY=" + display_.name(), "HOME=" + home, "XDG_CONFIG_HOME=" + home, "SDL_VIDEODRIVER=x11",
             "PATH=" + bin.string(),
             // The system's GL driver is unloaded before the leak check at exit, and what it
             // kept then reads as leaks of no known module; the session's own memory is
             // checked by the headless session tests.
             std::string("LSAN_OPTIONS=detect_leaks=0:suppressions=") + TV_XVFB_SUPPRESSIONS},
            TV_GAME_DIR, -1, errFd_);
  }
  void TearDown() override {
    if (errFd_ >= 0) close(errFd_);
  }
  std::filesystem::path opened() const { return scratch_.path() / "opened.txt"; }
  std::string gameErrors() const { return readFile(scratch_.path() / "stderr.txt"); }

  // Waits (bounded) for a window by exact name; "" when none came or the program ended.
  std::string awaitWindow(const std::string& name, double seconds = 60) {
    for (double until = xdNow() + seconds; xdNow() < until; xdPause(100)) {
      if (game_.waitFor(0) >= 0) return "";
      std::string id = display_.findWindow(name);
      if (!id.empty()) return id;
    }
    return "";
  }
  // Waits (bounded) until a screenshot of the window passes the check.
  bool await(bool (*check)(const XdShot&), double seconds = 120) {
    XdShot shot;
    for (double until = xdNow() + seconds; xdNow() < until; xdPause(50)) {
      if (game_.waitFor(0) >= 0) return false;
      if (display_.shoot(window_, &shot) && check(shot)) return true;
    }
    return false;
  }
  void press(Button b) {
    display_.click(window_, kButtonX + kButtonW / 2, kButtonY + (int32_t)b * kButtonStep + kButtonH / 2);
  }
  // A box with its caption comes; Return answers it and the menu comes back.
  void expectBox(Button b, const std::string& caption) {
    SCOPED_TRACE(caption);
    press(b);
    std::string box = awaitWindow(caption);
    ASSERT_FALSE(box.empty()) << "no box captioned " << caption << "; the program said:\n" << gameErrors();
    for (double until = xdNow() + 60; xdNow() < until && !display_.findWindow(caption).empty();
         xdPause(200))
      display_.key(box, "Return");
    EXPECT_TRUE(display_.findWindow(caption).empty()) << "the box did not go";
    EXPECT_TRUE(await(menuShown)) << "the menu did not come back after the box";
  }

  ScratchDir scratch_;
  XDisplay display_;
  XdChild game_;
  std::string window_;
  int errFd_ = -1;
};

TEST_F(XvfbMenu, EveryButtonAnswersAndTheFlightWindowLeadsBackToTheFrontEnd) {
  startGame();
  window_ = awaitWindow("Talvenor");
  ASSERT_FALSE(window_.empty()) << "no window captioned Talvenor:\n" << gameErrors();
  ASSERT_TRUE(await(menuShown)) << "the main menu did not appear:\n" << gameErrors();

  // Buttons of features this version does not have: a box each.
  expectBox(PLAY, "Play");

  // Setup: the sheet takes the menu's place; Esc cancels it.
  press(SETUP);
  ASSERT_TRUE(await(sheetShown)) << "the setup sheet did not appear:\n" << gameErrors();
  XdShot sheet;
  ASSERT_TRUE(display_.shoot(window_, &sheet));
  pngWrite((scratch_.path().parent_path() / "setup_sheet_x11.png").string(), sheet.px, sheet.width, sheet.height);
  // Ctrl+Tab walks the pages; each is drawn (pictures for a person to look at).
  for (int i = 1; i < 10; i++) {
    display_.key(window_, "ctrl+Tab");
    xdPause(400);
    ASSERT_TRUE(await(sheetShown)) << "page " << i << " did not draw";
    display_.shoot(window_, &sheet);
    pngWrite((scratch_.path().parent_path() / ("setup_page" + std::to_string(i) + "_x11.png")).string(), sheet.px,
             sheet.width, sheet.height);
    if (i == kKeysPage) {  // the keyboard picture, the first row's key marked in the selection colour
      int32_t marked = 0;
      for (int32_t y = kPictureTop; y < sheet.height && y < kPictureTop + 160; y++)
        for (int32_t x = 0; x < sheet.width; x++) marked += sheet.at(x, y) == kMarked;
      EXPECT_GT(marked, 200) << "no key marked on the Keys page's picture";
    }
  }
  display_.key(window_, "Escape");
  ASSERT_TRUE(await(menuShown)) << "Esc did not close the setup sheet:\n" << gameErrors();
  expectBox(CREATE_ACCOUNT, "Create Account");
  expectBox(WEB_PAGE, "Web Page");

  // Help: the opener gets the manual beside the program; the menu stays.
  press(HELP);
  std::string args;
  for (double until = xdNow() + 60; xdNow() < until && args.find("end\n") == std::string::npos; xdPause(100))
    args = readFile(opened());
  EXPECT_EQ(args, std::string(TV_GAME_DIR) + "/manual.md\nend\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::string(TV_GAME_DIR) + "/manual.md"));
  EXPECT_TRUE(await(menuShown));

  // Head to Head: its first set-up dialog takes the menu's place; Esc backs out.
  press(HEAD_TO_HEAD);
  EXPECT_TRUE(await([](const XdShot& s) { return !menuShown(s); })) << "nothing came after Head to Head";
  for (int i = 0; i < 5 && !await(menuShown, 10); i++) display_.key(window_, "Escape");
  ASSERT_TRUE(await(menuShown)) << "Esc did not lead back from the head-to-head dialogs:\n" << gameErrors();

  // Offline: the plane selector comes first; Esc there leaves the player in
  // the world without a flight, and Esc again ends the session.
  press(OFFLINE);
  ASSERT_TRUE(await(sheetShown)) << "the plane selector did not appear:\n" << gameErrors();
  ASSERT_TRUE(display_.shoot(window_, &sheet));
  pngWrite((scratch_.path().parent_path() / "plane_selector_x11.png").string(), sheet.px, sheet.width, sheet.height);
  for (int i = 0; i < 2; i++) {
    display_.key(window_, "ctrl+Tab");
    xdPause(400);
    ASSERT_TRUE(await(sheetShown));
    display_.shoot(window_, &sheet);
    pngWrite((scratch_.path().parent_path() / ("plane_selector" + std::to_string(i + 1) + "_x11.png")).string(),
             sheet.px, sheet.width, sheet.height);
  }
  // Its Cancel button (a click: a key held long on a loaded machine repeats,
  // and a repeated Esc would end the session too).
  display_.click(window_, kSelectorCancelX, kSelectorButtonY);
  if (!await(worldShown)) {
    display_.shoot(window_, &sheet);
    pngWrite((scratch_.path().parent_path() / "no_world_x11.png").string(), sheet.px, sheet.width, sheet.height);
    FAIL() << "the flight window shows no world after the selector's Cancel:\n" << gameErrors();
  }
  display_.key(window_, "Escape");
  ASSERT_TRUE(await(menuShown)) << "Esc did not bring the front end back:\n" << gameErrors();

  // Offline again, and Fly; closing the flight window ends the session only.
  press(OFFLINE);
  ASSERT_TRUE(await(sheetShown)) << "the plane selector did not appear:\n" << gameErrors();
  display_.click(window_, kSelectorFlyX, kSelectorButtonY);
  ASSERT_TRUE(await(worldShown)) << "the flight window shows no world:\n" << gameErrors();
  ASSERT_TRUE(display_.shoot(window_, &sheet));
  pngWrite((scratch_.path().parent_path() / "offline_flight_x11.png").string(), sheet.px, sheet.width, sheet.height);
  display_.run({TV_XCLOSE, window_});
  ASSERT_TRUE(await(menuShown)) << "closing the flight window did not bring the front end back:\n" << gameErrors();

  // Closing the front end's window ends the program.
  display_.run({TV_XCLOSE, window_});
  EXPECT_EQ(game_.waitFor(60), 0) << "the program did not end with status 0:\n" << gameErrors();
}

TEST_F(XvfbMenu, AMissingDataFileIsNamedInABoxAndOnStandardError) {
  // The program in a folder of its own without its aircraft data: the box
  // shows on the display, and its text is on standard error while the box
  // waits; Return answers it and the program ends with status 1.
  namespace fs = std::filesystem;
  const fs::path folder = scratch_.path() / "game";
  fs::create_directories(folder);
  for (const fs::directory_entry& e : fs::directory_iterator(TV_GAME_DIR)) {
    const std::string name = e.path().filename().string();
    if (name != "MISC.BIN" && name != "settings" && name != "talvenor") fs::create_symlink(e.path(), folder / name);
  }
  // The program itself is linked hard: it finds its folder through its own path.
  std::error_code ec;
  fs::create_hard_link(fs::path(TV_GAME_DIR) / "talvenor", folder / "talvenor", ec);
  if (ec) fs::copy_file(fs::path(TV_GAME_DIR) / "talvenor", folder / "talvenor");
  const std::string home = scratch_.path().string();
  errFd_ = open((scratch_.path() / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  xdStart(&game_, {(folder / "talvenor").string()},
          {"DISPLAY=" + display_.name(), "HOME=" + home, "XDG_CONFIG_HOME=" + home, "SDL_VIDEODRIVER=x11",
           std::string("LSAN_OPTIONS=detect_leaks=0:suppressions=") + TV_XVFB_SUPPRESSIONS},
          folder.c_str(), -1, errFd_);
  const std::string box = awaitWindow("Data File");
  ASSERT_FALSE(box.empty()) << "no box captioned Data File; the program said:\n" << gameErrors();
  const std::string said = folder.string() + "/MISC.BIN is missing";
  EXPECT_NE(gameErrors().find("Data File: Talvenor cannot start: the data file " + said), std::string::npos)
      << gameErrors();
  for (double until = xdNow() + 60; xdNow() < until && !display_.findWindow("Data File").empty(); xdPause(200))
    display_.key(box, "Return");
  EXPECT_EQ(game_.waitFor(60), 1) << gameErrors();
}

// The 2D client flies: Offline, the plane selector's Fly, the world and the
// cockpit drawn by its own display (no OpenGL in the process), the guns'
// key fires tracers, the engine and throttle keys set the aircraft running
// down the field, and Esc brings the front end back. (The take-off itself is
// flown by the keys in tests/shell/flight_2d_test.cpp, where a pilot can
// read the instruments.)
TEST_F(XvfbMenu, TheTwoDClientFliesAndEscReturns) {
  startGame("talvenor2d");
  window_ = awaitWindow("Talvenor");
  ASSERT_FALSE(window_.empty()) << "no window captioned Talvenor:\n" << gameErrors();
  ASSERT_TRUE(await(menuShown)) << "the main menu did not appear:\n" << gameErrors();
  press(OFFLINE);
  ASSERT_TRUE(await(sheetShown)) << "the plane selector did not appear:\n" << gameErrors();
  display_.click(window_, kLandingPracticeX, kLandingPracticeY);  // parked on the field
  xdPause(300);
  display_.click(window_, kSelectorFlyX, kSelectorButtonY);
  XdShot shot;
  const std::string folder = scratch_.path().parent_path().string();
  if (!await(cockpitShown)) {
    display_.shoot(window_, &shot);
    pngWrite(folder + "/flight2d_none_x11.png", shot.px, shot.width, shot.height);
    FAIL() << "the 2D client's flight window shows no world and panel:\n" << gameErrors();
  }
  ASSERT_TRUE(display_.shoot(window_, &shot));
  pngWrite(folder + "/flight2d_parked_x11.png", shot.px, shot.width, shot.height);
  EXPECT_EQ(glLibraries(game_.pid), "") << "the 2D client loaded OpenGL";
  XdShot parked = shot;

  // The guns' key struck: tracers ahead, down the field.
  int32_t tracers = 0;
  for (int i = 0; i < 30 && tracers == 0; i++) {
    display_.key(window_, "f");
    display_.shoot(window_, &shot);
    tracers = tracerPixels(shot);
  }
  pngWrite(folder + "/flight2d_firing_x11.png", shot.px, shot.width, shot.height);
  EXPECT_GT(tracers, 0) << "no tracers in the view";

  // The engine started and the throttle opened by the keys: the aircraft
  // runs down the field, its airspeed needle turns and the view moves.
  display_.key(window_, "e");
  for (int i = 0; i < 10; i++) display_.key(window_, "equal");
  xdPause(4000);
  ASSERT_TRUE(display_.shoot(window_, &shot));
  pngWrite(folder + "/flight2d_rolling_x11.png", shot.px, shot.width, shot.height);
  int32_t needle = 0, view = 0;
  for (int32_t y = kAirspeedY - 30; y < kAirspeedY + 30; y++)
    for (int32_t x = kAirspeedX - 30; x < kAirspeedX + 30; x++) needle += shot.at(x, y) != parked.at(x, y);
  for (int32_t y = 12; y < 290; y++)
    for (int32_t x = 8; x < 632; x++) view += shot.at(x, y) != parked.at(x, y);
  EXPECT_GT(needle, 20) << "the airspeed needle did not turn: the aircraft did not move";
  EXPECT_GT(view, 1000) << "the view did not move";

  display_.key(window_, "Escape");
  ASSERT_TRUE(await(menuShown)) << "Esc did not bring the front end back:\n" << gameErrors();
  EXPECT_EQ(glLibraries(game_.pid), "") << "the 2D client loaded OpenGL";
  press(EXIT);
  EXPECT_EQ(game_.waitFor(60), 0) << "the program did not end with status 0:\n" << gameErrors();
}

}  // namespace
