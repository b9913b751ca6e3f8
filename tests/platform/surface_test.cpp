// Display surfaces in memory: formats, counted locks, loss and restore, the
// primary chain, fills, copies, palettes and the failures tests can ask for.
#include "platform/win/pf_surface.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

// Opens the default adapter in a 16-bit mode before each test. The reset on both sides keeps
// surfaces, adapter lists and pending faults from reaching the next test, which is why the tests
// below may leave surfaces unreleased.
class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    pfResetDisplay();
    ASSERT_EQ(pfOpenDisplay(-1), PF_SURFACE_OK);
    ASSERT_EQ(pfSetDisplayMode(640, 480, 16), PF_SURFACE_OK);
  }
  void TearDown() override { pfResetDisplay(); }
};

// Reads one pixel through a lock of its own, so the surface must not be lost and no busy fault may
// be pending. A line starts at y * pitch, not at y * width * 2, because lines are padded. The
// memcpy reads the two bytes without needing an aligned pointer.
static uint16_t pixel16(PfSurface s, int32_t x, int32_t y) {
  uint8_t* p;
  int32_t pitch;
  EXPECT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_OK);
  uint16_t v;
  memcpy(&v, p + y * pitch + 2 * x, 2);
  pfUnlockSurface(s);
  return v;
}

// The counterpart of pixel16. A failed ASSERT returns from this helper only, and the calling test
// goes on with the pixel unwritten.
static void setPixel16(PfSurface s, int32_t x, int32_t y, uint16_t v) {
  uint8_t* p;
  int32_t pitch;
  ASSERT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_OK);
  memcpy(p + y * pitch + 2 * x, &v, 2);
  pfUnlockSurface(s);
}

// Uses no fixture, because it needs the display closed at its start, so it resets the display
// itself at both ends.
TEST(Display, AdaptersAndOpening) {
  pfResetDisplay();
  char name[PF_ADAPTER_NAME];
  EXPECT_EQ(pfDisplayAdapterCount(), 1);
  EXPECT_GT(pfDisplayAdapterName(0, name, sizeof name), 0);
  EXPECT_EQ(pfDisplayAdapterName(1, name, sizeof name), -1);

  const char* two[] = {"First card", "Second card"};
  pfSetDisplayAdapters(two, 2);
  EXPECT_EQ(pfDisplayAdapterCount(), 2);
  EXPECT_EQ(pfDisplayAdapterName(1, name, sizeof name), 11);
  EXPECT_STREQ(name, "Second card");
  // A buffer of 7 takes six characters and the terminator. The result is the length written, 6,
  // not the full 11.
  EXPECT_EQ(pfDisplayAdapterName(1, name, 7), 6);
  EXPECT_STREQ(name, "Second");
  EXPECT_EQ(pfOpenDisplay(2), PF_DISPLAY_FAILED);
  EXPECT_EQ(pfOpenDisplay(1), PF_SURFACE_OK);
  EXPECT_EQ(pfOpenDisplay(1), PF_DISPLAY_FAILED);  // already open
  pfCloseDisplay();

  // A list with a count of 0 means a machine without adapters, while a null list brings the
  // default adapter back, as the opening that succeeds below shows.
  pfSetDisplayAdapters(two, 0);
  EXPECT_EQ(pfOpenDisplay(-1), PF_DISPLAY_NO_ADAPTER);
  pfSetDisplayAdapters(nullptr, 0);
  // The number is how many calls are to fail: the first opening uses the fault up and the second
  // succeeds.
  pfSetDisplayFault(PF_FAULT_OPEN, 1);
  EXPECT_EQ(pfOpenDisplay(-1), PF_DISPLAY_FAILED);
  EXPECT_EQ(pfOpenDisplay(-1), PF_SURFACE_OK);
  pfResetDisplay();
  EXPECT_EQ(pfCreateSurface(4, 4, PF_PIXELS_565), 0u);  // nothing without a device
}

