// Image buffers, and textures made from 8-bit BMP files and skin bitmaps.
#include "render/texture.h"

#include "platform/win/pf_gdi.h"
#include "render/image.h"
#include "core/alloc.h"
#include "core/byteorder.h"
#include "render/skin_bitmap.h"

#include <cstring>

namespace {

// The side limit keeps image sizes within 32 bits: 4096 x 4096 with an alpha plane is 33,554,432
// bytes plus the header.
enum { FILE_HEADER = 14, MAX_SIDE = 4096 };

// An uncompressed 8-bit bitmap, checked.
struct Dib {
  int32_t width, height;
  bool topDown;
  // table and bits point into the caller's bytes, so a Dib is usable only while those bytes are.
  const uint8_t* table;  // blue, green, red, spare
  uint32_t colors;
  const uint8_t* bits;
  int32_t stride;
};

// The bitmap of a DIB (info header, colour table, then the bits at bitsAt
// bytes from the header, 0 = right after the table); false for anything
// but a whole uncompressed 8-bit bitmap.
bool readDib(const uint8_t* dib, uint32_t size, uint32_t bitsAt, Dib* out) {
  PfDibInfo info;
  if (!pfDibInfo(dib, size, &info) || info.bits != 8 || info.compression != 0) return false;
  Dib d;
  d.width = info.width;
  d.height = info.height;
  d.topDown = info.topDown != 0;
  d.colors = info.colors;
  d.table = dib + info.tableOffset;
  // Stored rows are padded to 4 bytes: a width of 5 takes 8.
  d.stride = (d.width + 3) & ~3;
  uint64_t tableEnd = info.tableOffset + 4ull * d.colors;
  if (bitsAt == 0) bitsAt = info.pixelOffset;
  // The bits may not start inside the colour table.
  if (d.width > MAX_SIDE || d.height > MAX_SIDE || bitsAt < tableEnd) return false;
  // Proves every row lies inside the buffer, so the row copies later need no checks of their own.
  // The product is taken in 64 bits to avoid wrapping.
  if ((uint64_t)bitsAt + (uint64_t)d.stride * (uint64_t)d.height > size) return false;
  d.bits = dib + bitsAt;
  *out = d;
  return true;
}

// The DIB of a BMP file's bytes: the bytes after the file header, and the
// bits' offset from there.
bool readBmp(const uint8_t* bytes, int32_t size, Dib* out) {
  if (!bytes || size < FILE_HEADER || bytes[0] != 'B' || bytes[1] != 'M') return false;
  // This offset counts from the start of the file, while readDib counts from the info header,
  // hence the 14 taken off below. With a 40-byte info header and 256 colours, 1078 becomes 1064.
  uint32_t offset = utGetLE32(bytes + 10);
  if (offset < FILE_HEADER || offset > (uint32_t)size) return false;
  return readDib(bytes + FILE_HEADER, (uint32_t)size - FILE_HEADER, offset - FILE_HEADER, out);
}

// Row r of the picture counted from its bottom.
const uint8_t* bottomUpRow(const Dib& d, int32_t r) {
  // In a top-down bitmap 10 rows high, the bottom row 0 is stored row 9.
  return d.bits + (size_t)(d.topDown ? d.height - 1 - r : r) * d.stride;
}

// The image of a bitmap (and an alpha bitmap of the same size, or null).
ImageBuffer* imageFromDibs(const Dib& colour, const Dib* alpha, int32_t keyIndex) {
  // Both planes share one width, height and stride in the image, so the sizes must match exactly.
  if (alpha && (alpha->width != colour.width || alpha->height != colour.height)) return nullptr;
  int32_t bits = alpha ? 12 : keyIndex < 0 ? 8 : 15;
  int32_t alphaBits = alpha ? 4 : keyIndex < 0 ? 0 : 1;
  ImageBuffer* image = rnNewImage(colour.width, colour.height, bits, alphaBits, keyIndex, alpha != nullptr);
  if (!image) return nullptr;
  // A file may hold fewer colours than the palette, or claim more; the image has room for 256.
  for (uint32_t i = 0; i < colour.colors && i < 256; i++) {
    const uint8_t* q = colour.table + 4 * i;
    // The file stores blue, green, red; the image wants red first.
    image->palette[i][0] = q[2], image->palette[i][1] = q[1], image->palette[i][2] = q[0];
  }
  uint8_t* pixels = rnImagePixels(image);
  for (int32_t r = 0; r < colour.height; r++)
    memcpy(pixels + (size_t)r * image->stride, bottomUpRow(colour, r), (size_t)colour.width);
  if (alpha) {
    // The alpha plane follows the colour rows directly, at the offset rnNewImage stored in alpha.
    uint8_t* plane = pixels + (size_t)image->stride * image->height;
    for (int32_t r = 0; r < alpha->height; r++) {
      const uint8_t* in = bottomUpRow(*alpha, r);
      // Each alpha pixel is a palette index; byte 2 of its entry, the red, is the alpha value. An
      // index past the table gives 0, as there is no entry to read.
      for (int32_t c = 0; c < alpha->width; c++)
        plane[(size_t)r * image->stride + c] = in[c] < alpha->colors ? alpha->table[4 * in[c] + 2] : 0;
    }
  }
  return image;
}

}  // namespace

