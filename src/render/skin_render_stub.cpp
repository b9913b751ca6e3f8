/*
 * Records the drawing calls of the dialog skins in a fixed array instead of drawing them. Each
 * logged call takes a cleared entry from record and fills in its arguments, which rnStubLogEntry
 * hands back by position. Text measuring is not logged and answers from one fixed glyph size.
 * Textures take real slots from rnNewTexture, so slot numbers and exhaustion behave as in that
 * table.
 */
#include "render/skin_render_stub.h"

#include "render/scene_render_stub.h"
#include "ui/skin_bitmap.h"

#include <cstring>

namespace {

RnStubCall gLog[RN_STUB_LOG];
int gCount;

// Fixed glyph metrics: 6 x 10 pixels for every size.
enum { GLYPH_WIDTH = 6, GLYPH_HEIGHT = 10 };

// When the log is full the oldest entry is dropped and the rest move down one, so entry 5 becomes
// entry 4. A pointer to an entry therefore holds its call only until the next one is recorded.
RnStubCall* record(RnStubCallKind kind) {
  if (gCount == RN_STUB_LOG) {
    memmove(gLog, gLog + 1, sizeof gLog - sizeof gLog[0]);
    gCount--;
  }
  RnStubCall* c = &gLog[gCount++];
  *c = RnStubCall{};
  c->kind = kind;
  return c;
}

void recordRect(RnStubCall* c, const RnRect* r) {
  c->a[0] = r->left, c->a[1] = r->top, c->a[2] = r->right, c->a[3] = r->bottom;
}

}  // namespace

int32_t rnNewTextureFromBitmap(int32_t bitmap, int32_t keyIndex) {
  int32_t width = 0, height = 0;
  if (!skBitmapSize(bitmap, &width, &height)) return -1;
  // Only the header is filled in, without pixels; that is enough because rnNewTexture reads just
  // the width and height.
  ImageBuffer image = {};
  image.width = width;
  image.height = height;
  image.keyIndex = keyIndex;
  int32_t slot = rnNewTexture(&image);
  // A failed allocation is logged too, with slot -1; a bad bitmap handle returned earlier and is
  // not.
  RnStubCall* c = record(RN_CALL_NEW_TEXTURE);
  c->a[0] = bitmap, c->a[1] = keyIndex, c->a[2] = slot;
  return slot;
}

void rnDrawTexturedRect(const RnRect* rect, int32_t slot, const RnTexRect* tex) {
  RnStubCall* c = record(RN_CALL_TEXTURED_RECT);
  recordRect(c, rect);
  c->a[4] = slot;
  // The texture rectangle is read without a test, so it must not be null here.
  c->tex = *tex;
}

void rnFillRect(const RnRect* rect, uint32_t color) {
  RnStubCall* c = record(RN_CALL_FILL_RECT);
  recordRect(c, rect);
  c->color = color;
}

int rnText(const char* text, int32_t x, int32_t y, int32_t size, uint32_t color) {
  RnStubCall* c = record(RN_CALL_TEXT);
  c->a[0] = x, c->a[1] = y, c->a[2] = size;
  c->color = color;
  // At most 63 characters are copied, and the cleared entry supplies the closing zero for longer
  // text.
  strncpy(c->text, text, RN_STUB_TEXT - 1);
  return 0;
}

int32_t rnTextWidth(const char* text, int32_t n, int32_t) {
  // A count past the end of the text measures 0, not the whole text; 5 characters of a longer text
  // give 30.
  if (n < 0 || (size_t)n > strlen(text)) return 0;
  return n * GLYPH_WIDTH;
}

int32_t rnFontHeight(int32_t) { return GLYPH_HEIGHT; }
int32_t rnGetFontSize(int32_t) { return GLYPH_HEIGHT; }

void grFillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint16_t pixel) {
  RnStubCall* c = record(RN_CALL_ELLIPSE);
  c->a[0] = cx, c->a[1] = cy, c->a[2] = rx, c->a[3] = ry;
  c->color = pixel;
}

void grLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel) {
  RnStubCall* c = record(RN_CALL_LINE);
  c->a[0] = x0, c->a[1] = y0, c->a[2] = x1, c->a[3] = y1;
  c->color = pixel;
}

int rnStubLogCount() { return gCount; }
const RnStubCall* rnStubLogEntry(int index) { return index >= 0 && index < gCount ? &gLog[index] : nullptr; }
void rnStubLogClear() { gCount = 0; }
