/*
 * Manages render ports, rectangles of the screen with their own origin, centre and clip area, and
 * draws text and lines in them. Port coordinates start at the centre with y up, and are turned
 * into screen pixels by adding the port's origin and centre and subtracting y. Drawing calls go to
 * the 2D display when there is one, otherwise to rnText and rnDrawLine2D. Polylines and centred
 * text build on the single line and text calls.
 */
#include "render/render_port.h"

#include "render/color.h"
#include "render/display_2d.h"
#include "render/display_state.h"
#include "render/primitive.h"
#include "render/stroke_font.h"
#include "render/texture.h"
#include "render/texture_font.h"
#include "core/alloc.h"

#include <cstring>

namespace {

int32_t textSize(int32_t size) { return size < RN_PORT_TEXT_SIZE ? RN_PORT_TEXT_SIZE : size; }

// The 2D display's screen font for a text size: the larger above 11 pixels.
int32_t fontOf(int32_t size) { return size > RN_PORT_TEXT_SIZE ? 1 : size < 0 ? 0 : size; }

// The pitch is in bytes and a pixel takes 2 of them: pitch 1280, x 20, y 10 give 12840 plus
// baseOffset.
int32_t originOffset(const RenderPort* port) { return port->y * port->pitch + 2 * port->x + port->baseOffset; }

RenderVertex lineVertex(float x, float y, uint32_t rgb) {
  RenderVertex v = {};
  v.x = x, v.y = y, v.w = 1.0f;
  v.r = (float)(rgb & 0xFF) / 255.0f;
  v.g = (float)((rgb >> 8) & 0xFF) / 255.0f;
  v.b = (float)((rgb >> 16) & 0xFF) / 255.0f;
  v.a = 0.99998f;
  return v;
}

}  // namespace

// The capacity matters only to the 2D display's own allocation; the plain record ignores it.
RenderPort* rnAllocPort(int32_t capacity, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->allocPort(capacity, pitch, x, y, width, height);
  return rnNewPortRecord(pitch, x, y, width, height);
}

// Returns null before coStarted(), for a side outside the limits, or when the allocation fails.
// The sides are checked before they size the block and are narrowed to int16_t.
RenderPort* rnNewPortRecord(int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!coStarted() || width < RN_PORT_MIN_WIDTH || height <= 1) return nullptr;
  if (width > RN_PORT_MAX_SIDE || height > RN_PORT_MAX_SIDE) return nullptr;
  // One block holds the record and, right behind it, height + 1 line buckets.
  RenderPort* port = (RenderPort*)utAlloc((int32_t)sizeof(RenderPort) + (height + 1) * (int32_t)sizeof(LineBucket));
  if (!port) return nullptr;
  port->x0 = x, port->y0 = y;
  // The far corner is inclusive: x 10 and width 100 give x1 = 109.
  port->x1 = x + width - 1, port->y1 = y + height - 1;
  port->pitch = (int16_t)pitch;
  port->x = (int16_t)x, port->y = (int16_t)y;
  port->width = (int16_t)width, port->height = (int16_t)height;
  port->clipWidth = (int16_t)width, port->clipHeight = (int16_t)height;
  port->centreX = (int16_t)(width / 2), port->centreY = (int16_t)(height / 2);
  port->lineLimit = (int16_t)height;
  port->originOffset = originOffset(port);
  port->spanCapacity = height * 512;
  port->lines = (LineBucket*)(port + 1);
  return port;
}

// The line buckets share the record's block and go with it, so lines must not be freed separately.
// The record goes last because its pointers are read first.
void rnFreePort(RenderPort* port) {
  if (!port) return;
  utFree(port->pixels);
  utFree(port->spanBuffers[0]);
  utFree(port->spanBuffers[1]);
  utFree(port->spanPool);
  utFree(port);
}

void rnAllocPortBuffer(RenderPort* port) {
  if (!port) return;
  utFree(port->pixels);
  port->pixels = (uint16_t*)utAlloc(port->width * port->height * 2);
}

void rnFreePortBuffer(RenderPort* port) {
  if (!port) return;
  utFree(port->pixels);
  // Cleared because rnAllocPortBuffer and rnFreePort free this pointer again.
  port->pixels = nullptr;
}

// Takes the upper left and lower right corners in centred coordinates, so y0 should not be below
// y1. With centre (50, 40), (-20, 10) to (30, -15) gives clipX 30, clipY 30, width 50 and height
// 25. The stored area does not follow a later rnSetPortCentre.
void rnSetPortClip(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!port) return;
  port->clipX = (int16_t)(x0 + port->centreX);
  port->clipY = (int16_t)(port->centreY - y0);
  port->clipWidth = (int16_t)(x1 - x0);
  port->clipHeight = (int16_t)(y0 - y1);
}

void rnSetPortOrigin(RenderPort* port, int32_t x, int32_t y) {
  if (!port) return;
  port->x = (int16_t)x, port->y = (int16_t)y;
  // The offset is derived from x and y, so it has to be renewed whenever they change.
  port->originOffset = originOffset(port);
}

// The offsets count from the middle of the port, not from the current centre, so repeated calls do
// not add up. Width 100 with dx 10 puts centreX at 40.
void rnSetPortCentre(RenderPort* port, int32_t dx, int32_t dy) {
  if (!port) return;
  port->centreX = (int16_t)(port->width / 2 - dx);
  port->centreY = (int16_t)(port->height / 2 - dy);
}

