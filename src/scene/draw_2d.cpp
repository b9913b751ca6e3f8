#include "scene/draw_2d.h"

#include "display2d/display2d.h"
#include "render/cockpit.h"
#include "render/color.h"
#include "render/render_port.h"
#include "render/view_light.h"
#include "scene/draw_object.h"
#include "scene/nodes.h"
#include "scene/scene_imports.h"
#include "scene/scene.h"
#include "scene/shape.h"
#include "scene/terrain_map.h"
#include "scene/terrain_tiles.h"
#include "scene/time_of_day.h"
#include "scene/views.h"
#include "core/steplog.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kNear = 0x3FFF;  // a vertex is in front when its unshifted depth passes this
constexpr uint32_t kSeaBlue = 0x00965A28;  // packed: the sea below the horizon by day

struct SpanDrawing {
  int32_t on;
  int32_t words[VW_SPAN_WORDS];
  int32_t used;
  int32_t starts[VW_SPAN_RECORDS];
  int32_t records;
  VwSpanOverflow overflow;
};
SpanDrawing gSpan;

struct CachedVertex {
  int32_t done, front;
  int64_t x, y, z;  // view coordinates of the shifted vertex
  int32_t sx, sy;   // projected, centre-relative with y up
};
CachedVertex gCache[OB_MAX_NODE_VERTICES];

int32_t held(int64_t v) {
  const int64_t limit = RS_COORD_LIMIT;
  return (int32_t)(v > limit ? limit : v < -limit ? -limit : v);
}

void project(CachedVertex& v, const int32_t* q, const Camera* c) {
  const int16_t* m = c->useMatrix;
  const int32_t s = c->shift > 31 ? 31 : c->shift;
  const int64_t x = ((int64_t)q[0] + c->relative.x) >> s, y = ((int64_t)q[1] + c->relative.y) >> s,
                z = ((int64_t)q[2] + c->relative.z) >> s;
  const int64_t X = m[0] * x + m[1] * y + m[2] * z, Y = m[3] * x + m[4] * y + m[5] * z,
                Z = m[6] * x + m[7] * y + m[8] * z;
  v.done = 1;
  v.x = X >> 14, v.y = Y >> 14, v.z = Z >> 14;
  v.front = Z > kNear;
  if (v.front) v.sx = held(v.x * c->focal / v.z), v.sy = held(v.y * c->focal / v.z);
}

// The point at depth 1 on the segment from P (behind) to T (in front).
void crossing(const CachedVertex& p, const CachedVertex& t, int32_t focal, int32_t* x, int32_t* y) {
  const double k = (double)(p.z - 1) / (double)(p.z - t.z);
  *x = held((int64_t)std::llround(((double)p.x - ((double)p.x - (double)t.x) * k) * focal));
  *y = held((int64_t)std::llround(((double)p.y - ((double)p.y - (double)t.y) * k) * focal));
}

// Appends one record: header, pixel, points. False when the list is full.
bool beginRecord(int32_t maxPoints) {
  if (gSpan.records >= VW_SPAN_RECORDS || gSpan.used + 3 + 2 * maxPoints >= VW_SPAN_WORDS) {
    gSpan.overflow.records++;
    return false;
  }
  gSpan.starts[gSpan.records] = gSpan.used;
  return true;
}

// A polygon thinner than a pixel would fill no column of the spans: it is
// drawn as the line between its two points farthest apart (tracer rounds,
// wires, far slivers), and one smaller than a pixel as a pixel.
int32_t thinToLine(int32_t* points, int32_t n, int32_t* kind) {
  if (*kind != RS_KIND_POLYGON || n < 2 || n > 16) return n;
  double area = 0;
  int64_t best = -1;
  int32_t a = 0, b = 1;
  for (int32_t i = 0; i < n; i++) {
    const int32_t j = (i + 1) % n;
    area += (double)points[2 * i] * points[2 * j + 1] - (double)points[2 * j] * points[2 * i + 1];
    for (int32_t k = i + 1; k < n; k++) {
      const int64_t dx = (int64_t)points[2 * i] - points[2 * k], dy = (int64_t)points[2 * i + 1] - points[2 * k + 1];
      if (dx * dx + dy * dy > best) best = dx * dx + dy * dy, a = i, b = k;
    }
  }
  if (best >= 1 && std::fabs(area) / 2 >= std::sqrt((double)best)) return n;
  if (best < 1) {
    const int32_t x = points[2 * a], y = points[2 * a + 1];
    const int32_t dot[8] = {x, y, x + 1, y, x + 1, y - 1, x, y - 1};
    memcpy(points, dot, sizeof dot);
    return 4;
  }
  const int32_t line[4] = {points[2 * a], points[2 * a + 1], points[2 * b], points[2 * b + 1]};
  memcpy(points, line, sizeof line);
  *kind = RS_KIND_STRIP;
  return 2;
}

