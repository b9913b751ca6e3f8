// The 2D display's blits: cockpit needles turned about their pivot, lines,
// filled rectangles and lamps, pictures and windows of pictures, straight
// into the screen surface. What a moving part covers is saved first and put
// back by the matching restore, which visits the same pixels in the same
// order. Everything is clipped to the surface, and a save buffer that is
// full stops the drawing, so that a restore never leaves a pixel behind.
#include "display2d/display2d.h"

#include "core/matab.h"
#include "render/display_state.h"
#include "render/overlay.h"
#include "render/pixel_format.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// A locked view of the screen together with the range of rows written through it. The bounds are
// half open: writing only row 5 gives top 5 and bottom 6.
struct Surface {
  uint8_t* base;
  int32_t pitch, width, height;
  int32_t top, bottom;  // rows written
  // The pitch counts bytes and x counts pixels, so the row offset is added before the cast and x
  // after it. Nothing is checked here; callers clip first.
  uint16_t* at(int32_t x, int32_t y) const { return (uint16_t*)(void*)(base + (int64_t)y * pitch) + x; }
  bool holds(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void wrote(int32_t y) {
    if (y < top) top = y;
    if (y + 1 > bottom) bottom = y + 1;
  }
};

// Takes the lock and starts with an empty row range. The pitch is read after d2Lock because that
// call may change it. Each success must be paired with an unlock.
bool lockSurface(Surface* s) {
  s->base = d2Lock();
  if (!s->base) return false;
  s->pitch = gDisplay.pitch, s->width = gDisplay.width, s->height = gDisplay.height;
  s->top = s->height, s->bottom = 0;
  return true;
}

// Hands the written rows to the next present. If nothing was written, top is the height and bottom
// is 0, which d2MarkRows ignores.
void unlockSurface(const Surface& s) {
  d2MarkRows(s.top, s.bottom);
  d2Unlock();
}

// What a pixel visit does: draw (saving first while the buffer has room) or
// put the next saved pixel back. False once a full buffer stops the drawing.
struct Visit {
  Surface* s;
  GrSaveBuffer* save;
  const GrSaveBuffer* saved;
  int32_t next;  // restore position
  bool restore;
  // The position must lie on the surface. Saving and restoring both go strictly in visit order, so
  // the two passes have to make identical calls.
  bool put(int32_t x, int32_t y, uint16_t pixel) {
    uint16_t* p = s->at(x, y);
    if (restore) {
      if (!saved || next >= saved->count) return false;
      *p = grSavePixels(saved)[next++];
      s->wrote(y);
      return true;
    }
    if (save) {
      // The test comes before the write, so a pixel that cannot be saved is not drawn either.
      if (save->count >= save->capacity) return false;
      grSavePixels(save)[save->count++] = *p;
    }
    *p = pixel;
    s->wrote(y);
    return true;
  }
};

// A ready table wins over the palette. Otherwise the table is built in the caller's array, which
// must live as long as the returned pointer is used.
const uint16_t* tableOf(const uint16_t* cache, const BmColor* palette, uint16_t* own) {
  if (cache) return cache;
  d2PixelTable(palette, own);
  return own;
}

void order(int32_t* a, int32_t* b) {
  if (*a > *b) {
    int32_t t = *a;
    *a = *b, *b = t;
  }
}

}  // namespace

void d2PixelTable(const BmColor* palette, uint16_t table[256]) {
  for (int i = 0; i < 256; i++)
    table[i] = palette ? grRgbToPixel(palette[i].red >> 8, palette[i].green >> 8, palette[i].blue >> 8) : 0;
}

// This allows 2.8 bytes for each image pixel: a 10 x 10 image gives 1400 / 5 + 10 = 290, against
// 200 bytes for 100 pixels of two bytes.
int32_t d2RotatedSaveSize(int32_t width, int32_t height) { return 14 * width * height / 5 + 10; }

