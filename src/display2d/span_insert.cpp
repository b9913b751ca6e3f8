// The span rasteriser's first half: the port's pool and span buffers, and
// the insertion of primitives (polygons, line strips and loops, dots, lines,
// rectangles, screen-font text) as edge records filed in the line buckets.
//
// Every record taken is checked against the pool's end: a primitive that
// does not fit is dropped whole (its edges already filed stay inert) and
// counted, and a line list of more than RS_LINE_SEGMENTS segments keeps its
// first ones and counts the rest. Edges of no height are never filed, so no
// slope is divided by zero.
#include "display2d/display2d.h"
#include "display2d/span_pool.h"

#include "core/alloc.h"
#include "render/color.h"
#include "render/stroke_font.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr int32_t kStroke = -3;     // the `next` word of a text stroke's edge: never shared
constexpr int16_t kDropped = -1;    // the `inside` word of a dropped polygon: never toggled
constexpr int32_t kShareScan = 16;  // bucket entries looked at for an identical edge


int32_t take(SpanPool* pool) {
  if (pool->fill > pool->capacity) return RS_NONE;  // the area is records 1..capacity
  return pool->fill++;
}

void fileRecord(RenderPort* port, int32_t e, int32_t first, int32_t endLine) {
  SpanPool* pool = port->spanPool;
  SpanEdge& edge = pool->records[e];
  const int32_t limit = port->lineLimit;
  edge.end = (int16_t)(endLine >= limit ? -1 : limit - endLine);
  LineBucket& bucket = port->lines[first];
  if (edge.next != kStroke) {
    int32_t scanned = 0;
    for (int32_t k = bucket.edgeHead; k != RS_NONE && scanned < kShareScan; k = pool->records[k].bucketLink, scanned++) {
      SpanEdge& other = pool->records[k];
      if (other.next == kStroke || other.startX != edge.startX || other.slope != edge.slope || other.end != edge.end)
        continue;
      edge.sharedLink = other.sharedLink;
      other.sharedLink = e;
      return;
    }
  }
  edge.bucketLink = bucket.edgeHead;
  bucket.edgeHead = e;
  if (endLine < limit) port->lines[endLine].dirty = 1;
}

// One piece of an edge: x (16.16) at its first line, its slope, over the
// lines [first, endLine). False when the pool is full.
bool filePiece(RenderPort* port, int32_t polygon, int64_t x, int32_t slope, int32_t first, int32_t endLine,
               bool stroke) {
  if (endLine <= first) return true;
  SpanPool* pool = port->spanPool;
  int32_t e = take(pool);
  if (e == RS_NONE) return false;
  SpanEdge& edge = pool->records[e];
  edge = SpanEdge{};
  edge.x = edge.startX = (int32_t)x;
  edge.slope = slope;
  edge.polygon = polygon;
  edge.bucketLink = edge.sharedLink = RS_NONE;
  edge.previous = RS_NONE;
  edge.next = stroke ? kStroke : RS_NONE;
  fileRecord(port, e, first, endLine);
  return true;
}

// Lines k of [0, n) from the start at which x + k slope is still below t
// (slope > 0) or still at least t (slope < 0).
int64_t countBelow(int64_t x, int64_t slope, int64_t t, int64_t n) {
  if (x >= t) return 0;
  if (slope <= 0) return n;
  int64_t k = (t - x + slope - 1) / slope;
  return k < n ? k : n;
}
int64_t countAtLeast(int64_t x, int64_t slope, int64_t t, int64_t n) {
  if (x < t) return 0;
  if (slope >= 0) return n;
  int64_t k = (x - t) / -slope + 1;
  return k < n ? k : n;
}

void dropPolygon(SpanPool* pool, int32_t polygon) {
  pool->records[polygon].inside = kDropped;
  pool->overflow.primitives++;
}

}  // namespace

