// The texture manager on the recording device: sizes and scales, the slot
// table's limit, texel conversion at the system copy's real pitch, device
// copies made at the first bind, reloaded after a lost display and evicted
// when texture memory runs out, and release of a bound slot.
#include "device_fixture.h"
#include "render/render_state.h"
#include "render/texture.h"
#include "core/alloc.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Drives the texture manager and reads what reached the device from the record of its calls. A
// texture is made in two steps: creating it takes a slot and a system copy, and binding it makes
// the device copy and sets the texture handle. Tests therefore clear the record just before the
// step they watch, then look through its upload, free and state entries. The texture memory limit
// and the device's capabilities are set outside the fixture object, so whatever a test changes has
// to be put back.
struct ImageFree {
  void operator()(ImageBuffer* image) const { utFree(image); }
};
using Image = std::unique_ptr<ImageBuffer, ImageFree>;

// An image whose pixel at column x of row y is index (x + 2 y) % 4, colours
// black, red, green, blue.
Image makeImage(int32_t width, int32_t height, int32_t bits = 8, int32_t alphaBits = 0, int32_t key = -1,
                bool alpha = false) {
  Image image(rnNewImage(width, height, bits, alphaBits, key, alpha));
  EXPECT_NE(image, nullptr);
  // Only the first four palette entries are set, which is enough because the pixel indices are
  // taken modulo 4.
  const uint8_t colours[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (int i = 0; i < 4; i++)
    for (int c = 0; c < 3; c++) image->palette[i][c] = colours[i][c];
  uint8_t* pixels = rnImagePixels(image.get());
  // Rows start stride bytes apart, not width. As an example of the pattern, the pixel at x 2, y 1
  // gets (2 + 2) % 4 = 0, which is black.
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) pixels[y * image->stride + x] = (uint8_t)((x + 2 * y) % 4);
  return image;
}

class TextureTest : public DeviceTest {
 protected:
  // Lifts any memory limit before the base class shuts down, so that a test which stops early at a
  // failed ASSERT does not leave its limit to the next one.
  void TearDown() override {
    rnSetTextureMemory(-1);
    DeviceTest::TearDown();
  }
  // The slots whose device copy was released, in order.
  static std::vector<int32_t> freed() {
    std::vector<int32_t> out;
    for (const PfRecordEntry* e : entries(PF_REC_FREE_TEXTURE)) out.push_back(e->args[0]);
    return out;
  }
  // The slots whose texels were sent to the device, in order; a slot sent twice appears twice.
  static std::vector<int32_t> uploaded() {
    std::vector<int32_t> out;
    for (const PfRecordEntry* e : entries(PF_REC_UPLOAD)) out.push_back(e->args[0]);
    return out;
  }
  // The values given to the texture handle state, in order. A bound texture shows up as its slot
  // number and an unbinding as 0.
  static std::vector<uint32_t> handles() {
    std::vector<uint32_t> out;
    for (const PfRecordEntry* e : entries(PF_REC_STATE))
      if (e->args[0] == RN_RS_TEXTUREHANDLE) out.push_back((uint32_t)e->args[1]);
    return out;
  }
};