TEST_F(Surfaces, ModesRefused) {
  int32_t w, h, bits;
  pfGetDisplayMode(&w, &h, &bits);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(bits, 16);
  // It is the 32 bits that are refused here, since the same size at 16 bits is accepted below once
  // the fault is used up.
  EXPECT_EQ(pfSetDisplayMode(1024, 768, 32), PF_DISPLAY_MODE_REFUSED);
  pfSetDisplayFault(PF_FAULT_MODE, 1);
  EXPECT_EQ(pfSetDisplayMode(1024, 768, 16), PF_DISPLAY_MODE_REFUSED);
  EXPECT_EQ(pfSetDisplayMode(1024, 768, 16), PF_SURFACE_OK);
  pfCloseDisplay();
  EXPECT_EQ(pfSetDisplayMode(640, 480, 16), PF_DISPLAY_NOT_OPEN);
  pfGetDisplayMode(&w, &h, &bits);
  // Without an open display the mode reads as 0, not as the last one set.
  EXPECT_EQ(w, 0);
}

TEST_F(Surfaces, FormatsDescribeThemselves) {
  struct Case {
    PfPixelFormat format;
    int32_t width, bytes, pitch;
    uint32_t red, green, blue, alpha;
  };
  // The pitch is the bytes of a line rounded up to a multiple of 32: 13 * 1 gives 32, 17 * 2 = 34
  // gives 64, while 640 * 2 = 1280 and 64 * 2 = 128 already fit. The widths are picked to show
  // both cases.
  static const Case kCases[] = {
      {PF_PIXELS_INDEX8, 13, 1, 32, 0, 0, 0, 0},
      {PF_PIXELS_565, 640, 2, 1280, 0xF800, 0x07E0, 0x001F, 0},
      {PF_PIXELS_1555, 17, 2, 64, 0x7C00, 0x03E0, 0x001F, 0x8000},
      {PF_PIXELS_4444, 64, 2, 128, 0x0F00, 0x00F0, 0x000F, 0xF000},
  };
  for (const Case& c : kCases) {
    PfSurface s = pfCreateSurface(c.width, 3, c.format);
    ASSERT_NE(s, 0u);
    PfSurfaceInfo info;
    ASSERT_EQ(pfSurfaceInfo(s, &info), PF_SURFACE_OK);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.bytesPerPixel, c.bytes);
    EXPECT_EQ(info.pitch, c.pitch);
    EXPECT_EQ(info.redMask, c.red);
    EXPECT_EQ(info.greenMask, c.green);
    EXPECT_EQ(info.blueMask, c.blue);
    EXPECT_EQ(info.alphaMask, c.alpha);
    EXPECT_EQ(pfReleaseSurface(s), PF_SURFACE_OK);
  }
  // A side of zero, below zero or over the limit, and a format outside the enum, give the handle 0
  // instead of an error code.
  EXPECT_EQ(pfCreateSurface(0, 3, PF_PIXELS_565), 0u);
  EXPECT_EQ(pfCreateSurface(3, -1, PF_PIXELS_565), 0u);
  EXPECT_EQ(pfCreateSurface(PF_MAX_SURFACE_SIDE + 1, 1, PF_PIXELS_565), 0u);
  EXPECT_EQ(pfCreateSurface(3, 3, (PfPixelFormat)9), 0u);
}

