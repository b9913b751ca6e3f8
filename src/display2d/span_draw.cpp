// The span rasteriser's second half: the sweep of a port's edges from its
// top line down. An active edge array sorted by x gives, on each line, the
// spans between consecutive edges, each in the colour of the front-most
// polygon covering it; the line's new span list is compared with the one
// drawn in the last frame and only pixels whose colour changes are written.
// Two span buffers per port hold the two frames' lists and swap roles at
// every finished view.
#include "display2d/display2d.h"
#include "display2d/span_pool.h"

#include "render/cockpit_internal.h"
#include "render/color.h"
#include "render/display_state.h"

#include <cstring>

namespace {

constexpr int32_t kEndX = 0x7FFFFFFF;
constexpr int16_t kDropped = -1;
constexpr uint16_t kPrivatePixel = 2;  // a map view's span of this colour shows the port's own picture

// Where the sweep writes one line: a plain fill, the map picture, or runs
// that skip the cockpit panel.
struct LineTarget {
  uint16_t* row;            // the port's first pixel on this line
  const uint16_t* picture;  // the map view's private buffer line, or null
  bool panel;               // skip the cockpit panel's ranges
  int32_t screenLine, screenX;
  int32_t written;
};

struct PanelCursor {
  const PanelImage* image;
  int32_t range;
} gPanelCursor;

uint16_t* gFillRow;

void fill(uint16_t* row, int32_t from, int32_t to, uint16_t pixel) {
  for (int32_t x = from; x < to; x++) row[x] = pixel;
}

// The columns [from, to) of the line in the pixel, skipping the panel.
void writeRun(LineTarget& t, int32_t from, int32_t to, uint16_t pixel) {
  if (to <= from) return;
  t.written += to - from;
  if (t.picture && pixel == kPrivatePixel) {
    memcpy(t.row + from, t.picture + from, (size_t)(to - from) * 2);
    return;
  }
  if (!t.panel) {
    fill(t.row, from, to, pixel);
    return;
  }
  rsDrawRun(pixel, to - from, t.screenLine * gDisplay.width + t.screenX + from, t.screenLine, t.screenX + from);
}

void toggle(SpanEdge* records, int32_t head, int32_t p) {
  SpanEdge& r = records[p];
  if (r.inside == kDropped) return;
  if (r.inside) {
    records[r.previous].next = r.next;
    records[r.next].previous = r.previous;
    r.inside = 0;
    return;
  }
  // Records inserted earlier have lower indices and stay in front.
  int32_t q = records[head].next;
  while (records[q].next != RS_NONE && q < p) q = records[q].next;
  r.previous = records[q].previous;
  r.next = q;
  records[r.previous].next = p;
  records[q].previous = p;
  r.inside = 1;
}

void recolour(SpanPool* pool) {
  SpanEdge* records = pool->records;
  const int32_t head = pool->head, tail = pool->tail;
  for (int32_t i = 1; i <= pool->activeCount; i++) {
    SpanEdge& e = records[pool->active[i]];
    e.spanColour = records[records[head].next].colour;
    toggle(records, head, e.polygon);
    for (int32_t s = e.sharedLink; s != RS_NONE; s = records[s].sharedLink) toggle(records, head, records[s].polygon);
  }
  // Every polygon is outside again past the last edge, unless one was left
  // unbalanced (a primitive cut short): it is let go here.
  while (records[head].next != tail) {
    int32_t p = records[head].next;
    records[head].next = records[p].next;
    records[records[p].next].previous = head;
    records[p].inside = 0;
  }
}

void insertActive(SpanPool* pool, int32_t e) {
  const int32_t x = pool->records[e].x;
  int32_t j = pool->activeCount;
  while (pool->records[pool->active[j]].x > x) {
    pool->active[j + 1] = pool->active[j];
    j--;
  }
  pool->active[j + 1] = e;
  pool->activeCount++;
}

// Drops the edges that end on this line: their end word is not below the
// lines left (an edge running to the limit has -1).
void dropEnded(SpanPool* pool, int32_t linesLeft) {
  int32_t kept = 0;
  for (int32_t i = 1; i <= pool->activeCount; i++) {
    int32_t e = pool->active[i];
    if (pool->records[e].end >= linesLeft) continue;
    pool->active[++kept] = e;
  }
  pool->activeCount = kept;
}

int32_t column(int32_t x, int32_t width) {
  int32_t c = x >> 16;
  return c < 0 ? 0 : c > width ? width : c;
}

// The words of one frame's span lists: the buffer's size in words.
int32_t bufferWords(const RenderPort* port) { return rsSpanBufferBytes(port->height) / 4; }

// The spans a line showed last frame. A line without a list (a new port,
// a frame that could not lock the surface, a list that did not fit) shows
// what nobody knows: its colour is kUnknown, which no pixel equals, so the
// whole line is written.
constexpr int32_t kUnknown = -1;

struct OldList {
  const int32_t* words;
  int32_t at, size;
  int32_t end;     // column where the current old span ends
  int32_t colour;  // its colour, or kUnknown
  int32_t rest;    // the colour past the list: the background, or kUnknown
};

void oldNext(OldList& o, int32_t width) {
  if (o.words && o.at + 1 < o.size) {
    o.end = o.words[o.at] == kEndX ? width : column(o.words[o.at], width);
    o.colour = (uint16_t)o.words[o.at + 1];
    if (o.words[o.at] == kEndX) o.words = nullptr;  // the terminator: nothing after it
    o.at += 2;
    return;
  }
  o.words = nullptr;
  o.end = width;
  o.colour = o.rest;
}

}  // namespace