TEST_F(TextureTest, SidesAreRoundedToPowersOfTwoWithTheirScales) {
  struct Case {
    int32_t width, height;
    bool square;
    int32_t textureWidth, textureHeight;
    float u, v;
  };
  // A scale is the image's side over the texture's: 100 / 128 = 0.78125 and 20 / 32 = 0.625, or 20
  // / 128 = 0.15625 when the texture must be square. A side of 300 comes down to 256 rather than
  // up to 512, so its scale is above 1.
  const Case cases[] = {
      {100, 20, false, 128, 32, 0.78125f, 0.625f},
      {100, 20, true, 128, 128, 0.78125f, 0.15625f},
      {300, 300, false, 256, 256, 300.0f / 256, 300.0f / 256},
      {64, 64, false, 64, 64, 1, 1},
      {1, 3, false, 1, 4, 1, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.square ? " square" : ""));
    // The start-up probe finds square textures needed when it cannot make one.
    rnSetTextureMemory(c.square ? 0 : -1);
    rnInitTextureFormats();
    // The limit of 0 is there for the probe alone; with it still in force the rest of the case
    // would run without texture memory.
    rnSetTextureMemory(-1);
    ASSERT_EQ(rnSquareTextures(), c.square ? 1 : 0);
    Image image = makeImage(c.width, c.height);
    int32_t slot = rnNewTexture(image.get());
    ASSERT_GT(slot, 0);
    int32_t w = 0, h = 0;
    ASSERT_EQ(rnGetTextureSize(slot, &w, &h), 0);
    EXPECT_EQ(w, c.textureWidth);
    EXPECT_EQ(h, c.textureHeight);
    ASSERT_EQ(rnGetImageSize(slot, &w, &h), 0);
    EXPECT_EQ(w, c.width);
    float u = 0, v = 0;
    EXPECT_EQ(rnGetTextureScale(slot, &u, &v), 0);
    EXPECT_FLOAT_EQ(u, c.u);
    EXPECT_FLOAT_EQ(v, c.v);
    // One differing side is enough: 1 x 3 in a 1 x 4 texture counts as scaled, 64 x 64 in its own
    // size does not.
    EXPECT_EQ(rnTextureIsScaled(slot), c.textureWidth != c.width || c.textureHeight != c.height);
    EXPECT_EQ(rnFreeTexture(slot), 0);
  }
  // Probes again with no limit, so the square-texture finding of a limited case does not stay
  // behind.
  rnInitTextureFormats();
}

TEST_F(TextureTest, BadSlotsAnswerAsInvalid) {
  // 0 and -1 lie below the valid slots, 512 is one past the last, and 7 is in range but holds no
  // texture.
  for (int32_t slot : {0, -1, 512, 7}) {
    SCOPED_TRACE(slot);
    float u = 0, v = 0;
    // The call fails but still writes both scales as 1, so a caller that ignores the result
    // multiplies its coordinates by 1.
    EXPECT_EQ(rnGetTextureScale(slot, &u, &v), -1);
    EXPECT_EQ(u, 1);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(rnTextureIsScaled(slot), 0);
    EXPECT_EQ(rnFreeTexture(slot), -1);
    // Binding reports failure as 0, not -1, and leaves no texture bound.
    EXPECT_EQ(rnBindTexture(slot, 0), 0);
    EXPECT_EQ(rnBoundTexture(), 0);
    EXPECT_EQ(rnCachedRenderState(RN_RS_TEXTUREHANDLE), 0u);
  }
  EXPECT_EQ(rnNewTexture(nullptr), -1);
}

TEST_F(TextureTest, TheFiveHundredTwelfthTextureIsRefused) {
  std::vector<int32_t> slots;
  // Slot 0 is not handed out, since 0 stands for no texture, so a table of RN_MAX_TEXTURES holds
  // one texture fewer.
  for (int i = 0; i < RN_MAX_TEXTURES - 1; i++) {
    int32_t slot = rnNewBlankTexture(1, 1, 8, nullptr, 0);
    ASSERT_GT(slot, 0) << "texture " << i + 1;
    slots.push_back(slot);
  }
  EXPECT_EQ(rnTextureCount(), 511);
  EXPECT_EQ(rnNewBlankTexture(1, 1, 8, nullptr, 0), -1);
  Image image = makeImage(2, 2);
  // A full table refuses a texture made from an image just as it refuses a blank one.
  EXPECT_EQ(rnNewTexture(image.get()), -1);
  ASSERT_EQ(rnFreeTexture(slots[100]), 0);
  EXPECT_EQ(rnNewTexture(image.get()), slots[100]);  // the freed slot is taken again
}

TEST_F(TextureTest, NothingIsMadeWithoutADevice) {
  rnReleaseDevice();
  // An image is plain memory and can still be made after the device has gone; only the textures
  // are refused.
  Image image = makeImage(4, 4);
  EXPECT_EQ(rnNewTexture(image.get()), -1);
  EXPECT_EQ(rnNewBlankTexture(4, 4, 8, nullptr, 0), -1);
}

