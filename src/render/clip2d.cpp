// The screen-space clippers against the clip rectangle.
#include "render/clip.h"

#include "render/clip_plane.h"

// These distances read the current bounds and ignore the plane's value, which is why screenPlanes
// leaves it 0. A vertex on an edge has distance 0 and counts as inside.
static float leftOf(const RenderVertex* v, const ClipPlane*) { return v->x - rnClipBounds()->left; }
static float rightOf(const RenderVertex* v, const ClipPlane*) { return rnClipBounds()->right - v->x; }
static float topOf(const RenderVertex* v, const ClipPlane*) { return v->y - rnClipBounds()->top; }
static float bottomOf(const RenderVertex* v, const ClipPlane*) { return rnClipBounds()->bottom - v->y; }

// The four edges in their order, each snapping its crossings onto itself.
static void screenPlanes(ClipPlane planes[4]) {
  const ClipBounds* b = rnClipBounds();
  planes[0] = ClipPlane{leftOf, 0.0f, &RenderVertex::x, b->left, CLIP_SCREEN};
  planes[1] = ClipPlane{rightOf, 0.0f, &RenderVertex::x, b->right, CLIP_SCREEN};
  planes[2] = ClipPlane{topOf, 0.0f, &RenderVertex::y, b->top, CLIP_SCREEN};
  planes[3] = ClipPlane{bottomOf, 0.0f, &RenderVertex::y, b->bottom, CLIP_SCREEN};
}

int rnClipPolygon2D(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result) {
  ClipPlane planes[4];
  screenPlanes(planes);
  return rnClipPlanes(planes, 4, input, scratch, count, result);
}

int rnClipLine2D(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result) {
  ClipPlane planes[4];
  screenPlanes(planes);
  RenderVertex* list = input;
  RenderVertex* spare = scratch;
  // Any count other than two skips the loop and comes back as a null list with count 0.
  if (*count != 2) list = nullptr;
  for (int i = 0; i < 4 && list; i++) {
    float d0 = planes[i].distance(&list[0], &planes[i]), d1 = planes[i].distance(&list[1], &planes[i]);
    bool in0 = d0 >= 0.0f, in1 = d1 >= 0.0f;
    if (in0 && in1) continue;
    // Both ends beyond the same edge means no part of the line can show.
    if (!in0 && !in1) {
      list = nullptr;
      break;
    }
    // The inside end first, then the crossing with the outside end's colours.
    const RenderVertex* inside = in0 ? &list[0] : &list[1];
    const RenderVertex* outside = in0 ? &list[1] : &list[0];
    float dIn = in0 ? d0 : d1, dOut = in0 ? d1 : d0;
    // When vertex 1 is the inside end it becomes vertex 0, so a cut can reverse the line's
    // direction.
    spare[0] = *inside;
    // The weight belongs to the inside end: distances 30 and -10 give -10 / -40 = 0.25, a point
    // three quarters of the way outward.
    rnClipCrossing(&spare[1], inside, outside, dOut / (dOut - dIn), &planes[i]);
    // The buffers swap because the next cut reads its ends from the list while writing to the
    // spare.
    RenderVertex* used = list;
    list = spare;
    spare = used;
  }
  *count = list ? 2 : 0;
  *result = list;
  return 0;
}
