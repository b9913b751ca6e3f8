// The message console over an offline flight on the OpenGL device (Mesa,
// SDL's off-screen driver): its lines in their colour inside the console's
// rectangle along the bottom of the screen, and nothing of them without it.
#include "shell/shell_fixture.h"

#include "core/config.h"
#include "core/console.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_device.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_surface.h"
#include "render/device.h"
#include "render/font_atlas.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "ui/ui.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ConsolePicture : public ShellTest {
 protected:
  ConsolePicture() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gTitleLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/title.dll").c_str());
    pfResetDisplay();
    uiCreateDialogFonts(640);
  }
  ~ConsolePicture() override {
    apResetConsole();
    ssShutdown();
    pfSetDeviceBackend(nullptr);
    pfResFree(gTitleLibrary);
    gTitleLibrary = 0;
    uiDeleteFonts();
  }
  std::vector<uint32_t> frame() {
    EXPECT_EQ(ssFrame(), 0);
    int32_t w = 0, h = 0;
    const uint32_t* shown = pfLastPresented(gMainWindow, &w, &h);
    EXPECT_EQ(w, 640);
    return shown && w == 640 && h == 480 ? std::vector<uint32_t>(shown, shown + (size_t)w * h)
                                         : std::vector<uint32_t>();
  }
};

// Pixels of the console's yellow text (colour 11) in a rectangle.
int yellow(const std::vector<uint32_t>& f, const PfRect& r) {
  int n = 0;
  for (int32_t y = r.top; y < r.bottom; y++)
    for (int32_t x = r.left; x < r.right; x++) {
      uint32_t p = f[(size_t)y * 640 + x];
      if ((p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 200 && (p & 0xFF) < 100) n++;
    }
  return n;
}

TEST_F(ConsolePicture, LinesShowInTheirColourAlongTheBottom) {
  ASSERT_NE(gTitleLibrary, 0u);
  VideoConfig video;
  cfReadVideo(&video);
  video.width = 640, video.height = 480;
  ASSERT_EQ(cfWriteVideo(&video), 0);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  ASSERT_EQ(apCreateConsole(), 0);
  PfRect console;
  ASSERT_EQ(apGetConsoleRect(&console), 0);
  EXPECT_EQ(console.bottom, 480);
  PfRect top{0, 0, 640, console.top};
  const std::vector<uint32_t> empty = frame();
  ASSERT_FALSE(empty.empty());
  int before = yellow(empty, console);
  for (int i = 0; i < 6; i++) apPrint(gConsoleChannel2, "\nWWWW HHHH MMMM line %d of the console", i);
  const std::vector<uint32_t> shot = frame();
  ASSERT_FALSE(shot.empty());
  EXPECT_GT(yellow(shot, console), before + 300);
  EXPECT_EQ(yellow(shot, top), yellow(empty, top));  // nothing above the console
  // The last column of buttons carries its labels.
  PfRect labels{console.right - 90, console.top, console.right, console.bottom};
  EXPECT_GT(yellow(shot, labels), 40);
  // A line in another colour: red (colour 9) appears in the last line's row.
  int previous = apSetChannelColor(gConsoleChannel3, 9);
  apPrint(gConsoleChannel3, "\nWWWW MMMM red");
  apSetChannelColor(gConsoleChannel3, previous);
  const std::vector<uint32_t> red = frame();
  int reds = 0;
  for (int32_t y = console.top; y < console.bottom; y++)
    for (int32_t x = 0; x < console.right; x++) {
      uint32_t p = red[(size_t)y * 640 + x];
      if ((p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) < 80 && (p & 0xFF) < 80) reds++;
    }
  EXPECT_GT(reds, 50);
}

}  // namespace
