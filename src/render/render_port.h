// Render ports: the screen rectangle one view draws into, and the drawing
// operations in port terms (lines, text). Port coordinates are relative to
// the port's centre with y up: point (px, py) is port pixel (centre x + px,
// centre y - py). The operations that only a software rasteriser needs
// (background, flush, spans, polygons, filled rectangles) do nothing on the
// 3D device; the 2D display (render/display_2d.h) draws every operation with
// its span rasteriser.
#pragma once
#include "platform/win/pf_winmsg.h"

#include <cstdint>

// One scan line's entry of the port's line table (the 2D display's span
// rasteriser; indices, not pointers).
struct LineBucket {
  int32_t edgeHead;
  int32_t dirty;
  int32_t spanList;
};
static_assert(sizeof(LineBucket) == 12, "line buckets are 12 bytes");

struct SpanPool;

struct RenderPort {
  uint16_t* pixels;                // private pixel buffer (rnAllocPortBuffer), or null
  int32_t x0, y0, x1, y1;          // screen rectangle, inclusive
  uint32_t flags;                  // the view's camera flags
  int32_t baseOffset;              // added to the origin offset
  int16_t pitch;                   // bytes a line of the destination surface
  int16_t x, y, width, height;     // screen position and size
  int16_t clipX, clipY, clipWidth, clipHeight;  // in port pixels
  int16_t centreX, centreY;        // port pixels of the drawing origin
  int16_t lineLimit;               // scan lines in use, 0..height
  int32_t originOffset;            // y x pitch + 2 x + base offset
  uint16_t shift[2];               // fixed-point shifts of a software rasteriser
  int16_t lineStep;
  int16_t bufferParity;
  int32_t spanCapacity;            // height x 512
  void* spanBuffers[2];
  SpanPool* spanPool;
  LineBucket* lines;               // height + 1 entries after the header
};

enum { RN_PORT_MIN_WIDTH = 32, RN_PORT_MAX_SIDE = 4096, RN_PORT_TEXT_SIZE = 11, RN_PORT_SPAN_CAPACITY = 14000 };

// A new port (one block with its line table), or null when the colour
// module is not started, width < 32, height <= 1, a side passes 4096 or
// memory is short. The capacity is the 2D display's span pool; the 3D
// display does not use it.
RenderPort* rnAllocPort(int32_t capacity, int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height);
// The port record and its line table alone (the 3D display's whole port).
RenderPort* rnNewPortRecord(int32_t pitch, int32_t x, int32_t y, int32_t width, int32_t height);
// Frees the port and its buffers; null does nothing.
void rnFreePort(RenderPort* port);
void rnAllocPortBuffer(RenderPort* port);
void rnFreePortBuffer(RenderPort* port);

// Clip rectangle from centre-relative bounds.
void rnSetPortClip(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void rnSetPortOrigin(RenderPort* port, int32_t x, int32_t y);
// Centre = half the size less (dx, dy).
void rnSetPortCentre(RenderPort* port, int32_t dx, int32_t dy);
void rnSetPortLineLimit(RenderPort* port, int32_t lines);
int32_t rnGetPortLineLimit(const RenderPort* port);
// Centre-relative (y up) to port pixels in place, and back.
void rnPortToScreen(const RenderPort* port, int32_t* x, int32_t* y);
void rnScreenToPort(const RenderPort* port, int32_t* x, int32_t* y);
// Screen pixel to screen-centre-relative (y up).
void rnCentreCoords(PfPoint* dst, const PfPoint* src);

// Text: the left end of its bottom line at the point; pixels are display
// pixel words; sizes below 11 are raised to 11. rnScreenText's point is
// relative to the screen's centre, not the port's (the port must exist).
void rnScreenText(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t size);
void rnPortText(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t size);
void rnPortTextEx(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t size,
                  uint16_t background);
// Centred on x by the screen font's cell advance (font clamped to 0..1).
void rnPortTextCentred(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font);
// Character by character at the screen font's cell advance, each kept only
// inside the port's clip rectangle.
void rnPortTextClipped(RenderPort* port, int32_t x, int32_t y, const char* text, uint16_t pixel, int32_t font);
// Lines between port points, clipped to the view.
void rnPortLine(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
// count > 0: closed outline; count < 0: open line of -count points.
void rnPortPolyline(RenderPort* port, const PfPoint* points, int32_t count, uint16_t pixel);

// Software-rasteriser operations: nothing to do on the 3D device. A filled
// rectangle; the background pixel (a negative one only reads it); the port
// covered in the pixel and drawn (the new span buffer parity); the next
// frame's comparison made against the pixel everywhere; a primitive list
// (records {header: point count | kind, colour, points}, ended by a 0 word:
// kind 0 a polygon of {x, y}, 0x40000 an open line strip, 0x80000 a closed
// loop, 0x100000 dots of {size, x, y}), the first inserted in front.
void rnPortFillRect(RenderPort* port, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t pixel);
int rnSetPortBackground(RenderPort* port, int32_t pixel);
int32_t rnFlushPort(RenderPort* port, uint16_t pixel);
void rnResetPortSpans(RenderPort* port, uint16_t pixel);
void rnAddPortPolygon(const int32_t* primitives, RenderPort* port);
