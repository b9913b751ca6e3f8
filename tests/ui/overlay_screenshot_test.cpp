// The menu panel over the 3D view of an offline session on the OpenGL device
// (Mesa, SDL's off-screen driver): painted once a frame through the
// renderer, its skinned buttons where the template puts them, the view
// untouched elsewhere, and gone from the picture once it is closed.
//
// TV_OVERLAY_SHOT=<file.ppm> keeps the picture for a look.
#include "shell/shell_fixture.h"

#include "ai/stats.h"
#include "core/keys.h"
#include "core/program_vars.h"
#include "devices/keymap.h"
#include "core/session_flags.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_device.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_keys.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_surface.h"
#include "platform/win/pf_window.h"
#include "render/device.h"
#include "render/color.h"
#include "render/font_atlas.h"
#include "shell/mainwnd.h"
#include "shell/session.h"
#include "ui/panels.h"
#include "ui/property_sheet.h"
#include "ui/results.h"
#include "ui/setup.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class OverlayScreenshot : public ShellTest {
 protected:
  OverlayScreenshot() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gTitleLibrary = pfResLoad((std::string(TV_GAME_DIR) + "/title.dll").c_str());
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/bitbut.dll", "bitbut.dll");
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/dlgback.bmp", "dlgback.bmp");
    gButtonLibrary = pfResLoad("bitbut.dll");
    pfResetDisplay();
    uiCreateDialogFonts(640);
  }
  ~OverlayScreenshot() override {
    ssShutdown();
    pfSetDeviceBackend(nullptr);
    pfResFree(gTitleLibrary);
    pfResFree(gButtonLibrary);
    gTitleLibrary = gButtonLibrary = 0;
    uiDeleteFonts();
  }

 public:
  // An offline session on the OpenGL device, flying: the view's picture.
  std::vector<uint32_t> startFlying() {
    EXPECT_EQ(useDialogLibrary(), 1);
    EXPECT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
    EXPECT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
    cmSubmitLine(".FLY");
    frame();
    EXPECT_EQ(gFlying, 1);
    return frame();
  }
  std::vector<uint32_t> frame() {
    EXPECT_EQ(ssFrame(), 0);
    int32_t w = 0, h = 0;
    const uint32_t* shown = pfLastPresented(gMainWindow, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    return shown && w == 640 && h == 480 ? std::vector<uint32_t>(shown, shown + (size_t)w * h) : std::vector<uint32_t>();
  }
};

void keep(const std::vector<uint32_t>& f, const char* path) {
  FILE* out = fopen(path, "wb");
  if (!out) return;
  fprintf(out, "P6\n640 480\n255\n");
  for (uint32_t p : f) fputc((int)(p >> 16 & 0xFF), out), fputc((int)(p >> 8 & 0xFF), out), fputc((int)(p & 0xFF), out);
  fclose(out);
}

// Pixels of the rectangle whose colours differ by more than 24 in a channel.
size_t apart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const PfRect& r) {
  size_t n = 0;
  for (int32_t y = r.top; y < r.bottom; y++)
    for (int32_t x = r.left; x < r.right; x++) {
      uint32_t p = a[(size_t)y * 640 + x], q = b[(size_t)y * 640 + x];
      for (int shift : {0, 8, 16})
        if (std::abs((int)(p >> shift & 0xFF) - (int)(q >> shift & 0xFF)) > 24) {
          n++;
          break;
        }
    }
  return n;
}

TEST_F(OverlayScreenshot, TheMenuPanelLiesOverTheViewAndGoesWhenClosed) {
  ASSERT_EQ(useDialogLibrary(), 1);
  ASSERT_NE(gButtonLibrary, 0u);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  ASSERT_NE(rnGetDevice(), nullptr);
  PfWindow menu = apMenuPanelWindow();
  ASSERT_NE(menu, 0u);
  frame();  // the first pass shows the panel
  ASSERT_TRUE(pfIsWindowVisible(menu));
  const std::vector<uint32_t> with = frame();
  ASSERT_FALSE(with.empty());
  if (const char* path = getenv("TV_OVERLAY_SHOT")) keep(with, path);

  PfRect strip, fly;
  ASSERT_TRUE(pfGetWindowRect(menu, &strip));
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(menu, 1014), &fly));
  EXPECT_EQ(strip.left, 0);
  EXPECT_EQ(strip.top, 0);
  EXPECT_EQ(strip.right, 640);
  EXPECT_EQ(strip.bottom, 32);

  apCloseMenuPanel();
  const std::vector<uint32_t> without = frame();
  ASSERT_EQ(without.size(), with.size());
  // The strip is the panel's; below it the view is the same picture.
  EXPECT_GT(apart(with, without, strip), (size_t)(640 * 32) / 2);
  EXPECT_EQ(apart(with, without, PfRect{0, 200, 640, 480}), 0u);
  // The Fly button is the button picture (light face, dark edge), its label
  // white in the middle band.
  size_t light = 0, white = 0;
  for (int32_t y = fly.top; y < fly.bottom; y++)
    for (int32_t x = fly.left; x < fly.right; x++) {
      uint32_t p = with[(size_t)y * 640 + x];
      int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      light += r + g + b > 3 * 0x60;
      white += r > 0xF0 && g > 0xF0 && b > 0xF0;
    }
  EXPECT_GT(white, 10u) << "no label";
  EXPECT_GT(light, (size_t)((fly.right - fly.left) * (fly.bottom - fly.top)) / 4);
}

