/*
 * Turns one node at a time into a back-to-front list of polygons and hands it to the installed
 * drawer. The camera carries the state between steps: prepare sets the relative vector and shift,
 * culled tests them in world axes, orient turns the vector into the node's frame, and collect
 * walks the polygon tree with it, so that order has to hold. The lists in gWork serve one object
 * and are emptied for the next. Sprites and polylines are projected with whatever the camera
 * holds, so a draw hook that appends them has to run after orient.
 */
#include "scene/draw_object.h"

#include "render/color.h"
#include "render/render_port.h"
#include "scene/shape.h"
#include "render/view_light.h"
#include "scene/nodes.h"
#include "scene/scene.h"
#include "core/matab.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The visible array has one slot beyond OB_VISIBLE_MAX so that its closing null fits even when the
// list is full.
struct DrawWork {
  ModelPolygon* visible[OB_VISIBLE_MAX + 1];
  int32_t visibleCount;
  int32_t list[OB_DRAW_LIST_WORDS];
  int32_t listWords;
  ObDrawOverflow overflow;
};

// Directions and cosines are 14-bit fixed point, with 16384 standing for 1.
struct SunState {
  ShortVector sun = {0, -16384, 0};
  int32_t glint = 1;
  int32_t flagThreshold = -1;  // set from the cosine table at first use
  int32_t levelThreshold = -1;
  int32_t level = 0;
  uint32_t glintColor = 0xFFFFFF;
  uint32_t fogColor = 0;
};

DrawWork gWork;
SunState gSun;
ObShapeDrawer gDrawer = rnDrawShape;

// The overflow counts are left alone, so drops add up over many objects until obResetDrawOverflow.
void resetLists() {
  gWork.visibleCount = 0;
  gWork.visible[0] = nullptr;
  gWork.listWords = 0;
  gWork.list[0] = 0;
}

void list(ModelPolygon* p) {
  if (gWork.visibleCount >= OB_VISIBLE_MAX) {
    gWork.overflow.polygons++;
    return;
  }
  gWork.visible[gWork.visibleCount++] = p;
  gWork.visible[gWork.visibleCount] = nullptr;
}

bool passes(const ModelPolygon* p, int32_t t) { return p->size >= t && p->count != 0; }

// The coplanar members after p whose size is at least t (and, when only
// double-sided ones are wanted, that carry the flag), in reverse order.
void listChain(ModelPolygon* p, int32_t t, int32_t limit, bool doubleSidedOnly) {
  ModelPolygon* chain[OB_FLAT_CHAIN_MAX];
  int32_t n = 0;
  // The limit takes the first members of the chain whatever their size, and the loop runs on past
  // it to count each one left out. It must not exceed OB_FLAT_CHAIN_MAX, the size of the array.
  for (ModelPolygon* m = obPolyNext(p); m; m = obPolyNext(m)) {
    if (n >= limit) {
      gWork.overflow.chainMembers++;
      continue;
    }
    chain[n++] = m;
  }
  // For a chain a, b, c after p the list receives p, c, b, a, so a ends up in front.
  for (int32_t i = n - 1; i >= 0; i--) {
    if (chain[i]->size < t) continue;
    if (doubleSidedOnly && !(chain[i]->flags & OB_POLY_DOUBLE_SIDED)) continue;
    list(chain[i]);
  }
}

struct Walk {
  const int32_t* vertices;
  int32_t vertexCount;
  WorldVector r;
  int32_t s;
  int32_t t;
};

