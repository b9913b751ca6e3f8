// Texture images from 8-bit BMP bytes and loose BMP files: row order, the
// palette, keys and alpha files, damaged files refused; the interface's two
// loose textures.
#include "bmp_bytes.h"
#include "device_fixture.h"
#include "render/texture.h"
#include "render/ui_textures.h"
#include "core/alloc.h"
#include "support/scratch_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using bmp_bytes::bmp8;
using bmp_bytes::put32;

// Builds BMP files in memory with bmp8, passes them to the loader and compares the ImageBuffer
// that comes back with the bytes that went in. A returned buffer belongs to the caller, so Image
// takes it at once and releases it through utFree, while refused input comes back as null. Pixels
// are read back through row, which hides the stride's padding. The last test moves on to named
// files and checks the texture slots made from them, including how they are released.
struct ImageFree {
  void operator()(ImageBuffer* image) const { utFree(image); }
};
using Image = std::unique_ptr<ImageBuffer, ImageFree>;

// Colours are written 0xRRGGBB, so index 1 is red, 2 is green and 3 is blue.
const std::vector<uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// Copies width bytes and drops the padding up to stride, so a row of 3 pixels held in 4 bytes
// compares equal to three values. Row 0 is the first in memory, the bottom of the picture; r must
// be below height, as nothing checks it.
std::vector<uint8_t> row(const ImageBuffer* image, int32_t r) {
  const uint8_t* p = rnImagePixels(image) + (size_t)r * image->stride;
  return std::vector<uint8_t>(p, p + image->width);
}

TEST(TextureImage, RowsArriveBottomUpWithTheirPalette) {
  // Stored bottom-up (positive height): the file's first row is the bottom.
  auto up = bmp8(3, 2, kColours, {{1, 2, 3}, {3, 2, 1}});
  Image a(rnImageFromBmpBytes(up.data(), (int32_t)up.size(), nullptr, 0, -1));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 3);
  EXPECT_EQ(a->stride, 4);
  EXPECT_EQ(a->height, 2);
  // Without a key or an alpha file the image stays at 8 bits, and alpha, the plane's byte offset
  // from the start of the buffer, is 0.
  EXPECT_EQ(a->bits, 8);
  EXPECT_EQ(a->alphaBits, 0);
  EXPECT_EQ(a->alpha, 0);
  EXPECT_EQ(row(a.get(), 0), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(a->palette[1][0], 255);  // red, green, blue
  EXPECT_EQ(a->palette[3][2], 255);
  EXPECT_EQ(a->palette[2][1], 255);
  // Stored top-down (negative height): the file's last row is the bottom.
  auto down = bmp8(3, -2, kColours, {{1, 2, 3}, {3, 2, 1}});
  Image b(rnImageFromBmpBytes(down.data(), (int32_t)down.size(), nullptr, 0, 2));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(row(b.get(), 0), (std::vector<uint8_t>{3, 2, 1}));
  EXPECT_EQ(b->bits, 15);  // keyed
  EXPECT_EQ(b->alphaBits, 1);
  EXPECT_EQ(b->keyIndex, 2);
}

TEST(TextureImage, AnAlphaFileGivesTheAlphaPlaneFromItsReds) {
  auto colour = bmp8(2, 1, kColours, {{1, 2}});
  // Pixel 0 uses index 1, whose red is 0x80, and pixel 1 uses index 0, whose red is 0. The 0xFF in
  // green and blue would show up if the wrong channel were read.
  auto alpha = bmp8(2, 1, {0x000000, 0x80FFFF}, {{1, 0}});
  Image image(rnImageFromBmpBytes(colour.data(), (int32_t)colour.size(), alpha.data(), (int32_t)alpha.size(), -1));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->bits, 12);
  EXPECT_EQ(image->alphaBits, 4);
  const uint8_t* plane = rnImageAlpha(image.get());
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(plane[0], 0x80);
  EXPECT_EQ(plane[1], 0);
  // The colour plane and the alpha plane take stride times height bytes each.
  EXPECT_EQ(image->pixelBytes, 2 * image->stride * image->height);
  // An alpha file of another size spoils the whole load.
  auto other = bmp8(3, 1, kColours, {{1, 2, 3}});
  EXPECT_EQ(rnImageFromBmpBytes(colour.data(), (int32_t)colour.size(), other.data(), (int32_t)other.size(), -1),
            nullptr);
}

