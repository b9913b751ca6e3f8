// Counted locks of the flip chain, bounded retries, the flip and the screenshot.
#include "render/display_lock.h"
#include "render/display_state.h"
#include "platform/res/pf_reswrite.h"
#include "render/pixel_format.h"
#include "render/start_picture.h"
#include "support/scratch_dir.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

// Builds by hand the part of a start that the locks need: an open display in 640 by 480 at 16
// bits, the front and back surfaces, the size and the 5:6:5 masks. No adapter choice or 3D device
// is involved.
class DisplayLock : public ::testing::Test {
 protected:
  void SetUp() override {
    pfResetDisplay();
    ASSERT_EQ(pfOpenDisplay(-1), PF_SURFACE_OK);
    ASSERT_EQ(pfSetDisplayMode(640, 480, 16), PF_SURFACE_OK);
    gDisplay = DisplayState{};
    ASSERT_EQ(pfCreatePrimary(&gDisplay.surfaces[0].surface, &gDisplay.surfaces[1].surface), PF_SURFACE_OK);
    gDisplay.width = 640;
    gDisplay.height = 480;
    grSetPixelMasks(0xF800, 0x07E0, 0x001F);
  }
  void TearDown() override {
    pfResetDisplay();
    gDisplay = DisplayState{};
  }
  PfSurface back() const { return gDisplay.surfaces[GR_SLOT_BACK].surface; }
};

TEST_F(DisplayLock, NestedLocksShareOneSurfaceLock) {
  uint8_t* a = grLockBack();
  ASSERT_NE(a, nullptr);
  // The second lock only raises the slot's count to 2 and hands out the same pointer. The surface
  // itself is unlocked when the count returns to 0, so the first unlock must leave it locked.
  EXPECT_EQ(grLockBack(), a);
  EXPECT_EQ(pfSurfaceLockCount(back()), 1);
  EXPECT_EQ(gDisplay.surfaces[GR_SLOT_BACK].lockCount, 2);
  EXPECT_EQ(gDisplay.pitch, 1280);
  grUnlockBack();
  EXPECT_EQ(pfSurfaceLockCount(back()), 1);
  grUnlockBack();
  EXPECT_EQ(pfSurfaceLockCount(back()), 0);
  EXPECT_EQ(gDisplay.surfaces[GR_SLOT_BACK].lockPointer, nullptr);
  grUnlockBack();  // without a lock: nothing
  EXPECT_EQ(gDisplay.surfaces[GR_SLOT_BACK].lockCount, 0);
  EXPECT_EQ(grLock(2), nullptr);  // the third slot is always empty
  EXPECT_EQ(grLock(7), nullptr);
}

TEST_F(DisplayLock, LostSurfacesAreRestoredAndBusyOnesRetried) {
  pfLoseSurfaces();
  ASSERT_NE(grLockBack(), nullptr);
  grUnlockBack();
  // Five busy answers and then success: the lock has to try at least six times before it gives up.
  pfSetDisplayFault(PF_FAULT_BUSY, 5);
  ASSERT_NE(grLockBack(), nullptr);
  grUnlockBack();
}

TEST_F(DisplayLock, RetriesAreBounded) {
  // Busy without end. The call must still return, and a failed lock must not be counted.
  pfSetDisplayFault(PF_FAULT_BUSY, -1);
  EXPECT_EQ(grLockBack(), nullptr);
  EXPECT_EQ(gDisplay.surfaces[GR_SLOT_BACK].lockCount, 0);
  pfSetDisplayFault(PF_FAULT_BUSY, 0);
  EXPECT_NE(grLockBack(), nullptr);
  grUnlockBack();
  // Only the front is released, yet the back can no longer be locked, although its handle is still
  // in the slot.
  pfReleaseSurface(gDisplay.surfaces[GR_SLOT_FRONT].surface);  // a surface that is gone for good
  EXPECT_EQ(grLockBack(), nullptr);
}

TEST_F(DisplayLock, ReportTexts) {
  EXPECT_STREQ(grReportError(PF_SURFACE_OK, "grLock"), "");
  EXPECT_STREQ(grReportError(PF_SURFACE_BUSY, "grLock"), "ERROR: grLock- DDERR_SURFACEBUSY");
  // The separator belongs to the text of each code: "- " for a busy surface, "= " here, directly
  // after the caller's own "Std-".
  EXPECT_STREQ(grReportError(PF_DISPLAY_PRIMARY_EXISTS, "grInit: Std-"), "ERROR: grInit: Std-= PRIMARYSURFACEALREADYEXISTS");
  // An unknown code is printed as unsigned 32-bit hex: 2^32 - 100 is ffffff9c.
  EXPECT_STREQ(grReportError(-100, "grprim"), "ERROR: grprim- UNKNOWN ffffff9c");
}