void endRecord(int32_t kind, int32_t points, uint16_t pixel) {
  if (points < 1) return;  // nothing of it lies in front: no record
  points = thinToLine(gSpan.words + gSpan.used + 2, points, &kind);
  gSpan.words[gSpan.used] = points | kind;
  gSpan.words[gSpan.used + 1] = pixel;
  gSpan.used += 2 + 2 * points;
  gSpan.records++;
}

// The polygon's vertices walked from the last to the first, each with its
// predecessor, into the open record: points behind the camera give way to
// the crossings of the depth-1 plane.
int32_t emitPolygon(const Camera* c, const uint16_t* index, int32_t count, const int32_t* vertices,
                    int32_t vertexCount, bool indexed) {
  int32_t* out = gSpan.words + gSpan.used + 2;
  int32_t n = 0;
  auto vertexAt = [&](int32_t i) -> CachedVertex* {
    int32_t k = indexed ? (index[i] & OB_INDEX_MASK) : i;
    if (k < 0 || k >= vertexCount) return nullptr;
    CachedVertex& v = gCache[k];
    if (!v.done) project(v, vertices + 3 * k, c);
    return &v;
  };
  auto put = [&](int32_t x, int32_t y) {
    if (n >= VW_SPAN_POLYGON_POINTS) {
      gSpan.overflow.points++;
      return;
    }
    out[2 * n] = x, out[2 * n + 1] = y;
    n++;
  };
  CachedVertex* p = vertexAt(0);
  for (int32_t i = count - 1; i >= 0 && p; i--) {
    CachedVertex* t = vertexAt(i);
    if (!t) return 0;
    int32_t x, y;
    if (!p->front && t->front) {
      crossing(*p, *t, c->focal, &x, &y);
      put(x, y);
      put(t->sx, t->sy);
    } else if (p->front && !t->front) {
      crossing(*t, *p, c->focal, &x, &y);
      put(x, y);
    } else if (p->front) {
      put(t->sx, t->sy);
    }
    p = t;
  }
  return n;
}

uint32_t pack(const float c[3]) {
  uint32_t out = 0;
  for (int k = 0; k < 3; k++) {
    float v = c[k] != c[k] ? 0.0f : c[k] < 0 ? 0.0f : c[k] > 1.0f ? 1.0f : c[k];
    out |= (uint32_t)std::lround(v * 255.0f) << (8 * k);
  }
  return out;
}

// The sun in the node's own frame.
void nodeSun(const SceneNode* top, float out[3]) {
  const LightFog* lf = rnGetLightFog();
  for (int k = 0; k < 3; k++) out[k] = lf->sunVector[k];
  if (const OrientationRecord* o = top ? obOrientation(top) : nullptr) {
    WorldVector s = {lf->sunDirection[0], lf->sunDirection[1], lf->sunDirection[2]};
    obToLocal(&s, &s, &o->angles);
    float l = std::sqrt((float)s.x * s.x + (float)s.y * s.y + (float)s.z * s.z);
    if (l > 0) out[0] = s.x / l, out[1] = s.y / l, out[2] = s.z / l;
  }
}

float gNodeSun[3];

// The sea below the horizon: the band nearest the horizon in the haze.
uint32_t earthColor(int32_t part) {
  const uint32_t day = coScaleRgb(gSky.brightness, kSeaBlue);
  const int32_t band = part - 4;
  const int32_t haze = band <= 0 ? 150 : band == 1 ? 90 : band == 2 ? 50 : 20;
  return coBlendRgb(haze, day, gSky.fogColor);
}

