// An offline session on the OpenGL device (SDL's off-screen driver): the
// start picture is shown in the main window while the session loads, the
// frames after it are the device's (the frame-rate text at the top left while
// toggled on), and the screenshot of a frame is a 16-bit bitmap that other
// readers and the window system's own reader open.
#include "shell/shell_fixture.h"

#include "platform/win/pf_device.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_present.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_surface.h"
#include "render/color.h"
#include "render/device.h"
#include "render/display_lock.h"
#include "render/image.h"
#include "render/pixel_format.h"
#include "render/render_port.h"
#include "render/texture_font.h"
#include "scene/scene.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell/session.h"
#include "render/font_atlas.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// How many pixels of two pictures differ by more than 1 in a channel (the
// reader widens 5 and 6 bits by rounding, the screen by repeating the top bits).
size_t pixelsApart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t apart = 0;
  for (size_t i = 0; i < a.size(); i++)
    for (int shift : {0, 8, 16})
      if (std::abs((int)(a[i] >> shift & 0xFF) - (int)(b[i] >> shift & 0xFF)) > 1) {
        apart++;
        break;
      }
  return apart;
}

class DisplaySession : public ShellTest {
 protected:
  DisplaySession() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gTitleLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/title.dll").c_str());
    pfResetDisplay();
    uiCreateDialogFonts(640);  // as the program's start makes them; the texture fonts come from them
  }
  ~DisplaySession() override {
    ssShutdown();
    pfSetDeviceBackend(nullptr);
    pfResFree(gTitleLibrary);
    gTitleLibrary = 0;
    uiDeleteFonts();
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
  // A screenshot file read back through the window system's reader: loaded,
  // selected into a memory context and read pixel by pixel, top row first.
  static std::vector<uint32_t> readBack(const char* fileName) {
    PfBitmap shot = pfLoadBitmapFile(fileName);
    EXPECT_NE(shot, 0u) << fileName;
    PfDC dc = pfCreateCompatibleDC(0);
    pfSelectBitmap(dc, shot);
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < 480; y++)
      for (int32_t x = 0; x < 640; x++) out.push_back(pfGetPixel(dc, x, y));
    pfDeleteDC(dc);
    pfDeleteBitmap(shot);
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
  // A screenshot of it reads back as the picture.
  ASSERT_EQ(grSaveScreenshot("Start.bmp"), 0);
  EXPECT_EQ(pixelsApart(readBack("Start.bmp"), picture), 0u) << "the screenshot of the start picture reads back";

  gShowFps = 1;
  for (int frame = 0; frame < 3; frame++) ASSERT_EQ(ssFrame(), 0);
  gShowFps = 0;
  const std::vector<uint32_t> frame = shown();
  ASSERT_FALSE(frame.empty());
  EXPECT_NE(frame, picture);
  // Without a terrain the frame is the sky colour of the time of day
  // (0x00BBGGRR in the scene, 0x00RRGGBB in the frame).
  const uint32_t sky = (gSky.skyColor & 0xFF) << 16 | (gSky.skyColor & 0xFF00) | (gSky.skyColor >> 16 & 0xFF);
  EXPECT_NE(sky, 0u);
  EXPECT_EQ(pixelsApart({frame[240 * 640 + 320]}, {sky}), 0u) << "the device's frame, cleared to the sky";
  EXPECT_GT(std::count_if(frame.begin(), frame.end(), [&](uint32_t p) { return pixelsApart({p}, {sky}) != 0; }), 20)
      << "with its text";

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

  std::vector<uint32_t> frame16;  // the frame as 16-bit pixels keep it
  for (uint32_t p : frame) frame16.push_back(rgbOf565(grRgbToPixel(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF)));
  EXPECT_EQ(pixelsApart(readBack("Scr0000.bmp"), frame16), 0u) << "the window system's own reader gives the frame";
  if (FILE* tool = popen("file -b Scr0000.bmp 2>/dev/null", "r")) {
    char line[256] = {};
    if (fgets(line, sizeof line, tool)) {
      EXPECT_NE(std::string(line).find("640 x 480 x 16"), std::string::npos) << line;
    }
    pclose(tool);
  }
}