// Which side of p's plane the camera stands on: > 0 behind it.
int64_t side(const Walk& w, const ModelPolygon* p) {
  // Zero sends the walk down the same branch as a camera in front; it also covers an index beyond
  // the vertices.
  if (p->count == 0) return 0;
  int32_t k = obPolyIndices(p)[0] & OB_INDEX_MASK;
  if (k >= w.vertexCount) return 0;
  const int32_t* q = w.vertices + 3 * k;
  // One point of the plane is enough, so the first is used. Vertex plus r runs from the camera to
  // that point: with normal (0, 0, 16384) and a point 100 further along z the sum is positive,
  // because the normal points away from the camera.
  int64_t x = (int64_t)(q[0] + w.r.x) >> w.s, y = (int64_t)(q[1] + w.r.y) >> w.s, z = (int64_t)(q[2] + w.r.z) >> w.s;
  return p->normal[0] * x + p->normal[1] * y + p->normal[2] * z;
}

// The far side is recursed into and the near side is taken by the loop, so far polygons are listed
// first and only far branches deepen the stack.
void solidWalk(const Walk& w, ModelPolygon* p) {
  for (; p;) {
    if (side(w, p) > 0) {  // behind the polygon: its front side is the far side
      solidWalk(w, obPolyFront(p));
      // Seen from behind, a single-sided polygon is skipped together with its whole coplanar
      // chain.
      if ((p->flags & OB_POLY_DOUBLE_SIDED) && passes(p, w.t)) {
        list(p);
        listChain(p, w.t, OB_SOLID_CHAIN_MAX, true);
      }
      p = obPolyBack(p);
    } else {
      solidWalk(w, obPolyBack(p));
      if (passes(p, w.t)) {
        list(p);
        listChain(p, w.t, OB_SOLID_CHAIN_MAX, false);
      }
      p = obPolyFront(p);
    }
  }
}

// No plane test is made here: children come before their parent wherever the camera stands, and
// both faces are listed.
void flatWalk(const Walk& w, ModelPolygon* p) {
  if (!p) return;
  flatWalk(w, obPolyBack(p));
  flatWalk(w, obPolyFront(p));
  if (passes(p, w.t)) {
    list(p);
    listChain(p, w.t, OB_FLAT_CHAIN_MAX, false);
  }
}

void useCameraMatrix(Camera* c) { memcpy(c->useMatrix, c->matrix, sizeof c->useMatrix); }

// Steps 2 and 4 of drawing: the relative vector, shift and culling. False
// when the node cannot be seen.
bool prepare(Camera* c, SceneNode* node) {
  // Nothing is culled here and the result is true for every node; the callers ask culled
  // afterwards.
  c->relative = WorldVector{node->position.x - c->position.x, node->position.y - c->position.y,
                            node->position.z - c->position.z};
  c->shift = obVectorShift(&c->relative, node->radius);
  c->flags |= CAM_CLIP;
  c->top = node;
  return true;
}

bool culled(Camera* c, SceneNode* node) {
  // With radius 100, a centre 100 behind the camera gives depth 0 and is dropped; one 1000 ahead
  // gives 1100 and stays up to a lateral extent of 1150.
  int64_t depth = (int64_t)node->radius + obDepthAlong(&c->relative, c->matrix, c->shift);
  if (depth <= 0) return true;
  return obLateralExtent(&c->relative, c->matrix, c->shift) > depth + node->radius / 2;
}

void orient(Camera* c, SceneNode* node) {
  // The camera's own matrix is the fallback, kept when the node has no orientation or no matrix.
  useCameraMatrix(c);
  OrientationRecord* o = obOrientation(node);
  if (!o) return;
  // In the node's frame, vertices can be added to this vector without rotating each one first.
  obUnrotateVector(&c->relative, &o->angles, c->shift);
  const int16_t* m = obNodeMatrix(node);
  if (m) maMulMatrix3(c->matrix, m, c->useMatrix);
}

void collect(Camera* c, SceneNode* chosen, int32_t threshold) {
  Walk w{obWorkVertices(chosen), obVertexBlock(chosen) ? obVertexBlock(chosen)->count : 0, c->relative, c->shift,
         threshold};
  c->node = chosen;
  c->vertices = w.vertices;
  if (!w.vertices) return;
  if (chosen->kind < OB_KIND_FIRST_SOLID) flatWalk(w, obPolygonTree(chosen));
  else solidWalk(w, obPolygonTree(chosen));
}