void rnSetPortLineLimit(RenderPort* port, int32_t lines) {
  if (!port) return;
  port->lineLimit = (int16_t)(lines < 0 ? 0 : lines > port->height ? port->height : lines);
}

int32_t rnGetPortLineLimit(const RenderPort* port) { return port ? port->lineLimit : 0; }

// The result counts from the port's own corner, since the port's x and y are not added: with
// centre (50, 40), (10, 5) becomes (60, 35). rnScreenToPort reverses this.
void rnPortToScreen(const RenderPort* port, int32_t* x, int32_t* y) {
  if (!port) return;
  *x += port->centreX;
  *y = port->centreY - *y;
}

void rnScreenToPort(const RenderPort* port, int32_t* x, int32_t* y) {
  if (!port) return;
  *x -= port->centreX;
  *y = port->centreY - *y;
}

void rnCentreCoords(PfPoint* dst, const PfPoint* src) {
  // Copying the source first lets dst and src be the same point. On a 640x480 display (0, 0)
  // becomes (-320, 240).
  const PfPoint s = *src;
  dst->x = s.x - gDisplay.width / 2;
  dst->y = gDisplay.height / 2 - s.y;
}

void rnScreenText(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t size) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->screenText(port, x, y, text, pixel, fontOf(size));
  if (!port || !text) return;
  rnText(text, gDisplay.width / 2 + x, gDisplay.height / 2 - y, textSize(size), coPixelToRgb(pixel));
}

void rnPortText(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t size) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->portText(port, x, y, text, pixel, fontOf(size));
  if (!port || !text) return;
  rnText(text, port->x + port->centreX + x, port->y + port->centreY - y, textSize(size), coPixelToRgb(pixel));
}

void rnPortTextEx(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t size,
                  uint16_t background) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->portTextEx(port, x, y, text, pixel, fontOf(size), background);
  // The background colour has an effect only on the 2D display; here the text is drawn without it.
  rnPortText(port, x, y, text, pixel, size);
}

void rnPortTextCentred(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->portTextCentred(port, x, y, text, pixel, font);
  if (!port || !text) return;
  const int32_t length = (int32_t)strlen(text);
  // Moves the start left by half the text's width: 5 characters in 8 pixel cells shift it by 20.
  // Only x is centred.
  rnPortText(port, x - rnFontCellWidth(font) * length / 2, y, text, pixel, RN_PORT_TEXT_SIZE);
}

void rnPortTextClipped(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->portText(port, x, y, text, pixel, font);
  if (!port || !text) return;
  const int32_t advance = rnFontCellWidth(font), cellHeight = rnFontCellHeight(font);
  const int32_t line = port->centreY - y;
  // A line that does not fit the clip height is dropped whole; characters are then tested singly.
  if (!(port->clipY + cellHeight < line && line < port->clipY + port->clipHeight)) return;
  const uint32_t rgb = coPixelToRgb(pixel);
  int32_t pen = port->centreX + x;
  for (int32_t k = 0; text[k]; k++, pen += advance) {
    // Both bounds are strict: clipX 0, clipWidth 100 and advance 8 admit pens 1 to 91. Skipping
    // still advances the pen, so text starting left of the area can enter it.
    if (!(port->clipX < pen && pen < port->clipX + port->clipWidth - advance)) continue;
    const char one[2] = {text[k], 0};
    rnText(one, gDisplay.width / 2 + x + k * advance, gDisplay.height / 2 - y, RN_PORT_TEXT_SIZE, rgb);
  }
}

void rnPortLine(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->portLine(port, x0, y0, x1, y1, pixel);
  if (!port) return;
  rnUnbindTexture();
  const uint32_t rgb = coPixelToRgb(pixel);
  const float left = (float)(port->x + port->centreX), top = (float)(port->y + port->centreY);
  const RenderVertex line[2] = {lineVertex(left + (float)x0, top - (float)y0, rgb),
                                lineVertex(left + (float)x1, top - (float)y1, rgb)};
  rnDrawLine2D(line, RN_CLIP);
}

// The sign of count chooses the shape: 4 draws four segments, the first joining the last point to
// the first, while -4 leaves the line open with three.
void rnPortPolyline(RenderPort* port, const PfPoint* points, int32_t count, uint16_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->portPolyline(port, points, count, pixel);
  if (!port || !points || count == 0) return;
  if (count > 0) {
    rnPortLine(port, points[count - 1].x, points[count - 1].y, points[0].x, points[0].y, pixel);
  } else {
    count = -count;
  }
  for (int32_t i = 1; i < count; i++)
    rnPortLine(port, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, pixel);
}

// The software rasteriser's operations: the 2D display's, nothing on the 3D device.
void rnPortFillRect(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) d->portFillRect(port, x0, y0, x1, y1, pixel);
}

// The 0 returned without a 2D display means that no background was set.
int rnSetPortBackground(RenderPort* port, int32_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->setPortBackground(port, pixel);
  return 0;
}

int32_t rnFlushPort(RenderPort* port, uint16_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) return d->flushPort(port, pixel);
  return 0;
}

void rnResetPortSpans(RenderPort* port, uint16_t pixel) {
  if (const RnDisplay2D* d = rnDisplay2D()) d->resetPortSpans(port, pixel);
}

void rnAddPortPolygon(const int32_t* primitives, RenderPort* port) {
  if (const RnDisplay2D* d = rnDisplay2D()) d->addPrimitives(primitives, port);
}
