// The offline plane selector over a session on the OpenGL device (Mesa,
// SDL's off-screen driver): the Plane page shows the chosen aircraft drawn
// in its preview and the fuel needle on its gauge; the Field page shows the
// arena's map where its placeholder lies.
//
// TV_SELECTOR_SHOT=<prefix> keeps the pictures as <prefix>plane.png and
// <prefix>field.png for a look.
#include "shell/shell_fixture.h"
#include "sheet_script.h"

#include "core/session_flags.h"
#include "platform/res/pf_resource.h"
#include "platform/win/pf_device.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_propsheet.h"
#include "platform/win/pf_queue.h"
#include "platform/win/pf_surface.h"
#include "platform/win/pf_window.h"
#include "render/device.h"
#include "shell/mainwnd.h"
#include "shell/session.h"
#include "support/png_write.h"
#include "ui/selector.h"
#include "ui/selector_plane.h"
#include "ui/ui.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

PfWindow sheet() { return scriptSheet(); }
PfWindow page() { return scriptPage(); }
void click(PfWindow window, int32_t x, int32_t y) { scriptClick(window, x, y); }

// The sheet's top-level window as last shown (the sheet lies over the main
// window's client area), and where the page's client area lies in it.
struct Picture {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  PfPoint page{0, 0};
  uint32_t at(int32_t x, int32_t y) const { return pixels[(size_t)(page.y + y) * width + (page.x + x)]; }
};
Picture shot() {
  Picture p;
  PfWindow top = sheet();
  while (pfGetParent(top)) top = pfGetParent(top);
  const uint32_t* shown = pfLastPresented(top, &p.width, &p.height);
  if (!shown) return p;
  p.pixels.assign(shown, shown + (size_t)p.width * p.height);
  PfPoint sheetOrigin{0, 0};
  pfClientToScreen(top, &sheetOrigin);
  pfClientToScreen(page(), &p.page);
  p.page.x -= sheetOrigin.x, p.page.y -= sheetOrigin.y;
  return p;
}

// A control's rectangle in the picture.
PfRect rectOf(int32_t id) {
  PfWindow top = sheet();
  while (pfGetParent(top)) top = pfGetParent(top);
  PfRect r{};
  pfGetWindowRect(pfGetDlgItem(page(), id), &r);
  PfPoint origin{0, 0};
  pfClientToScreen(top, &origin);
  return PfRect{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}


void keep(const Picture& p, const char* name) {
  if (const char* prefix = getenv("TV_SELECTOR_SHOT")) pngWrite(std::string(prefix) + name, p.pixels, p.width, p.height);
}

int channel(uint32_t p, int shift) { return (int)(p >> shift & 0xFF); }

// Distinct colours among the rectangle's pixels (a flat fill has one).
size_t colours(const Picture& p, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::vector<uint32_t> seen;
  for (int32_t y = top; y < bottom; y++)
    for (int32_t x = left; x < right; x++) {
      uint32_t c = p.at(x, y);
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
      if (seen.size() > 64) return seen.size();
    }
  return seen.size();
}

class SelectorScreenshot : public ShellTest {
 protected:
  SelectorScreenshot() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const char* name : {"MISC.BIN", "tvawt3.trn", "tvawt3.TEX", "plntxt.dll"}) std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + name, name);
    pfResetDisplay();
    sheetScript({});
  }
  ~SelectorScreenshot() override {
    sheetScriptStop();
    ssShutdown();
    pfSetDeviceBackend(nullptr);
  }
};