TEST_F(OverlayScreenshot, TheKeyReferenceOpensOverAFlightAndShowsTheKeyMap) {
  ASSERT_EQ(useDialogLibrary(), 1);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  kmResetDefaults();
  cmSubmitLine(".FLY");
  frame();
  ASSERT_EQ(gFlying, 1);
  EXPECT_EQ(apMenuPanelWindow(), 0u);  // the flight closed it
  const std::vector<uint32_t> before = frame();
  // F4, the key help, as the flight input takes it.
  kbPush(kmFindKey("F4"));
  frame();
  PfWindow sheet = apKeyReferenceWindow();
  ASSERT_NE(sheet, 0u);
  const std::vector<uint32_t> with = frame();
  ASSERT_EQ(with.size(), before.size());
  if (const char* path = getenv("TV_OVERLAY_SHOT_FLIGHT")) keep(with, path);
  PfRect r;
  ASSERT_TRUE(pfGetWindowRect(sheet, &r));
  EXPECT_GT(apart(with, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 2);
  // The first page's first row: the gear and its key, in white and yellow.
  size_t white = 0, yellow = 0;
  PfRect page;
  ASSERT_TRUE(pfGetWindowRect(uiSheetCurrentPage(sheet), &page));
  for (int32_t y = page.top; y < page.top + 24; y++)
    for (int32_t x = page.left; x < page.right; x++) {
      uint32_t p = with[(size_t)y * 640 + x];
      int red = p >> 16 & 0xFF, green = p >> 8 & 0xFF, blue = p & 0xFF;
      white += red > 0xE0 && green > 0xE0 && blue > 0xE0;
      yellow += red > 0xE0 && green > 0xE0 && blue < 0x40;
    }
  EXPECT_GT(white, 10u);
  EXPECT_GT(yellow, 10u);

  // Closing it gives the view back.
  apCloseKeyReference();
  frame();
  const std::vector<uint32_t> after = frame();
  EXPECT_LT(apart(after, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 20);
}

// The results of a free flight below the menu panel, over the view.
// TV_RESULTS_SHOT=<file.ppm> keeps the picture for a look.
TEST_F(OverlayScreenshot, AResultsPanelLiesBelowTheMenuPanelOverTheView) {
  ASSERT_EQ(useDialogLibrary(), 1);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  frame();
  const std::vector<uint32_t> before = frame();
  StatsScript s{};
  s.shots[0] = 1200;
  s.targetHits[0][0] = 87;
  s.kills[0] = 3;
  s.score = 3087;
  stLoadScript(&s);
  ASSERT_EQ(apOpenResultsPanel(0), 0);
  PfWindow panel = apResultsWindow(0);
  frame();  // the first pass shows it
  ASSERT_TRUE(pfIsWindowVisible(panel));
  const std::vector<uint32_t> with = frame();
  ASSERT_EQ(with.size(), before.size());
  if (const char* path = getenv("TV_RESULTS_SHOT")) keep(with, path);
  PfRect r, menu;
  ASSERT_TRUE(pfGetWindowRect(panel, &r));
  ASSERT_TRUE(pfGetWindowRect(apMenuPanelWindow(), &menu));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, menu.bottom);
  EXPECT_GT(apart(with, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 2);
  // The score's digits are drawn in its field.
  PfRect score;
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(panel, 1306), &score));
  size_t bright = 0;
  for (int32_t y = score.top; y < score.bottom; y++)
    for (int32_t x = score.left; x < score.right; x++) {
      uint32_t p = with[(size_t)y * 640 + x];
      bright += (p >> 16 & 0xFF) > 0xC0 && (p >> 8 & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0;
    }
  EXPECT_GT(bright, 10u);
  apCloseResultsPanels();
  frame();
  const std::vector<uint32_t> after = frame();
  EXPECT_LT(apart(after, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 20);
  stLoadScript(nullptr);
}

// The rectangle of the frame in blocks of 4 x 4 pixels, each the mean of its
// pixels, held against tests/ui/reference/<name>.ppm: the mean difference
// stays small and few blocks are far off. TV_UPDATE_REFERENCES=1 writes the
// picture anew (look at it before committing).
void matchReference(const std::vector<uint32_t>& f, const PfRect& r, const char* name) {
  const int32_t block = 4, w = (r.right - r.left) / block, h = (r.bottom - r.top) / block;
  std::vector<uint8_t> mean((size_t)w * h * 3);
  for (int32_t by = 0; by < h; by++)
    for (int32_t bx = 0; bx < w; bx++)
      for (int shift = 16, k = 0; shift >= 0; shift -= 8, k++) {
        int sum = 0;
        for (int32_t y = 0; y < block; y++)
          for (int32_t x = 0; x < block; x++)
            sum += (int)(f[(size_t)(r.top + by * block + y) * 640 + r.left + bx * block + x] >> shift & 0xFF);
        mean[((size_t)by * w + bx) * 3 + k] = (uint8_t)(sum / (block * block));
      }
  const char* root = getenv("TV_SOURCE_DIR");
  const std::string path = std::string(root ? root : ".") + "/tests/ui/reference/" + name + ".ppm";
  if (getenv("TV_UPDATE_REFERENCES")) {
    FILE* out = fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr) << path;
    fprintf(out, "P6\n%d %d\n255\n", w, h);
    fwrite(mean.data(), 1, mean.size(), out);
    fclose(out);
    return;
  }
  FILE* in = fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr) << "no reference picture " << path << " (TV_UPDATE_REFERENCES=1 writes it)";
  int rw = 0, rh = 0, top = 0;
  int fields = fscanf(in, "P6 %d %d %d", &rw, &rh, &top);
  fgetc(in);
  std::vector<uint8_t> reference(mean.size());
  size_t got = rw == w && rh == h ? fread(reference.data(), 1, reference.size(), in) : 0;
  fclose(in);
  ASSERT_EQ(fields, 3);
  ASSERT_EQ(rw, w) << "the sheet's size changed";
  ASSERT_EQ(rh, h) << "the sheet's size changed";
  ASSERT_EQ(got, reference.size());
  double total = 0;
  size_t far = 0;
  for (size_t i = 0; i < mean.size(); i++) {
    int d = std::abs((int)mean[i] - (int)reference[i]);
    total += d;
    far += d > 48;
  }
  EXPECT_LT(total / (double)mean.size(), 6.0) << name << ": the sheet drifted from its reference picture";
  EXPECT_LT(far, mean.size() / 50) << name;
}