int32_t rsSpanBufferBytes(int32_t height) { return height * RS_SPAN_WORDS_PER_LINE * 4 + RS_SPAN_SLACK_BYTES; }

int rsAllocPool(RenderPort* port, int32_t capacity) {
  if (!port || capacity < RS_POOL_SLACK + 2) return 0;
  const int64_t bytes = (int64_t)sizeof(SpanPool) + (int64_t)(capacity + 1) * 4 + (int64_t)(capacity + 2) * 40;
  if (bytes > INT32_MAX) return 0;
  SpanPool* pool = (SpanPool*)utAlloc((int32_t)bytes);
  // Span lists are always written before they are read: their untouched
  // pages cost nothing.
  void* a = utAllocUncleared(rsSpanBufferBytes(port->height));
  void* b = utAllocUncleared(rsSpanBufferBytes(port->height));
  if (!pool || !a || !b) {
    utFree(pool), utFree(a), utFree(b);
    return 0;
  }
  pool->capacity = capacity;
  pool->active = (int32_t*)(void*)((uint8_t*)pool + sizeof(SpanPool));
  pool->records = (SpanEdge*)(void*)((uint8_t*)pool->active + (capacity + 1) * 4);
  pool->head = 0;
  pool->tail = capacity + 1;
  for (int32_t s : {pool->head, pool->tail}) {
    SpanEdge& r = pool->records[s];
    r.end = (int16_t)RS_SENTINEL_END;
    r.polygon = pool->head;
    r.bucketLink = r.sharedLink = RS_NONE;
  }
  pool->records[pool->head].x = INT32_MIN;  // the guard of the active array
  pool->records[pool->head].next = pool->tail, pool->records[pool->head].previous = RS_NONE;
  pool->records[pool->tail].previous = pool->head, pool->records[pool->tail].next = RS_NONE;
  pool->limit = 1 + capacity - RS_POOL_SLACK;
  pool->fill = 1;
  pool->active[0] = pool->head;
  port->spanPool = pool;
  port->spanBuffers[0] = a, port->spanBuffers[1] = b;
  port->shift[0] = 0, port->shift[1] = 16;
  port->lineStep = port->pitch;
  port->bufferParity = 0;
  for (int32_t i = 0; i <= port->height; i++) port->lines[i] = LineBucket{RS_NONE, 0, RS_NONE};
  return 1;
}

RenderPort* rsAllocPort(int32_t capacity, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height) {
  RenderPort* port = rnNewPortRecord(pitch, x, y, width, height);
  if (!port) return nullptr;
  if (!rsAllocPool(port, capacity > 0 ? capacity : RS_POOL_CAPACITY)) {
    rnFreePort(port);
    return nullptr;
  }
  return port;
}

void rsEmptyPool(SpanPool* pool) {
  pool->fill = 1;
  pool->activeCount = 0;
}

int32_t rsNewPolygon(RenderPort* port, uint16_t colour) {
  SpanPool* pool = rsPool(port);
  if (!pool) return RS_NONE;
  if (pool->fill >= pool->limit) {
    pool->overflow.primitives++;
    return RS_NONE;
  }
  int32_t p = take(pool);
  SpanEdge& r = pool->records[p];
  r = SpanEdge{};
  r.colour = (int16_t)colour;
  r.polygon = p;
  r.bucketLink = r.sharedLink = r.next = r.previous = RS_NONE;
  return p;
}