bool appendWords(const int32_t* words, int32_t n) {
  // An entry goes in whole or not at all, and one word is kept for the closing 0: five words still
  // fit at 14,994 in use, but not at 14,995.
  if (gWork.listWords + n + 1 > OB_DRAW_LIST_WORDS) {
    gWork.overflow.listWords++;
    return false;
  }
  memcpy(gWork.list + gWork.listWords, words, (size_t)n * 4);
  gWork.listWords += n;
  gWork.list[gWork.listWords] = 0;
  return true;
}

}  // namespace

const ObDrawOverflow* obDrawOverflow() { return &gWork.overflow; }
void obResetDrawOverflow() { gWork.overflow = ObDrawOverflow{}; }
// Null restores rnDrawShape, so gDrawer can be called without a test.
void obSetShapeDrawer(ObShapeDrawer drawer) { gDrawer = drawer ? drawer : rnDrawShape; }
ModelPolygon* const* obVisibleList() { return gWork.visible; }
int32_t obVisibleCount() { return gWork.visibleCount; }
const int32_t* obDrawList() { return gWork.list; }
int32_t obDrawListWords() { return gWork.listWords; }

void obCollectPolygons(Camera* camera, SceneNode* node, int32_t threshold) {
  resetLists();
  collect(camera, node, threshold);
}

int obDrawObject(int32_t distance, Camera* c, SceneNode* node) {
  if (!node || !c || (node->flags & (OB_NODE_HIDDEN | OB_NODE_NEVER_DRAWN))) return 0;
  if ((c->flags & CAM_MAP_MODE) && !mpPlaneVisibleOnMap(node)) return 0;
  prepare(c, node);
  NodeHook* hook = obNodeHook(node);
  // An early hook runs even for a node that is culled right after it, and before the camera is
  // oriented for that node.
  if (hook && hook->draw && (node->flags & OB_NODE_EARLY_HOOK)) hook->draw(node, c);
  if (culled(c, node)) return 0;
  c->objectDistance = distance;
  // The size limit grows in steps of 262,144 units: threshold 2 at distance 1,000,000 gives 2 * 3
  // = 6, and below the first step it is 0.
  c->sizeThreshold = (node->flags & OB_NODE_AIRCRAFT) ? -1 : c->threshold * (distance >> 18);
  resetLists();
  orient(c, node);
  // A node with lodDistance 5000 gives way to its child at distance 3000 but is kept at 5000; the
  // last node of the chain is kept at any distance.
  SceneNode* chosen = node;
  while (chosen->lodDistance > distance && obChild(chosen)) chosen = obChild(chosen);
  if (hook && hook->draw && !(node->flags & OB_NODE_EARLY_HOOK)) hook->draw(node, c);
  // The late hook may have just hidden the node; sprites it appended still count as drawn.
  if (node->flags & OB_NODE_HIDDEN) return gWork.listWords > 0;
  node->flags |= OB_NODE_DRAWN;
  if (!obVertexBlock(chosen)) return 0;
  collect(c, chosen, c->sizeThreshold);
  if (gWork.visibleCount > 0) {
    if (!(node->flags & OB_NODE_UNLIT)) {
      if (c->flags & CAM_FLAT_COLORS) {
        for (int32_t i = 0; i < gWork.visibleCount; i++) gWork.visible[i]->shade = gWork.visible[i]->color;
      } else {
        obLightObject(c, node, 0);
      }
    }
    gDrawer(chosen, c);
    // The glare is this object's alone: nothing drawn after it shines.
    rnSetSunGlare(0, 0);
  }
  return 1;
}

