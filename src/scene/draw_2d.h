// The views drawn through the 2D display's span rasteriser: no depth buffer
// and no device. Each object's visible polygons are shaded one colour a
// polygon (sun, daylight and fog), projected with fixed-point arithmetic and
// clipped at the near plane into primitive records; the records of a view
// are collected in the 3D client's back-to-front order and inserted into the
// port in the reverse order, nearest first, since the rasteriser keeps the
// primitive inserted first in front.
#pragma once
#include "scene/camera.h"
#include "scene/model.h"

#include <cstdint>

enum {
  VW_SPAN_WORDS = 1 << 18,     // words of a view's primitive records
  VW_SPAN_RECORDS = 1 << 15,   // records of a view
  VW_SPAN_POLYGON_POINTS = 256,  // points of one projected polygon
};

// What the view's fixed lists could not take since the last reset.
struct VwSpanOverflow {
  int32_t records;  // records dropped (list full)
  int32_t points;   // polygons cut to VW_SPAN_POLYGON_POINTS
};
VwSpanOverflow vwTakeSpanOverflow();

// The records the view has collected (their words, when asked), emptied.
int32_t vwTakeSpanRecords(const int32_t** words);

// Switches every view to the span rasteriser (on), or back to the 3D device.
void vwUseSpanDrawing(int32_t on);
int32_t vwSpanDrawing();

// The object drawer of the span drawing (obSetShapeDrawer's form): the
// visible list of the node, front to back, into the view's records.
void rsProjectPolygons(SceneNode* node, Camera* camera);
// Draws one view through the span rasteriser.
void vwRenderViewSpans(int32_t view);
// The shaded colour (packed 0x00BBGGRR) the span drawing gives a polygon of
// that colour, flags and unit normal (14 bits) seen at a squared distance.
uint32_t rsShadePolygon(uint32_t color, int32_t flags, const int16_t normal[3], float squaredDistance, bool lit);