TEST_F(Surfaces, LocksAreCounted) {
  PfSurface s = pfCreateSurface(8, 8, PF_PIXELS_565);
  uint8_t *a, *b;
  int32_t pitch = 0;
  ASSERT_EQ(pfLockSurface(s, &a, &pitch), PF_SURFACE_OK);
  ASSERT_EQ(pfLockSurface(s, &b, &pitch), PF_SURFACE_OK);
  EXPECT_EQ(a, b);
  // Eight pixels of two bytes make 16, rounded up to 32.
  EXPECT_EQ(pitch, 32);
  EXPECT_EQ(pfSurfaceLockCount(s), 2);
  EXPECT_EQ(pfFillSurface(s, nullptr, 1), PF_SURFACE_BUSY);  // no fills while locked
  EXPECT_EQ(pfUnlockSurface(s), PF_SURFACE_OK);
  EXPECT_EQ(pfSurfaceLockCount(s), 1);
  EXPECT_EQ(pfUnlockSurface(s), PF_SURFACE_OK);
  // An unlock too many is reported and must not take the count below 0, or the next lock would
  // seem to be none.
  EXPECT_EQ(pfUnlockSurface(s), PF_SURFACE_NOT_LOCKED);
  EXPECT_EQ(pfSurfaceLockCount(s), 0);
}

TEST_F(Surfaces, LostSurfacesMustBeRestored) {
  PfSurface s = pfCreateSurface(4, 4, PF_PIXELS_565);
  setPixel16(s, 1, 1, 0x1234);
  pfLoseSurfaces();
  // Starts as a pointer that is not null, so that the failing lock can be seen to clear it.
  uint8_t* p = reinterpret_cast<uint8_t*>(1);
  int32_t pitch;
  EXPECT_EQ(pfIsSurfaceLost(s), PF_SURFACE_LOST);
  EXPECT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_LOST);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(pfFillSurface(s, nullptr, 0), PF_SURFACE_LOST);
  EXPECT_EQ(pfRestoreSurface(s), PF_SURFACE_OK);
  EXPECT_EQ(pfIsSurfaceLost(s), PF_SURFACE_OK);
  EXPECT_EQ(pixel16(s, 1, 1), 0);  // the contents went with the memory
}

TEST_F(Surfaces, BusyFaultsRunOut) {
  PfSurface s = pfCreateSurface(4, 4, PF_PIXELS_565);
  uint8_t* p;
  int32_t pitch;
  pfSetDisplayFault(PF_FAULT_BUSY, 2);
  EXPECT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_BUSY);
  EXPECT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_BUSY);
  EXPECT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_OK);
  pfUnlockSurface(s);
  // A negative count never runs out. Only setting the fault to 0 ends it.
  pfSetDisplayFault(PF_FAULT_BUSY, -1);
  for (int i = 0; i < 100; i++) EXPECT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_BUSY);
  pfSetDisplayFault(PF_FAULT_BUSY, 0);
  EXPECT_EQ(pfLockSurface(s, &p, &pitch), PF_SURFACE_OK);
  pfUnlockSurface(s);
}

// Follows a primary pair through its life: made at the size and format of the display mode,
// flipped, refused while locked or lost, and released as one. Only one pair may exist at a time.
TEST_F(Surfaces, PrimaryChainFlips) {
  PfSurface front, back;
  ASSERT_EQ(pfCreatePrimary(&front, &back), PF_SURFACE_OK);
  PfSurfaceInfo info;
  pfSurfaceInfo(back, &info);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 480);
  EXPECT_EQ(info.format, PF_PIXELS_565);
  PfSurface f2, b2;
  EXPECT_EQ(pfCreatePrimary(&f2, &b2), PF_DISPLAY_PRIMARY_EXISTS);

  setPixel16(back, 10, 20, 0xBEEF);
  EXPECT_EQ(pfFlip(front), PF_SURFACE_OK);
  // The handles keep their roles over a flip: what was drawn through the back handle is now read
  // through the front one, and the back reads 0 there.
  EXPECT_EQ(pixel16(front, 10, 20), 0xBEEF);
  EXPECT_EQ(pixel16(back, 10, 20), 0);
  // Only the front handle can ask for a flip.
  EXPECT_EQ(pfFlip(back), PF_SURFACE_INVALID);

  uint8_t* p;
  int32_t pitch;
  // The lock is on the back, yet it stops a flip asked of the front, since the flip concerns the
  // memory of both.
  pfLockSurface(back, &p, &pitch);
  EXPECT_EQ(pfFlip(front), PF_SURFACE_BUSY);
  pfUnlockSurface(back);
  pfLoseSurfaces();
  EXPECT_EQ(pfFlip(front), PF_SURFACE_LOST);
  pfRestoreSurface(front);
  pfRestoreSurface(back);
  EXPECT_EQ(pfFlip(front), PF_SURFACE_OK);

  EXPECT_EQ(pfReleaseSurface(back), PF_SURFACE_INVALID);  // goes with the front
  EXPECT_EQ(pfReleaseSurface(front), PF_SURFACE_OK);
  EXPECT_EQ(pfSurfaceInfo(back, &info), PF_SURFACE_INVALID);
  pfSetDisplayFault(PF_FAULT_PRIMARY, 1);
  EXPECT_EQ(pfCreatePrimary(&front, &back), PF_SURFACE_NO_MEMORY);
  // A failed creation clears the handle, so the released one from before is not left in it.
  EXPECT_EQ(front, 0u);
  EXPECT_EQ(pfCreatePrimary(&front, &back), PF_SURFACE_OK);
}

