// The dialog of every control on a virtual X display: drawn legibly, and
// answering the mouse and the keyboard of the real display. The pictures are
// left in the test's folder (showcase_x11.png, showcase_x11_dropped.png).
#include "showcase.h"
#include "showcase_checks.h"
#include "support/png_write.h"
#include "support/xdisplay.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class XvfbControls : public ::testing::Test {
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
    xdStart(&program_, {TV_SHOWCASE_PROGRAM},
            {"DISPLAY=" + display_.name(), "SDL_VIDEODRIVER=x11",
             std::string("LSAN_OPTIONS=detect_leaks=0:suppressions=") + TV_XVFB_SUPPRESSIONS},
            nullptr, -1, -1);
    for (double until = xdNow() + 60; xdNow() < until && window_.empty(); xdPause(100)) {
      if (program_.waitFor(0) >= 0) break;
      window_ = display_.findWindow("Controls");
    }
    ASSERT_FALSE(window_.empty()) << "the dialog did not come up";
  }

  // Waits (bounded) for a picture that passes the checks; the last one taken.
  bool await(bool dropped, XdShot* shot, std::string* faults) {
    for (double until = xdNow() + 60; xdNow() < until; xdPause(100)) {
      if (!display_.shoot(window_, shot)) continue;
      if (shot->width < 660 || shot->height < 464) continue;
      *faults = showcaseFaults([shot](int32_t x, int32_t y) { return shot->at(x, y); }, dropped);
      if (faults->empty()) return true;
    }
    return false;
  }

  XDisplay display_;
  XdChild program_;
  std::string window_;
};

TEST_F(XvfbControls, EveryControlIsDrawnAndAnswersTheMouseAndKeys) {
  XdShot shot;
  std::string faults = "no picture";
  bool legible = await(false, &shot, &faults);
  pngWrite("showcase_x11.png", shot.px, shot.width, shot.height);
  ASSERT_TRUE(legible) << faults;

  // A click on the aircraft combo box drops its list over the tab control.
  display_.click(window_, kScAircraft.left + 20, kScAircraft.top + 10);
  legible = await(true, &shot, &faults);
  pngWrite("showcase_x11_dropped.png", shot.px, shot.width, shot.height);
  EXPECT_TRUE(legible) << faults;

  // Escape closes the list; a click on "Ace" chooses it.
  display_.key(window_, "Escape");
  display_.click(window_, kScAce.left + 6, kScAce.top + 12);
  bool chosen = false;
  for (double until = xdNow() + 30; xdNow() < until && !chosen; xdPause(100)) {
    if (!display_.shoot(window_, &shot) || shot.width < 660) continue;
    int dot = 0;
    for (int32_t y = kScAce.top + 9; y < kScAce.top + 15; y++)
      for (int32_t x = kScAce.left + 4; x < kScAce.left + 9; x++) dot += shot.at(x, y) == 0 ? 1 : 0;
    chosen = dot >= 9;
  }
  EXPECT_TRUE(chosen) << "a click on a radio button did not choose it";

  // The Cancel button ends the program.
  display_.click(window_, 2 * 274 + 40, 2 * 212 + 14);
  EXPECT_EQ(program_.waitFor(60), 0) << "the program did not end after Cancel";
}

}  // namespace