void rsDrawRun(uint16_t pixel, int32_t count, int32_t position, int32_t line, int32_t column) {
  const PanelImage* image = gPanelCursor.image;
  uint16_t* row = gFillRow;
  if (!row) return;
  // row addresses the screen line's first pixel.
  while (count > 0) {
    // The next range that ends at or after the position.
    while (image && gPanelCursor.range < image->rangeCount &&
           (image->ranges[gPanelCursor.range][1] < position ||
            image->ranges[gPanelCursor.range][0] > image->ranges[gPanelCursor.range][1]))
      gPanelCursor.range++;
    int32_t first = INT32_MAX, last = INT32_MAX;
    if (image && gPanelCursor.range < image->rangeCount)
      first = image->ranges[gPanelCursor.range][0], last = image->ranges[gPanelCursor.range][1];
    if (position < first) {
      int32_t n = first - position < count ? first - position : count;
      fill(row, column, column + n, pixel);
      count -= n, position += n, column += n;
      continue;
    }
    // Inside the range: skipped.
    int32_t n = last - position + 1 < count ? last - position + 1 : count;
    count -= n, position += n, column += n;
  }
  (void)line;
}

void rsDrawSpans(RenderPort* port) {
  SpanPool* pool = rsPool(port);
  if (!pool) return;
  pool->written = 0;
  uint8_t* surface = d2Lock();
  if (!surface) {
    // Nothing can be drawn: the edges go, and every line is drawn afresh next time.
    for (int32_t i = 0; i <= port->height; i++) port->lines[i] = LineBucket{RS_NONE, 0, RS_NONE};
    return;
  }
  const int32_t width = port->width, limit = port->lineLimit, pitch = gDisplay.pitch;
  const uint16_t background = (uint16_t)pool->background;
  const bool map = (port->flags & 0x2000) && port->pixels;
  const bool panel = (port->flags & 0x80) && !map && gCkArt.current;
  gPanelCursor = PanelCursor{panel ? gCkArt.current : nullptr, 0};
  int32_t* out = (int32_t*)port->spanBuffers[port->bufferParity];
  const int32_t* old = (const int32_t*)port->spanBuffers[port->bufferParity ^ 1];
  const int32_t words = bufferWords(port);
  int32_t at = 0;
  pool->activeCount = 0;
  bool repair = false;
  SpanEdge* records = pool->records;
  for (int32_t line = 0; line < limit; line++) {
    LineBucket& bucket = port->lines[line];
    bool changed = repair;
    repair = false;
    for (int32_t e = bucket.edgeHead; e != RS_NONE; e = records[e].bucketLink) {
      insertActive(pool, e);
      changed = true;
    }
    bucket.edgeHead = RS_NONE;
    if (bucket.dirty) {
      bucket.dirty = 0;
      dropEnded(pool, limit - line);
      changed = true;
    }
    if (changed) recolour(pool);

    OldList o = {nullptr, 0, 0, 0, kUnknown, kUnknown};
    if (bucket.spanList == RS_RESET_LIST) o = OldList{pool->resetList, 0, 4, 0, 0, background};
    else if (bucket.spanList >= 0 && bucket.spanList < words) o = OldList{old, bucket.spanList, words, 0, 0, background};
    oldNext(o, width);

    int32_t needed = 2 * (pool->activeCount + 1);
    int32_t* list = at + needed <= words ? out + at : nullptr;
    if (list) {
      bucket.spanList = at;
      at += needed;
    } else {
      bucket.spanList = RS_NONE;
      pool->overflow.spanLines++;
    }
    LineTarget t;
    t.row = (uint16_t*)(void*)(surface + port->originOffset + (int64_t)line * pitch);
    t.picture = map ? port->pixels + (int64_t)line * width : nullptr;
    t.panel = panel;
    t.screenLine = port->y + line;
    t.screenX = port->x;
    t.written = 0;
    gFillRow = (uint16_t*)(void*)(surface + (int64_t)t.screenLine * pitch);

    int32_t a = 0, n = 0;
    for (int32_t i = 1; i <= pool->activeCount; i++) {
      SpanEdge& e = records[pool->active[i]];
      const uint16_t c = (uint16_t)e.spanColour;
      const int32_t x = column(e.x, width);
      while (o.end < x) {
        if (c != o.colour) writeRun(t, a, o.end, c);
        if (o.end > a) a = o.end;
        oldNext(o, width);
      }
      if (list) list[n++] = e.x, list[n++] = c;
      if (c != o.colour) writeRun(t, a, x, c);
      if (x > a) a = x;
      e.x += e.slope;
      if (i > 1 && e.x < records[pool->active[i - 1]].x) {
        // Back into order.
        int32_t k = i, me = pool->active[i];
        while (records[pool->active[k - 1]].x > e.x) {
          pool->active[k] = pool->active[k - 1];
          k--;
        }
        pool->active[k] = me;
        repair = true;
      }
    }
    if (list) list[n++] = kEndX, list[n++] = background;
    // Past the last edge the background stands: whatever else the old
    // frame showed there is overwritten.
    for (;;) {
      if (background != o.colour) writeRun(t, a, o.end, background);
      if (o.end > a) a = o.end;
      if (!o.words || o.end >= width) break;
      oldNext(o, width);
    }
    if (background != o.colour && a < width) writeRun(t, a, width, background);
    pool->written += t.written;
  }
  for (int32_t line = limit; line <= port->height; line++) port->lines[line] = LineBucket{RS_NONE, 0, RS_NONE};
  gFillRow = nullptr;
  if (pool->written) d2MarkRows(port->y, port->y + limit);
  d2Unlock();
}