ImageBuffer* rnNewImage(int32_t width, int32_t height, int32_t bits, int32_t alphaBits, int32_t keyIndex,
                        int withAlpha) {
  if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return nullptr;
  int32_t stride = (width + 3) & ~3;
  // A 5 x 3 image has stride 8 and a 24-byte plane. With alpha, pixelBytes is 48, the total 1,116
  // and the alpha offset 1,092.
  int32_t plane = stride * height;
  int32_t pixelBytes = withAlpha ? 2 * plane : plane;
  ImageBuffer* image = (ImageBuffer*)utAlloc((int32_t)sizeof(ImageBuffer) + pixelBytes);
  if (!image) return nullptr;
  image->totalSize = (int32_t)sizeof(ImageBuffer) + pixelBytes;
  image->pixelBytes = pixelBytes;
  image->width = width;
  image->stride = stride;
  image->height = height;
  image->bits = bits;
  image->alphaBits = alphaBits;
  image->keyIndex = keyIndex;
  // Offsets from the header stay valid if the whole block is copied elsewhere.
  image->pixels = (int32_t)sizeof(ImageBuffer);
  image->alpha = withAlpha ? (int32_t)sizeof(ImageBuffer) + plane : 0;
  return image;
}

// The image must not be null, here and in the two accessors below.
uint8_t* rnImagePixels(ImageBuffer* image) { return (uint8_t*)image + image->pixels; }
const uint8_t* rnImagePixels(const ImageBuffer* image) { return (const uint8_t*)image + image->pixels; }
const uint8_t* rnImageAlpha(const ImageBuffer* image) {
  return image->alpha ? (const uint8_t*)image + image->alpha : nullptr;
}

ImageBuffer* rnImageFromBmpBytes(const uint8_t* bytes, int32_t size, const uint8_t* alphaBytes, int32_t alphaSize,
                                 int32_t keyIndex) {
  Dib colour, alpha;
  if (!readBmp(bytes, size, &colour)) return nullptr;
  if (alphaBytes && !readBmp(alphaBytes, alphaSize, &alpha)) return nullptr;
  // alpha is filled in only when alpha bytes were given, so its address is passed on only then.
  // The image holds its own copy of the pixels, and the caller may free the bytes afterwards.
  return imageFromDibs(colour, alphaBytes ? &alpha : nullptr, keyIndex);
}

ImageBuffer* rnLoadBitmapImage(const char* file, const char* alphaFile, int32_t keyIndex) {
  int32_t size = 0, alphaSize = 0;
  uint8_t* bytes = bmLoadFile(file, &size);
  uint8_t* alphaBytes = alphaFile ? bmLoadFile(alphaFile, &alphaSize) : nullptr;
  ImageBuffer* image = nullptr;
  // An alpha file that was asked for but did not load fails the whole image, rather than giving
  // one without alpha.
  if (bytes && (!alphaFile || alphaBytes)) image = rnImageFromBmpBytes(bytes, size, alphaBytes, alphaSize, keyIndex);
  if (bytes) utFree(bytes);
  if (alphaBytes) utFree(alphaBytes);
  return image;
}

int32_t rnLoadTexture(const char* file, const char* alphaFile, int32_t keyIndex) {
  ImageBuffer* image = rnLoadBitmapImage(file, alphaFile, keyIndex);
  if (!image) return -1;
  int32_t slot = rnNewTexture(image);
  // The texture has its own texels by now, so the image is freed whether or not a slot was made.
  utFree(image);
  return slot;
}

int32_t rnNewTextureFromBitmap(int32_t bitmap, int32_t keyIndex) {
  uint32_t size = 0;
  const uint8_t* dib = skBitmapDib(bitmap, &size);
  Dib colour;
  // A skin bitmap has no file header, so it skips readBmp; the 0 places the bits right after the
  // colour table.
  if (!dib || !readDib(dib, size, 0, &colour)) return -1;
  ImageBuffer* image = imageFromDibs(colour, nullptr, keyIndex);
  if (!image) return -1;
  int32_t slot = rnNewTexture(image);
  utFree(image);
  return slot;
}
