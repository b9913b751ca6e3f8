/*
 * Turns a list of polygons into a binary tree stored in a flat vector, with indices as links. Each
 * step of build picks one polygon's plane, keeps the polygons lying on it as a chain, and sorts
 * the rest to its front or back, cutting those that cross it. The two sides are then built the
 * same way.
 */
#include "bsp.h"

#include "geometry.h"

namespace {

// Half-width of the band in which a corner counts as lying on a plane.
const double kOnPlane = 0.5;  // world units

enum Side { ON, FRONT, BACK, SPANNING };

struct Plane {
  McPoint normal;
  double offset;
  double distance(McPoint p) const { return dot(normal, p) - offset; }
};

// The offset comes from the average of the corners, so a slightly uneven polygon gets a plane
// through its middle.
Plane planeOf(const McPolygon& p) {
  McPoint c = {0, 0, 0};
  for (const McPoint& q : p.points) c = c + q;
  c = c * (1.0 / p.points.size());
  return {p.normal, dot(p.normal, c)};
}

Side classify(const Plane& plane, const McPolygon& p) {
  bool front = false, back = false;
  for (const McPoint& q : p.points) {
    double d = plane.distance(q);
    if (d > kOnPlane) front = true;
    if (d < -kOnPlane) back = true;
  }
  return front ? (back ? SPANNING : FRONT) : (back ? BACK : ON);
}

// A piece is kept when it still has an area once its corners are rounded.
bool worthKeeping(const std::vector<McPoint>& points) {
  if (points.size() < 3) return false;
  std::vector<McPoint> rounded;
  for (const McPoint& q : points) rounded.push_back({std::round(q.x), std::round(q.y), std::round(q.z)});
  return length(mcNewellNormal(rounded)) > 1.0;
}

void split(const Plane& plane, const McPolygon& p, std::vector<McPolygon>* front, std::vector<McPolygon>* back) {
  McPolygon f = p, b = p;
  f.points.clear();
  b.points.clear();
  size_t n = p.points.size();
  for (size_t i = 0; i < n; i++) {
    McPoint a = p.points[i], c = p.points[(i + 1) % n];
    double da = plane.distance(a), dc = plane.distance(c);
    // A corner inside the band goes to both pieces, so no crossing point is needed there.
    if (da >= -kOnPlane) f.points.push_back(a);
    if (da <= kOnPlane) b.points.push_back(a);
    if ((da > kOnPlane && dc < -kOnPlane) || (da < -kOnPlane && dc > kOnPlane)) {
      // With da = 3 and dc = -1 the cut lies 3/4 of the way from a to c. It is rounded once, so
      // both pieces share the same corner.
      McPoint x = a + (c - a) * (da / (da - dc));
      x = {std::round(x.x), std::round(x.y), std::round(x.z)};
      f.points.push_back(x);
      b.points.push_back(x);
    }
  }
  if (worthKeeping(f.points)) front->push_back(f);
  if (worthKeeping(b.points)) back->push_back(b);
}

int build(std::vector<McPolygon> list, std::vector<McTreePolygon>* tree) {
  if (list.empty()) return -1;
  // The splitter that cuts the fewest others; the first of equals.
  size_t best = 0, bestCuts = SIZE_MAX;
  // Stops early once a plane cuts nothing, as none can do better.
  for (size_t i = 0; i < list.size() && bestCuts; i++) {
    Plane plane = planeOf(list[i]);
    size_t cuts = 0;
    for (size_t j = 0; j < list.size(); j++)
      if (j != i && classify(plane, list[j]) == SPANNING) cuts++;
    if (cuts < bestCuts) best = i, bestCuts = cuts;
  }
  Plane plane = planeOf(list[best]);
  std::vector<McPolygon> front, back, on;
  // The splitter leaves the list here and each other polygon adds at most one piece to a side, so
  // the lists shrink at every level and the recursion ends.
  on.push_back(list[best]);
  for (size_t j = 0; j < list.size(); j++) {
    if (j == best) continue;
    switch (classify(plane, list[j])) {
      case ON: on.push_back(list[j]); break;  // either facing: both lie on the plane
      case FRONT: front.push_back(list[j]); break;
      case BACK: back.push_back(list[j]); break;
      case SPANNING: split(plane, list[j], &front, &back); break;
    }
  }
  int root = (int)tree->size();
  for (size_t k = 0; k < on.size(); k++) {
    McTreePolygon t;
    t.polygon = on[k];
    t.next = k + 1 < on.size() ? root + (int)k + 1 : -1;
    tree->push_back(t);
  }
  // The recursion appends to the vector and may move its storage, so the links are set afterwards
  // through the index.
  int f = build(front, tree);
  int b = build(back, tree);
  (*tree)[root].front = f;
  (*tree)[root].back = b;
  return root;
}

}  // namespace

int mcBuildTree(const std::vector<McPolygon>& polygons, std::vector<McTreePolygon>* tree) {
  return build(polygons, tree);
}

// Polygons on a next chain carry no subtrees of their own, so that link need not be followed.
int mcTreeDepth(const std::vector<McTreePolygon>& tree, int root) {
  if (root < 0) return 0;
  return 1 + std::max(mcTreeDepth(tree, tree[root].front), mcTreeDepth(tree, tree[root].back));
}