// Cuts the edge at line 0 and at the line limit, then at the port's left and
// right borders: a piece off the left is a vertical edge at x = 0, one off
// the right a vertical edge at x = width, and the piece inside keeps its slope.
void rsFileEdge(RenderPort* port, int32_t polygon, int32_t x0, int32_t line0, int32_t x1, int32_t line1) {
  SpanPool* pool = rsPool(port);
  if (!pool || polygon == RS_NONE || pool->records[polygon].inside == kDropped) return;
  if (line0 == line1) return;  // horizontal: no lines
  if (line0 > line1) {
    int32_t t = x0;
    x0 = x1, x1 = t;
    t = line0, line0 = line1, line1 = t;
  }
  const int32_t limit = port->lineLimit;
  if (line1 <= 0 || line0 >= limit) return;
  // A piece of two lines or more inside the port has a slope below its
  // width; a steeper one covers a single line and never steps.
  int64_t wide = (((int64_t)x1 - x0) * 65536) / ((int64_t)line1 - line0);
  const int32_t slope = (int32_t)(wide > (1 << 30) ? (1 << 30) : wide < -(1 << 30) ? -(1 << 30) : wide);
  const int32_t first = line0 < 0 ? 0 : line0, last = line1 > limit ? limit : line1;
  const int64_t x = (int64_t)x0 * 65536 + ((int64_t)first - line0) * slope;
  const int64_t n = last - first, right = (int64_t)port->width * 65536;
  bool ok;
  if (slope >= 0) {
    int64_t left = countBelow(x, slope, 0, n), inside = countBelow(x, slope, right + 1, n);
    ok = filePiece(port, polygon, 0, 0, first, first + (int32_t)left, false) &&
         filePiece(port, polygon, x + left * slope, slope, first + (int32_t)left, first + (int32_t)inside, false) &&
         filePiece(port, polygon, right, 0, first + (int32_t)inside, last, false);
  } else {
    int64_t beyond = countAtLeast(x, slope, right + 1, n), inside = countAtLeast(x, slope, 0, n);
    ok = filePiece(port, polygon, right, 0, first, first + (int32_t)beyond, false) &&
         filePiece(port, polygon, x + beyond * slope, slope, first + (int32_t)beyond, first + (int32_t)inside, false) &&
         filePiece(port, polygon, 0, 0, first + (int32_t)inside, last, false);
  }
  if (!ok) dropPolygon(pool, polygon);
}

namespace {

// A polygon of n points {x, y} in port coordinates (centre-relative, y up);
// stride words a point.
int32_t held(int64_t v) {
  const int64_t limit = RS_COORD_LIMIT;
  return (int32_t)(v > limit ? limit : v < -limit ? -limit : v);
}

void insertPolygon(RenderPort* port, uint16_t colour, const int32_t* points, int32_t n, int32_t stride) {
  if (n < 2) return;
  const int64_t cx = port->centreX, cy = port->centreY;
  bool someRight = false, someLeft = false;
  for (int32_t i = 0; i < n; i++) {
    int64_t x = cx + points[i * stride];
    someRight = someRight || x > 0;
    someLeft = someLeft || x < port->width;
  }
  if (!someRight || !someLeft) return;
  int32_t polygon = rsNewPolygon(port, colour);
  if (polygon == RS_NONE) return;
  const int32_t* prev = points + (n - 1) * stride;
  for (int32_t i = 0; i < n; i++) {
    const int32_t* p = points + i * stride;
    rsFileEdge(port, polygon, held(cx + prev[0]), held(cy - prev[1]), held(cx + p[0]), held(cy - p[1]));
    prev = p;
  }
}

// The quadrilateral of a segment and its copy one unit over: up (y + 1)
// when the segment is more horizontal than vertical, else right (x + 1).
void segmentQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* quad) {
  if (y1 < y0) {
    int32_t t = x0;
    x0 = x1, x1 = t;
    t = y0, y0 = y1, y1 = t;
  }
  int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 - y0;
  int32_t mx = dy < dx ? 0 : 1, my = dy < dx ? 1 : 0;
  const int32_t q[8] = {x0, y0, x1, y1, x1 + mx, y1 + my, x0 + mx, y0 + my};
  memcpy(quad, q, sizeof q);
}