TEST_F(SelectorScreenshot, ThePlanePageShowsTheAircraftAndTheFieldPageTheMap) {
  ASSERT_EQ(useDialogLibrary(), 1);
  ASSERT_EQ(rnProbeHardware3D(), 1) << "no OpenGL 3.3 core context here";
  ASSERT_EQ(ssStartSession(SS_OFFLINE, 0, nullptr), 0);
  ASSERT_NE(rnGetDevice(), nullptr);
  ASSERT_NE(rnGetDevice()->readFrame, nullptr);
  // Every aircraft switched off by the arena: the chosen one shows in grey.
  for (int32_t i = 0; i < FE_PLANE_TYPES; i++) feSetPlaneEnabled(i, 0);
  Picture plane, large, field;
  PfRect combo{}, description{};
  sheetScript({[] { pfSendMessage(sheet(), PSM_SETCURSEL, 0, 0); },
             [] {
               for (int i = 0; i < 12; i++) pfSendMessage(page(), WM_TIMER, 1, 0);
             },
             [&] {
               plane = shot();
               combo = rectOf(1000);
               click(pfGetDlgItem(page(), 1051), 5, 5);  // Large view
             },
             [] {
               for (int i = 0; i < 12; i++) pfSendMessage(page(), WM_TIMER, 1, 0);
             },
             [&] {
               large = shot();
               description = rectOf(1053);
               pfSendMessage(sheet(), PSM_SETCURSEL, 1, 0);
             },
             [] {},
             [&] {
               field = shot();
               pfPostMessage(sheet(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
             }});
  feOpenPlaneSelector(0);
  ASSERT_FALSE(plane.pixels.empty());
  ASSERT_FALSE(field.pixels.empty());
  for (int32_t i = 0; i < FE_PLANE_TYPES; i++) feSetPlaneEnabled(i, 1);
  keep(plane, "plane.png");
  keep(large, "large.png");
  keep(field, "field.png");

  // The preview (page pixels 252..532 x 88..256): a sky-coloured view, the
  // aircraft in its middle in colours of its own.
  const uint32_t sky = plane.at(252 + 2, 88 + 2);
  size_t aircraft = 0, skyAtEdges = 0;
  for (int32_t y = 88; y < 256; y++)
    for (int32_t x = 252; x < 532; x++) {
      const bool middle = x >= 252 + 60 && x < 532 - 60 && y >= 88 + 30 && y < 256 - 30;
      if (middle) aircraft += plane.at(x, y) != sky;
      else skyAtEdges += plane.at(x, y) == sky;
    }
  EXPECT_GT(colours(plane, 252, 88, 532, 256), 2u) << "a flat fill";
  EXPECT_GT(aircraft, 1000u) << "no aircraft in the preview";
  EXPECT_GT(skyAtEdges, (size_t)(280 * 168 - 160 * 108) * 9 / 10) << "the aircraft is not in the middle";
  // The needle: red pixels between the gauge's centre and the end for the fuel shown.
  int32_t fuel = 100, x = 0, y = 0;
  ASSERT_EQ(feFuelNeedleEnd(fuel, &x, &y), 1);
  int red = 0;
  for (int i = 1; i <= 8; i++) {
    uint32_t p = plane.at(406 + (x - 406) * i / 10, 46 + (y - 46) * i / 10);
    red += channel(p, 16) > 200 && channel(p, 8) < 60 && channel(p, 0) < 60;
  }
  EXPECT_GE(red, 6) << "no needle along the full mark";
  // The chosen aircraft's name in grey (smoothed), no dark text.
  size_t grey = 0, black = 0;
  for (int32_t y = combo.top + 2; y < combo.bottom - 2; y++)
    for (int32_t x = combo.left + 2; x < combo.right - 20; x++) {
      const uint32_t p = plane.pixels[(size_t)y * plane.width + x];
      const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
      grey += r == g && g == b && r >= 0x70 && r <= 0xA0;
      black += r < 0x40 && g < 0x40 && b < 0x40;
    }
  EXPECT_GT(grey, 20u) << "the switched-off aircraft is not grey";
  EXPECT_EQ(black, 0u);

  // Large: the preview over the choices' place (page 8..300 x 8..292) with the
  // aircraft in it, the description's lines of dark text beside it.
  const uint32_t largeSky = large.at(8 + 2, 8 + 2);
  size_t largeAircraft = 0;
  for (int32_t y = 8 + 60; y < 292 - 60; y++)
    for (int32_t x = 8 + 60; x < 300 - 60; x++) largeAircraft += large.at(x, y) != largeSky;
  EXPECT_GT(largeAircraft, 1500u) << "no aircraft in the large preview";
  int textRows = 0;
  for (int32_t y = description.top + 2; y < description.bottom - 2; y++) {
    int dark = 0;
    for (int32_t x = description.left + 2; x < description.right - 2; x++) {
      const uint32_t p = large.pixels[(size_t)y * large.width + x];
      dark += channel(p, 16) < 0x60 && channel(p, 8) < 0x60 && channel(p, 0) < 0x60;
    }
    textRows += dark > 0;
  }
  EXPECT_GT(textRows, 40) << "no description";

  // The map (page pixels 296..532 x 8..292): the coloured height map, land
  // and sea, many colours.
  EXPECT_GT(colours(field, 296 + 10, 8 + 10, 532 - 10, 292 - 10), 8u) << "no map";
}

}  // namespace
