// Clippers for polygons and lines made of RenderVertex lists: the view
// frustum in view space, a horizontal height plane, and the current 2D clip
// rectangle in screen space.
//
// Each clipper takes (input, scratch, count, result): input and scratch must
// each hold RN_MAX_VERTICES vertices, and the count at most
// RN_MAX_CLIP_INPUT. It returns 0 and leaves in *count the number of vertices
// and in *result the list to use: the input itself when nothing was cut,
// null with a count of 0 when nothing is left. When several planes cut, input
// and scratch take turns as the output, so the input is overwritten. A list
// that would outgrow the buffers is dropped.
#pragma once
#include "render/vertex.h"

#include <cstdint>

struct ClipBounds {
  float left, top, right, bottom;  // screen rectangle
  float aspect;                    // frustum term of the y planes
};

// Sets the clip bounds from a port rectangle (inclusive corners) and the
// screen size in gDisplay.
void rnSetClipRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
const ClipBounds* rnClipBounds();

// View frustum: near (z >= 1), top, bottom, left and right; all fields interpolated.
int rnClipNear(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result);
// Keeps the part with y <= height, or with y >= height.
int rnClipBelow(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result, float height);
int rnClipAbove(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result, float height);
// Screen space against the clip rectangle: x, y, u, v are interpolated, a new
// vertex takes the colours of the vertex that ends the cut edge.
int rnClipPolygon2D(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result);
// A two-vertex line against the clip rectangle; a cut line runs from its
// inside end to the crossing point, which takes the outside end's colours.
int rnClipLine2D(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result);