void insertLines(RenderPort* port, uint16_t colour, const int32_t* points, int32_t n, bool closed) {
  int32_t segments = closed ? n : n - 1;
  if (n < 1 || segments < 1) return;
  if (segments > RS_LINE_SEGMENTS) {
    port->spanPool->overflow.segments += segments - RS_LINE_SEGMENTS;
    segments = RS_LINE_SEGMENTS;
  }
  for (int32_t s = 0; s < segments; s++) {
    const int32_t* a = closed ? points + 2 * ((s + n - 1) % n) : points + 2 * s;
    const int32_t* b = closed ? points + 2 * s : points + 2 * (s + 1);
    int32_t quad[8];
    segmentQuad(a[0], a[1], b[0], b[1], quad);
    insertPolygon(port, colour, quad, 4, 2);
  }
}

void insertDot(RenderPort* port, uint16_t colour, int32_t s, int32_t x, int32_t y) {
  const int32_t X = port->centreX + x - s / 2, Y = port->centreY - y - s / 2;
  if (!(s < X && X < port->width - s && s < Y && Y < port->lineLimit - s)) return;
  int32_t polygon = rsNewPolygon(port, colour);
  if (polygon == RS_NONE) return;
  if (s <= 2) {
    rsFileEdge(port, polygon, X, Y, X, Y + s);
    rsFileEdge(port, polygon, X + s, Y, X + s, Y + s);
    return;
  }
  const int32_t k = s / 3;
  rsFileEdge(port, polygon, X + k, Y, X, Y + k);
  rsFileEdge(port, polygon, X + s - k, Y, X + s, Y + k);
  rsFileEdge(port, polygon, X, Y + k, X, Y + s - k);
  rsFileEdge(port, polygon, X + s, Y + k, X + s, Y + s - k);
  rsFileEdge(port, polygon, X, Y + s - k, X + k, Y + s);
  rsFileEdge(port, polygon, X + s, Y + s - k, X + s - k, Y + s);
}

}  // namespace

