// An offline session on the OpenGL device (SDL's off-screen driver): the
// start picture is shown in the main window while the session loads, the
// frames after it are the device's, and the screenshot of a frame is a
// 16-bit bitmap other readers open.
#include "shell/shell_fixture.h"

#include "platform/pf_device.h"
#include "platform/pf_gdi.h"
#include "platform/pf_present.h"
#include "platform/pf_resource.h"
#include "platform/pf_surface.h"
#include "render/device.h"
#include "render/display_lock.h"
#include "render/image.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t rgbOf565(uint16_t p) {
  uint32_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

uint32_t le32(const std::vector<uint8_t>& f, size_t at) {
  return (uint32_t)f[at] | (uint32_t)f[at + 1] << 8 | (uint32_t)f[at + 2] << 16 | (uint32_t)f[at + 3] << 24;
}

class DisplaySession : public ShellTest {
 protected:
  DisplaySession() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gTitleLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/title.dll").c_str());
    pfResetDisplay();
  }
  ~DisplaySession() override {
    ssShutdown();
    pfSetDeviceBackend(nullptr);
    pfResFree(gTitleLibrary);
    gTitleLibrary = 0;
  }
  // Start picture 101 of the title library as the screen shows it.
  static std::vector<uint32_t> startPicture() {
    PfResource res = pfResFind(gTitleLibrary, pfResNum(RT_BITMAP), pfResNum(101));
    const uint8_t* bitmap = (const uint8_t*)pfResLock(gTitleLibrary, res);
    std::vector<uint16_t> pixels(640 * 480);
    EXPECT_EQ(bmDrawStartPicture(bitmap, (int32_t)pfResSize(gTitleLibrary, res), pixels.data(), 640, 480, 640), 0);
    std::vector<uint32_t> out;
    for (uint16_t p : pixels) out.push_back(rgbOf565(p));
    return out;
  }
  static std::vector<uint32_t> shown() {
    int32_t w = 0, h = 0;
    const uint32_t* frame = pfLastPresented(gMainWindow, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    return frame && w == 640 && h == 480 ? std::vector<uint32_t>(frame, frame + 640 * 480) : std::vector<uint32_t>();
  }
};

TEST_F(DisplaySession, AnOfflineSessionShowsTheStartPictureThenItsFramesAndTakesAScreenshot) {
  ASSERT_NE(gTitleLibrary, 0u);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  ASSERT_NE(rnGetDevice(), nullptr);
  EXPECT_STREQ(rnGetDevice()->name, "opengl");

  const std::vector<uint32_t> picture = startPicture();
  EXPECT_EQ(shown(), picture) << "the start picture is shown while the session loads";

  gShowFps = 1;
  for (int frame = 0; frame < 3; frame++) ASSERT_EQ(ssFrame(), 0);
  gShowFps = 0;
  const std::vector<uint32_t> frame = shown();
  ASSERT_FALSE(frame.empty());
  EXPECT_NE(frame, picture);
  EXPECT_EQ(frame[240 * 640 + 320], 0u) << "the device's frame, cleared";

  // The screenshot key's file: the page shown, 16 bits a pixel, rows bottom-up.
  ASSERT_EQ(grSaveScreenshot("Scr0000.bmp"), 0);
  std::ifstream in("Scr0000.bmp", std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(f.size(), 614466u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[1], 'M');
  EXPECT_EQ(le32(f, 2), 614466u);
  EXPECT_EQ(le32(f, 10), 66u);     // pixels after the headers and the masks
  EXPECT_EQ(le32(f, 14), 40u);     // information header
  EXPECT_EQ(le32(f, 18), 640u);
  EXPECT_EQ(le32(f, 22), 480u);    // positive: bottom-up
  EXPECT_EQ(le32(f, 26), 16u << 16 | 1u);  // one plane, 16 bits
  EXPECT_EQ(le32(f, 30), 3u);      // bit fields
  EXPECT_EQ(le32(f, 54), 0xF800u);
  EXPECT_EQ(le32(f, 58), 0x07E0u);
  EXPECT_EQ(le32(f, 62), 0x001Fu);

  PfBitmap shot = pfLoadBitmapFile("Scr0000.bmp");
  EXPECT_NE(shot, 0u) << "the window system's own reader opens it";
  pfDeleteBitmap(shot);
  if (FILE* tool = popen("file -b Scr0000.bmp 2>/dev/null", "r")) {
    char line[256] = {};
    if (fgets(line, sizeof line, tool)) EXPECT_NE(std::string(line).find("640 x 480 x 16"), std::string::npos) << line;
    pclose(tool);
  }
}

}  // namespace