// The setup sheet of a flight: its five tabs, the page's labels and its
// trackbars drawn over the flying view, which comes back when it closes.
// TV_OVERLAY_SHOT_SETUP=<file.ppm> keeps the picture.
TEST_F(OverlayScreenshot, TheSetupSheetOpensOverAFlightWithItsControls) {
  const std::vector<uint32_t> before = startFlying();
  ASSERT_EQ(gFlying, 1);
  for (const char* name : {"arena.trn", "coast.trn", "hills.trn"}) std::ofstream(name) << "x";  // the Flight page's list
  suOpenSetup(0);
  PfWindow sheet = suSetupWindow();
  ASSERT_NE(sheet, 0u);
  frame();  // the first pass shows it
  const std::vector<uint32_t> with = frame();
  ASSERT_EQ(with.size(), before.size());
  if (const char* path = getenv("TV_OVERLAY_SHOT_SETUP")) keep(with, path);
  PfRect r;
  ASSERT_TRUE(pfGetWindowRect(sheet, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_GT(apart(with, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 2);
  // Counts pixels of a rectangle that pass a test.
  auto count = [&with](const PfRect& box, auto test) {
    size_t n = 0;
    for (int32_t y = box.top; y < box.bottom; y++)
      for (int32_t x = box.left; x < box.right; x++) {
        uint32_t p = with[(size_t)y * 640 + x];
        n += test((int)(p >> 16 & 0xFF), (int)(p >> 8 & 0xFF), (int)(p & 0xFF));
      }
    return n;
  };
  auto white = [](int red, int green, int blue) { return red > 0xE0 && green > 0xE0 && blue > 0xE0; };
  // The tab strip's labels, white along the sheet's top.
  EXPECT_GT(count(PfRect{r.left, r.top, r.right, r.top + 32}, white), 40u);
  // The Stick page: a trackbar's grey face and dark channel where the control stands.
  PfWindow page = uiSheetCurrentPage(sheet);
  PfRect dead;
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(page, 1017), &dead));
  size_t face = count(dead, [](int red, int green, int blue) {
    return std::abs(red - 0x80) < 24 && std::abs(green - 0x80) < 24 && std::abs(blue - 0x80) < 24;
  });
  EXPECT_GT(face, (size_t)((dead.right - dead.left) * (dead.bottom - dead.top)) / 4);
  // A group box's title and the axis radio buttons' labels.
  PfRect roll;
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(page, 1011), &roll));
  EXPECT_GT(count(roll, white), 10u);

  // The Flight page's terrain list dropped: its rows over the controls below,
  // the highlighted one yellow.
  ASSERT_EQ(uiSheetSelectPage(sheet, 1), 0);
  PfWindow terrains = pfGetDlgItem(uiSheetCurrentPage(sheet), 1075);
  ASSERT_GT(pfSendMessage(terrains, CB_GETCOUNT, 0, 0), 0);
  pfSendMessage(terrains, CB_SETCURSEL, 1, 0);
  pfSendMessage(terrains, CB_SHOWDROPDOWN, 1, 0);
  const std::vector<uint32_t> dropped = frame();
  if (const char* path = getenv("TV_OVERLAY_SHOT_SETUP_FLIGHT")) keep(dropped, path);
  PfRect list;
  ASSERT_TRUE(pfSendMessage(terrains, CB_GETDROPPEDCONTROLRECT, 0, (PfLParam)&list));
  size_t yellow = 0;
  for (int32_t y = list.top; y < list.bottom; y++)
    for (int32_t x = list.left; x < list.right; x++) {
      uint32_t p = dropped[(size_t)y * 640 + x];
      yellow += (p >> 16 & 0xFF) > 0xE0 && (p >> 8 & 0xFF) > 0xE0 && (p & 0xFF) < 0x40;
    }
  EXPECT_GT(yellow, 10u);
  matchReference(dropped, r, "setup_flight_page");
  pfSendMessage(terrains, CB_SHOWDROPDOWN, 0, 0);

  suCloseSetup();
  frame();
  const std::vector<uint32_t> after = frame();
  EXPECT_LT(apart(after, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 20);
}

