// What the front-end form draws on the headless window system: the version
// line, the title strip ORed over the window's own picture, the banner's
// pictures in turn, and the main menu with its skinned buttons.
#include "platform/gdi_bytes.h"
#include "platform/win/pf_gdi.h"
#include "platform/win/pf_headless.h"
#include "platform/win/pf_present.h"
#include "platform/win/pf_queue.h"
#include "platform/res/pf_reswrite.h"
#include "platform/win/pf_window.h"
#include "core/program_vars.h"
#include "shell/mainwnd.h"
#include "shell/program.h"
#include "shell_fixture.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

const uint32_t kRed = 0x400000, kBlue = 0x000080;

// Fills the main window's canvas with one colour.
void fill(PfDC dc, uint32_t rgb) {
  PfGdiObj brush = pfCreateSolidBrush(rgb);
  PfRect all = {0, 0, 640, 480};
  pfFillRect(dc, &all, brush);
  pfDeleteObject(brush);
}

// The main window's context over a canvas of one colour.
PfDC paintedWindow(uint32_t rgb) {
  PfDC dc = pfGetDC(gMainWindow);
  fill(dc, rgb);
  return dc;
}

// A title library whose strip (4 pixels wide, 152 lines) is blue on even
// lines and black on odd ones.
void writeStripedTitle() {
  std::vector<uint8_t> pixels;
  for (int row = 151; row >= 0; row--)  // stored bottom-up
    for (int x = 0; x < 4; x++) pixels.push_back(row % 2 == 0 ? 1 : 0);
  std::vector<uint8_t> dib = gdi_bytes::dib(4, 152, 8, 0, {0x000000, kBlue}, pixels);
  PfResEntry entry = {pfResNum(RT_BITMAP), pfResNum(103), dib.data(), (uint32_t)dib.size()};
  ASSERT_EQ(pfResWrite("title.dll", &entry, 1, nullptr), PF_RESW_OK);
}

// A banner file of two 468 x 60 pictures (8 bits, or 24 when asked).
void writeBanner(const char* name, uint16_t bits, uint32_t first, uint32_t second) {
  std::vector<uint8_t> pixels, dib;
  if (bits == 8) {
    for (int row = 119; row >= 0; row--)
      for (int x = 0; x < 468; x++) pixels.push_back(row < 60 ? 1 : 2);
    dib = gdi_bytes::dib(468, 120, 8, 0, {0, first, second}, pixels);
  } else {
    for (int row = 119; row >= 0; row--)
      for (int x = 0; x < 468; x++)
        for (int shift = 0; shift <= 16; shift += 8) pixels.push_back((uint8_t)((row < 60 ? first : second) >> shift));
    dib = gdi_bytes::dib(468, 120, 24, 0, {}, pixels);
  }
  std::vector<uint8_t> file = {'B', 'M'};
  gdi_bytes::put32(&file, (uint32_t)(14 + dib.size()));
  gdi_bytes::put32(&file, 0);
  gdi_bytes::put32(&file, 14 + 40 + (bits == 8 ? 12 : 0));
  file.insert(file.end(), dib.begin(), dib.end());
  FILE* f = fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
}

}  // namespace

TEST_F(ShellTest, TitleStepsOrTheStripOverTheSavedPicture) {
  writeStripedTitle();
  gTitleLibrary = pfResLoad("title.dll");
  gTitleRunning = 1;
  PfDC dc = paintedWindow(kRed);
  ASSERT_EQ(wsDrawTitleAnimation(dc, 0), 0);
  EXPECT_EQ(wsTitleRect()->right, 12 + 4);  // the strip's width
  EXPECT_EQ(pfGetPixel(dc, 12, 221), kRed | kBlue);
  EXPECT_EQ(pfGetPixel(dc, 15, 222), kRed);
  EXPECT_EQ(pfGetPixel(dc, 16, 221), kRed);  // right of the rectangle
  EXPECT_EQ(pfGetPixel(dc, 12, 370), kRed);  // below it
  // One line further: drawn over the picture saved at the start, not over
  // the previous step.
  ASSERT_EQ(wsDrawTitleAnimation(dc, 0), 0);
  EXPECT_EQ(pfGetPixel(dc, 12, 221), kRed);
  EXPECT_EQ(pfGetPixel(dc, 12, 222), kRed | kBlue);
  pfReleaseDC(gMainWindow, dc);
  EXPECT_EQ(wsDrawTitleAnimation(0, 1), 1);
}

