// One clip plane and the pass that cuts a vertex list at it (shared by the
// clippers; not for use outside them).
#pragma once
#include "render/vertex.h"

#include <cstdint>

// How a crossing point is made from the edge's two ends.
enum ClipCrossing {
  CLIP_ALL_FIELDS,  // every field interpolated
  CLIP_SCREEN,      // x, y, u, v interpolated, the rest from the edge's end
};

struct ClipPlane {
  float (*distance)(const RenderVertex* v, const struct ClipPlane* plane);  // >= 0 inside
  float value;                // the plane's constant (height, bound)
  float RenderVertex::*snap;  // field set exactly to the snap value on new vertices, or null
  float snapValue;
  ClipCrossing crossing;
};

// Cuts the list in at the plane. *out is where the rebuilt list goes when
// the plane cuts (and becomes the current list); on return *list and *count
// name the result: unchanged, rebuilt, or null and 0 when all is outside or
// the list would outgrow RN_MAX_VERTICES.
void rnClipPass(const ClipPlane* plane, RenderVertex** list, int32_t* count, RenderVertex** spare);

// Runs the planes in order over a polygon; the clippers' common body.
int rnClipPlanes(const ClipPlane* planes, int n, RenderVertex* input, RenderVertex* scratch, int32_t* count,
                 RenderVertex** result);

// The point where the edge a -> b crosses the plane, with t the weight of a.
void rnClipCrossing(RenderVertex* out, const RenderVertex* a, const RenderVertex* b, float t, const ClipPlane* plane);