uint16_t pixelOf(uint32_t packed) { return coRgbToPixel(packed & 0xFFFFFF); }

int32_t kindOf(uint8_t flags) {
  if (flags & RN_POLY_OUTLINE) return RS_KIND_LOOP;
  if (flags & RN_POLY_LINE_STRIP) return RS_KIND_STRIP;
  return RS_KIND_POLYGON;
}

void projectTile(SceneNode* node, Camera* c, ModelPolygon* const* list, int32_t count) {
  const TerrainTile* tile = trDrawingTileForLight();
  if (!tile) return;
  const float d = (float)c->objectDistance;
  for (int32_t k = 0; k < tile->vertexCount && k < TR_TILE_VERTICES; k++) gCache[k].done = 0;
  for (int32_t i = count - 1; i >= 0; i--) {
    const TileTriangle& tri = tile->triangles[list[i]->part & 3];
    if (tri.count < 3) continue;
    if (!beginRecord(2 * tri.count)) return;
    const uint32_t color = rsShadePolygon(tri.color, RN_POLY_SUNLIT, tri.normal, d * d, !(c->flags & CAM_MAP_MODE));
    uint16_t index[TR_TRIANGLE_VERTICES];
    for (int32_t k = 0; k < tri.count; k++) index[k] = tri.index[k];
    int32_t n = emitPolygon(c, index, tri.count, &tile->vertices[0][0], tile->vertexCount, true);
    endRecord(RS_KIND_POLYGON, n, pixelOf(color));
  }
  (void)node;
}

}  // namespace

VwSpanOverflow vwTakeSpanOverflow() {
  VwSpanOverflow o = gSpan.overflow;
  gSpan.overflow = VwSpanOverflow{};
  return o;
}

int32_t vwTakeSpanRecords(const int32_t** words) {
  const int32_t count = gSpan.records;
  if (words) *words = gSpan.words;
  gSpan.used = gSpan.records = 0;
  return count;
}

void vwUseSpanDrawing(int32_t on) {
  gSpan.on = on;
  gSpan.used = gSpan.records = 0;
  obSetShapeDrawer(on ? rsProjectPolygons : nullptr);
}

int32_t vwSpanDrawing() { return gSpan.on; }

uint32_t rsShadePolygon(uint32_t color, int32_t flags, const int16_t normal[3], float squaredDistance, bool lit) {
  float c[3];
  for (int k = 0; k < 3; k++) c[k] = (float)(color >> (8 * k) & 0xFF) / 255.0f;
  if (!lit) return pack(c);
  const LightFog* lf = rnGetLightFog();
  float d = 1.0f;
  if (flags & RN_POLY_SUNLIT) {
    const int32_t s = vwSecondOfDay();
    d = s >= RN_SUNLIT_FIRST && s <= RN_SUNLIT_LAST
            ? (normal[0] * gNodeSun[0] + normal[1] * gNodeSun[1] + normal[2] * gNodeSun[2]) / 16384.0f
            : 0.0f;
  }
  if (d < RN_MIN_LIGHT) d = RN_MIN_LIGHT;
  float fog = squaredDistance * lf->fogScale;
  fog = fog != fog ? 0.0f : fog > 1.0f ? 1.0f : fog < 0.0f ? 0.0f : fog;
  float out[3];
  for (int k = 0; k < 3; k++) {
    const float fogColor = (float)(lf->fogColor >> (8 * k) & 0xFF) / 255.0f;
    out[k] = c[k] * d * lf->lightColor[k] * (1.0f - fog) + fogColor * fog;
  }
  return pack(out);
}