TEST_F(Surfaces, StaleHandlesNameNothing) {
  PfSurface s = pfCreateSurface(2, 2, PF_PIXELS_565);
  ASSERT_EQ(pfReleaseSurface(s), PF_SURFACE_OK);
  PfSurface t = pfCreateSurface(2, 2, PF_PIXELS_565);  // likely the same slot
  // A handle must differ from the earlier one even where the slot is used again. Otherwise the old
  // handle would reach the new surface.
  EXPECT_NE(s, t);
  PfSurfaceInfo info;
  EXPECT_EQ(pfSurfaceInfo(s, &info), PF_SURFACE_INVALID);
  EXPECT_EQ(pfReleaseSurface(s), PF_SURFACE_INVALID);
  EXPECT_EQ(pfReleaseSurface(0), PF_SURFACE_INVALID);
  pfCloseDisplay();
  EXPECT_EQ(pfSurfaceInfo(t, &info), PF_SURFACE_INVALID);
}

TEST_F(Surfaces, PoolRunsFullAndRecovers) {
  std::vector<PfSurface> all;
  // Creates until the handle comes back 0. The exact total also shows that the fixture starts with
  // an empty pool.
  for (PfSurface s; (s = pfCreateSurface(1, 1, PF_PIXELS_INDEX8)) != 0;) all.push_back(s);
  EXPECT_EQ(all.size(), (size_t)PF_MAX_SURFACES);
  pfReleaseSurface(all[100]);
  EXPECT_NE(pfCreateSurface(1, 1, PF_PIXELS_565), 0u);
}

TEST_F(Surfaces, FillsStayInsideTheRectangleAndTheLines) {
  PfSurface s = pfCreateSurface(5, 4, PF_PIXELS_565);  // 10 bytes of pixels in a 32-byte line
  PfRect r = {-3, 1, 3, 9};
  ASSERT_EQ(pfFillSurface(s, &r, 0xABCD), PF_SURFACE_OK);
  for (int32_t y = 0; y < 4; y++)
    for (int32_t x = 0; x < 5; x++) EXPECT_EQ(pixel16(s, x, y), y >= 1 && x < 3 ? 0xABCD : 0) << x << "," << y;
  uint8_t* p;
  int32_t pitch;
  pfLockSurface(s, &p, &pitch);
  for (int32_t i = 10; i < pitch; i++) EXPECT_EQ(p[pitch + i], 0);  // line padding untouched
  pfUnlockSurface(s);

  PfSurface idx = pfCreateSurface(3, 2, PF_PIXELS_INDEX8);
  ASSERT_EQ(pfFillSurface(idx, nullptr, 0x1F7), PF_SURFACE_OK);
  pfLockSurface(idx, &p, &pitch);
  // An 8-bit surface takes the low byte of the colour, so 0x1F7 becomes 0xF7.
  EXPECT_EQ(p[0], 0xF7);
  EXPECT_EQ(p[pitch + 2], 0xF7);
  // Byte 3 is the first one after the three pixels of the line.
  EXPECT_EQ(p[3], 0);
  pfUnlockSurface(idx);
}