// The frame-rate text, toggled on, appears once more than a second of the
// clock has passed: in colour 7 of the colour table at the top left of view
// 0, its pen 10 pixels in and its cell's last line on screen line 17.
// Toggled off, the corner stays the cleared sky.
TEST_F(DisplaySession, TheFrameRateTextShowsAtTheTopLeftWhileToggledOn) {
  ASSERT_NE(gTitleLibrary, 0u);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  int32_t portY = -1, portX = -1, portWidth = 0, portHeight = 0;
  ASSERT_EQ(vwGetViewportRect(0, &portY, &portX, &portWidth, &portHeight), 1) << "view 0 has a port";
  EXPECT_EQ(vwGetViewport(0)->x1, 639);
  EXPECT_EQ((std::vector<int32_t>{portX, portY, portWidth, portHeight}), (std::vector<int32_t>{0, 0, 640, 480}))
      << "over the whole screen";
  const uint32_t drawn = coPixelToRgb(coGetPixel(7));  // 0x00BBGGRR as the device takes it
  const uint32_t ink = (drawn & 0xFF) << 16 | (drawn & 0xFF00) | (drawn >> 16 & 0xFF);
  ASSERT_NE(ink, 0u);
  struct Corner {
    int32_t lit = 0, full = 0, brighter = 0;
    int32_t left = 640, top = 480, right = -1, bottom = -1;
  };
  // The pixels of the top left corner that are not the cleared sky (the
  // colour of the bottom right corner, where nothing is written): glyphs
  // are the ink over the sky, full where a glyph covers the whole pixel,
  // and never brighter than both.
  auto corner = [&](const std::vector<uint32_t>& frame) {
    Corner c;
    const uint32_t sky = frame[(size_t)479 * 640 + 639];
    for (int32_t y = 0; y < 40; y++)
      for (int32_t x = 0; x < 240; x++) {
        uint32_t p = frame[(size_t)y * 640 + (size_t)x];
        if (pixelsApart({p}, {sky}) == 0) continue;
        c.lit++;
        if (pixelsApart({p}, {ink}) == 0) c.full++;
        for (int shift : {0, 8, 16})
          if ((int)(p >> shift & 0xFF) > std::max((int)(ink >> shift & 0xFF), (int)(sky >> shift & 0xFF)) + 1)
            c.brighter++;
        c.left = std::min(c.left, x), c.right = std::max(c.right, x);
        c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
      }
    return c;
  };

  ssToggleFps();
  ASSERT_EQ(gShowFps, 1);
  now += 1001;
  ASSERT_EQ(ssFrame(), 0);
  const std::string text = gFpsState.text;
  ASSERT_EQ(text.rfind("FPS ", 0), 0u) << text;
  std::vector<uint32_t> frame = shown();
  ASSERT_FALSE(frame.empty());
  Corner on = corner(frame);
  EXPECT_GT(on.full, 20) << "the text is drawn in colour 7";
  EXPECT_EQ(on.brighter, 0) << "and nothing brighter";
  EXPECT_GE(on.left, 10);
  EXPECT_LE(on.left, 12) << "'F' starts at the pen";
  EXPECT_LT(on.right, 10 + rnTextWidth(text.c_str(), (int32_t)text.size(), 14));
  EXPECT_GE(on.top, 17 + 1 - rnPickFont(14)->cellHeight);
  EXPECT_LE(on.bottom, 17);
  EXPECT_GE(on.bottom, 17 - rnPickFont(14)->cellHeight / 2) << "the glyphs sit on the cell's lower half";

  ssToggleFps();
  ASSERT_EQ(gShowFps, 0);
  now += 1001;
  ASSERT_EQ(ssFrame(), 0);
  frame = shown();
  ASSERT_FALSE(frame.empty());
  Corner off = corner(frame);
  EXPECT_EQ(off.lit, 0) << "no text while toggled off";
  ssShutdown();
  EXPECT_EQ(vwGetViewport(0), nullptr) << "the port goes with the scene";
}

}  // namespace

namespace {

// With the default terrain beside the program, an offline session shows the
// world from above field 1's ground: the sky at the top, the ground below
// the horizon (the viewer looks north, 10 degrees down).
TEST_F(DisplaySession, AnOfflineSessionShowsTheGeneratedTerrain) {
  ASSERT_NE(gTitleLibrary, 0u);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  for (const char* file : {"tvawt3.trn", "tvawt3.TEX"})
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + file, file);
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  for (int frame = 0; frame < 3; frame++) ASSERT_EQ(ssFrame(), 0);
  const std::vector<uint32_t> frame = shown();
  ASSERT_FALSE(frame.empty());
  const uint32_t sky = (gSky.skyColor & 0xFF) << 16 | (gSky.skyColor & 0xFF00) | (gSky.skyColor >> 16 & 0xFF);
  EXPECT_EQ(pixelsApart({frame[2 * 640 + 320]}, {sky}), 0u) << "sky at the top";
  size_t ground = 0;
  for (size_t i = 300 * 640; i < frame.size(); i++) ground += pixelsApart({frame[i]}, {sky}) != 0 && frame[i] != 0;
  EXPECT_GT(ground, (size_t)(180 * 640 * 9 / 10)) << "the ground below the horizon";
}

}  // namespace
