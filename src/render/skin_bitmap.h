// Bitmaps of the dialog skins: bitmap resources of a library (a BMP without
// its file header) taken into a small pool and checked once, so that every
// later reader may trust their sizes. A bitmap refers to its library's bytes
// and lives until it is deleted; the libraries stay loaded for the program's
// life.
#pragma once
#include "platform/win/pf_gdi.h"
#include "platform/res/pf_resource.h"

#include <cstdint>

typedef int32_t SkBitmap;  // 0: none

enum { SK_MAX_BITMAPS = 64 };

// Loads bitmap `name` of the library. The out word (when given) is set to 0.
// 0 when the bitmap is missing, malformed or the pool is full.
SkBitmap skLoadBitmap(PfResLib module, PfResId name, int32_t* out);
// Frees the bitmap's slot (nothing for 0 or a stale handle); 0.
int skDeleteBitmap(SkBitmap bitmap);
// Bitmaps loaded from now on are device bitmaps (flag 1: in the screen's
// 16-bit format, without a colour table) or device-independent ones (0, the
// default). Only the login dialog asks for device bitmaps.
void skSetPlainBitmaps(int32_t flag);

// Width and height (rows, whatever the order they are stored in); 1, or 0
// for a bad handle.
int skBitmapSize(SkBitmap bitmap, int32_t* width, int32_t* height);
// The bitmap's pixels as the window system draws them; 0 for a bad handle.
PfBitmap skBitmapImage(SkBitmap bitmap);
// Bits per pixel (16 for a device bitmap); 0 for a bad handle.
int32_t skBitmapBits(SkBitmap bitmap);
// The bitmap's bytes (info header, colour table, bits) and their count; null
// for a bad handle or a device bitmap.
const uint8_t* skBitmapDib(SkBitmap bitmap, uint32_t* size);
// The first colour-table entry equal to rgb (0x00RRGGBB), or -1 (always for
// a device bitmap).
int32_t skBitmapColorIndex(SkBitmap bitmap, uint32_t rgb);
// 1 when the bitmap's bytes hold a well-formed bitmap (header, colour table
// and, when uncompressed, every row); size in bytes.
int skBitmapValid(const uint8_t* dib, uint32_t size);