TEST_F(Surfaces, BlitsClipAndKeepTheirFormat) {
  PfSurface src = pfCreateSurface(4, 4, PF_PIXELS_565);
  PfSurface dst = pfCreateSurface(4, 4, PF_PIXELS_565);
  // Each pixel's value tells its place, y in the high byte and x + 1 in the low one. The 1 keeps
  // pixel (0, 0) from looking like an empty one.
  for (int32_t y = 0; y < 4; y++)
    for (int32_t x = 0; x < 4; x++) setPixel16(src, x, y, (uint16_t)(0x100 * y + x + 1));
  // Place the source's lower-right 2 x 2 at (-1, 3): one pixel lands.
  PfRect r = {2, 2, 4, 4};
  ASSERT_EQ(pfBlitSurface(dst, -1, 3, src, &r), PF_SURFACE_OK);
  EXPECT_EQ(pixel16(dst, 0, 3), 0x0204);
  EXPECT_EQ(pixel16(dst, 0, 2), 0);
  EXPECT_EQ(pixel16(dst, 1, 3), 0);
  ASSERT_EQ(pfBlitSurface(dst, 0, 0, src, nullptr), PF_SURFACE_OK);
  EXPECT_EQ(pixel16(dst, 3, 3), 0x0304);
  PfSurface other = pfCreateSurface(4, 4, PF_PIXELS_4444);
  // Both formats have two bytes a pixel, but the blit does not convert and so refuses.
  EXPECT_EQ(pfBlitSurface(other, 0, 0, src, nullptr), PF_SURFACE_INVALID);
  // Within one surface, one line down: every line keeps the one above it.
  PfRect top3 = {0, 0, 4, 3};
  ASSERT_EQ(pfBlitSurface(src, 0, 1, src, &top3), PF_SURFACE_OK);
  EXPECT_EQ(pixel16(src, 2, 0), 0x0003);
  EXPECT_EQ(pixel16(src, 2, 1), 0x0003);
  EXPECT_EQ(pixel16(src, 2, 2), 0x0103);
  EXPECT_EQ(pixel16(src, 2, 3), 0x0203);
}

TEST_F(Surfaces, PalettesBelongToEightBitSurfaces) {
  PfSurface idx = pfCreateSurface(2, 2, PF_PIXELS_INDEX8);
  const uint32_t colors[3] = {0xFF0000, 0x00FF00, 0xAB0000FF};
  ASSERT_EQ(pfSetSurfacePalette(idx, 254, 2, colors), PF_SURFACE_OK);
  uint32_t back[256];
  ASSERT_EQ(pfGetSurfacePalette(idx, 0, 256, back), PF_SURFACE_OK);
  EXPECT_EQ(back[0], 0u);
  EXPECT_EQ(back[254], 0xFF0000u);
  EXPECT_EQ(back[255], 0x00FF00u);
  // Entries 255 and 256 are asked for, and the last entry is 255.
  EXPECT_EQ(pfSetSurfacePalette(idx, 255, 2, colors), PF_SURFACE_INVALID);
  EXPECT_EQ(pfSetSurfacePalette(idx, -1, 1, colors), PF_SURFACE_INVALID);
  ASSERT_EQ(pfSetSurfacePalette(idx, 7, 1, colors + 2), PF_SURFACE_OK);
  pfGetSurfacePalette(idx, 7, 1, back);
  EXPECT_EQ(back[0], 0x0000FFu);  // only the colour bits are kept
  PfSurface wide = pfCreateSurface(2, 2, PF_PIXELS_565);
  // The 16-bit formats carry their colours in the pixels, so a palette call on one is refused.
  EXPECT_EQ(pfSetSurfacePalette(wide, 0, 1, colors), PF_SURFACE_INVALID);
}