TEST_F(TextureTest, TexelsAreWrittenAtTheRealPitchAndUploadedAtTheFirstBind) {
  // A 3 x 2 image in a 4 x 2 texture: rows are 8 bytes of texels, 32 apart.
  Image image = makeImage(3, 2);
  int32_t slot = rnNewTexture(image.get());
  ASSERT_GT(slot, 0);
  EXPECT_EQ(rnTextureSlot(slot)->pitch, 32);
  EXPECT_EQ(rnTextureSlot(slot)->format, PF_TEXELS_565);
  EXPECT_TRUE(entries(PF_REC_UPLOAD).empty());  // no device copy before the first bind
  ASSERT_EQ(rnBindTexture(slot, 0), 1);
  auto ups = entries(PF_REC_UPLOAD);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0]->args[1], 4);
  EXPECT_EQ(ups[0]->args[2], 2);
  EXPECT_EQ(ups[0]->args[3], PF_TEXELS_565);
  const uint16_t black = 0, red = 0xF800, green = 0x07E0, blue = 0x001F;
  // Row 0 has indices 0, 1, 2 and row 1 has 2, 3, 0. The fourth column has no image pixel and
  // stays 0.
  const std::vector<uint16_t> want = {black, red, green, 0, green, blue, black, 0};
  // The recorded texels are packed four to a row without the pitch's padding, so row 1 starts at
  // texel 4.
  EXPECT_EQ(std::vector<uint16_t>(pfRecordTexels(ups[0]), pfRecordTexels(ups[0]) + 8), want);
  EXPECT_EQ(handles(), std::vector<uint32_t>{(uint32_t)slot});

  // An update at a position lands there and reloads the device copy.
  Image dot = makeImage(1, 1);
  dot->palette[0][2] = 255;  // index 0 blue
  // Texel 1 * 4 + 3 = 7, in the column the 3-wide image did not cover: positions are held against
  // the texture's size, not the first image's.
  PfPoint at = {3, 1};
  pfRecordClear();
  ASSERT_EQ(rnUpdateTexture(slot, dot.get(), &at), 0);
  ups = entries(PF_REC_UPLOAD);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(pfRecordTexels(ups[0])[7], blue);
  // The upload carries the whole texture, and texels outside the updated spot keep their earlier
  // colour.
  EXPECT_EQ(pfRecordTexels(ups[0])[4], green);
  // Columns run from 0 to 3, so 4 is the first one outside.
  PfPoint outside = {4, 0};
  EXPECT_EQ(rnUpdateTexture(slot, dot.get(), &outside), -1);
}

