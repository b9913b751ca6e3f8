/*
 * Keeps skin bitmaps in a fixed pool of records addressed by small integer handles. Loading
 * validates the resource, makes a drawable image and takes a record from the free list; deleting
 * gives both back. The readers go through recordOf, which turns a bad or freed handle into null. A
 * record points at the resource bytes and does not own them, so they must outlive it.
 */
#include "render/skin_bitmap.h"

#include "core/byteorder.h"

namespace {

struct BitmapRec {
  const uint8_t* dib;  // null while free
  PfBitmap image;      // the pixels drawn through the window system
  int32_t width, height, bits;
  uint32_t colors;     // entries of the colour table
  // Copied from gPlain at load time, so a later skSetPlainBitmaps leaves this bitmap as it is.
  int32_t device;      // a device bitmap: the screen's 16 bits, no colour table
  int32_t nextFree;    // index of the next free record, -1 at the end
  uint32_t size;       // bytes of the resource
};

BitmapRec gBitmaps[SK_MAX_BITMAPS];
int32_t gFreeHead = -1;
int32_t gPlain;
bool gPoolReady;

// Links the records downwards so that the list runs 1, 2, ... 63 and ends in -1. A second run
// would relink records in use, hence the ready flag.
void poolInit() {
  if (gPoolReady) return;
  // Handle 0 is none: record 0 is never handed out.
  for (int32_t i = SK_MAX_BITMAPS - 1; i >= 1; i--) gBitmaps[i].nextFree = gFreeHead, gFreeHead = i;
  gPoolReady = true;
}

BitmapRec* recordOf(SkBitmap bitmap) {
  if (bitmap <= 0 || bitmap >= SK_MAX_BITMAPS || !gBitmaps[bitmap].dib) return nullptr;
  return &gBitmaps[bitmap];
}

}  // namespace

int skBitmapValid(const uint8_t* dib, uint32_t size) { return pfDibInfo(dib, size, nullptr); }

SkBitmap skLoadBitmap(PfResLib module, PfResId name, int32_t* out) {
  if (out) *out = 0;
  poolInit();
  PfResource res = pfResFind(module, pfResNum(RT_BITMAP), name);
  const uint8_t* dib = (const uint8_t*)pfResLock(module, res);
  PfDibInfo info;
  // A full pool is refused before the image is created, so there is no image to release on that
  // path.
  if (!dib || !pfDibInfo(dib, pfResSize(module, res), &info) || gFreeHead < 0) return 0;
  PfBitmap image = pfCreateBitmapFromDib(dib, pfResSize(module, res));
  if (!image) return 0;
  SkBitmap handle = gFreeHead;
  BitmapRec* b = &gBitmaps[handle];
  // The link must be read before the record is overwritten below.
  gFreeHead = b->nextFree;
  *b = BitmapRec{dib, image, info.width, info.height, info.bits, info.colors, gPlain, -1, pfResSize(module, res)};
  return handle;
}

int skDeleteBitmap(SkBitmap bitmap) {
  if (BitmapRec* b = recordOf(bitmap)) {
    pfDeleteBitmap(b->image);
    *b = BitmapRec{};
    b->nextFree = gFreeHead;
    // The freed record is the next one handed out, so an old handle kept by a caller can come to
    // name a different bitmap.
    gFreeHead = bitmap;
  }
  return 0;
}

void skSetPlainBitmaps(int32_t flag) { gPlain = flag; }

// For a bad handle the two outputs are left untouched.
int skBitmapSize(SkBitmap bitmap, int32_t* width, int32_t* height) {
  const BitmapRec* b = recordOf(bitmap);
  if (!b) return 0;
  *width = b->width;
  *height = b->height;
  return 1;
}

PfBitmap skBitmapImage(SkBitmap bitmap) {
  const BitmapRec* b = recordOf(bitmap);
  return b ? b->image : 0;
}

int32_t skBitmapBits(SkBitmap bitmap) {
  const BitmapRec* b = recordOf(bitmap);
  if (!b) return 0;
  return b->device ? 16 : b->bits;
}

const uint8_t* skBitmapDib(SkBitmap bitmap, uint32_t* size) {
  const BitmapRec* b = recordOf(bitmap);
  if (!b || b->device) return nullptr;
  *size = b->size;
  return b->dib;
}

int32_t skBitmapColorIndex(SkBitmap bitmap, uint32_t rgb) {
  const BitmapRec* b = recordOf(bitmap);
  if (!b || b->device) return -1;
  // The first word of the info header is its own length, so the colour table starts there: at byte
  // 40 for a 40-byte header.
  const uint8_t* table = b->dib + utGetLE32(b->dib);
  for (uint32_t i = 0; i < b->colors; i++) {
    const uint8_t* q = table + 4 * i;  // blue, green, red, spare
    // The table stores blue first: bytes 00 80 FF match rgb 0xFF8000. The top byte of rgb is
    // ignored.
    if (((uint32_t)q[2] << 16 | (uint32_t)q[1] << 8 | q[0]) == (rgb & 0xFFFFFF)) return (int32_t)i;
  }
  return -1;
}