int obDrawBackdrop(int32_t distance, Camera* c, SceneNode* node) {
  if (!node || !c || (node->flags & OB_NODE_HIDDEN)) return 0;
  prepare(c, node);
  // Emptied before the cull, so a backdrop out of view does not leave the previous object's
  // polygons listed.
  resetLists();
  if (culled(c, node)) return 0;
  c->objectDistance = distance;
  c->sizeThreshold = c->threshold * (distance >> 18);
  orient(c, node);
  if (obInFrustum(c, node)) c->flags &= ~CAM_CLIP;
  collect(c, node, c->sizeThreshold);
  return gWork.visibleCount > 0;
}

int obInFrustum(const Camera* c, const SceneNode* node) {
  // The centre is tested as if it were two radii nearer: radius 100 at depth 1000 leaves 800, so x
  // may reach 800.
  int64_t depth = (int64_t)obDepthAlong(&c->relative, c->matrix, c->shift) - 2 * (int64_t)node->radius;
  if (depth < 0) return 0;
  WorldVector r = c->relative;
  // The two shifts together undo the 14-bit matrix scale: with shift 3 the products go down by 11
  // more. Beyond 14 the excess is shifted back up below.
  int64_t x = std::llabs((int64_t)((r.x >> c->shift) * c->matrix[0] + (r.y >> c->shift) * c->matrix[1] +
                                   (r.z >> c->shift) * c->matrix[2]) >> (14 - (c->shift < 14 ? c->shift : 14)));
  int64_t y = std::llabs((int64_t)((r.x >> c->shift) * c->matrix[3] + (r.y >> c->shift) * c->matrix[4] +
                                   (r.z >> c->shift) * c->matrix[5]) >> (14 - (c->shift < 14 ? c->shift : 14)));
  if (c->shift > 14) x <<= c->shift - 14, y <<= c->shift - 14;
  double aspect = c->port && c->port->height > 0 ? (double)c->port->width / c->port->height : 1.0;
  return x <= depth && (double)y <= aspect * (double)depth;
}

void obDrawPointSprite(Camera* c, const WorldVector* point, int32_t radius, uint32_t color) {
  WorldVector p = {(c->relative.x + point->x) >> c->shift, (c->relative.y + point->y) >> c->shift,
                   (c->relative.z + point->z) >> c->shift};
  const int16_t* m = c->useMatrix;
  int64_t d = (int64_t)p.x * m[6] + (int64_t)p.y * m[7] + (int64_t)p.z * m[8];
  // Anything past this test has d of at least 0x2C000, so depth is 11 or more and the divisions
  // cannot meet zero.
  if (d <= OB_SPRITE_NEAR) return;
  int64_t depth = d >> 14;
  int32_t x = (int32_t)((((int64_t)p.x * m[0] + (int64_t)p.y * m[1] + (int64_t)p.z * m[2]) >> 14) * c->focal / depth);
  int32_t y = (int32_t)((((int64_t)p.x * m[3] + (int64_t)p.y * m[4] + (int64_t)p.z * m[5]) >> 14) * c->focal / depth);
  int32_t a = (int32_t)((int64_t)(radius >> c->shift) * c->focal / depth);
  // A dot has the layout of a polyline with one point: header, colour, size, x, y.
  if (a < 13) {
    const int32_t e[5] = {(int32_t)OB_ENTRY_DOT, (int32_t)color, a < 1 ? 1 : a, x, y};
    appendWords(e, 5);
    return;
  }
  // Here a is the full width: 30 gives h = 15 and k = 5, with corners at 15 and 5 either side of
  // the centre.
  int32_t h = a / 2, k = h / 3;
  const int32_t e[18] = {(int32_t)OB_ENTRY_OCTAGON, (int32_t)color, x - h, y - k, x - h, y + k, x - k, y + h, x + k, y + h,
                         x + h, y + k, x + h, y - k, x + k, y - h, x - k, y - h};
  appendWords(e, 18);
}