void rsAddPrimitives(const int32_t* list, RenderPort* port) {
  SpanPool* pool = rsPool(port);
  if (!pool || !list) return;
  for (const int32_t* r = list; *r;) {
    const int32_t header = r[0], n = header & RS_COUNT_MASK, kind = header & RS_KIND_MASK;
    const uint16_t colour = (uint16_t)r[1];
    const int32_t* points = r + 2;
    const int32_t stride = kind == RS_KIND_DOTS ? 3 : 2;
    if (pool->fill >= pool->limit) {
      // The rest of the list waits for no room: count what is dropped.
      for (; *r; r += 2 + (((*r & RS_KIND_MASK) == RS_KIND_DOTS) ? 3 : 2) * (*r & RS_COUNT_MASK))
        pool->overflow.primitives++;
      return;
    }
    if (kind == RS_KIND_STRIP || kind == RS_KIND_LOOP) {
      insertLines(port, colour, points, n, kind == RS_KIND_LOOP);
    } else if (kind == RS_KIND_DOTS) {
      for (int32_t i = 0; i < n; i++) insertDot(port, colour, points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    } else {
      insertPolygon(port, colour, points, n, 2);
    }
    r = points + stride * n;
  }
}

void rsPortLine(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel) {
  if (!rsPool(port)) return;
  int32_t quad[8];
  segmentQuad(x0, y0, x1, y1, quad);
  insertPolygon(port, pixel, quad, 4, 2);
}

void rsPortPolyline(RenderPort* port, const PfPoint* points, int32_t count, uint16_t pixel) {
  if (!rsPool(port) || !points || count == 0) return;
  const bool closed = count > 0;
  const int32_t n = closed ? count : -count;
  int32_t segments = closed ? n : n - 1;
  if (segments > RS_LINE_SEGMENTS) {
    port->spanPool->overflow.segments += segments - RS_LINE_SEGMENTS;
    segments = RS_LINE_SEGMENTS;
  }
  for (int32_t s = 0; s < segments; s++) {
    const PfPoint& a = closed ? points[(s + n - 1) % n] : points[s];
    const PfPoint& b = closed ? points[s] : points[s + 1];
    rsPortLine(port, a.x, a.y, b.x, b.y, pixel);
  }
}

void rsPortFillRect(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel) {
  if (!rsPool(port)) return;
  const int32_t quad[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
  insertPolygon(port, pixel, quad, 4, 2);
}

int rsFillPolygon(RenderPort* port, int32_t r, int32_t g, int32_t b, const int32_t* points, int32_t count) {
  if (!port || !points || count <= 0) return 1;
  uint32_t packed = (uint32_t)(r & 0xFF) | (uint32_t)(g & 0xFF) << 8 | (uint32_t)(b & 0xFF) << 16;
  insertPolygon(port, coRgbToPixelDirect(packed), points, count, 3);
  return 0;
}

// Every stroke of every glyph is an edge of one polygon of the colour, so
// overlapping outlines fill by the even-odd rule.
void rsScreenText(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font) {
  SpanPool* pool = rsPool(port);
  const ScreenFont* f = rnScreenFont(font);
  if (!pool || !text || !f || !*text) return;
  int32_t polygon = rsNewPolygon(port, pixel);
  if (polygon == RS_NONE) return;
  const int32_t base = port->centreY - y, limit = port->lineLimit;
  int64_t pen = (int64_t)(port->centreX + x) * 65536;
  for (const char* c = text; *c; c++, pen += f->advance) {
    const int32_t code = (uint8_t)*c, strokes = rnScreenGlyphStrokes(f, code);
    for (int32_t i = 0; i < strokes; i++) {
      ScreenStroke s = rnScreenStroke(f, code, i);
      int32_t first = base + s.first, endLine = base + s.end;
      if (endLine <= 0 || first >= limit || endLine <= first) continue;
      int64_t sx = pen + s.x;
      if (first < 0) sx += (int64_t)-first * s.slope, first = 0;
      if (endLine > limit) endLine = limit;
      // The caller keeps text inside the port; a stroke that is not stays at its border.
      const int64_t right = (int64_t)port->width * 65536;
      sx = sx < 0 ? 0 : sx > right ? right : sx;
      if (!filePiece(port, polygon, sx, s.slope, first, endLine, true)) {
        dropPolygon(pool, polygon);
        return;
      }
    }
  }
}

void rsPortText(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font) {
  rsPortTextMargins(port, x, y, text, pixel, font, 5, 6);
}

void rsPortTextMargins(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font,
                       int32_t left, int32_t other) {
  const ScreenFont* f = rnScreenFont(font);
  if (!rsPool(port) || !text || !f) return;
  const int32_t advance = f->advance >> 16, line = port->centreY - y;
  if (!(f->cellHeight + other < line && line < port->lineLimit - other)) return;
  for (int32_t k = 0; text[k]; k++) {
    const int32_t c = port->centreX + x + k * advance;
    if (!(left < c && c < port->width - advance - other)) continue;
    const char one[2] = {text[k], 0};
    rsScreenText(port, x + k * advance, y, one, pixel, font);
  }
}

void rsPortTextEx(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font,
                  uint16_t background) {
  const ScreenFont* f = rnScreenFont(font);
  if (!rsPool(port) || !text) return;
  rsPortTextMargins(port, x, y, text, pixel, font, 1, 2);
  const int32_t n = (int32_t)strlen(text), advance = f ? f->advance >> 16 : 0, height = f ? f->cellHeight : 0;
  rsPortFillRect(port, x - 2, y - 2, x + n * advance + 1, y + height + 1, background);
}

void rsPortTextCentred(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font) {
  if (!text) return;
  rsPortText(port, x - rnFontCellWidth(font) * (int32_t)strlen(text) / 2, y, text, pixel, font);
}

SpanOverflow rsTakeOverflow(RenderPort* port) {
  SpanPool* pool = rsPool(port);
  if (!pool) return SpanOverflow{};
  SpanOverflow o = pool->overflow;
  pool->overflow = SpanOverflow{};
  return o;
}
