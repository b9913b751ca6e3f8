// Flat shapes over the 3D view in screen pixels (cockpit instruments, gauge
// needles, the self-drawn dialogs): lines, filled rectangles and ellipses,
// and the cockpit art's images, packed into two 256 x 256 texture pages and
// drawn whole, as a window, or rotated about a pivot. Colours are the
// screen's 16-bit pixel words. The 3D display draws the whole frame anew
// every frame, so its background save and restore operations do nothing;
// the 2D display (render/display_2d.h) draws them into its surface.
#pragma once
#include "platform/win/pf_winmsg.h"
#include "render/image.h"

#include <cstdint>

enum {
  GR_TEXTURE_PAGES = 2,    // page 1 holds the cockpit art's images
  GR_PAGE_SIDE = 256,
  GR_PAGE_IMAGES = 64,     // image slots shared by both pages
  GR_PAGE_FULL = 1,        // grAddPageImage: the image did not fit
  GR_ROTATED_SAVE_SIZE = 64,
};

struct TexturePage {
  int32_t texture;  // texture slot of the page, 0 when none
  int32_t xCursor, yCursor, rowHeight;
};

struct PageImage {
  int32_t texture;  // texture slot of the page holding it; 0 when free
  int32_t left, top, right, bottom;  // texels, inclusive
  float uLeft, vTop, uRight, vBottom;
  const uint8_t* key;  // the image's pixels, by which draws find it
};

// What a drawing of the 2D display covered, to be put back by the matching
// restore: capacity pixels after the header, count of them saved.
struct GrSaveBuffer {
  int32_t capacity;
  int32_t count;
};
inline uint16_t* grSavePixels(GrSaveBuffer* b) { return (uint16_t*)(void*)(b + 1); }
inline const uint16_t* grSavePixels(const GrSaveBuffer* b) { return (const uint16_t*)(const void*)(b + 1); }
// A buffer for bytes of pixels (utAlloc), or null for 0 bytes or less; freeing null does nothing.
GrSaveBuffer* grNewSaveBuffer(int32_t bytes);
void grFreeSaveBuffer(GrSaveBuffer* buffer);

// ---- shapes ----

// A screen line, clipped when an end lies off the screen.
void grLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
// grLine; the 2D display saves the pixels it covers into the buffer first.
void grDrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel, GrSaveBuffer* save);
// Rows and columns: nothing when the fixed coordinate is off the screen, the
// others clamped onto it.
void grHLine(int32_t x0, int32_t x1, int32_t y, uint16_t pixel);
void grVLine(int32_t y0, int32_t y1, int32_t x, uint16_t pixel);
void grFillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t pixel);
// When the rectangle starts on the screen (left <= width, bottom <= height):
// right and top limited to the screen in place, filled, 0; else 1.
int grFillRectClipped(PfRect* rect, uint16_t pixel);
// Rows g = ry .. 0 of half-width round(rx cos(g / ry)) above and below the
// centre (lamp instruments); nothing for rx 0.
void grFillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t pixel);
// Text of the 2D display in one of its fonts (1 the instruments', 2 the
// console's), its bottom at y; the 3D display draws none (rnText is its text).
void grGdiText(const char* text, int32_t x, int32_t y, int32_t font, uint16_t pixel);

// Save-buffer sizes in bytes the 2D display needs; the 3D display saves nothing.
int32_t grRotatedImageSize(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
int32_t grLineBoxSize(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A rotated image of that size: GR_ROTATED_SAVE_SIZE on the 3D display.
int32_t grRotatedSaveSize(int32_t width, int32_t height);
// The rectangle (corners in any order, both included) into the buffer and
// back; nothing on the 3D display. 0.
int grSaveBackground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, GrSaveBuffer* save);
int grRestoreBackground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save);
// Puts back the pixels grDrawLine saved with the same ends.
void grRestoreLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save);

// ---- texture pages ----

// A fresh page: its old texture and images freed, a blank texture made.
// 1, or 0 when no texture could be made.
int grNewTexturePage(int32_t page);
void grFreeTexturePage(int32_t page);
// Packs an 8-bit image (rows top-down, width bytes each) into the page, row
// by row from the top left: 0 when placed, GR_PAGE_FULL when it does not fit
// (or is wider than a page, or the page has no texture; the slot stays
// free), -1 for a page or slot out of range.
int grAddPageImage(int32_t page, int32_t slot, const uint8_t* pixels, int32_t width, int32_t height,
                   int32_t transparent, const BmColor* palette);
// Copies pieceWidth x height pixels (imageWidth bytes a row) into the
// texture at x, y with the transparent index see-through. 0, or -1.
int grUploadPageImage(const uint8_t* pixels, int32_t pieceWidth, int32_t height, int32_t imageWidth,
                      int32_t transparent, const BmColor* palette, int32_t texture, int32_t x, int32_t y);
// The image slot, or null.
const PageImage* grPageImage(int32_t slot);
const TexturePage* grTexturePage(int32_t page);

// The image found by its pixels over the rectangle: 0, or 1 when no slot has
// the key (nothing drawn). The 2D display draws the pixels themselves through
// the table (the image's cache, else made from the palette), skipping the
// transparent index.
int grDrawImage(int32_t left, int32_t top, int32_t right, int32_t bottom, const uint8_t* key, const BmColor* palette,
                const uint16_t* table, int32_t transparent);
// The window sx0..sx1, sy0..sy1 of an image at the screen point, point
// filtered (moving-scale instruments): 0, or 1 for an unknown key. The image
// size, pixel table and palette are the 2D display's.
int grDrawImageStrip(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1, int32_t imageWidth, int32_t imageHeight,
                     int32_t screenX, int32_t screenY, const uint8_t* key, const uint16_t* pixelTable,
                     const BmColor* palette);
// The image rotated by the 16-bit angle about its pivot, the pivot at the
// screen point (gauge needles); an unknown key draws the quad untextured.
// With erase set nothing is drawn and erase is returned; else 0. The save
// buffer, transparent index, depth flag, pixel cache and palette are the 2D
// display's.
// On the 2D display, erase puts back what the same draw saved.
int grDrawRotatedImage(int32_t pivotX, int32_t pivotY, int32_t width, int32_t height, int32_t angle,
                       int32_t screenX, int32_t screenY, const uint8_t* key, GrSaveBuffer* save, int32_t transparent,
                       int32_t eightBit, const uint16_t* cache, const BmColor* palette, int32_t erase);