// Each screen row between the turned corners is walked over the columns the
// turned rectangle spans there; a pixel is mapped back into the image and
// drawn when it lands inside it and is not the transparent index.
int d2DrawRotatedImage(int32_t pivotX, int32_t pivotY, int32_t width, int32_t height, int32_t angle, int32_t screenX,
                       int32_t screenY, const uint8_t* pixels, GrSaveBuffer* save, int32_t transparent,
                       int32_t eightBit, const uint16_t* cache, const BmColor* palette, int32_t restore) {
  if (!pixels || width <= 0 || height <= 0) return 0;
  Surface s;
  if (!lockSurface(&s)) return -1;
  uint16_t own[256];
  const uint16_t* table = eightBit ? tableOf(cache, palette, own) : nullptr;
  // Cosine and sine of the angle, scaled so that 16384 is 1. Angle 0 gives A = 16384 and B = 0,
  // which leaves the image unturned.
  const int64_t A = maSin(0x4000 - angle), B = maSin(-angle - 0x8000);
  // The corners on the screen.
  double cx[4], cy[4];
  const int32_t corner[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  for (int i = 0; i < 4; i++) {
    double du = corner[i][0] - pivotX, dv = corner[i][1] - pivotY;
    // Turns the corner's offset from the pivot forward onto the screen. With A = 0 and B = 16384,
    // a corner 10 to the right of the pivot lands 10 rows above the screen point.
    cx[i] = screenX + (du * (double)A + dv * (double)B) / 16384.0;
    cy[i] = screenY + (dv * (double)A - du * (double)B) / 16384.0;
  }
  double minY = cy[0], maxY = cy[0];
  for (int i = 1; i < 4; i++) minY = cy[i] < minY ? cy[i] : minY, maxY = cy[i] > maxY ? cy[i] : maxY;
  // One spare row on either side covers rounding; the test against the image size below rejects
  // what is not needed.
  int32_t firstRow = (int32_t)std::floor(minY) - 1, lastRow = (int32_t)std::ceil(maxY) + 1;
  if (firstRow < 0) firstRow = 0;
  if (lastRow > s.height - 1) lastRow = s.height - 1;
  // A fresh draw empties the buffer. A restore must leave the count alone, since it tells how many
  // pixels can be put back.
  if (save && !restore) save->count = 0;
  Visit v = {&s, restore ? nullptr : save, save, 0, restore != 0};
  bool going = true;
  for (int32_t Y = firstRow; Y <= lastRow && going; Y++) {
    double lo = 1e18, hi = -1e18;
    for (int i = 0; i < 4; i++) {
      int j = (i + 1) & 3;
      double y0 = cy[i], y1 = cy[j];
      // This edge lies wholly above or below the row, so it cannot bound the span.
      if ((Y < y0 && Y < y1) || (Y > y0 && Y > y1)) continue;
      double x = y1 == y0 ? cx[i] : cx[i] + (cx[j] - cx[i]) * (Y - y0) / (y1 - y0);
      // A level edge lies along the row, so both its ends count; the slope formula would divide by
      // zero.
      if (y1 == y0) lo = std::fmin(lo, std::fmin(cx[i], cx[j])), hi = std::fmax(hi, std::fmax(cx[i], cx[j]));
      lo = std::fmin(lo, x), hi = std::fmax(hi, x);
    }
    if (lo > hi) continue;
    int32_t from = (int32_t)std::floor(lo) - 1, to = (int32_t)std::ceil(hi) + 1;
    if (from < 0) from = 0;
    if (to > s.width - 1) to = s.width - 1;
    for (int32_t X = from; X <= to && going; X++) {
      const int64_t dx = X - screenX, dy = Y - screenY;
      // The inverse turn, from screen offset back to image column. Adding 8192, half of 16384,
      // rounds to the nearest: 2.5 is 40960, plus 8192 is 49152, and the shift gives 3.
      const int32_t u = pivotX + (int32_t)((dx * A - dy * B + 8192) >> 14);
      const int32_t w = pivotY + (int32_t)((dy * A + dx * B + 8192) >> 14);
      if (u < 0 || w < 0 || u >= width || w >= height) continue;
      uint16_t pixel;
      if (eightBit) {
        const uint8_t index = pixels[(int64_t)w * width + u];
        // A negative transparent value switches the test off; otherwise only its low byte counts.
        // A restore runs the same test, so it needs the same image and transparent value as the
        // draw.
        if (index == (uint8_t)transparent && transparent >= 0) continue;
        pixel = table[index];
      } else {
        pixel = ((const uint16_t*)(const void*)pixels)[(int64_t)w * width + u];
        if (transparent >= 0 && pixel == (uint16_t)transparent) continue;
      }
      // A full buffer, or one with nothing left to restore, ends both loops here.
      going = v.put(X, Y, pixel);
    }
  }
  unlockSurface(s);
  return 0;
}

namespace {

// The pixels of a line, both ends included: the longer axis steps every
// pixel, the error term starts at half the longer length.
template <typename F>
void walkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, F visit) {
  // Ordering the ends by x means x never has to step backwards; only y needs a signed step.
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int64_t dx = (int64_t)x1 - x0, dy = std::llabs((int64_t)y1 - y0), stepY = y1 < y0 ? -1 : 1;
  int64_t x = x0, y = y0;
  if (dx >= dy) {
    // From (0,0) to (4,2) the error starts at 2 and y steps whenever it drops below 0, giving
    // (0,0), (1,0), (2,1), (3,1), (4,2).
    int64_t error = dx / 2;
    for (int64_t i = 0; i <= dx; i++, x++) {
      if (!visit((int32_t)x, (int32_t)y)) return;
      error -= dy;
      if (error < 0) y += stepY, error += dx;
    }
  } else {
    int64_t error = dy / 2;
    for (int64_t i = 0; i <= dy; i++, y += stepY) {
      if (!visit((int32_t)x, (int32_t)y)) return;
      error -= dx;
      if (error < 0) x++, error += dy;
    }
  }
}

// Shared by drawing and restoring: a draw passes save, a restore passes saved, so the buffer being
// read is never emptied.
void lineVisit(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel, GrSaveBuffer* save,
               const GrSaveBuffer* saved, bool restore) {
  Surface s;
  if (!lockSurface(&s)) return;
  // A line far off the screen would be walked for nothing.
  const int64_t far = 1 << 16;
  // Within this limit a walk takes at most 131,073 steps. A refused draw leaves the save buffer
  // untouched, and a restore with the same ends is refused as well.
  if (std::llabs(x0) > far || std::llabs(x1) > far || std::llabs(y0) > far || std::llabs(y1) > far) {
    unlockSurface(s);
    return;
  }
  if (save) save->count = 0;
  Visit v = {&s, save, saved, 0, restore};
  // A pixel off the surface returns true without using a save slot, so the walk goes on and may
  // come back onto the screen.
  walkLine(x0, y0, x1, y1, [&](int32_t x, int32_t y) { return !s.holds(x, y) || v.put(x, y, pixel); });
  unlockSurface(s);
}

}  // namespace