void obDrawPolyline(Camera* c, const int32_t* points, int32_t size, int32_t count, uint32_t color) {
  if (count < 1 || count > 120) return;
  int32_t e[2 + 3 * 120];
  int32_t n = 0;
  const int16_t* m = c->useMatrix;
  for (int32_t i = 0; i < count; i++) {
    int64_t px = (int64_t)(c->relative.x + points[3 * i]) >> c->shift;
    int64_t py = (int64_t)(c->relative.y + points[3 * i + 1]) >> c->shift;
    int64_t pz = (int64_t)(c->relative.z + points[3 * i + 2]) >> c->shift;
    int64_t d = (px * m[6] + py * m[7] + pz * m[8]) >> 14;
    // A point too near is left out, not clipped, and the kept ones stay packed, so n may be below
    // count.
    if (d < 11) continue;
    int64_t a = (int64_t)(size >> c->shift) * c->focal / d;
    e[2 + 3 * n] = (int32_t)(a < 1 ? 1 : a > 120 ? 120 : a);
    e[3 + 3 * n] = (int32_t)((((px * m[0] + py * m[1] + pz * m[2]) >> 14) * c->focal) / d);
    e[4 + 3 * n] = (int32_t)((((px * m[3] + py * m[4] + pz * m[5]) >> 14) * c->focal) / d);
    n++;
  }
  if (!n) return;
  e[0] = (int32_t)(OB_ENTRY_POLYLINE + (uint32_t)n);
  e[1] = (int32_t)color;
  appendWords(e, 2 + 3 * n);
}

void obSetLight(const ShortVector* sun, int32_t, int32_t) { gSun.sun = *sun; }
const ShortVector* obSunDirection() { return &gSun.sun; }

void obSetFog(int32_t, int32_t distance, uint32_t color) {
  rnSetFogDistance((float)distance);
  gSun.fogColor = color;
}
uint32_t obFogColorSetting() { return gSun.fogColor; }

int32_t obSetGlint(int32_t on) {
  int32_t previous = gSun.glint;
  gSun.glint = on;
  return previous;
}

void obSetGlintColor(uint32_t color) { gSun.glintColor = color; }

void obLightObject(Camera* c, SceneNode* node, int32_t) {
  // Cleared first so that a flag from an earlier frame cannot outlive the early return.
  node->flags &= ~OB_NODE_GLINT;
  if (!c || !(node->flags & OB_NODE_AIRCRAFT) || !gSun.glint) {
    rnSetSunGlare(0, 0);
    gSun.level = 0;
    return;
  }
  // The smaller angle has the larger cosine, so the node flag comes on in a wider cone than the
  // glare.
  if (gSun.flagThreshold < 0) gSun.flagThreshold = maCos(3276), gSun.levelThreshold = maCos(2184);
  double x = (double)node->position.x - c->position.x, y = (double)node->position.y - c->position.y,
         z = (double)node->position.z - c->position.z;
  double length = std::sqrt(x * x + y * y + z * z);
  int32_t cosine = 0;
  if (length > 0)
    cosine = (int32_t)((x * gSun.sun.x + y * gSun.sun.y + z * gSun.sun.z) / length);  // 14-bit
  if (cosine >= gSun.flagThreshold) node->flags |= OB_NODE_GLINT;
  // With a threshold of 16000, cosine 16192 gives 192 * 255 / 384 = 127 and 16384 gives 255. The
  // second test keeps the divisor above zero.
  if (cosine >= gSun.levelThreshold && gSun.levelThreshold < 0x4000) {
    gSun.level = (cosine - gSun.levelThreshold) * 255 / (0x4000 - gSun.levelThreshold);
    rnSetSunGlare(1, coBlendRgb(gSun.level, gColorBlack, gSun.glintColor));
  } else {
    rnSetSunGlare(0, 0);
    gSun.level = 0;
  }
}

void obResetDrawing() {
  // The thresholds return to -1 and are computed again at the next glint.
  gSun = SunState{};
  gDrawer = rnDrawShape;
  resetLists();
  obResetDrawOverflow();
}