TEST_F(ShellTest, BannerShowsItsPicturesInTurn) {
  wsDrawBanner(0, 1);
  writeBanner("tvbanner.bmp", 8, 0x112233, 0x445566);
  PfDC dc = paintedWindow(kRed);
  const uint32_t expected[] = {0x112233, 0x445566, 0x112233};
  for (uint32_t rgb : expected) {
    wsDrawBanner(dc, 0);
    EXPECT_EQ(pfGetPixel(dc, 87, 4), rgb);
    EXPECT_EQ(pfGetPixel(dc, 554, 63), rgb);
    EXPECT_EQ(pfGetPixel(dc, 86, 4), kRed);
    EXPECT_EQ(pfGetPixel(dc, 87, 64), kRed);
  }
  // Only palette pictures count; a missing file draws nothing either.
  wsDrawBanner(0, 1);
  writeBanner("tvbanner.bmp", 24, 0x112233, 0x445566);
  fill(dc, kRed);
  wsDrawBanner(dc, 0);
  EXPECT_EQ(pfGetPixel(dc, 87, 4), kRed);
  wsDrawBanner(0, 1);
  std::filesystem::remove("tvbanner.bmp");
  wsDrawBanner(dc, 0);
  EXPECT_EQ(pfGetPixel(dc, 87, 4), kRed);
  pfReleaseDC(gMainWindow, dc);
}

// Each picture is shown the right way up and whole, from files stored
// bottom-up, top-down and run-length coded: the first picture's top line,
// its last line and the second picture differ.
TEST_F(ShellTest, BannerPicturesKeepTheirLinesInOrder) {
  const uint32_t kTop = 0x102030, kMiddle = 0x405060, kBottom = 0x708090, kNext = 0xA0B0C0;
  auto indexOf = [](int row) { return (uint8_t)(row == 0 ? 1 : row < 59 ? 2 : row == 59 ? 3 : 4); };
  enum Kind { BOTTOM_UP, TOP_DOWN, RUN_LENGTH };
  for (Kind kind : {BOTTOM_UP, TOP_DOWN, RUN_LENGTH}) {
    SCOPED_TRACE(kind);
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 120; i++) {
      const int row = kind == TOP_DOWN ? i : 119 - i;
      if (kind == RUN_LENGTH) {
        pixels.insert(pixels.end(), {234, indexOf(row), 234, indexOf(row), 0, 0});  // two runs, end of line
      } else {
        for (int x = 0; x < 468; x++) pixels.push_back(indexOf(row));
      }
    }
    if (kind == RUN_LENGTH) pixels.insert(pixels.end(), {0, 1});  // end of picture
    std::vector<uint8_t> dib = gdi_bytes::dib(468, kind == TOP_DOWN ? -120 : 120, 8, kind == RUN_LENGTH ? 1 : 0,
                                              {0, kTop, kMiddle, kBottom, kNext}, pixels);
    std::vector<uint8_t> file = {'B', 'M'};
    gdi_bytes::put32(&file, (uint32_t)(14 + dib.size()));
    gdi_bytes::put32(&file, 0);
    gdi_bytes::put32(&file, 14 + 40 + 5 * 4);
    file.insert(file.end(), dib.begin(), dib.end());
    FILE* f = fopen("tvbanner.bmp", "wb");
    ASSERT_NE(f, nullptr);
    fwrite(file.data(), 1, file.size(), f);
    fclose(f);
    wsDrawBanner(0, 1);
    PfDC dc = paintedWindow(kRed);
    // Which picture comes first depends on where the turn stood.
    auto expectPicture = [&](bool first) {
      EXPECT_EQ(pfGetPixel(dc, 87, 4), first ? kTop : kNext);
      EXPECT_EQ(pfGetPixel(dc, 300, 5), first ? kMiddle : kNext);
      EXPECT_EQ(pfGetPixel(dc, 554, 62), first ? kMiddle : kNext);
      EXPECT_EQ(pfGetPixel(dc, 554, 63), first ? kBottom : kNext);
      EXPECT_EQ(pfGetPixel(dc, 87, 64), kRed);
    };
    wsDrawBanner(dc, 0);
    const bool first = pfGetPixel(dc, 87, 4) != kNext;
    expectPicture(first);
    wsDrawBanner(dc, 0);
    expectPicture(!first);
    wsDrawBanner(dc, 0);
    expectPicture(first);
    wsDrawBanner(dc, 0);  // the turn back where it stood
    expectPicture(!first);
    pfReleaseDC(gMainWindow, dc);
  }
  wsDrawBanner(0, 1);
  std::filesystem::remove("tvbanner.bmp");
}

