/*
 * Finds the surface under a point and the place where a segment meets an object or the terrain. A
 * surface query clears gHitState, then lets the object lists and the terrain compete:
 * gHitState.height holds the height found so far, which later candidates are compared with. A
 * point found inside an object ends the query at once. Segment queries leave gHitState alone; the
 * object one moves the segment into the node's frame, walks the polygon tree and puts the crossing
 * in gSegmentHit. The results are shared globals, so a new surface query overwrites the last
 * answer.
 */
#include "scene/height.h"

#include "scene/grid.h"
#include "scene/terrain_map.h"

#include <cmath>
#include <cstdlib>
#include <utility>

HitState gHitState = {OB_NO_HEIGHT, 0, nullptr, nullptr};
SegmentHit gSegmentHit;

namespace {

const SceneNode* gSkip;

// Polygons with the ground-test flag whose outline holds the point, in the
// node's frame: the lowest above it (and how many are above) and the highest
// at or below it.
struct PlaneSearch {
  WorldVector p;  // relative to the node
  // The two heights are in the node's frame and mean something only once the matching polygon
  // pointer is set.
  int32_t above, aboveHeight, belowHeight;
  ModelPolygon *abovePolygon, *belowPolygon;
  const int32_t* vertices;
  int32_t vertexCount;
};

const int32_t* vertexOf(const PlaneSearch& s, const ModelPolygon* poly, int32_t k) {
  int32_t i = obPolyIndices(poly)[k] & OB_INDEX_MASK;
  return i < s.vertexCount ? s.vertices + 3 * i : nullptr;
}

// Even-odd test of a ray from the point toward +x, in the x-z projection.
bool outlineHolds(const PlaneSearch& s, const ModelPolygon* poly) {
  int32_t n = poly->count;
  bool inside = false;
  for (int32_t k = 0; k < n; k++) {
    const int32_t* a = vertexOf(s, poly, k);
    const int32_t* b = vertexOf(s, poly, k == 0 ? n - 1 : k - 1);
    if (!a || !b) return false;
    // An end exactly at p.z counts as not below, so a vertex shared by two edges is not crossed
    // twice. For the square (0,0) to (10,10) and the point (5,5), the edge at x = 10 toggles and
    // the edge at x = 0 does not, which leaves inside true.
    bool aBelow = a[2] < s.p.z, bBelow = b[2] < s.p.z;
    if (aBelow == bBelow) continue;
    bool aRight = a[0] >= s.p.x, bRight = b[0] >= s.p.x;
    if (aRight && bRight) {
      inside = !inside;
    } else if (aRight != bRight) {
      int64_t ex = (int64_t)b[0] - a[0], ez = (int64_t)b[2] - a[2];
      int64_t cross = ex * ((int64_t)s.p.z - a[2]) - ez * ((int64_t)s.p.x - a[0]);
      // Matching signs of cross and ez mean the edge meets the ray to the right of the point; a
      // point exactly on the edge does not toggle.
      if ((cross > 0) == (ez > 0) && cross != 0) inside = !inside;
    }
  }
  return inside;
}

void testPlanes(PlaneSearch& s, ModelPolygon* poly) {
  for (; poly; poly = obPolyFront(poly)) {
    testPlanes(s, obPolyBack(poly));
    // A vertical plane gives no height.
    if (!(poly->flags & OB_POLY_GROUND_TEST) || poly->count == 0 || poly->normal[1] == 0) continue;
    if (!outlineHolds(s, poly)) continue;
    // outlineHolds has refused any outline with an index past vertexCount, so v is not null here.
    const int32_t* v = vertexOf(s, poly, 0);
    // Solves the plane through v for y at the point. With normal x 7000, y 14000, z 0, v at (0,
    // 100, 0) and p.x = 20, the slope term is -20 * 7000 / 14000 = -10, so h is 90.
    int64_t slope = ((int64_t)v[2] - s.p.z) * poly->normal[2] + ((int64_t)v[0] - s.p.x) * poly->normal[0];
    int64_t h = v[1] + slope / poly->normal[1];
    if (h > INT32_MAX || h < INT32_MIN) continue;
    if (h > s.p.y) {
      s.above++;
      if (!s.abovePolygon || h < s.aboveHeight) s.aboveHeight = (int32_t)h, s.abovePolygon = poly;
    } else if (!s.belowPolygon || h > s.belowHeight) {
      s.belowHeight = (int32_t)h, s.belowPolygon = poly;
    }
  }
}

void take(SceneNode* node, int32_t height, const ModelPolygon* poly) {
  gHitState.height = height;
  gHitState.node = node;
  gHitState.kind = poly->part;
  gHitState.normal = poly->normal;
}

// INSIDE ends the whole query; GO_ON lets it continue, even when a surface was taken.
enum ListResult { GO_ON, INSIDE };

ListResult testList(int32_t list, const WorldVector* point) {
  for (int32_t e = obListHead(list); e; e = obListNext(e)) {
    SceneNode* n = obListNode(e);
    ModelPolygon* root = obPolygonTree(n);
    if (n == gSkip || !root || (n->flags & (OB_NODE_HIDDEN | OB_NODE_AIRCRAFT))) continue;
    int64_t dx = (int64_t)n->position.x - point->x, dz = (int64_t)n->position.z - point->z;
    if (std::llabs(dx) > n->radius || std::llabs(dz) > n->radius) continue;
    if (n->flags & OB_NODE_BOX) {
      // A box node uses its radius as half height and its root polygon only for kind and normal.
      // At y 100 with radius 30 it spans 70 to 130: a point at 90 gets 130 and INSIDE, a point at
      // 150 gets 130 and the search goes on. It is the bottom, not the top, that must exceed the
      // height found so far.
      int64_t bottom = (int64_t)n->position.y - n->radius, top = (int64_t)n->position.y + n->radius;
      if (point->y > bottom && bottom > gHitState.height && top <= INT32_MAX) {
        take(n, (int32_t)top, root);
        if (point->y < top) return INSIDE;
      }
      continue;
    }
    PlaneSearch s = {};
    s.p = {point->x - n->position.x, point->y - n->position.y, point->z - n->position.z};
    if (OrientationRecord* r = obOrientation(n)) obToLocal(&s.p, &s.p, &r->angles);
    VertexBlock* block = obVertexBlock(n);
    s.vertices = obWorkVertices(n);
    s.vertexCount = block ? block->workCount : 0;
    if (!s.vertices) continue;
    testPlanes(s, root);
    // An odd number of planes overhead means the point is within a closed shape: between floor and
    // roof there is one, below both there are two. The nearest plane overhead then wins whatever
    // height was found before.
    if (s.above & 1) {
      take(n, n->position.y + s.aboveHeight, s.abovePolygon);
      return INSIDE;
    }
    if (s.belowPolygon && (int64_t)n->position.y + s.belowHeight >= gHitState.height) {
      take(n, n->position.y + s.belowHeight, s.belowPolygon);
      if (n->kind < OB_KIND_FIRST_SOLID) break;  // a flat node ends this list
    }
  }
  return GO_ON;
}

void testTerrain(const WorldVector* point) {
  if (!trHasMaps()) return;
  int32_t cell = trCellIndex(point->x, point->z);
  int32_t t = trTriangleOf(point->x, point->z);
  const int16_t* n = gTerrainNormals + 3 * (4 * cell + t);
  int32_t fx = point->x & (TR_CELL_SIZE - 1), fz = point->z & (TR_CELL_SIZE - 1);
  // The slope is measured from the cell's centre, whose height is the map code. Offsets are
  // quartered and the quotient multiplied by 4, so this part is a multiple of 4: 400 units from
  // the centre with normal x 4000 and y 16000 gives 100 * 4000 / 16000 = 25, then 100.
  int64_t slope = (int64_t)((TR_HALF_CELL - fz) >> 2) * n[2] + (int64_t)((TR_HALF_CELL - fx) >> 2) * n[0];
  int32_t h = trCodeHeight(gTerrainMap[4 * cell + 1]) + (n[1] ? (int32_t)(4 * (slope / n[1])) : 0);
  // On a tie the object already found keeps the result.
  if (h <= gHitState.height) return;
  gHitState.normal = n;
  gHitState.node = nullptr;
  if (h < 0) {
    gHitState.height = 0;
    gHitState.kind = OB_SURFACE_WATER;
  } else {
    gHitState.height = h;
    gHitState.kind = gTerrainMap[4 * cell + 3] >> 4;
  }
}

// The 2 x 2 cross products of every edge with the point, in the plane of the
// two axes other than the normal's largest component, share one sign.
bool polygonHolds(const ModelPolygon* poly, const int32_t* vertices, int32_t vertexCount, const double* p) {
  int ax = std::abs(poly->normal[0]), ay = std::abs(poly->normal[1]), az = std::abs(poly->normal[2]);
  int u = 1, v = 2;  // y-z
  // Dropping the axis of the largest normal component keeps the projected outline from collapsing
  // into a line.
  if (az > ax && az > ay) u = 0, v = 1;
  else if (ay > ax) u = 0, v = 2;
  int sign = 0;
  for (int32_t k = 0; k < poly->count; k++) {
    int32_t i = obPolyIndices(poly)[k] & OB_INDEX_MASK;
    int32_t j = obPolyIndices(poly)[(k + 1) % poly->count] & OB_INDEX_MASK;
    if (i >= vertexCount || j >= vertexCount) return false;
    const int32_t *a = vertices + 3 * i, *b = vertices + 3 * j;
    double cross = ((double)b[u] - a[u]) * (p[v] - a[v]) - ((double)b[v] - a[v]) * (p[u] - a[u]);
    int s = (cross > 0) - (cross < 0);
    // A point on an edge's line decides nothing, so the border counts as inside.
    if (s == 0) continue;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

struct SegmentSearch {
  double first[3], second[3];
  const int32_t* vertices;
  int32_t vertexCount;
  double point[3];
};

// Post-order: front subtree, back subtree, then the polygon.
ModelPolygon* segmentWalk(SegmentSearch& s, ModelPolygon* poly) {
  if (!poly) return nullptr;
  if (ModelPolygon* hit = segmentWalk(s, obPolyFront(poly))) return hit;
  if (ModelPolygon* hit = segmentWalk(s, obPolyBack(poly))) return hit;
  if ((poly->flags & (OB_POLY_NO_HIT_A | OB_POLY_NO_HIT_B)) || poly->count == 0) return nullptr;
  int32_t q0 = obPolyIndices(poly)[0] & OB_INDEX_MASK;
  if (q0 >= s.vertexCount) return nullptr;
  const int32_t* q = s.vertices + 3 * q0;
  double n[3] = {(double)poly->normal[0], (double)poly->normal[1], (double)poly->normal[2]};
  // t runs from second (0) to first (1). For a plane at y = 10 facing up, second at 30 and first
  // at -10, num is -20 and den -40 in units of the normal, so t is 0.5 and y is 10. With the ends
  // swapped num is positive and the polygon is refused.
  double num = 0, den = 0;
  for (int k = 0; k < 3; k++) {
    num += n[k] * ((double)q[k] - s.second[k]);
    den += n[k] * (s.first[k] - s.second[k]);
  }
  if (num > 0 || den == 0) return nullptr;
  double t = num / den;
  if (!(t >= 0 && t <= 1)) return nullptr;
  double p[3];
  for (int k = 0; k < 3; k++) p[k] = std::trunc(s.second[k] + (s.first[k] - s.second[k]) * t);
  if (!polygonHolds(poly, s.vertices, s.vertexCount, p)) return nullptr;
  for (int k = 0; k < 3; k++) s.point[k] = p[k];
  return poly;
}

}  // namespace

void obClearHitState() { gHitState = {OB_NO_HEIGHT, 0, nullptr, nullptr}; }

uint16_t obSurfaceHeightEx(const WorldVector* point, const SceneNode* skip, int32_t) {
  obClearHitState();
  gSkip = skip;
  if (testList(OB_LIST_FREE, point) == INSIDE) return gHitState.kind;
  if (testList(obGridCell(point->x, point->z), point) == INSIDE) return gHitState.kind;
  testTerrain(point);
  // Nodes of the water list compete with the sea's height 0, so they are tried only after the
  // terrain has reported water.
  if (gHitState.kind == OB_SURFACE_WATER) testList(OB_LIST_WATER, point);
  return gHitState.kind;
}

uint16_t obSurfaceHeight(const WorldVector* point, const SceneNode* skip) {
  return obSurfaceHeightEx(point, skip, 0);
}

int32_t obGroundHeight(const WorldVector* point) {
  obClearHitState();
  testTerrain(point);
  return gHitState.height;
}

uint16_t obSetPositionOnGround(SceneNode* node, const WorldVector* point) {
  // obGroundHeight also leaves the surface kind in gHitState, which is returned below. Without a
  // terrain map y becomes OB_NO_HEIGHT and the kind is 0.
  node->position = {point->x, obGroundHeight(point), point->z};
  return gHitState.kind;
}

ModelPolygon* obSegmentHitObject(SceneNode* node, const WorldVector* first, const WorldVector* second) {
  WorldVector a = {first->x - node->position.x, first->y - node->position.y, first->z - node->position.z};
  WorldVector b = {second->x - node->position.x, second->y - node->position.y, second->z - node->position.z};
  OrientationRecord* r = obOrientation(node);
  if (r) {
    obToLocal(&a, &a, &r->angles);
    obToLocal(&b, &b, &r->angles);
  }
  VertexBlock* block = obVertexBlock(node);
  SegmentSearch s = {{(double)a.x, (double)a.y, (double)a.z}, {(double)b.x, (double)b.y, (double)b.z},
                     obWorkVertices(node), block ? block->workCount : 0, {}};
  if (!s.vertices) return nullptr;
  ModelPolygon* hit = segmentWalk(s, obPolygonTree(node));
  if (!hit) return nullptr;
  WorldVector p = {(int32_t)s.point[0], (int32_t)s.point[1], (int32_t)s.point[2]};
  // The reverse of the way in: turn first, then add the node's position. On a miss gSegmentHit
  // keeps its old value.
  if (r) obToWorld(&p, &p, &r->angles);
  gSegmentHit.point = {p.x + node->position.x, p.y + node->position.y, p.z + node->position.z};
  return hit;
}

int obSegmentHitTerrain(WorldVector* out, const WorldVector* first, const WorldVector* second) {
  if (!trHasMaps()) return 0;
  int32_t c0 = first->x >> TR_CELL_SHIFT, c1 = second->x >> TR_CELL_SHIFT;
  int32_t r0 = first->z >> TR_CELL_SHIFT, r1 = second->z >> TR_CELL_SHIFT;
  if (c0 > c1) std::swap(c0, c1);
  if (r0 > r1) std::swap(r0, r1);
  double d[3] = {(double)second->x - first->x, (double)second->y - first->y, (double)second->z - first->z};
  // Cells are scanned by rising column and row, not along the segment, so the first match need not
  // be the one nearest to first.
  for (int32_t cx = c0; cx <= c1; cx++) {
    for (int32_t cz = r0; cz <= r1; cz++) {
      int32_t cell = ((cx & 0xFF) << 8) | (cz & 0xFF);
      double centreX = (double)cx * TR_CELL_SIZE + TR_HALF_CELL, centreZ = (double)cz * TR_CELL_SIZE + TR_HALF_CELL;
      double centreY = trCodeHeight(gTerrainMap[4 * cell + 1]);
      for (int32_t t = 0; t < 4; t++) {
        const int16_t* n = gTerrainNormals + 3 * (4 * cell + t);
        double nd = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
        if (nd == 0) continue;
        // The centre lies on all four triangle planes, so it serves as the known point of each.
        // For a flat triangle at 100, first at 300 and second at -100, k is -200 / -400 = 0.5.
        double k = (n[1] * (centreY - first->y) + n[2] * (centreZ - first->z) + n[0] * (centreX - first->x)) / nd;
        double p[3] = {std::trunc(first->x + d[0] * k), std::trunc(first->y + d[1] * k), std::trunc(first->z + d[2] * k)};
        // Written as a negated test so that a NaN is skipped too, before the casts to int32_t.
        if (!(std::fabs(p[0]) < 2147483648.0 && std::fabs(p[1]) < 2147483648.0 && std::fabs(p[2]) < 2147483648.0))
          continue;
        WorldVector v = {(int32_t)p[0], (int32_t)p[1], (int32_t)p[2]};
        // The planes are endless; the point counts only if it falls in the very cell and triangle
        // the plane came from.
        if ((v.x >> TR_CELL_SHIFT) != cx || (v.z >> TR_CELL_SHIFT) != cz || trTriangleOf(v.x, v.z) != t) continue;
        *out = v;
        return 1;
      }
    }
  }
  return 0;
}