TEST(TextureImage, DamagedOrUnsupportedFilesAreRefused) {
  auto good = bmp8(3, 2, kColours, {{1, 2, 3}, {3, 2, 1}});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  std::vector<uint8_t> notBmp = good;
  notBmp[0] = 'X';
  std::vector<uint8_t> farBits = good;
  // Bytes 10 to 13 of a BMP header hold the offset of the pixel data; two bytes before the end
  // leaves too little for two rows.
  put32(farBits, 10, (uint32_t)good.size() - 2);
  const Case cases[] = {
      {"cut short", cut},
      {"not a BMP", notBmp},
      {"bits beyond the end", farBits},
      {"24 bits a pixel", bmp8(1, 1, {}, {{1, 2, 3}}, 24)},
      {"RLE8", bmp8(3, 2, kColours, {{0, 0, 0}, {0, 1, 0}}, 8, 1)},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rnImageFromBmpBytes(c.bytes.data(), (int32_t)c.bytes.size(), nullptr, 0, -1), nullptr);
  }
  EXPECT_EQ(rnImageFromBmpBytes(nullptr, 0, nullptr, 0, -1), nullptr);
}

TEST(TextureImage, TheDataKitsCursorAndDialogBackgroundLoad) {
  Image cursor(rnLoadBitmapImage(TV_GAME_DIR "/cursor.bmp", nullptr, 0));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->width, 16);
  EXPECT_EQ(cursor->height, 16);
  EXPECT_EQ(cursor->keyIndex, 0);
  // The arrow's tip at the top left; the bottom right is see-through.
  EXPECT_NE(row(cursor.get(), 15)[0], 0);
  // Rows count from the bottom, so in this image of 16 rows the top is row 15 and this is the
  // lowest; 0 is the key index.
  EXPECT_EQ(row(cursor.get(), 0)[15], 0);
  Image back(rnLoadBitmapImage(TV_GAME_DIR "/dlgback.bmp", nullptr, -1));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->bits, 8);
}

// The scratch directory is a member, so it exists before SetUp runs and goes only after TearDown.
class UiTextureTest : public DeviceTest {
 protected:
  ScratchDir scratch_;
};

TEST_F(UiTextureTest, LooseFilesBecomeTheDialogAndCursorTextures) {
  ASSERT_TRUE(bmp_bytes::writeFile("dlgback.bmp", bmp8(4, 4, kColours, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {0, 0, 0, 0}})));
  ASSERT_TRUE(bmp_bytes::writeFile("cursor.bmp", bmp8(2, 2, kColours, {{0, 1}, {1, 0}})));
  ASSERT_EQ(rnLoadUiTextures(), 0);
  int32_t back = rnGetUiTexture(RN_UI_DIALOG_BACK), cursor = rnGetUiTexture(RN_UI_CURSOR);
  ASSERT_GT(back, 0);
  ASSERT_GT(cursor, 0);
  EXPECT_EQ(rnTextureSlot(back)->format, PF_TEXELS_565);
  EXPECT_EQ(rnTextureSlot(cursor)->format, PF_TEXELS_1555);  // index 0 see-through
  EXPECT_EQ(rnGetUiTexture(2), -1);
  rnFreeUiTextures();
  EXPECT_EQ(rnGetUiTexture(RN_UI_DIALOG_BACK), -1);
  // Freeing gives up the slot itself as well as the interface's number for it.
  EXPECT_EQ(rnTextureSlot(back), nullptr);

  // A missing file leaves its slot at -1.
  remove("cursor.bmp");
  rnLoadUiTextures();
  EXPECT_GT(rnGetUiTexture(RN_UI_DIALOG_BACK), 0);
  EXPECT_EQ(rnGetUiTexture(RN_UI_CURSOR), -1);
  // An alpha file that is named but cannot be read refuses the whole texture, although the colour
  // file is good.
  EXPECT_EQ(rnLoadTexture("dlgback.bmp", "missing.bmp", -1), -1);
  rnFreeUiTextures();
}

}  // namespace
