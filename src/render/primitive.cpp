/*
 * Turns lists of RenderVertex into device vertices and draws them. Lines and polygons are copied
 * to gInput, clipped if asked, packed into gOut, then snapped and sent by submitPacked; points
 * skip the copy. The immediate calls gather vertices in gImmediate and pass them down the same
 * polygon path. The buffers are shared statics, so one draw must finish before the next begins.
 */
#include "render/primitive.h"

#include "render/clip.h"
#include "render/device.h"
#include "render/display_state.h"
#include "render/tl_vertex.h"
#include "render/view_light.h"

#include <cstring>

static RenderVertex gInput[RN_MAX_VERTICES];
static RenderVertex gScratch[RN_MAX_VERTICES];
static PfTlVertex gOut[RN_MAX_VERTICES + 1];  // one more for the vertex that closes an outline
static RenderVertex gImmediate[RN_MAX_VERTICES];
// The list survives a draw, so it can be drawn again; only rnBeginPrimitive empties it.
static int32_t gImmediateType = RN_PRIM_FAN, gImmediateCount;

static bool knownType(int32_t type) {
  return type == RN_PRIM_POINTS || type == RN_PRIM_LINE_STRIP || type == RN_PRIM_FAN || type == RN_PRIM_OUTLINE;
}

// Copies a caller's list into the clip input; false when it cannot be
// drawn: unknown type, nothing to draw, or more than the buffers hold (one
// entry is kept for the vertex that closes an outline).
static bool takeInput(int32_t type, const RenderVertex* v, int32_t count, int32_t clip) {
  if (!rnGetDevice() || !knownType(type) || !v || count <= 0) return false;
  if (count > ((clip & RN_CLIP) ? (int32_t)RN_MAX_CLIP_INPUT : (int32_t)RN_MAX_VERTICES - 1)) return false;
  // Working on a copy leaves the caller's vertices unchanged when later steps clip them or write
  // w.
  std::memcpy(gInput, v, sizeof(RenderVertex) * count);
  return true;
}

// Snaps the packed list, closes an outline and draws it.
static void submitPacked(int32_t type, int32_t count) {
  rnSnapToScreen(gOut, count);
  if (type == RN_PRIM_OUTLINE) {
    // Snapping comes first so that the closing vertex matches the snapped first one. An outline of
    // 4 vertices goes out as a strip of 5.
    gOut[count++] = gOut[0];
    type = RN_PRIM_LINE_STRIP;
  }
  rnSubmit(type, gOut, count);
}

// Absorbs overshoots of up to one pixel at the edges; a vertex further out, such as x = -1.5, is
// left as it is.
void rnSnapToScreen(PfTlVertex* v, int32_t count) {
  float width = (float)gDisplay.width, height = (float)gDisplay.height;
  for (int32_t i = 0; i < count; i++) {
    if (v[i].sx >= -1.0f && v[i].sx < 0.0f) v[i].sx = 0.0f;
    else if (v[i].sx > width && v[i].sx <= width + 1.0f) v[i].sx = width;
    if (v[i].sy >= -1.0f && v[i].sy < 0.0f) v[i].sy = 0.0f;
    else if (v[i].sy > height && v[i].sy <= height + 1.0f) v[i].sy = height;
  }
}

// The type goes to the device unchanged, so RN_PRIM_OUTLINE has to be turned into a line strip
// beforehand, as submitPacked does.
void rnSubmit(int32_t type, const PfTlVertex* v, int32_t count) {
  const PfDeviceBackend* device = rnGetDevice();
  if (device && count > 0) device->draw((PfPrimitive)type, v, count);
}

void rnDrawPoint2D(const RenderVertex* v, int32_t clip) {
  if (!rnGetDevice() || !v) return;
  if (clip & RN_CLIP) {
    const ClipBounds* b = rnClipBounds();
    // The test uses the position before truncation and excludes right and bottom: with right at
    // 640, x = 639.9 passes and is drawn at 639.
    if (!(v->x >= b->left && v->x < b->right && v->y >= b->top && v->y < b->bottom)) return;
  }
  gOut[0] = rnPackVertex(v, (float)(int32_t)v->x, (float)(int32_t)v->y, 1.0f, 1.0f);
  submitPacked(RN_PRIM_POINTS, 1);
}

