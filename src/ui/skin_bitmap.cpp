/*
 * Hands out small integer handles for device-independent bitmaps that stay in their resource
 * library; a record holds only a pointer to the data and the header values, so the resource must
 * outlive the handle. Loading checks the header against the resource size, then takes a record off
 * a free list; deleting puts it back. The queries look a handle up first and answer 0 or -1 when
 * its record is free. The pool, the free list and the plain flag are shared by all callers without
 * a lock.
 */
#include "ui/skin_bitmap.h"

#include "shell/byteorder.h"

#include <cstdlib>

namespace {

enum { INFO_HEADER = 40, BI_RGB = 0, BI_RLE8 = 1, MAX_SIDE = 8192 };

struct BitmapRec {
  const uint8_t* dib;  // null while free
  int32_t width, height, bits;
  uint32_t colors;     // entries of the colour table
  int32_t device;      // a device bitmap: the screen's 16 bits, no colour table
  int32_t nextFree;    // index of the next free record, -1 at the end
};

BitmapRec gBitmaps[SK_MAX_BITMAPS];
int32_t gFreeHead = -1;
int32_t gPlain;
bool gPoolReady;

void poolInit() {
  if (gPoolReady) return;
  // Handle 0 is none: record 0 is never handed out.
  for (int32_t i = SK_MAX_BITMAPS - 1; i >= 1; i--) gBitmaps[i].nextFree = gFreeHead, gFreeHead = i;
  gPoolReady = true;
}

// A record is in use exactly while its dib is set, so handle 0, numbers out of range and deleted
// handles all give null.
BitmapRec* recordOf(SkBitmap bitmap) {
  if (bitmap <= 0 || bitmap >= SK_MAX_BITMAPS || !gBitmaps[bitmap].dib) return nullptr;
  return &gBitmaps[bitmap];
}

// The colour-table size a header asks for; 0 when it is not a valid count.
uint32_t tableColors(uint32_t bits, uint32_t used) {
  // A bad count comes back as 0x7FFFFFFF: four bytes for each entry then exceed any 32-bit
  // resource size, and skBitmapValid refuses the bitmap. Above 8 bits a table is optional, so 0
  // means none.
  if (bits > 8) return used <= 256 ? used : 0x7FFFFFFF;
  uint32_t most = 1u << bits;
  // At 4 bits, 0 used entries mean the full 16, 10 mean 10, and 17 are refused.
  return used == 0 ? most : used <= most ? used : 0x7FFFFFFF;
}

}  // namespace

int skBitmapValid(const uint8_t* dib, uint32_t size) {
  if (!dib || size < INFO_HEADER) return 0;
  uint32_t header = utGetLE32(dib);
  int32_t width = (int32_t)utGetLE32(dib + 4), height = (int32_t)utGetLE32(dib + 8);
  uint32_t bits = utGetLE16(dib + 14), compression = utGetLE32(dib + 16);
  if (header < INFO_HEADER || header > size) return 0;
  // A negative height is accepted and its sign dropped with abs(); the bound also keeps out the
  // one value abs() cannot negate.
  if (width <= 0 || width > MAX_SIDE || height == 0 || height < -MAX_SIDE || height > MAX_SIDE) return 0;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  // Summed in 64 bits so that a huge count or header length cannot wrap round and pass the size
  // test.
  uint64_t colors = tableColors(bits, utGetLE32(dib + 32));
  uint64_t pixels = header + 4 * colors;
  if (pixels > size) return 0;
  if (compression == BI_RLE8) return bits == 8 && height > 0;
  if (compression != BI_RGB) return 0;
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, giving (120 + 31) / 32 = 4
  // words, or 16 bytes.
  uint64_t stride = ((uint64_t)width * bits + 31) / 32 * 4;
  return pixels + stride * (uint64_t)abs(height) <= size;
}

SkBitmap skLoadBitmap(PfResLib module, PfResId name, int32_t* out) {
  if (out) *out = 0;
  poolInit();
  PfResource res = pfResFind(module, pfResNum(RT_BITMAP), name);
  const uint8_t* dib = (const uint8_t*)pfResLock(module, res);
  // A full pool gives 0 just as a missing or invalid bitmap does.
  if (!dib || !skBitmapValid(dib, pfResSize(module, res)) || gFreeHead < 0) return 0;
  SkBitmap handle = gFreeHead;
  BitmapRec* b = &gBitmaps[handle];
  // The link has to be read before the record is overwritten below.
  gFreeHead = b->nextFree;
  uint32_t bits = utGetLE16(dib + 14);
  *b = BitmapRec{dib, (int32_t)utGetLE32(dib + 4), abs((int32_t)utGetLE32(dib + 8)), (int32_t)bits,
                 tableColors(bits, utGetLE32(dib + 32)), gPlain, -1};
  return handle;
}

int skDeleteBitmap(SkBitmap bitmap) {
  // Clearing the record makes the handle invalid, so deleting it twice cannot put it on the free
  // list twice.
  if (BitmapRec* b = recordOf(bitmap)) {
    *b = BitmapRec{};
    b->nextFree = gFreeHead;
    gFreeHead = bitmap;
  }
  return 0;
}

// Each record keeps the flag as it was at loading, so a change affects only bitmaps loaded later.
void skSetPlainBitmaps(int32_t flag) { gPlain = flag; }

int skBitmapSize(SkBitmap bitmap, int32_t* width, int32_t* height) {
  const BitmapRec* b = recordOf(bitmap);
  if (!b) return 0;
  *width = b->width;
  *height = b->height;
  return 1;
}

int32_t skBitmapBits(SkBitmap bitmap) {
  const BitmapRec* b = recordOf(bitmap);
  if (!b) return 0;
  return b->device ? 16 : b->bits;
}

int32_t skBitmapColorIndex(SkBitmap bitmap, uint32_t rgb) {
  const BitmapRec* b = recordOf(bitmap);
  if (!b || b->device) return -1;
  // The table starts after the header's own stated length, which may be more than 40 bytes. When a
  // colour occurs twice, the first index wins.
  const uint8_t* table = b->dib + utGetLE32(b->dib);
  for (uint32_t i = 0; i < b->colors; i++) {
    const uint8_t* q = table + 4 * i;  // blue, green, red, spare
    if (((uint32_t)q[2] << 16 | (uint32_t)q[1] << 8 | q[0]) == (rgb & 0xFFFFFF)) return (int32_t)i;
  }
  return -1;
}
