/*
 * Draws flat overlay shapes in 16-bit pixel colours and passes background saving to the 2D
 * display. Functions that ask rnDisplay2D() hand it the whole job when there is one. Otherwise
 * lines go through grLine to rnDrawLine2D and rectangles to rnDrawQuad, with the texture unbound
 * first. Saving, restoring and GDI text have no second path and then do nothing.
 */
#include "render/overlay.h"

#include "render/color.h"
#include "render/display_2d.h"
#include "render/display_state.h"
#include "render/overlay_internal.h"
#include "render/primitive.h"
#include "render/screen_rect.h"
#include "render/texture.h"
#include "core/alloc.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool onScreen(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < gDisplay.width && y < gDisplay.height; }

int32_t clampTo(int32_t v, int32_t limit) { return v < 0 ? 0 : v > limit - 1 ? limit - 1 : v; }

}  // namespace

RenderVertex grOverlayVertex(float x, float y, float u, float v, uint16_t pixel) {
  // Red sits in the low byte, then green, then blue, so 0x0000FF gives r = 1, g = 0 and b = 0.
  uint32_t rgb = coPixelToRgb(pixel);
  return RenderVertex{x, y, 1, u, v, 1, (float)(rgb & 0xFF) / 255.0f, (float)(rgb >> 8 & 0xFF) / 255.0f,
                      (float)(rgb >> 16 & 0xFF) / 255.0f, GR_OVERLAY_ALPHA, 0, 0, 0, 0};
}

RenderVertex grWhiteVertex(float x, float y, float u, float v) {
  return RenderVertex{x, y, 1, u, v, 1, 1, 1, 1, GR_OVERLAY_ALPHA, 0, 0, 0, 0};
}

void grLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel) {
  rnUnbindTexture();
  RenderVertex v[2] = {grOverlayVertex((float)x0, (float)y0, 0, 0, pixel),
                       grOverlayVertex((float)x1, (float)y1, 0, 0, pixel)};
  // When both endpoints are on the screen the whole segment is, so clipping is requested only if
  // one of them is off it.
  rnDrawLine2D(v, onScreen(x0, y0) && onScreen(x1, y1) ? 0 : RN_CLIP);
}

void grDrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel, GrSaveBuffer* save) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->drawLine(x0, y0, x1, y1, pixel, save);
  grLine(x0, y0, x1, y1, pixel);
}

// The clamp keeps both ends on the screen, so grLine draws unclipped: on a 640 wide display -5 to
// 700 becomes 0 to 639.
void grHLine(int32_t x0, int32_t x1, int32_t y, uint16_t pixel) {
  if (y < 0 || y >= gDisplay.height) return;
  grLine(clampTo(x0, gDisplay.width), y, clampTo(x1, gDisplay.width), y, pixel);
}

void grVLine(int32_t y0, int32_t y1, int32_t x, uint16_t pixel) {
  if (x < 0 || x >= gDisplay.width) return;
  grLine(x, clampTo(y0, gDisplay.height), x, clampTo(y1, gDisplay.height), pixel);
}

void grFillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t pixel) {
  rnUnbindTexture();
  RenderVertex c = grOverlayVertex(0, 0, 0, 0, pixel);
  RnRect rect = {left, top, right, bottom};
  rnDrawQuad(&rect, nullptr, c.r, c.g, c.b, c.a, 0, 0, 0, 0);
}

// Trims the caller's rect in place and returns 1 when it is rejected undrawn. Here bottom is the
// smaller y: at 640x480, left 600, right 700, bottom 400, top 500 becomes right 640, top 480.
int grFillRectClipped(PfRect* rect, uint16_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->fillRectClipped(rect, pixel);
  if (rect->left > gDisplay.width || rect->bottom > gDisplay.height) return 1;
  if (rect->right > gDisplay.width) rect->right = gDisplay.width;
  if (rect->top > gDisplay.height) rect->top = gDisplay.height;
  grFillRect(rect->left, rect->top, rect->right, rect->bottom, pixel);
  return 0;
}

void grFillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->fillEllipse(cx, cy, rx, ry, pixel);
  if (rx == 0) return;
  for (int32_t g = ry; g >= 0; g--) {
    // The ratio is taken as an angle in radians, which rounds the lamp off.
    double ratio = ry ? (double)g / (double)ry : 0.0;
    // With rx 10 and ry 4, row 4 has a half width of 5 (10 * cos 1), row 2 has 9 and row 0 has 10.
    int32_t l = (int32_t)lround(rx * cos(ratio));
    grLine(cx - l, cy + g, cx + l + 1, cy + g, pixel);
    // Row 0 is its own mirror image, so it is drawn once.
    if (g) grLine(cx - l, cy - g, cx + l + 1, cy - g, pixel);
  }
}

int32_t grRotatedImageSize(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // The corners are inclusive, hence the + 1: (0, 0) to (2, 3) is 3 by 4 with diagonal 5, giving
  // 30.
  double w = x1 - x0 + 1, h = y1 - y0 + 1;
  return (int32_t)(2 * sqrt(w * w + h * h)) + 20;
}

int32_t grLineBoxSize(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return (std::abs(y1 - y0) + 2) * (std::abs(x1 - x0) + 2) * 2;
}

int32_t grRotatedSaveSize(int32_t width, int32_t height) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->rotatedSaveSize(width, height);
  return GR_ROTATED_SAVE_SIZE;
}

int grSaveBackground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, GrSaveBuffer* save) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->saveBackground(x0, y0, x1, y1, save);
  return 0;
}

int grRestoreBackground(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->restoreBackground(x0, y0, x1, y1, save);
  return 0;
}

void grRestoreLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const GrSaveBuffer* save) {
  if (const RnDisplay2D* d = rnDisplay2D()) d->restoreLine(x0, y0, x1, y1, save);
}

void grGdiText(const char* text, int32_t x, int32_t y, int32_t font, uint16_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) d->text(text, x, y, font, pixel);
}

GrSaveBuffer* grNewSaveBuffer(int32_t bytes) {
  // The upper bound keeps the header plus bytes from overflowing int32_t.
  if (bytes <= 0 || bytes > INT32_MAX - (int32_t)sizeof(GrSaveBuffer)) return nullptr;
  GrSaveBuffer* b = (GrSaveBuffer*)utAlloc((int32_t)sizeof(GrSaveBuffer) + bytes);
  // Capacity counts 16-bit entries, not bytes, so 101 bytes give 50.
  if (b) b->capacity = bytes / 2;
  return b;
}

void grFreeSaveBuffer(GrSaveBuffer* buffer) { utFree(buffer); }
