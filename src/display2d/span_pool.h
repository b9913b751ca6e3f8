// The span rasteriser's working records, shared by its two halves: the
// insertion of primitives (span_insert.cpp), which turns every polygon, line,
// dot and text stroke into edge records filed in the port's line buckets by
// their first scan line, and the sweep (span_draw.cpp), which resolves the
// edges line by line into coloured spans and writes only the pixels whose
// colour differs from the last frame's.
//
// Links between records are indices into the pool's record area, never
// addresses. Record 0 is the head sentinel, the record before the last is
// the tail sentinel; the records inserted first have the lowest indices and
// are in front wherever primitives overlap.
#pragma once
#include "render/render_port.h"

#include <cstdint>

enum {
  RS_POOL_CAPACITY = 14000,   // records of the pool a view's port gets
  RS_POOL_SLACK = 513,        // records past the limit: a primitive begun below it can finish
  RS_LINE_SEGMENTS = 99,      // segments of one line strip or loop; the rest is dropped and counted
  RS_SPAN_WORDS_PER_LINE = 512,
  RS_SPAN_SLACK_BYTES = 20480,
  RS_NONE = -1,               // no record, no span list
  RS_RESET_LIST = -2,         // a line's span list is the port's reset list
  RS_SENTINEL_END = 0xFFF6,   // end word of the sentinels: never dropped
  RS_DOT_MAX = 120,
  RS_COORD_LIMIT = 1 << 28,   // points are held within this many pixels of the port
};

// Primitive kinds: the upper bits of a primitive record's header word.
enum : int32_t {
  RS_KIND_POLYGON = 0,
  RS_KIND_STRIP = 0x40000,   // open line strip of n points
  RS_KIND_LOOP = 0x80000,    // closed line loop of n points
  RS_KIND_DOTS = 0x100000,   // n dots {size, x, y}
  RS_KIND_MASK = 0x1C0000,
  RS_COUNT_MASK = 0xFFFF,
};

// One edge; the first edge of a polygon is also the polygon's record.
struct SpanEdge {
  int32_t x;          // at the current line, 16 fraction bits
  int32_t slope;      // x change a line, 16 fraction bits
  int32_t startX;     // x at the first line
  int32_t bucketLink; // next edge filed in the same line bucket
  int32_t next;       // active-polygon list links (as a polygon record)
  int32_t previous;
  int32_t polygon;    // the polygon record this edge belongs to
  int16_t colour;     // the polygon's display pixel (as a polygon record)
  int16_t spanColour; // colour of the span that ends at this edge, set by the sweep
  int16_t inside;     // the polygon's inside toggle during the sweep
  int16_t end;        // line limit - first line after the edge, or -1 to the limit
  int32_t sharedLink; // further edges of other polygons identical to this one
};
static_assert(sizeof(SpanEdge) == 40, "edge records are 40 bytes");

// What insertion could not take since the counts were last read.
struct SpanOverflow {
  int32_t primitives;  // primitives dropped because the pool reached its limit
  int32_t segments;    // line segments beyond RS_LINE_SEGMENTS
  int32_t spanLines;   // lines whose span list did not fit its buffer
};

struct SpanPool {
  int32_t capacity;      // records in the area
  int32_t fill;          // the next free record
  int32_t limit;         // no new primitive starts at or past it
  int32_t head, tail;    // the sentinels
  int16_t background;    // colour of the sentinels at the next finish
  int16_t resetColour;
  int32_t activeCount;   // edges in the active array after the guard
  int32_t resetList[4];  // {width << 16, reset colour}, {0x7FFFFFFF, background}
  SpanOverflow overflow;
  int32_t written;       // pixels the last sweep wrote
  int32_t* active;       // capacity + 1 edge indices, [0] the guard
  SpanEdge* records;     // capacity records
};

// The port's pool (null for a port of the 3D display).
inline SpanPool* rsPool(const RenderPort* port) { return port ? port->spanPool : nullptr; }

// Allocates the pool and both span buffers of a port: 1, or 0 (nothing kept).
int rsAllocPool(RenderPort* port, int32_t capacity);
// Empties the pool for the next frame (sentinels and list kept).
void rsEmptyPool(SpanPool* pool);
// Files one edge from (x0, line0) to (x1, line1) in port pixels for the
// polygon record; horizontal edges and edges outside the lines are left out.
void rsFileEdge(RenderPort* port, int32_t polygon, int32_t x0, int32_t line0, int32_t x1, int32_t line1);
// A new polygon record of the colour: its index, or RS_NONE when the pool is at its limit.
int32_t rsNewPolygon(RenderPort* port, uint16_t colour);
// The span list bytes of one buffer.
int32_t rsSpanBufferBytes(int32_t height);
