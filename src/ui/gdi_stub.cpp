/*
 * Records drawing calls instead of drawing: each call takes the next entry of one fixed array,
 * zeroed first, and stores its arguments there. When the array is full the oldest entry drops out,
 * so index 0 is the oldest call kept. Readers get pointers into that same array, so a later call
 * can change what they point at.
 */
#include "ui/gdi_stub.h"

#include <cstring>

namespace {

enum { TEXT_HEIGHT = 14 };

GdStubCall gLog[GD_STUB_LOG];
int gCount;

GdStubCall* record(GdStubCallKind kind, GdDC dc) {
  if (gCount == GD_STUB_LOG) {
    // Moves entries 1 to 31 down one place, so the new call takes index 31 and the order of calls
    // is kept.
    memmove(gLog, gLog + 1, sizeof gLog - sizeof gLog[0]);
    gCount--;
  }
  GdStubCall* c = &gLog[gCount++];
  *c = GdStubCall{};
  c->kind = kind;
  c->dc = dc;
  return c;
}

void recordBlit(GdStubCall* c, int32_t x, int32_t y, int32_t w, int32_t h, SkBitmap bitmap, int32_t sx, int32_t sy) {
  const int32_t a[7] = {x, y, w, h, bitmap, sx, sy};
  memcpy(c->a, a, sizeof a);
}

}  // namespace

void gdBlit(GdDC dc, int32_t x, int32_t y, int32_t w, int32_t h, SkBitmap bitmap, int32_t sx, int32_t sy) {
  recordBlit(record(GD_CALL_BLIT, dc), x, y, w, h, bitmap, sx, sy);
}

void gdBlitKeyed(GdDC dc, int32_t x, int32_t y, int32_t w, int32_t h, SkBitmap bitmap, int32_t sx, int32_t sy,
                 uint32_t key) {
  GdStubCall* c = record(GD_CALL_BLIT_KEYED, dc);
  recordBlit(c, x, y, w, h, bitmap, sx, sy);
  c->color = key;
}

void gdFillRect(GdDC dc, const PfRect* rect, uint32_t rgb) {
  GdStubCall* c = record(GD_CALL_FILL, dc);
  c->a[0] = rect->left, c->a[1] = rect->top, c->a[2] = rect->right, c->a[3] = rect->bottom;
  c->color = rgb;
}

void gdTextCentred(GdDC dc, int32_t x, int32_t y, const char* text, uint32_t rgb) {
  GdStubCall* c = record(GD_CALL_TEXT, dc);
  c->a[0] = x, c->a[1] = y;
  c->color = rgb;
  // At most 63 characters are copied; the last byte stays null from record.
  strncpy(c->text, text, GD_STUB_TEXT - 1);
}

int32_t gdTextHeight(GdDC) { return TEXT_HEIGHT; }

int gdStubLogCount() { return gCount; }
const GdStubCall* gdStubLogEntry(int index) { return index >= 0 && index < gCount ? &gLog[index] : nullptr; }
void gdStubLogClear() { gCount = 0; }