void rnDrawLine2D(const RenderVertex v[2], int32_t clip) {
  if (!takeInput(RN_PRIM_LINE_STRIP, v, 2, clip)) return;
  RenderVertex* list = gInput;
  int32_t count = 2;
  if (clip & RN_CLIP) rnClipLine2D(gInput, gScratch, &count, &list);
  // The clipper may change both count and list, so a line that did not keep two vertices is
  // dropped here.
  if (count != 2 || !list) return;
  for (int i = 0; i < 2; i++)
    gOut[i] = rnPackVertex(&list[i], (float)(int32_t)list[i].x, (float)(int32_t)list[i].y, 1.0f, 1.0f);
  submitPacked(RN_PRIM_LINE_STRIP, 2);
}

void rnDrawPolygon2D(int32_t type, const RenderVertex* v, int32_t count, int32_t clip) {
  if (!takeInput(type, v, count, clip)) return;
  RenderVertex* list = gInput;
  if (clip & RN_CLIP) {
    rnClipPolygon2D(gInput, gScratch, &count, &list);
    if (count < 3 || !list) return;
  }
  for (int32_t i = 0; i < count; i++) gOut[i] = rnPackVertex(&list[i], list[i].x, list[i].y, 1.0f, 1.0f);
  submitPacked(type, count);
}

// Screen position of a view-space vertex whose w is set.
static PfTlVertex project(const RenderVertex* v) {
  const ViewProjection* view = rnGetViewProjection();
  // As w is z * tanHalfFov, x = w lands halfWidth right of the centre. With centre and halfWidth
  // 320, w 100 and x 50 give 480. Both axes use halfWidth to keep one scale, and y is subtracted
  // because view y points up.
  float rhw = 1.0f / v->w;
  return rnPackVertex(v, view->centreX + v->x * view->halfWidth * rhw, view->centreY - v->y * view->halfWidth * rhw,
                      v->z, rhw);
}

void rnDrawPolygon3D(int32_t type, const RenderVertex* v, int32_t count, int32_t clip) {
  if (!takeInput(type, v, count, clip)) return;
  float tanHalf = rnGetViewProjection()->tanHalfFov;
  // project divides by w, so a list drawn without RN_CLIP must not contain a vertex with z = 0.
  for (int32_t i = 0; i < count; i++) gInput[i].w = gInput[i].z * tanHalf;
  RenderVertex* list = gInput;
  if (clip & RN_CLIP) {
    rnClipNear(gInput, gScratch, &count, &list);
    if (count < 3 || !list) return;
  }
  for (int32_t i = 0; i < count; i++) gOut[i] = project(&list[i]);
  submitPacked(type, count);
}

void rnDrawPoint3D(const RenderVertex* v, int32_t clip) {
  if (!rnGetDevice() || !v) return;
  RenderVertex p = *v;
  p.w = p.z * rnGetViewProjection()->tanHalfFov;
  if (clip & RN_CLIP) {
    float aspect = rnClipBounds()->aspect;
    // The point is kept from z = 1 onward and within w to either side; the vertical limit is w
    // scaled by the aspect.
    bool inside = p.z >= 1.0f && p.x >= -p.w && p.x <= p.w && p.y >= -aspect * p.w && p.y <= aspect * p.w;
    if (!inside) return;
  }
  gOut[0] = project(&p);
  submitPacked(RN_PRIM_POINTS, 1);
}

void rnBeginPrimitive(int32_t type) {
  gImmediateType = type;
  gImmediateCount = 0;
}

int32_t rnAddVertex(const RenderVertex* v) {
  // Stops at the longest list that takeInput accepts unclipped, leaving room for an outline's
  // closing vertex.
  if (gImmediateCount < RN_MAX_VERTICES - 1) gImmediate[gImmediateCount++] = *v;
  return gImmediateCount;
}

void rnDrawPrimitive2D(int32_t clip) { rnDrawPolygon2D(gImmediateType, gImmediate, gImmediateCount, clip); }

void rnDrawPrimitive3D() { rnDrawPolygon3D(gImmediateType, gImmediate, gImmediateCount, RN_CLIP); }
