// The view-space clippers: frustum and height planes.
#include "render/clip.h"

#include "render/clip_plane.h"
#include "render/display_state.h"

// Set by rnSetClipRect and shared with the screen-space clippers through rnClipBounds; aspect
// stays 0 until a rectangle with some width is set.
static ClipBounds gBounds;

void rnSetClipRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  float left = x0 < 0 ? 0.0f : (float)x0;
  float top = y0 < 0 ? 0.0f : (float)y0;
  // The corners are inclusive, so the far edges lie one past them: a port from 0 to 639 gives the
  // bounds 0 and 640, then limited to the display.
  float right = (float)x1 + 1.0f, bottom = (float)y1 + 1.0f;
  if (right > (float)gDisplay.width) right = (float)gDisplay.width;
  if (bottom > (float)gDisplay.height) bottom = (float)gDisplay.height;
  gBounds = ClipBounds{left, top, right, bottom, 0.0f};
  // Half height over half width: 640 by 480 gives 240 / 320 = 0.75. A rectangle without width
  // keeps 0 and avoids the division.
  if (right > left) gBounds.aspect = ((bottom - top) / 2.0f) / ((right - left) / 2.0f);
}

const ClipBounds* rnClipBounds() { return &gBounds; }

// Near: inside when z >= 1, and the crossing lies where z = 1.
static float nearDistance(const RenderVertex* v, const ClipPlane* p) { return v->z - p->value; }
// In view space x runs from -w to w, so only y needs the aspect: at 0.75 and w = 100 a vertex is
// inside for y from -75 to 75.
static float topDistance(const RenderVertex* v, const ClipPlane*) { return gBounds.aspect * v->w - v->y; }
static float bottomDistance(const RenderVertex* v, const ClipPlane*) { return v->y + gBounds.aspect * v->w; }
static float leftDistance(const RenderVertex* v, const ClipPlane*) { return v->x + v->w; }
static float rightDistance(const RenderVertex* v, const ClipPlane*) { return v->w - v->x; }
static float belowDistance(const RenderVertex* v, const ClipPlane* p) { return p->value - v->y; }
static float aboveDistance(const RenderVertex* v, const ClipPlane* p) { return v->y - p->value; }

int rnClipNear(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result) {
  // The near plane cuts first and sets z to exactly 1. The side planes depend on w, so no field
  // has one fixed value to snap to.
  static const ClipPlane kPlanes[] = {
      {nearDistance, 1.0f, &RenderVertex::z, 1.0f, CLIP_ALL_FIELDS},
      {topDistance, 0.0f, nullptr, 0.0f, CLIP_ALL_FIELDS},
      {bottomDistance, 0.0f, nullptr, 0.0f, CLIP_ALL_FIELDS},
      {leftDistance, 0.0f, nullptr, 0.0f, CLIP_ALL_FIELDS},
      {rightDistance, 0.0f, nullptr, 0.0f, CLIP_ALL_FIELDS},
  };
  return rnClipPlanes(kPlanes, 5, input, scratch, count, result);
}

static int clipHeight(float (*distance)(const RenderVertex*, const ClipPlane*), RenderVertex* input,
                      RenderVertex* scratch, int32_t* count, RenderVertex** result, float height) {
  // The height serves both as the plane's constant and as the snap value, so new vertices get
  // exactly that y.
  const ClipPlane plane = {distance, height, &RenderVertex::y, height, CLIP_ALL_FIELDS};
  return rnClipPlanes(&plane, 1, input, scratch, count, result);
}

int rnClipBelow(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result, float height) {
  return clipHeight(belowDistance, input, scratch, count, result, height);
}

int rnClipAbove(RenderVertex* input, RenderVertex* scratch, int32_t* count, RenderVertex** result, float height) {
  return clipHeight(aboveDistance, input, scratch, count, result, height);
}