void d2DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel, GrSaveBuffer* save) {
  lineVisit(x0, y0, x1, y1, pixel, save, nullptr, false);
}

void d2RestoreLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save) {
  if (save) lineVisit(x0, y0, x1, y1, 0, nullptr, save, true);
}

int d2FillRectClipped(const PfRect* rect, uint16_t pixel) {
  // The test uses the corners as given, before they are ordered. A left equal to the width passes,
  // but clipping then leaves no columns.
  if (!rect || rect->left > gDisplay.width || rect->bottom > gDisplay.height) return 1;
  int32_t left = rect->left, right = rect->right, top = rect->top, bottom = rect->bottom;
  order(&left, &right), order(&top, &bottom);
  Surface s;
  if (!lockSurface(&s)) return 0;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > s.width - 1) right = s.width - 1;
  if (bottom > s.height - 1) bottom = s.height - 1;
  // A rectangle wholly beyond the left side has right below 0 and left clipped to 0, so no row is
  // written or marked.
  for (int32_t y = top; y <= bottom && left <= right; y++) {
    uint16_t* row = s.at(0, y);
    for (int32_t x = left; x <= right; x++) row[x] = pixel;
    s.wrote(y);
  }
  unlockSurface(s);
  return 0;
}

void d2FillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t pixel) {
  // One positive radius is enough: radii 5 and 0 give a single row of 11 pixels.
  if (rx <= 0 && ry <= 0) return;
  Surface s;
  if (!lockSurface(&s)) return;
  rx = std::abs(rx), ry = std::abs(ry);
  for (int32_t dy = -ry; dy <= ry; dy++) {
    const int32_t y = cy + dy;
    if (y < 0 || y >= s.height) continue;
    const double t = ry ? (double)dy / (ry + 0.5) : 0.0;
    // Half the row's width from the ellipse equation, with radii widened by half a pixel. For
    // radii 2 and 2, dy = 2 gives t = 0.8 and half = 2.5 * 0.6 - 0.5 = 1, so 3 pixels; dy = 0
    // gives 5.
    const int32_t half = (int32_t)std::lround((rx + 0.5) * std::sqrt(std::fmax(0.0, 1.0 - t * t)) - 0.5);
    int32_t from = cx - half, to = cx + half;
    if (from < 0) from = 0;
    if (to > s.width - 1) to = s.width - 1;
    uint16_t* row = s.at(0, y);
    for (int32_t x = from; x <= to; x++) row[x] = pixel;
    if (from <= to) s.wrote(y);
  }
  unlockSurface(s);
}

namespace {

// The rectangle's rows from the smaller y to the larger, (x1 - x0 + 1)
// pixels a row; the pixels off the surface are stepped over.
template <typename F>
void walkRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Surface& s, F visit) {
  order(&x0, &x1), order(&y0, &y1);
  // k also counts the skipped pixels, so it stays the index into a picture of the rectangle's
  // size. A row starting at x = -3 is first visited with k = 3.
  int64_t k = 0;
  for (int32_t y = y0; y <= y1; y++)
    for (int32_t x = x0; x <= x1; x++, k++)
      if (s.holds(x, y) && !visit(x, y, k)) return;
}