TEST_F(TextureTest, KeysAndAlphaPlanesBecomeAlpha) {
  struct Case {
    const char* what;
    int32_t bits, alphaBits, key;
    bool plane;
    PfTexelFormat format;
    uint16_t texel0, texel1;  // of indices 0 (black) and 1 (red)
  };
  // In 1555 opaque red is the alpha bit 0x8000 plus red 0x7C00, which makes 0xFC00. A keyed texel
  // loses its colour along with its alpha: red as the key gives 0x0000, not 0x7C00. In 4444 the
  // alpha 0x40 keeps its top four bits, 4, and with full red 0x0F00 gives 0x4F00.
  const Case cases[] = {
      {"no key", 8, 0, -1, false, PF_TEXELS_565, 0x0000, 0xF800},
      {"key 0", 15, 1, 0, false, PF_TEXELS_1555, 0x0000, 0xFC00},
      {"key 1", 15, 1, 1, false, PF_TEXELS_1555, 0x8000, 0x0000},
      // Alpha values 0x40 in the plane: 4 of 16.
      {"alpha plane", 12, 4, -1, true, PF_TEXELS_4444, 0x4000, 0x4F00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = makeImage(2, 1, c.bits, c.alphaBits, c.key, c.plane);
    // alpha is a byte offset from the start of the buffer; the fill covers the whole plane,
    // padding included.
    if (c.plane) memset((uint8_t*)image.get() + image->alpha, 0x40, (size_t)image->stride * image->height);
    int32_t slot = rnNewTexture(image.get());
    ASSERT_GT(slot, 0);
    EXPECT_EQ(rnTextureSlot(slot)->format, c.format);
    pfRecordClear();
    ASSERT_EQ(rnBindTexture(slot, 0), 1);
    auto ups = entries(PF_REC_UPLOAD);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(pfRecordTexels(ups[0])[0], c.texel0);
    EXPECT_EQ(pfRecordTexels(ups[0])[1], c.texel1);
    PixelChannel format[RN_TEX_CHANNELS];
    ASSERT_EQ(rnGetTextureFormat(slot, format), 0);
    // The alpha channel is 4 bits wide with a plane, 1 bit with a key and absent otherwise.
    EXPECT_EQ(format[RN_TEX_ALPHA].width, c.alphaBits ? (c.plane ? 4 : 1) : 0);
    EXPECT_EQ(format[RN_TEX_RED].mask, c.format == PF_TEXELS_565 ? 0xF800u : c.format == PF_TEXELS_1555 ? 0x7C00u : 0x0F00u);
    rnFreeTexture(slot);
  }
}

TEST_F(TextureTest, AColourKeyStaysAKeyOnlyWhereTheDeviceHasKeys) {
  for (uint32_t caps : {0u, (uint32_t)PF_DEVICE_CAPS_COLORKEY}) {
    SCOPED_TRACE(caps);
    // Has to come before the texture is made, because the format is chosen at creation from what
    // the device can do.
    pfRecordSetCaps(caps);
    int32_t alphaBits = 0;
    // The last argument asks for a colour key. alphaBits goes in as 0 and comes back as the alpha
    // the texture really got.
    int32_t slot = rnNewBlankTexture(8, 8, 8, &alphaBits, 1);
    ASSERT_GT(slot, 0);
    Image key = makeImage(1, 1, 8, 0, 1);
    if (caps) {
      EXPECT_EQ(alphaBits, 0);
      EXPECT_EQ(rnTextureSlot(slot)->format, PF_TEXELS_565);
      EXPECT_EQ(rnSetTextureColorKey(slot, key.get()), 0);
      // The key is kept as a texel value: index 1 is red, which is 0xF800 in 565.
      EXPECT_EQ(rnTextureSlot(slot)->keyValue, 0xF800u);
    } else {
      EXPECT_EQ(alphaBits, 1);  // the key will be alpha 0
      EXPECT_EQ(rnTextureSlot(slot)->format, PF_TEXELS_1555);
      EXPECT_EQ(rnSetTextureColorKey(slot, key.get()), -1);
    }
    rnFreeTexture(slot);
  }
  // The fixture's TearDown does not reset the capabilities, so the test does it here.
  pfRecordSetCaps(0);
}

TEST_F(TextureTest, DeviceCopiesAreEvictedWhenTextureMemoryRunsOut) {
  // Room for two 8 x 8 device copies of 128 bytes.
  rnSetTextureMemory(256);
  // Creating textures uses none of the limited memory; three slots are made although only two
  // device copies fit.
  int32_t a = rnNewBlankTexture(8, 8, 8, nullptr, 0), b = rnNewBlankTexture(8, 8, 8, nullptr, 0);
  int32_t c = rnNewBlankTexture(8, 8, 8, nullptr, 0);
  ASSERT_GT(a, 0);
  ASSERT_GT(c, 0);
  ASSERT_EQ(rnBindTexture(a, 0), 1);
  ASSERT_EQ(rnBindTexture(b, 0), 1);
  int32_t total = 0, free = 0;
  ASSERT_EQ(rnGetTextureMemory(&total, &free), 0);
  EXPECT_EQ(total, 256);
  EXPECT_EQ(free, 0);
  EXPECT_TRUE(freed().empty());
  // The third evicts every other copy, then fits.
  ASSERT_EQ(rnBindTexture(c, 0), 1);
  EXPECT_EQ(freed(), (std::vector<int32_t>{a, b}));
  EXPECT_EQ(uploaded(), (std::vector<int32_t>{a, b, c}));
  // Eviction drops only the device copy, marked by a handle of 0; the slot and its system copy
  // stay.
  EXPECT_EQ(rnTextureSlot(a)->device, 0u);
  EXPECT_NE(rnTextureSlot(c)->device, 0u);
  EXPECT_EQ(rnBoundTexture(), c);
  // An evicted texture is made again at its next bind (it fits beside c).
  pfRecordClear();
  ASSERT_EQ(rnBindTexture(a, 0), 1);
  EXPECT_EQ(uploaded(), std::vector<int32_t>{a});
  EXPECT_EQ(freed(), std::vector<int32_t>{});

  // One that cannot fit even alone binds nothing, after evicting the rest.
  int32_t big = rnNewBlankTexture(16, 16, 8, nullptr, 0);
  pfRecordClear();
  EXPECT_EQ(rnBindTexture(big, 0), 0);
  EXPECT_EQ(rnBoundTexture(), 0);
  EXPECT_EQ(rnCachedRenderState(RN_RS_TEXTUREHANDLE), 0u);
  // The copy of c goes too, although c was made resident by an earlier bind and a was the last one
  // bound.
  EXPECT_EQ(freed(), (std::vector<int32_t>{a, c}));
  ASSERT_EQ(rnGetTextureMemory(&total, &free), 0);
  EXPECT_EQ(free, 256);
}

TEST_F(TextureTest, DeviceCopiesAreReloadedAfterTheDisplayWasLost) {
  Image image = makeImage(4, 4);
  int32_t slot = rnNewTexture(image.get());
  ASSERT_EQ(rnBindTexture(slot, 0), 1);
  auto first = entries(PF_REC_UPLOAD);
  ASSERT_EQ(first.size(), 1u);
  // Copied out because the record these texels point into is cleared below.
  std::vector<uint16_t> texels(pfRecordTexels(first[0]), pfRecordTexels(first[0]) + 16);
  // Still resident: binding again sends nothing.
  pfRecordClear();
  ASSERT_EQ(rnBindTexture(slot, 0), 1);
  // Nothing at all is recorded, not even a handle change, since the slot is already bound.
  EXPECT_EQ(pfRecordCount(), 0);

  pfLoseSurfaces();
  pfRecordClear();
  ASSERT_EQ(rnBindTexture(slot, 0), 1);
  auto again = entries(PF_REC_UPLOAD);
  ASSERT_EQ(again.size(), 1u);
  // The texels come from the system copy; the image is not passed in again.
  EXPECT_EQ(std::vector<uint16_t>(pfRecordTexels(again[0]), pfRecordTexels(again[0]) + 16), texels);
  EXPECT_EQ(pfIsSurfaceLost(rnTextureSlot(slot)->device), PF_SURFACE_OK);
}

TEST_F(TextureTest, AFreedBoundSlotIsUnboundFirst) {
  int32_t slot = rnNewBlankTexture(4, 4, 8, nullptr, 0);
  ASSERT_EQ(rnBindTexture(slot, RN_BIND_UI), 1);
  EXPECT_EQ(rnTextureSlot(slot)->bindFlags, RN_BIND_UI);
  pfRecordClear();
  ASSERT_EQ(rnFreeTexture(slot), 0);
  // The handle is set to 0 as part of freeing, so the device is not left pointing at a released
  // texture.
  EXPECT_EQ(handles(), std::vector<uint32_t>{0u});
  EXPECT_EQ(freed(), std::vector<int32_t>{slot});
  EXPECT_EQ(rnBoundTexture(), 0);
  // The same slot number made again is bound afresh, not taken for bound.
  int32_t again = rnNewBlankTexture(4, 4, 8, nullptr, 0);
  ASSERT_EQ(again, slot);
  pfRecordClear();
  // Were the old number still remembered as bound, this bind would be skipped and the new texture
  // would never reach the device.
  ASSERT_EQ(rnBindTexture(again, 0), 1);
  EXPECT_EQ(handles(), std::vector<uint32_t>{(uint32_t)slot});
  // Unbinding twice sends one change.
  pfRecordClear();
  rnUnbindTexture();
  // Nothing is bound by now, so this call leaves no entry.
  rnUnbindTexture();
  EXPECT_EQ(handles(), std::vector<uint32_t>{0u});
}

TEST_F(TextureTest, ReleasingTheDeviceFreesEverySlot) {
  rnNewBlankTexture(4, 4, 8, nullptr, 0);
  // One slot has a device copy and is bound, the other was never bound; releasing the device must
  // clear both kinds.
  rnBindTexture(rnNewBlankTexture(4, 4, 8, nullptr, 0), 0);
  ASSERT_EQ(rnTextureCount(), 2);
  rnReleaseDevice();
  EXPECT_EQ(rnTextureCount(), 0);
  EXPECT_EQ(rnBoundTexture(), 0);
}

}  // namespace
