// Cutting a node at sea level: every polygon of its private tree is rebuilt
// from the image's polygon, keeping the part above the plane, with the kept
// vertices and the crossing points appended to the private working array.
#include "scene/private_geometry.h"

#include <cmath>
#include <cstring>

namespace {

struct Clip {
  const int32_t* image;  // the image's vertices
  int32_t* work;         // the private working array
  int32_t used, capacity;
  bool level;            // the plane is horizontal in the node's frame
  int32_t a;             // its height then
  double normal[3], point[3];
};

// The crossing of the edge from p (at or above a) to q (below), with y = a.
void crossLevel(const int32_t* p, const int32_t* q, int32_t a, int32_t* out) {
  int64_t dy = (int64_t)q[1] - p[1];  // never 0: one end is below a, the other not
  out[0] = (int32_t)(p[0] + ((int64_t)a - p[1]) * ((int64_t)q[0] - p[0]) / dy);
  out[1] = a;
  out[2] = (int32_t)(p[2] + ((int64_t)a - p[1]) * ((int64_t)q[2] - p[2]) / dy);
}

double distance(const Clip& c, const int32_t* v) {
  double d = 0;
  for (int k = 0; k < 3; k++) d += c.normal[k] * (v[k] - c.point[k]);
  return std::trunc(d);
}

void crossPlane(const Clip& c, const int32_t* p, const int32_t* q, int32_t* out) {
  double num = 0, den = 0;
  for (int k = 0; k < 3; k++) {
    num += c.normal[k] * (c.point[k] - p[k]);
    den += c.normal[k] * ((double)q[k] - p[k]);
  }
  double t = den != 0 ? num / den : 1;
  for (int k = 0; k < 3; k++) out[k] = (int32_t)std::trunc(p[k] + ((double)q[k] - p[k]) * t);
}

// Appends the outline of the image polygon src that lies above the plane;
// returns the number of vertices appended.
int32_t clipOutline(Clip& c, const ModelPolygon* src, uint16_t* index) {
  int32_t n = src->count, made = 0;
  auto vertex = [&](int32_t k) { return c.image + 3 * (obPolyIndices(src)[k] & OB_INDEX_MASK); };
  auto append = [&](const int32_t* v) {
    memcpy(c.work + 3 * c.used, v, 12);
    index[made++] = (uint16_t)c.used++;
  };
  int32_t cut[3];
  for (int32_t i = 0; i < n; i++) {
    if (c.level) {
      // From the last vertex to the first, then in order.
      const int32_t* r = vertex(i == 0 ? n - 1 : i - 1);
      const int32_t* s = vertex(i);
      if (s[1] >= c.a) {
        if (r[1] < c.a) crossLevel(s, r, c.a, cut), append(cut);
        append(s);
      } else if (r[1] >= c.a) {
        crossLevel(r, s, c.a, cut), append(cut);
      }
    } else {
      // Backwards: the first vertex, the last, the last but one...
      const int32_t* b = vertex(i == 0 ? 0 : n - i);
      const int32_t* a = vertex(i == 0 ? 1 % n : (n - i + 1) % n);
      bool bAbove = distance(c, b) > 0, aAbove = distance(c, a) > 0;
      if (aAbove != bAbove) crossPlane(c, a, b, cut), append(cut);
      if (bAbove) append(b);
    }
  }
  return made;
}

// Rebuilds each polygon of the copy from its image polygon, walking both trees alike.
void rebuild(Clip& c, ModelPolygon* copy, const ModelPolygon* src) {
  for (; copy && src; copy = obPolyNext(copy), src = obPolyNext(src)) {
    rebuild(c, obPolyFront(copy), obPolyFront(src));
    rebuild(c, obPolyBack(copy), obPolyBack(src));
    // A polygon that might not fit keeps its previous state.
    if (src->count == 0 || c.used + 2 * src->count > c.capacity) continue;
    uint16_t* index = obPolyIndices(copy);
    int32_t made = clipOutline(c, src, index);
    if (made == 0) {
      // Nothing above: not drawn, its last vertex kept as a placeholder.
      const int32_t* last = c.image + 3 * (obPolyIndices(src)[src->count - 1] & OB_INDEX_MASK);
      memcpy(c.work + 3 * c.used, last, 12);
      index[0] = (uint16_t)c.used++;
    }
    copy->count = (uint16_t)made;
    memcpy(copy->normal, src->normal, sizeof copy->normal);
    copy->color = src->color;
    copy->shade = src->shade;
    copy->attribute = src->attribute;
  }
}

}  // namespace

void obClipAtSeaLevel(SceneNode* node) {
  if (!obCopyPolygonTree(node)) return;
  VertexBlock* block = obVertexBlock(node);
  Clip c = {};
  c.image = obImageVertices(node);
  c.work = obWorkVertices(node);
  c.capacity = obPrivateVertexCapacity(node);
  WorldVector normal = {0, 0x3FFF, 0}, point = {0, -node->position.y, 0};
  if (OrientationRecord* r = obOrientation(node)) {
    obToLocal(&normal, &normal, &r->angles);
    obToLocal(&point, &point, &r->angles);
    c.level = false;
  } else {
    c.level = true;
  }
  c.a = point.y;
  c.normal[0] = normal.x, c.normal[1] = normal.y, c.normal[2] = normal.z;
  c.point[0] = point.x, c.point[1] = point.y, c.point[2] = point.z;
  rebuild(c, obPolygonTree(node), obImageTree(node));
  block->workCount = (int16_t)c.used;
}
