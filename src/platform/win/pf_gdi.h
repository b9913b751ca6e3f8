// The drawing subset of the window system: device contexts over CPU
// canvases, bitmaps, copies between them, fills, solid brushes and pens,
// lines and text.
//
// Every window has a 32-bit canvas of its client size (made on first use); a
// window's device context draws into it in client coordinates. Memory device
// contexts draw into the bitmap selected into them. Colours are 0x00RRGGBB.
// What a top-level window shows is its canvas with its visible descendants'
// canvases laid over it; drawing into a window's canvas marks the top-level
// window for presenting (pfPresentCanvases).
//
// Handles of contexts, bitmaps, brushes, pens and fonts each name one kind of
// thing: a call handed a handle of another kind, or of a freed object, fails
// and leaves every object as it was.
#pragma once
#include "platform/res/pf_resource.h"
#include "platform/win/pf_winmsg.h"

typedef uint32_t PfBitmap;  // 0: none
typedef uint32_t PfGdiObj;  // a brush, a pen or a font; 0: none

enum { PF_MAX_DCS = 64, PF_MAX_BITMAPS = 256, PF_MAX_GDI_OBJECTS = 128, PF_MAX_BITMAP_SIDE = 8192 };

// Raster operations of pfBitBlt: copy, and OR the source onto the target.
enum : uint32_t { SRCCOPY = 0x00CC0020u, SRCPAINT = 0x00EE0086u };
// Background modes of text.
enum { TRANSPARENT = 1, OPAQUE = 2 };
// Text alignment (pfSetTextAlign): horizontal and vertical reference.
enum : uint32_t { TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BASELINE = 24 };
// Stock objects (pfGetStockObject).
enum { WHITE_BRUSH = 0, GRAY_BRUSH = 2, BLACK_BRUSH = 4, NULL_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7,
       NULL_PEN = 8, DEFAULT_FONT = 17 };
// pfGetPixel outside the surface.
enum : uint32_t { CLR_INVALID = 0xFFFFFFFFu };

struct PfSize {
  int32_t cx, cy;
};

// Device contexts.
// The window's canvas (resized to its client area when that changed, with
// the old pixels kept where they fit); 0 for a bad window or a full pool.
PfDC pfGetDC(PfWindow window);
// 1 when the context belonged to the window and is released.
int pfReleaseDC(PfWindow window, PfDC dc);
// A memory context holding the stock bitmap, a 1 x 1 bitmap without pixels
// (drawing into it does nothing until another is selected); the argument is
// ignored, as any context is compatible.
PfDC pfCreateCompatibleDC(PfDC dc);
int pfDeleteDC(PfDC dc);
// Selects a bitmap into a memory context (a bitmap is in at most one; the
// stock bitmap may be in many): the bitmap it replaces (the stock bitmap for
// the first), or 0 when either handle is bad.
PfBitmap pfSelectBitmap(PfDC dc, PfBitmap bitmap);
// Selects a brush, pen or font (or a bitmap, as pfSelectBitmap): the object of
// that kind it replaces, or 0 when either handle is bad.
PfGdiObj pfSelectObject(PfDC dc, PfGdiObj object);
// The size of what the context draws into; 0 without a surface.
int pfGetSurfaceSize(PfDC dc, int32_t* width, int32_t* height);

// Bitmaps: 32-bit copies of what they were made from.
// A bitmap of width x height black pixels; 0 when a side is out of range or
// the pool is full.
PfBitmap pfCreateBitmap(int32_t width, int32_t height);
// From a device-independent bitmap in memory (information header, colour
// table, pixels): 1, 4 and 8 bits with a colour table (8 also RLE8), 16 bits
// (5-5-5, or bit fields), 24 and 32 bits; bottom-up or top-down. 0 when the
// bytes are not a well-formed bitmap.
PfBitmap pfCreateBitmapFromDib(const uint8_t* dib, uint32_t size);
// Draws a device-independent bitmap (as pfCreateBitmapFromDib reads it) with
// its top left corner at (x, y) of the context, as a bitmap made from it and
// copied with SRCCOPY would, without a bitmap of its own when the whole
// picture lies on the context's surface; 1, or 0 when the bytes are not a
// well-formed bitmap or the context has no surface.
int pfDrawDib(PfDC dc, int32_t x, int32_t y, const uint8_t* dib, uint32_t size);
// Bitmap resource `name` of a library (a DIB); 0 when missing or malformed.
PfBitmap pfLoadBitmapResource(PfResLib lib, PfResId name);
// A .bmp file (file header, then a DIB) by program path; 0 when it is
// missing, unreadable or malformed.
PfBitmap pfLoadBitmapFile(const char* path);
// Frees the bitmap (a context that holds it gets the stock bitmap back); 1, or
// 0 for a bad handle or the stock bitmap.
int pfDeleteBitmap(PfBitmap bitmap);
// Width, height and the bits per pixel it was made from; 1, or 0 for a bad handle.
int pfGetBitmapInfo(PfBitmap bitmap, int32_t* width, int32_t* height, int32_t* bits);

