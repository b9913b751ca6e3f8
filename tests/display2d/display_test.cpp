// The 2D display layer: its start and release and their failures, the
// fonts a screen width gets, the counted lock of a surface that may be lost,
// the system cursor's hide count, the errors it prints, the screenshot, and
// the changed rows shown in the main window.
#include "d2_fixture.h"

#include "core/console.h"
#include "core/session_flags.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_window.h"
#include "render/display_2d.h"
#include "render/display_lock.h"
#include "render/pixel_format.h"
#include "support/scratch_dir.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(D2Display, StartsOnceAndGivesItsFailuresBack) {
  const struct {
    const char* name;
    PfDisplayFault fault;
    int result;
  } cases[] = {
      {"no device", PF_FAULT_OPEN, D2_ERR_DEVICE},
      {"mode refused", PF_FAULT_MODE, D2_ERR_MODE},
      {"started", PF_FAULT_KINDS, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pfResetDisplay();
    if (c.fault != PF_FAULT_KINDS) pfSetDisplayFault(c.fault, 1);
    EXPECT_EQ(d2Init(640, 480), c.result);
    EXPECT_EQ(d2Started(), c.result == 0);
    // A failed start leaves nothing behind: the device is closed.
    if (c.result != 0) {
      EXPECT_EQ(pfDisplayOpen(), 0);
    }
    if (c.result == 0) {
      EXPECT_EQ(d2Init(640, 480), D2_ERR_STARTED);
      int32_t w, h, bits;
      pfGetDisplayMode(&w, &h, &bits);
      EXPECT_EQ(bits, 16);
      EXPECT_EQ(gDisplay.pitch, 1280);
      EXPECT_EQ(d2Release(0), 1);
    }
    EXPECT_EQ(d2Release(0), 0) << "a second release does nothing";
  }
  pfResetDisplay();
}

TEST(D2Display, TheFontsFollowTheScreensWidth) {
  const struct {
    int32_t width, height, terminal;
  } cases[] = {{640, 480, 10}, {1024, 768, 12}, {320, 240, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    pfResetDisplay();
    ASSERT_EQ(d2Init(c.width, c.height), 0);
    EXPECT_EQ(d2FontHeight(D2_FONT_TERMINAL), c.terminal);
    EXPECT_EQ(d2FontHeight(D2_FONT_COURIER) > 0, c.terminal > 0);
    EXPECT_EQ(d2FontHeight(0), 0) << "index 0 holds no font";
    EXPECT_EQ(d2FontHeight(4), 0);
    d2Release(0);
  }
  pfResetDisplay();
}

class D2Layer : public D2Test {};

TEST_F(D2Layer, LocksNestAndALostSurfaceComesBack) {
  uint8_t* a = d2Lock();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(d2Lock(), a);
  d2Unlock();
  d2Unlock();
  d2Unlock();  // one too many: nothing happens
  pfLoseSurfaces();
  EXPECT_NE(d2Lock(), nullptr);
  d2Unlock();
  // A surface that stays busy gives no pixels, and the layer says why.
  pfSetDisplayFault(PF_FAULT_BUSY, -1);
  EXPECT_EQ(d2Lock(), nullptr);
  pfSetDisplayFault(PF_FAULT_BUSY, 0);
  EXPECT_NE(d2Lock(), nullptr);
  d2Unlock();
}

TEST_F(D2Layer, TheCursorCountsItsHidesAndShows) {
  // Started: the arrow shows (count 0).
  EXPECT_EQ(d2CursorCount(), 0);
  EXPECT_TRUE(d2CursorShown());
  d2HideCursor();
  EXPECT_FALSE(d2CursorShown());
  // Two shows after one hide: -1, and the arrow back.
  d2ShowCursor();
  d2ShowCursor();
  EXPECT_EQ(d2CursorCount(), -1);
  EXPECT_TRUE(d2CursorShown());
  // A hide from -1 brings it to 0 without removing the cursor.
  d2HideCursor();
  EXPECT_EQ(d2CursorCount(), 0);
  EXPECT_TRUE(d2CursorShown());
  // Activation keeps a hidden cursor hidden and its count.
  d2HideCursor();
  d2SetInactive();
  EXPECT_EQ(gDisplayInactive, 1);
  d2SetActive();
  EXPECT_EQ(gDisplayInactive, 0);
  EXPECT_EQ(d2CursorCount(), 1);
  EXPECT_FALSE(d2CursorShown());
  // The window manager asks for the cursor: a hidden one stays hidden.
  d2HideCursor();
  d2ShowCursor();
  EXPECT_FALSE(d2CursorShown());
  d2ShowCursor();
  EXPECT_TRUE(d2CursorShown());
}

TEST_F(D2Layer, TheDisplaysErrorsArePrintedOnTheConsole) {
  static std::vector<std::string> printed;
  printed.clear();
  apSetPrintSink([](int, const char* text) { printed.push_back(text); });
  RnDisplay2D table = {};
  rnSetDisplay2D(&table);
  grReportError(PF_SURFACE_BUSY, "grLock");
  grReportError(PF_SURFACE_OK, "grLock");
  rnSetDisplay2D(nullptr);
  grReportError(PF_SURFACE_LOST, "grLock");  // the 3D display shows its errors nowhere
  apSetPrintSink(nullptr);
  EXPECT_EQ(printed, std::vector<std::string>{"\nVUZ Error: ERROR: grLock- DDERR_SURFACEBUSY"});
}

TEST_F(D2Layer, TheScreenshotIsTheSurface) {
  ScratchDir scratch;
  clear(grRgbToPixel(255, 0, 0));
  PfRect r = {0, 0, 9, 9};
  d2FillRectClipped(&r, grRgbToPixel(0, 0, 255));
  ASSERT_EQ(d2SaveScreenshot("shot.bmp"), 0);
  std::ifstream in("shot.bmp", std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(f.size(), 66u + kWidth * kHeight * 2);
  EXPECT_EQ(f[18] | f[19] << 8, kWidth);
  // Rows bottom-up: the first pixel stored is the bottom left (red), the
  // top row's first the blue square.
  EXPECT_EQ(f[66] | f[67] << 8, grRgbToPixel(255, 0, 0));
  const size_t top = 66 + (size_t)(kHeight - 1) * kWidth * 2;
  EXPECT_EQ(f[top] | f[top + 1] << 8, grRgbToPixel(0, 0, 255));
  d2Release(0);
  EXPECT_EQ(d2SaveScreenshot("again.bmp"), -1) << "nothing to lock";
}

TEST_F(D2Layer, TheChangedRowsAreShownInTheMainWindow) {
  pfResetWindowSystem();
  const PfWindowClass wc = {"D2Test", pfDefWindowProc, 0, 0};
  ASSERT_TRUE(pfRegisterClass(&wc));
  gMainWindow = pfCreateWindow(0, "D2Test", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, 0, 0, nullptr);
  ASSERT_NE(gMainWindow, 0u);
  EXPECT_EQ(d2Present(), kHeight) << "a new screen is shown whole";
  EXPECT_EQ(d2Present(), 0) << "nothing changed";
  PfRect r = {10, 20, 30, 24};
  d2FillRectClipped(&r, grRgbToPixel(255, 255, 0));
  EXPECT_EQ(d2Present(), 5);
  PfDC dc = pfGetDC(gMainWindow);
  EXPECT_EQ(pfGetPixel(dc, 15, 22), 0xFFFF00u);
  EXPECT_EQ(pfGetPixel(dc, 15, 25), 0u);
  pfReleaseDC(gMainWindow, dc);
  pfResetWindowSystem();
  gMainWindow = 0;
}

}  // namespace