// A file that cannot be opened gives an empty vector, which the size check then reports.
static std::vector<uint8_t> readFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(DisplayLock, ScreenshotShowsTheFlippedPage) {
  ScratchDir scratch;
  uint8_t* p = grLockBack();
  ASSERT_NE(p, nullptr);
  const int32_t pitch = gDisplay.pitch;
  uint16_t top = 0xF800, bottom = 0x001F;
  memcpy(p, &top, 2);
  // The last pixel of the page: row 479, column 639. With the first pixel marked too, a picture
  // stored upside down or mirrored is noticed.
  memcpy(p + 479 * pitch + 2 * 639, &bottom, 2);
  grUnlockBack();
  EXPECT_EQ(grFlip(), PF_SURFACE_OK);
  ASSERT_EQ(grSaveScreenshot("Scr0000.bmp"), 0);
  EXPECT_EQ(pfSurfaceLockCount(gDisplay.surfaces[GR_SLOT_FRONT].surface), 0);
  std::vector<uint8_t> f = readFile("Scr0000.bmp");
  // 66 bytes of headers and masks, then 640 * 480 * 2 = 614400 bytes of pixels.
  ASSERT_EQ(f.size(), 614466u);
  EXPECT_EQ(f[54], 0x00);  // red mask 0xF800
  EXPECT_EQ(f[55], 0xF8);
  EXPECT_EQ(f[66 + 2 * 639], 0x1F);  // bottom row first
  // The top row is stored last, in the final 1280 bytes; its first pixel 0xF800 has the low byte
  // first.
  EXPECT_EQ(f[f.size() - 2 * 640], 0x00);
  EXPECT_EQ(f[f.size() - 2 * 640 + 1], 0xF8);

  pfSetDisplayFault(PF_FAULT_BUSY, -1);
  EXPECT_EQ(grSaveScreenshot("Scr0001.bmp"), -1);
  // A failed lock must not leave an empty or partial file behind.
  EXPECT_FALSE(std::filesystem::exists("Scr0001.bmp"));
}

// A title library with an RLE8 picture 101 and a plain one 102.
TEST_F(DisplayLock, StartPictureIsShown) {
  ScratchDir scratch;
  std::vector<uint8_t> rle(40, 0), plain;
  rle[0] = 40;
  rle[16] = 1;  // BI_RLE8
  rle[32] = 1;  // one colour: red
  // The palette entry is blue, green, red, reserved. After it comes a run of five pixels of colour
  // 0, then the end-of-bitmap mark 0, 1.
  rle.insert(rle.end(), {0, 0, 0xFF, 0, 5, 0, 0, 1});
  plain = rle;
  // Only the compression field differs from picture 101, so the refusal of 102 rests on that
  // alone.
  plain[16] = 0;
  PfResEntry entries[] = {{pfResNum(RT_BITMAP), pfResNum(101), rle.data(), (uint32_t)rle.size()},
                          {pfResNum(RT_BITMAP), pfResNum(102), plain.data(), (uint32_t)plain.size()}};
  ASSERT_EQ(pfResWrite("title.dll", entries, 2, nullptr), PF_RESW_OK);
  PfResLib lib = pfResLoad("title.dll");
  ASSERT_NE(lib, 0u);
  PfSurface front = gDisplay.surfaces[GR_SLOT_FRONT].surface;
  auto bottomLeft = [&](PfSurface s) {
    uint8_t* p;
    int32_t pitch;
    EXPECT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_OK);
    uint16_t v;
    // Column 4 of the last row is the fifth and last pixel of the run, which starts at the bottom
    // left because RLE bitmaps are stored bottom-up.
    memcpy(&v, p + 479 * pitch + 2 * 4, 2);
    pfUnlockSurface(s);
    return v;
  };
  EXPECT_EQ(grDrawResourceBitmap(lib, 102), -1);
  EXPECT_EQ(grDrawResourceBitmap(lib, 103), -1);
  // Neither refused picture may have touched the page.
  EXPECT_EQ(bottomLeft(back()), 0);
  EXPECT_EQ(grDrawResourceBitmap(lib, 101), 0);
  EXPECT_EQ(bottomLeft(front), 0xF800);  // on the front: seen while the session loads
  EXPECT_EQ(pfSurfaceLockCount(back()), 0);
  pfResFree(lib);
}