// What a device-independent bitmap is, as pfDibInfo reads it.
struct PfDibInfo {
  int32_t width, height;  // height positive; rows stored top-down when topDown
  int32_t bits, topDown;
  uint32_t compression;   // 0 plain, 1 RLE8, 3 bit fields
  uint32_t colors;        // colour-table entries
  uint32_t tableOffset, pixelOffset;  // from the start of the header
};
// 1 when the bytes hold a well-formed DIB (header, colour table and, when
// uncompressed, every row), with its description in info (when given).
int pfDibInfo(const uint8_t* dib, uint32_t size, PfDibInfo* info);

// Brushes, pens and fonts.
PfGdiObj pfCreateSolidBrush(uint32_t rgb);
// A solid pen of a width in pixels (0 counts as 1).
PfGdiObj pfCreatePen(int32_t width, uint32_t rgb);
// The packaged sans-serif face at a cell height in pixels, bold or not.
PfGdiObj pfCreateFont(int32_t pixelHeight, int32_t bold);
// Frees a brush, pen or font (or a bitmap, as pfDeleteBitmap); stock objects
// stay. 1 or 0.
int pfDeleteObject(PfGdiObj object);
PfGdiObj pfGetStockObject(int which);

// Drawing. Everything is clipped to the surface.
// Copies w x h pixels from (sx, sy) of src to (x, y) of dst (SRCCOPY or
// SRCPAINT); 1, or 0 for a bad context or operation.
int pfBitBlt(PfDC dst, int32_t x, int32_t y, int32_t w, int32_t h, PfDC src, int32_t sx, int32_t sy, uint32_t rop);
// The same copy leaving out source pixels of the key colour.
int pfTransparentBlt(PfDC dst, int32_t x, int32_t y, int32_t w, int32_t h, PfDC src, int32_t sx, int32_t sy,
                     uint32_t key);
// Fills the rectangle (right and bottom excluded) with the brush.
int pfFillRect(PfDC dc, const PfRect* rect, PfGdiObj brush);
// Outlines the rectangle with the pen and fills its inside with the brush.
int pfRectangle(PfDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The pen's place, and a line with the selected pen from there to (x, y)
// (the end point left out), which becomes the new place.
int pfMoveTo(PfDC dc, int32_t x, int32_t y);
int pfLineTo(PfDC dc, int32_t x, int32_t y);
uint32_t pfGetPixel(PfDC dc, int32_t x, int32_t y);
uint32_t pfSetPixel(PfDC dc, int32_t x, int32_t y, uint32_t rgb);

// Text in code page 1252 with the selected font (DEFAULT_FONT at first).
// Setters return the previous value.
uint32_t pfSetTextColor(PfDC dc, uint32_t rgb);
uint32_t pfSetBkColor(PfDC dc, uint32_t rgb);
int pfSetBkMode(PfDC dc, int mode);
uint32_t pfSetTextAlign(PfDC dc, uint32_t align);
// Draws length bytes of text (up to the NUL when length < 0) at (x, y) by the
// alignment; an opaque background fills the text's cell first. 1 or 0.
int pfTextOut(PfDC dc, int32_t x, int32_t y, const char* text, int32_t length);
// The text's advance width and the font's line height; 1 or 0.
int pfGetTextExtent(PfDC dc, const char* text, int32_t length, PfSize* size);