// Bounds the area that walkRect steps through, since it also loops over positions off the surface.
// The differences are taken in 64 bits so that distant corners do not overflow.
bool saneRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int64_t w = std::llabs((int64_t)x1 - x0) + 1, h = std::llabs((int64_t)y1 - y0) + 1;
  return w * h <= (int64_t)PF_MAX_SURFACE_SIDE * PF_MAX_SURFACE_SIDE;
}

}  // namespace

int d2SaveBackground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, GrSaveBuffer* save) {
  if (!save || !saneRect(x0, y0, x1, y1)) return 0;
  Surface s;
  if (!lockSurface(&s)) return 0;
  save->count = 0;
  walkRect(x0, y0, x1, y1, s, [&](int32_t x, int32_t y, int64_t) {
    // A full buffer ends the walk; the count then covers just the first pixels in row order.
    if (save->count >= save->capacity) return false;
    grSavePixels(save)[save->count++] = *s.at(x, y);
    return true;
  });
  // The surface was only read, so it is unlocked without marking rows for the next present.
  d2Unlock();
  return 0;
}

int d2RestoreBackground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save) {
  if (!save || !saneRect(x0, y0, x1, y1)) return 0;
  Surface s;
  if (!lockSurface(&s)) return 0;
  // The read position is local and the buffer stays as it was, so the same background can be put
  // back again.
  int32_t next = 0;
  walkRect(x0, y0, x1, y1, s, [&](int32_t x, int32_t y, int64_t) {
    if (next >= save->count) return false;
    *s.at(x, y) = grSavePixels(save)[next++];
    s.wrote(y);
    return true;
  });
  unlockSurface(s);
  return 0;
}

namespace {

// The picture must hold one byte for each position of the rectangle, rows packed without padding,
// even where the rectangle hangs off the screen.
int drawPicture(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* pixels, const BmColor* palette,
                const uint16_t* table, int32_t transparent) {
  if (!pixels) return -1;
  if (!saneRect(x0, y0, x1, y1)) return 0;
  Surface s;
  if (!lockSurface(&s)) return -1;
  uint16_t own[256];
  const uint16_t* t = tableOf(table, palette, own);
  walkRect(x0, y0, x1, y1, s, [&](int32_t x, int32_t y, int64_t k) {
    const uint8_t index = pixels[k];
    // A negative value draws every index; this is how d2BlitBitmap and d2DrawImage share the
    // function.
    if (transparent < 0 || index != (uint8_t)transparent) {
      *s.at(x, y) = t[index];
      s.wrote(y);
    }
    return true;
  });
  unlockSurface(s);
  return 0;
}

}  // namespace

int d2BlitBitmap(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* pixels, const BmColor* palette,
                 const uint16_t* table) {
  return drawPicture(x0, y0, x1, y1, pixels, palette, table, -1);
}

int d2DrawImage(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t* pixels, const BmColor* palette,
                const uint16_t* table, int32_t transparent) {
  // The mask keeps the value from being negative, so one index is always skipped: -1 becomes 255.
  return drawPicture(x0, y0, x1, y1, pixels, palette, table, transparent & 0xFF);
}

int d2DrawImageStrip(int32_t sx0, int32_t sy0, int32_t sx1, int32_t sy1, int32_t imageWidth, int32_t imageHeight,
                     int32_t screenX, int32_t screenY, const uint8_t* pixels, const uint16_t* table,
                     const BmColor* palette) {
  if (!pixels || imageWidth <= 0 || imageHeight <= 0) return 1;
  // Clipping moves the window's corner but not the screen point: with sx0 = -5, image column 0
  // lands on screenX itself.
  if (sx0 < 0) sx0 = 0;
  if (sy0 < 0) sy0 = 0;
  if (sx1 > imageWidth - 1) sx1 = imageWidth - 1;
  if (sy1 > imageHeight - 1) sy1 = imageHeight - 1;
  if (sx1 < sx0 || sy1 < sy0) return 0;
  Surface s;
  if (!lockSurface(&s)) return -1;
  uint16_t own[256];
  const uint16_t* t = tableOf(table, palette, own);
  for (int32_t v = sy0; v <= sy1; v++) {
    const int32_t y = screenY + v - sy0;
    if (y < 0 || y >= s.height) continue;
    uint16_t* row = s.at(0, y);
    // Source rows are a full image width apart, however narrow the window is.
    const uint8_t* in = pixels + (int64_t)v * imageWidth;
    for (int32_t u = sx0; u <= sx1; u++) {
      const int32_t x = screenX + u - sx0;
      if (x >= 0 && x < s.width) row[x] = t[in[u]];
    }
    s.wrote(y);
  }
  unlockSurface(s);
  return 0;
}
