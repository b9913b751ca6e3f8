// Bitmaps of the drawing subset: a fixed pool of 32-bit pixel blocks made
// blank, from a device-independent bitmap, a bitmap resource or a .bmp file,
// and the stock bitmap of memory contexts.
#include "platform/win/pf_gdi_dib.h"
#include "platform/os/pf_path.h"
#include "platform/pf_bytes.h"

#include <cstdlib>
#include <cstring>

namespace {

enum { FILE_HEADER = 14, MAX_FILE = 64 << 20 };

struct BitmapRec {
  PfBitmap handle;  // 0 while free
  PfPixels pixels;
  int32_t bits;     // bits per pixel of what it was made from
};

BitmapRec gBitmaps[PF_MAX_BITMAPS];
int32_t gLinks[PF_MAX_BITMAPS];
PfHandlePool gPool = {gLinks, PF_MAX_BITMAPS, -1, 0, 0};

// The stock bitmap: 1 x 1 and one bit deep, without pixels to draw into.
constexpr BitmapRec gStock = {pfStockBitmap(), PfPixels{nullptr, 1, 1, 1}, 1};

BitmapRec* recordOf(PfBitmap bitmap) {
  int32_t slot = pfPoolSlot(&gPool, bitmap);
  return slot >= 0 && gBitmaps[slot].handle == bitmap ? &gBitmaps[slot] : nullptr;
}

// A bitmap of black pixels; 0 when a side is out of range or nothing is free.
PfBitmap allocate(int32_t width, int32_t height, int32_t bits) {
  if (width <= 0 || height <= 0 || width > PF_MAX_BITMAP_SIDE || height > PF_MAX_BITMAP_SIDE) return 0;
  uint32_t* px = (uint32_t*)calloc((size_t)width * (size_t)height, 4);
  uint32_t handle;
  int32_t slot = px ? pfPoolTake(&gPool, PF_HANDLE_BITMAP, &handle) : -1;
  if (slot < 0) {
    free(px);
    return 0;
  }
  gBitmaps[slot] = BitmapRec{handle, PfPixels{px, width, height, width}, bits};
  return handle;
}

}  // namespace

PfBitmap pfCreateBitmap(int32_t width, int32_t height) { return allocate(width, height, 32); }

PfBitmap pfCreateBitmapFromDib(const uint8_t* dib, uint32_t size) {
  PfDibInfo info;
  if (!pfDibInfo(dib, size, &info)) return 0;
  PfBitmap bitmap = allocate(info.width, info.height, info.bits);
  if (bitmap && !pfDibDecode(dib, size, &recordOf(bitmap)->pixels)) {
    pfDeleteBitmap(bitmap);
    return 0;
  }
  return bitmap;
}

int pfDrawDib(PfDC dc, int32_t x, int32_t y, const uint8_t* dib, uint32_t size) {
  PfDibInfo info;
  if (!pfDibInfo(dib, size, &info)) return 0;
  PfPixels to;
  if (pfDcSurface(dc, &to) && x >= 0 && y >= 0 && x + info.width <= to.width && y + info.height <= to.height) {
    // The whole picture lands: made into pixels where it lands.
    PfPixels part = {to.px + (int64_t)y * to.pitch + x, info.width, info.height, to.pitch};
    return pfDibDecode(dib, size, &part);
  }
  PfBitmap image = pfCreateBitmapFromDib(dib, size);
  if (!image) return 0;
  PfDC source = pfCreateCompatibleDC(dc);
  pfSelectBitmap(source, image);
  int drawn = pfBitBlt(dc, x, y, info.width, info.height, source, 0, 0, SRCCOPY);
  pfDeleteDC(source);
  pfDeleteBitmap(image);
  return drawn;
}

PfBitmap pfLoadBitmapResource(PfResLib lib, PfResId name) {
  PfResource res = pfResFind(lib, pfResNum(RT_BITMAP), name);
  return pfCreateBitmapFromDib((const uint8_t*)pfResLock(lib, res), pfResSize(lib, res));
}

PfBitmap pfLoadBitmapFile(const char* path) {
  FILE* f = pfOpenFile(path, "rb");
  if (!f) return 0;
  uint8_t* bytes = nullptr;
  long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  if (size > FILE_HEADER && size <= MAX_FILE && fseek(f, 0, SEEK_SET) == 0) bytes = (uint8_t*)malloc((size_t)size);
  int read = bytes && fread(bytes, 1, (size_t)size, f) == (size_t)size;
  fclose(f);
  PfBitmap bitmap = 0;
  // "BM", then the file's size and the offset of the pixels; a DIB follows.
  if (read && bytes[0] == 'B' && bytes[1] == 'M') {
    const uint8_t* dib = bytes + FILE_HEADER;
    uint32_t dibSize = (uint32_t)size - FILE_HEADER;
    uint32_t offset = pfGetLE32(bytes + 10);
    PfDibInfo info;
    // The pixels are where the file header says, which may leave a gap after the colour table.
    if (pfDibInfo(dib, dibSize, &info) && offset >= FILE_HEADER + info.pixelOffset && offset < (uint32_t)size) {
      uint32_t gap = offset - FILE_HEADER - info.pixelOffset;
      if (gap == 0) {
        bitmap = pfCreateBitmapFromDib(dib, dibSize);
      } else {
        memmove(bytes + FILE_HEADER + info.pixelOffset, bytes + offset, (size_t)size - offset);
        bitmap = pfCreateBitmapFromDib(dib, dibSize - gap);
      }
    }
  }
  free(bytes);
  return bitmap;
}

int pfDeleteBitmap(PfBitmap bitmap) {
  BitmapRec* b = recordOf(bitmap);
  if (!b) return 0;
  pfDcDropBitmap(bitmap);
  free(b->pixels.px);
  *b = BitmapRec{};
  pfPoolGive(&gPool, (int32_t)(b - gBitmaps));
  return 1;
}

int pfGetBitmapInfo(PfBitmap bitmap, int32_t* width, int32_t* height, int32_t* bits) {
  const BitmapRec* b = bitmap == pfStockBitmap() ? &gStock : recordOf(bitmap);
  if (!b) return 0;
  if (width) *width = b->pixels.width;
  if (height) *height = b->pixels.height;
  if (bits) *bits = b->bits;
  return 1;
}

int pfBitmapPixels(PfBitmap bitmap, PfPixels* out) {
  const BitmapRec* b = recordOf(bitmap);
  if (!b) return 0;
  *out = b->pixels;
  return 1;
}
