// Submission of points, lines and polygons made of RenderVertex lists: the
// 2D path takes screen pixel coordinates, the 3D path view-space vertices
// (x right, y up, z forward) that it clips to the frustum and projects with
// the current view (view_light.h). Nothing is drawn without a device.
#pragma once
#include "platform/win/pf_device.h"
#include "render/vertex.h"

#include <cstdint>

enum {
  RN_PRIM_POINTS = PF_POINT_LIST,
  RN_PRIM_LINE_STRIP = PF_LINE_STRIP,
  RN_PRIM_FAN = PF_TRIANGLE_FAN,
  RN_PRIM_OUTLINE = 7,  // closed outline: drawn as a line strip back to the first vertex
  RN_CLIP = 1,          // clip flag bit 0: clip first
};

// Screen x, y truncated to whole pixels; a clipped point outside the clip
// rectangle is dropped.
void rnDrawPoint2D(const RenderVertex* v, int32_t clip);
void rnDrawLine2D(const RenderVertex v[2], int32_t clip);
// A list of count vertices drawn as type; a clipped one with fewer than 3
// vertices left is dropped, as is a list too long for the vertex buffers.
void rnDrawPolygon2D(int32_t type, const RenderVertex* v, int32_t count, int32_t clip);
void rnDrawPolygon3D(int32_t type, const RenderVertex* v, int32_t count, int32_t clip);
void rnDrawPoint3D(const RenderVertex* v, int32_t clip);

// Screen x in [-1, 0) becomes 0 and in (width, width + 1] becomes width; y
// likewise with the height.
void rnSnapToScreen(PfTlVertex* v, int32_t count);
void rnSubmit(int32_t type, const PfTlVertex* v, int32_t count);

// The immediate vertex list of RN_MAX_VERTICES entries.
void rnBeginPrimitive(int32_t type);
// The new count; a vertex beyond the list's room is not taken.
int32_t rnAddVertex(const RenderVertex* v);
void rnDrawPrimitive2D(int32_t clip);
void rnDrawPrimitive3D();
