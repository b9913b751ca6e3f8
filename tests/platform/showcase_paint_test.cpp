// The dialog of every control as the headless back end presents it: every
// control legible, after the mouse and keys have worked on some of them.
// The picture is left in the test's folder as showcase_headless.png.
#include "platform/win/pf_commctl.h"
#include "platform/win/pf_present.h"
#include "showcase.h"
#include "showcase_checks.h"
#include "support/png_write.h"
#include "window_fixture.h"

namespace {

struct Picture {
  PfWindow window;
  std::vector<uint32_t> px;
  int32_t width = 0, height = 0;
  bool take() {
    const uint32_t* frame = pfLastPresented(window, &width, &height);
    if (!frame) return false;
    px.assign(frame, frame + (size_t)width * height);
    return true;
  }
  uint32_t at(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? px[(size_t)y * width + x] : 0xFF00FFu;
  }
};

TEST(ShowcasePaint, EveryControlIsLegible) {
  WindowSystem ws;
  PfWindow d = showcaseCreate();
  ASSERT_NE(d, 0u);
  pfShowWindow(d, SW_SHOW);
  WindowSystem::drain();
  Picture p{d, {}, 0, 0};
  ASSERT_TRUE(p.take());
  EXPECT_EQ(p.width, 660);
  EXPECT_EQ(p.height, 464);
  pngWrite("showcase_headless.png", p.px, p.width, p.height);
  EXPECT_EQ(showcaseFaults([&p](int32_t x, int32_t y) { return p.at(x, y); }, false), "");

  // The aircraft list dropped lies over what is below it.
  PfWindow aircraft = pfGetDlgItem(d, SC_AIRCRAFT);
  pfSendMessage(aircraft, WM_LBUTTONDOWN, MK_LBUTTON, pfMakeLong(10, 10));
  pfSendMessage(aircraft, WM_LBUTTONUP, 0, pfMakeLong(10, 10));
  WindowSystem::drain();
  ASSERT_TRUE(p.take());
  pngWrite("showcase_headless_dropped.png", p.px, p.width, p.height);
  EXPECT_EQ(showcaseFaults([&p](int32_t x, int32_t y) { return p.at(x, y); }, true), "");
}

}  // namespace