void rsProjectPolygons(SceneNode* node, Camera* c) {
  ModelPolygon* const* list = obVisibleList();
  const int32_t count = obVisibleCount();
  if (!node || !c || count <= 0) return;
  if (node->flags & OB_NODE_HOOK_TEXTURE) {
    nodeSun(nullptr, gNodeSun);
    projectTile(node, c, list, count);
    return;
  }
  const SceneNode* top = c->top ? c->top : node;
  nodeSun(top, gNodeSun);
  const int32_t vertexCount = obVertexBlock(node) ? obVertexBlock(node)->count : 0;
  if (!c->vertices || vertexCount <= 0) return;
  for (int32_t k = 0; k < vertexCount && k < OB_MAX_NODE_VERTICES; k++) gCache[k].done = 0;
  const bool earth = top == gStandard.earth;
  const bool lit = !(top->flags & OB_NODE_UNLIT) && !(c->flags & CAM_MAP_MODE);
  const float d = (float)c->objectDistance;
  // The visible list runs back to front: walked backwards, front to back.
  for (int32_t i = count - 1; i >= 0; i--) {
    const ModelPolygon* p = list[i];
    const int32_t n = p->count > VW_SPAN_POLYGON_POINTS ? VW_SPAN_POLYGON_POINTS : (int32_t)p->count;
    if (n < 1 || !beginRecord(2 * n)) continue;
    uint32_t color = earth ? earthColor(p->part) : (p->shade ? p->shade : p->color) & 0xFFFFFF;
    if (!earth) color = rsShadePolygon(color, p->flags, p->normal, d * d, lit);
    const int32_t points = emitPolygon(c, obPolyIndices(p), n, c->vertices,
                                       vertexCount < OB_MAX_NODE_VERTICES ? vertexCount : OB_MAX_NODE_VERTICES, true);
    endRecord(kindOf(p->flags), points, pixelOf(color));
  }
}

namespace {

// A backdrop object at the camera, drawn as an object.
void drawAtCamera(SceneNode* node, Camera* c) {
  if (!node) return;
  node->position = c->position;
  node->flags &= ~OB_NODE_HIDDEN;
  obDrawObject(600000, c, node);
  node->flags |= OB_NODE_HIDDEN;
}

// The records of the view, nearest first: the reverse of their collection.
void insertCollected(RenderPort* port) {
  if (gSpan.records == 0) return;
  gSpan.words[gSpan.used] = 0;
  for (int32_t r = gSpan.records - 1; r >= 0; r--) {
    rnAddPortPolygon(gSpan.words + gSpan.starts[r], port);
    gSpan.words[gSpan.starts[r]] = 0;  // the end of the record before it
  }
  gSpan.used = gSpan.records = 0;
}

}  // namespace

void vwRenderViewSpans(int32_t view) {
  ViewRecord& v = gViews[view];
  Camera* c = v.camera;
  RenderPort* port = v.port;
  if (!port || !c) return;
  port->flags = c->flags;
  gSpan.used = gSpan.records = 0;
  memcpy(c->useMatrix, c->matrix, sizeof c->useMatrix);
  // Inserted first, in front of the world: the cockpit's fixed instruments
  // (horizon, gunsight), then the effects.
  if (view == 0 && (c->flags & CAM_COCKPIT)) ckDrawFixedInstruments(0);
  gSceneImports.drawParticleSprites(c);
  gSceneImports.drawTrackerSprites(c);
  if (c->flags & CAM_MAP_MODE) {
    trDrawHeightMap(c);
    if (c->flags & CAM_MAP_OBJECTS) trDrawMapLayer(c);
    mpDrawOverlay(c);
  } else if (view == 1) {
    if (v.target) obDrawObject(VW_PANEL_DISTANCE, c, v.target);
  } else {
    // Collected back to front as the 3D views paint them: the sea below the
    // horizon, the sky, the sun and clouds, then the world's layers.
    drawAtCamera(gStandard.earth, c);
    drawAtCamera(gStandard.sky, c);
    drawAtCamera(gStandard.sun, c);
    if (gSky.cloudsDrawn)
      for (SceneNode* cloud : gStandard.clouds)
        if (cloud) {
          cloud->flags &= ~OB_NODE_HIDDEN;
          obDrawObject(600000, c, cloud);
          cloud->flags |= OB_NODE_HIDDEN;
        }
    vwDrawWorldLayers(c);
  }
  insertCollected(port);
  // The background behind everything: the map picture, or the sky.
  const uint16_t background = (c->flags & CAM_MAP_MODE) ? 2 : coRgbToPixel(gSky.skyColor);
  rnPortFillRect(port, -1000, -1000, 1000, 1000, background);
  rsFinishView(port);
}