TEST_F(ShellTest, PaintingTheFrontEndShowsTheVersionLine) {
  PfDC dc = paintedWindow(0);
  pfReleaseDC(gMainWindow, dc);
  pfInvalidateRect(gMainWindow, nullptr, 0);
  PfMsg msg;
  while (pfPeekMessage(&msg, PM_REMOVE)) pfDispatchMessage(&msg);
  pfPeekMessage(&msg, PM_NOREMOVE);  // presents what was drawn
  const uint32_t* frame = pfLastPresented(gMainWindow, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  int inked = 0;
  for (int y = 455; y < 480; y++)
    for (int x = 0; x < 120; x++) inked += frame[y * 640 + x] != 0;
  EXPECT_GT(inked, 20);
}

namespace {

// Captures the main window's presented frame while the menu is open, then
// ends the menu with Exit.
std::vector<uint32_t> gMenuFrame;

int captureMenu(int32_t) {
  PfWindow dialog = pfGetParent(pfGetFocus());
  if (!dialog || !gMenuFrame.empty()) return -1;
  int32_t width, height;
  const uint32_t* frame = pfLastPresented(gMainWindow, &width, &height);
  if (frame) gMenuFrame.assign(frame, frame + (size_t)width * height);
  pfPostMessage(dialog, WM_COMMAND, 1015, 0);
  return 0;
}

}  // namespace

TEST_F(ShellTest, MainMenuDrawsItsBackgroundAndEightButtons) {
  for (const char* lib : {"tvdlgs.dll", "dlgbit.dll", "bitbut.dll"})
    std::filesystem::copy_file(std::string(TV_GAME_DIR) + "/" + lib, lib);
  gDialogLibrary = pfResLoad("tvdlgs.dll");
  gDialogBitmapLibrary = pfResLoad("dlgbit.dll");
  gButtonLibrary = pfResLoad("bitbut.dll");
  gMenuFrame.clear();
  pfHeadlessSetIdle(captureMenu);
  EXPECT_EQ(wsRunMainMenu(), 0);
  ASSERT_EQ(gMenuFrame.size(), 640u * 480u);
  auto at = [](int x, int y) { return gMenuFrame[(size_t)y * 640 + x]; };
  // The menu's background stands at (148, 188) with its sand frame.
  EXPECT_EQ(at(148, 188), 0xB89A64u);
  EXPECT_EQ(at(148 + 319, 188 + 271), 0xB89A64u);
  EXPECT_NE(at(147, 188), 0xB89A64u);
  // Eight buttons one under the other, each with its light top edge and a label.
  for (int i = 0; i < 8; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(at(238, 204 + 30 * i), 0x8C9CB0u);
    int labelled = 0;
    for (int y = 204 + 30 * i; y < 230 + 30 * i; y++)
      for (int x = 228; x < 388; x++) labelled += at(x, y) == 0xBEBEBE;
    EXPECT_GT(labelled, 3);
  }
  pfResFree(gDialogLibrary);
  pfResFree(gDialogBitmapLibrary);
  pfResFree(gButtonLibrary);
  gDialogLibrary = gDialogBitmapLibrary = gButtonLibrary = 0;
}
