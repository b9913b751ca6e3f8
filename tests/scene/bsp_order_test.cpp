// The polygon trees the compiler builds, walked back to front as drawing
// does, never draw a polygon after one that lies in front of it.
#include "model_support.h"
#include "scene/model.h"

#include <cmath>
#include <vector>

namespace {

struct V {
  double x, y, z;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator*(V a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

struct Poly {
  std::vector<V> points;
  V normal;
};

Poly polyOf(const SceneNode* n, const ModelPolygon* p) {
  Poly out;
  const int32_t* v = obWorkVertices(n);
  for (int i = 0; i < p->count; i++) {
    const int32_t* q = v + 3 * (obPolyIndices(p)[i] & OB_INDEX_MASK);
    out.points.push_back({(double)q[0], (double)q[1], (double)q[2]});
  }
  out.normal = {p->normal[0] / 16384.0, p->normal[1] / 16384.0, p->normal[2] / 16384.0};
  return out;
}

// Back to front from the eye: the far side of each plane first.
void drawOrder(const SceneNode* n, const ModelPolygon* p, V eye, std::vector<Poly>* out) {
  if (!p) return;
  Poly here = polyOf(n, p);
  bool inFront = dot(here.normal, eye - here.points[0]) > 0;
  drawOrder(n, inFront ? obPolyBack(p) : obPolyFront(p), eye, out);
  for (const ModelPolygon* q = p; q; q = obPolyNext(q)) out->push_back(polyOf(n, q));
  drawOrder(n, inFront ? obPolyFront(p) : obPolyBack(p), eye, out);
}

// The point lies inside the convex polygon, more than a unit from its edges.
bool strictlyInside(const Poly& a, V q) {
  size_t k = a.points.size();
  for (size_t i = 0; i < k; i++) {
    V e = a.points[(i + 1) % k] - a.points[i];
    V inward = cross(a.normal, e);
    double len = std::sqrt(dot(inward, inward));
    if (len == 0 || dot(inward, q - a.points[i]) / len < 1.0) return false;
  }
  return true;
}

// a lies between the eye and some point of b.
bool hides(const Poly& a, const Poly& b, V eye) {
  V centre = {0, 0, 0};
  for (V p : b.points) centre = centre + p;
  centre = centre * (1.0 / b.points.size());
  std::vector<V> samples = {centre};
  for (V p : b.points) samples.push_back(centre + (p - centre) * 0.9);
  for (V s : samples) {
    V ray = s - eye;
    double across = dot(a.normal, ray);
    if (std::fabs(across) < 1e-9) continue;
    double t = dot(a.normal, a.points[0] - eye) / across;
    if (t <= 0 || t >= 0.999) continue;
    if (strictlyInside(a, eye + ray * t)) return true;
  }
  return false;
}

// Every polygon of a front subtree lies on the front side of the plane, every
// polygon of a back subtree on the back side.
void checkSides(const SceneNode* n, const ModelPolygon* p) {
  if (!p) return;
  Poly plane = polyOf(n, p);
  for (int side = 0; side < 2; side++) {
    std::vector<Poly> below;
    drawOrder(n, side ? obPolyFront(p) : obPolyBack(p), {0, 0, 0}, &below);
    for (const Poly& q : below)
      for (V v : q.points) {
        double d = dot(plane.normal, v - plane.points[0]);
        if (side) EXPECT_GT(d, -1.0);
        else EXPECT_LT(d, 1.0);
      }
  }
  checkSides(n, obPolyFront(p));
  checkSides(n, obPolyBack(p));
}

TEST(BspOrder, NothingIsDrawnBehindWhatItHides) {
  for (const char* file : {"lshape.txt", "plane.txt", "cube.txt"}) {
    SCOPED_TRACE(file);
    SceneModel* m = convertText(modelSource(file), "BSP");
    ASSERT_NE(m, nullptr);
    SceneNode* n = obFirstNode(m);
    checkSides(n, obPolygonTree(n));
    std::vector<V> eyes = {{500, 150, 500}, {250, 320, 250}, {100, -50, 900}};  // in the L's notch, just above, below
    for (double height : {-800.0, 150.0, 1200.0})
      for (int k = 0; k < 24; k++) {
        double a = k * 6.283185307179586 / 24;
        eyes.push_back({300 + 2500 * std::cos(a), height, 300 + 2500 * std::sin(a)});
      }
    int hidden = 0;
    for (V eye : eyes) {
      std::vector<Poly> order;
      drawOrder(n, obPolygonTree(n), eye, &order);
      for (size_t i = 0; i < order.size(); i++)
        for (size_t j = i + 1; j < order.size(); j++) {
          EXPECT_FALSE(hides(order[i], order[j], eye)) << "eye " << eye.x << " " << eye.y << " " << eye.z;
          hidden += hides(order[j], order[i], eye);
        }
    }
    EXPECT_GT(hidden, 0);  // the test sees hiding at all
    obFreeObject(m);
  }
}

}  // namespace