int32_t rsFinishView(RenderPort* port) {
  SpanPool* pool = rsPool(port);
  if (!pool) return 0;
  pool->records[pool->head].colour = pool->background;
  pool->records[pool->tail].colour = pool->background;
  coUpdateRamps();
  rsDrawSpans(port);
  rsEmptyPool(pool);
  port->bufferParity ^= 1;
  return port->bufferParity;
}

int32_t rsFlushPort(RenderPort* port, uint16_t pixel) {
  if (!rsPool(port)) return 0;
  rsPortFillRect(port, -5000, -5000, 5000, 5000, pixel);
  return rsFinishView(port);
}

void rsResetPortSpans(RenderPort* port, uint16_t pixel) {
  SpanPool* pool = rsPool(port);
  if (!pool) return;
  pool->resetList[0] = port->width << 16;
  pool->resetList[1] = pixel;
  pool->resetList[2] = kEndX;
  pool->resetList[3] = (uint16_t)pool->background;
  for (int32_t line = 0; line < port->lineLimit; line++) port->lines[line].spanList = RS_RESET_LIST;
}

int rsSetPortBackground(RenderPort* port, int32_t pixel) {
  SpanPool* pool = rsPool(port);
  if (!pool) return 0;
  if (pixel >= 0) pool->background = (int16_t)pixel;
  return (uint16_t)pool->background;
}

int32_t rsPixelsWritten(const RenderPort* port) {
  const SpanPool* pool = rsPool(port);
  return pool ? pool->written : 0;
}