// What waits delivered as the flight loop delivers it (the in-game dialogs
// first), then a frame.
std::vector<uint32_t> deliverAndFrame(OverlayScreenshot* t) {
  PfMsg msg;
  while (pfPeekMessage(&msg, PM_NOREMOVE))
    if (pfPeekMessage(&msg, PM_REMOVE)) wsDeliverMessage(&msg);
  return t->frame();
}

void pressKey(int scan, int vk) {
  pfTypeKey(gMainWindow, scan, vk, 1, 0, 0);
  pfTypeKey(gMainWindow, scan, vk, 0, 0, 0);
}

void clickAt(PfPoint screen) {
  pfPostMouse(gMainWindow, screen, WM_LBUTTONDOWN, MK_LBUTTON);
  pfPostMouse(gMainWindow, screen, WM_LBUTTONUP, 0);
}

// "/" in a flight: the chat entry is drawn over the view, with the letters
// typed into it; Enter sends the line and the view comes back.
// TV_OVERLAY_SHOT_CHAT=<file.ppm> keeps the picture.
TEST_F(OverlayScreenshot, TheChatEntryIsDrawnOverTheFlightWithWhatIsTyped) {
  const std::vector<uint32_t> before = startFlying();
  ASSERT_EQ(gFlying, 1);
  pressKey(0x35, VK_OEM_2);  // "/"
  deliverAndFrame(this);
  PfWindow tuner = feRadioTunerWindow();
  ASSERT_NE(tuner, 0u);
  const std::vector<uint32_t> open = deliverAndFrame(this);
  PfRect r, entry;
  ASSERT_TRUE(pfGetWindowRect(tuner, &r));
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(tuner, FE_ID_ENTRY), &entry));
  EXPECT_GT(apart(open, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 2) << "the entry is not drawn";
  const struct {
    int scan, vk;
  } hello[] = {{0x23, 'H'}, {0x12, 'E'}, {0x26, 'L'}, {0x26, 'L'}, {0x18, 'O'}};
  for (const auto& k : hello) pressKey(k.scan, k.vk);
  deliverAndFrame(this);
  const std::vector<uint32_t> typed = deliverAndFrame(this);
  if (const char* path = getenv("TV_OVERLAY_SHOT_CHAT")) keep(typed, path);
  char text[16] = "";
  pfGetDlgItemText(tuner, FE_ID_ENTRY, text, sizeof text);
  EXPECT_STREQ(text, "hello");
  // The letters in the channel's colour on the entry's black.
  const uint32_t ink = coGetColor(cmChannelColor(cmGetRadioChannel(gCurrentRadio)));
  size_t letters = 0;
  for (int32_t y = entry.top; y < entry.bottom; y++)
    for (int32_t x = entry.left; x < entry.right; x++) {
      uint32_t p = typed[(size_t)y * 640 + x];
      int dr = (int)(p >> 16 & 0xFF) - (int)(ink & 0xFF), dg = (int)(p >> 8 & 0xFF) - (int)(ink >> 8 & 0xFF),
          db = (int)(p & 0xFF) - (int)(ink >> 16 & 0xFF);
      letters += dr * dr + dg * dg + db * db < 40 * 40;
    }
  EXPECT_GT(letters, 20u) << "the typed letters are not drawn";
  pressKey(0x1C, VK_RETURN);
  deliverAndFrame(this);
  EXPECT_EQ(feRadioTunerWindow(), 0u);
  const std::vector<uint32_t> after = deliverAndFrame(this);
  EXPECT_LT(apart(after, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 20);
}

// Between flights, the menu panel's Setup opens the settings pages over the
// 3D view, inside the flight screen on a desktop larger than it; the Colors
// page shows its swatches in their colours.
// TV_OVERLAY_SHOT_COLORS=<file.ppm> keeps the picture.
TEST_F(OverlayScreenshot, TheMenuPanelsSetupShowsThePagesAndTheColoursSwatches) {
  pfHeadlessSetScreenSize(1280, 1024);
  ASSERT_EQ(useDialogLibrary(), 1);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  PfWindow menu = apMenuPanelWindow();
  ASSERT_NE(menu, 0u);
  frame();
  const std::vector<uint32_t> before = frame();
  PfRect button;
  ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(menu, 5), &button));  // Setup
  clickAt(PfPoint{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  deliverAndFrame(this);
  PfWindow sheet = suSetupWindow();
  ASSERT_NE(sheet, 0u) << "Setup opened no sheet";
  const std::vector<uint32_t> shown = deliverAndFrame(this);
  PfRect r;
  ASSERT_TRUE(pfGetWindowRect(sheet, &r));
  ASSERT_GE(r.top, 0) << "the sheet lies off the flight screen";
  ASSERT_LE(r.bottom, 480) << "the sheet lies off the flight screen";
  EXPECT_GT(apart(shown, before, r), (size_t)((r.right - r.left) * (r.bottom - r.top)) / 2) << "the sheet is not drawn";
  PfRect tab;
  ASSERT_TRUE(uiSheetTabRect(sheet, 4, &tab));
  ASSERT_STREQ(uiSheetTabTitle(sheet, 4), "Colors");
  clickAt(PfPoint{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  deliverAndFrame(this);
  const std::vector<uint32_t> colors = deliverAndFrame(this);
  if (const char* path = getenv("TV_OVERLAY_SHOT_COLORS")) keep(colors, path);
  PfWindow page = uiSheetCurrentPage(sheet);
  // The four icon colours (factor 1: red, green, orange, purple) on their swatches.
  const CoDefaultColor bases[4] = {CO_RED, CO_GREEN, CO_ORANGE, CO_PURPLE};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    PfRect swatch;
    ASSERT_TRUE(pfGetWindowRect(pfGetDlgItem(page, 1228 + i), &swatch));
    const uint32_t want = gDefaultColors[bases[i]];
    size_t match = 0;
    for (int32_t y = swatch.top; y < swatch.bottom; y++)
      for (int32_t x = swatch.left; x < swatch.right; x++) {
        uint32_t p = colors[(size_t)y * 640 + x];
        match += std::abs((int)(p >> 16 & 0xFF) - (int)(want & 0xFF)) < 16 &&
                 std::abs((int)(p >> 8 & 0xFF) - (int)(want >> 8 & 0xFF)) < 16 &&
                 std::abs((int)(p & 0xFF) - (int)(want >> 16 & 0xFF)) < 16;
      }
    EXPECT_GT(match, (size_t)((swatch.right - swatch.left) * (swatch.bottom - swatch.top)) / 2);
  }
}

}  // namespace
