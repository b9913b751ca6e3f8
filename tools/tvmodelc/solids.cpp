/*
 * Turns boxes, wedges, prisms, cylinders and single polygons into flat polygons with unit normals
 * and appends them to a node. Boxes and wedges go through addConvex, which finds the outside from
 * the solid's centre; a cylinder becomes a prism, whose caps and walls are given their outward
 * direction explicitly. Both ways end in addFace, which computes the normal and turns the corner
 * order to match. New faces are gathered in a local list and reach the node only when all have
 * succeeded, so a failure leaves the node unchanged.
 */
#include "solids.h"

#include "geometry.h"

namespace {

const double kFlat = 0.5;  // world units: points closer than this to a plane lie on it

// Appends a face whose normal is turned towards outward (when outward is not zero).
bool addFace(std::vector<McPolygon>* faces, std::vector<McPoint> points, McPoint outward, const McPolygon& tmpl,
             std::string* error) {
  McPoint n = mcNewellNormal(points);
  double len = length(n);
  // Has to come before the division by len. The Newell normal is twice the polygon's area long, so
  // this refuses repeated points and corners that all lie on one line.
  if (len < 1e-6) {
    *error = "a polygon of size 0";
    return false;
  }
  n = n * (1 / len);
  // The corners are reversed together with the normal, so that their order keeps agreeing with the
  // side the normal points to. A zero outward gives a dot product of 0 and keeps the order as
  // given.
  if (dot(n, outward) < 0) {
    std::vector<McPoint> reversed(points.rbegin(), points.rend());
    points = reversed;
    n = n * -1;
  }
  McPolygon p = tmpl;
  p.points = points;
  p.normal = n;
  faces->push_back(p);
  return true;
}

// The plain average of the points, which must not be empty.
McPoint centroid(const std::vector<McPoint>& points) {
  McPoint c = {0, 0, 0};
  for (const McPoint& p : points) c = c + p;
  return c * (1.0 / points.size());
}

// Adds the faces of a convex solid, each turned away from the solid's centre.
bool addConvex(McNode* node, const std::vector<std::vector<McPoint>>& faces, const McPolygon& tmpl,
               std::string* error) {
  // A corner shared by several faces is counted once for each. That shifts the average but keeps
  // it inside a convex solid, which is enough for centroid(f) - c to point outwards.
  std::vector<McPoint> all;
  for (const auto& f : faces) all.insert(all.end(), f.begin(), f.end());
  McPoint c = centroid(all);
  std::vector<McPolygon> out;
  for (const auto& f : faces)
    if (!addFace(&out, f, centroid(f) - c, tmpl, error)) return false;
  node->polygons.insert(node->polygons.end(), out.begin(), out.end());
  return true;
}

// Twice the signed area of an (x, z) outline.
double outlineArea(const std::vector<McPoint>& o) {
  // Positive when the outline turns from +x towards +z. The corners (0,0), (4,0), (4,3), (0,3)
  // give 0 + 12 + 12 + 0 = 24, twice the area of 12; in reverse order they give -24.
  double a = 0;
  for (size_t i = 0; i < o.size(); i++) {
    const McPoint &p = o[i], &q = o[(i + 1) % o.size()];
    a += p.x * q.z - q.x * p.z;
  }
  return a;
}

// Expects a, b, c in the order of positive area. A point exactly on an edge counts as outside.
bool insideTriangle(McPoint p, McPoint a, McPoint b, McPoint c) {
  auto side = [](McPoint u, McPoint v, McPoint w) { return (v.x - u.x) * (w.z - u.z) - (v.z - u.z) * (w.x - u.x); };
  return side(a, b, p) > 0 && side(b, c, p) > 0 && side(c, a, p) > 0;
}

// Ear clipping of a simple outline of positive area into triangles (indices).
bool triangulate(const std::vector<McPoint>& o, std::vector<int>* triangles) {
  std::vector<int> left;
  for (size_t i = 0; i < o.size(); i++) left.push_back((int)i);
  // Each round cuts off one corner, so n corners become n - 2 triangles: an L-shaped outline of 6
  // gives 4.
  while (left.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < left.size() && !cut; i++) {
      int a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
      double turn = (o[b].x - o[a].x) * (o[c].z - o[a].z) - (o[b].z - o[a].z) * (o[c].x - o[a].x);
      // A corner that bends inwards or runs straight on cannot be an ear.
      if (turn <= 0) continue;
      bool empty = true;
      for (int k : left)
        if (k != a && k != b && k != c && insideTriangle(o[k], o[a], o[b], o[c])) empty = false;
      if (!empty) continue;
      triangles->insert(triangles->end(), {a, b, c});
      // Only the tip b goes; a and c become neighbours, and the search starts again on the smaller
      // outline.
      left.erase(left.begin() + (long)i);
      cut = true;
    }
    if (!cut) return false;
  }
  triangles->insert(triangles->end(), left.begin(), left.end());
  return true;
}

// Needs an outline of positive area, since a clockwise one would turn negative at its corners.
// Corners in a straight line turn by 0 and are allowed.
bool convexOutline(const std::vector<McPoint>& o) {
  for (size_t i = 0; i < o.size(); i++) {
    const McPoint &a = o[i], &b = o[(i + 1) % o.size()], &c = o[(i + 2) % o.size()];
    if ((b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x) < 0) return false;
  }
  return true;
}

}  // namespace

// Sums over all edges, so the result does not hang on three corners that may lie in a line. The
// unit square (0,0,0), (1,0,0), (1,0,1), (0,0,1) gives (0, -2, 0).
McPoint mcNewellNormal(const std::vector<McPoint>& points) {
  McPoint n = {0, 0, 0};
  for (size_t i = 0; i < points.size(); i++) {
    const McPoint &p = points[i], &q = points[(i + 1) % points.size()];
    n.x += (p.y - q.y) * (p.z + q.z);
    n.y += (p.z - q.z) * (p.x + q.x);
    n.z += (p.x - q.x) * (p.y + q.y);
  }
  return n;  // on the same side as (p1 - p0) x (p2 - p0)
}

bool mcAddBox(McNode* node, McPoint a, McPoint b, const McPolygon& tmpl, std::string* error) {
  McPoint v[8];
  // Bits 0, 1 and 2 of i pick b's x, y and z over a's: v[5] is (b.x, a.y, b.z). The face lists
  // below only have to go round each face; addFace settles the direction, so a and b may be any
  // two opposite corners.
  for (int i = 0; i < 8; i++) v[i] = {i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z};
  return addConvex(node,
                   {{v[0], v[1], v[3], v[2]}, {v[4], v[5], v[7], v[6]}, {v[0], v[1], v[5], v[4]},
                    {v[2], v[3], v[7], v[6]}, {v[0], v[2], v[6], v[4]}, {v[1], v[3], v[7], v[5]}},
                   tmpl, error);
}

bool mcAddWedge(McNode* node, McPoint a, McPoint b, const McPolygon& tmpl, std::string* error) {
  McPoint b0 = {a.x, a.y, a.z}, b1 = {b.x, a.y, a.z}, b2 = {b.x, a.y, b.z}, b3 = {a.x, a.y, b.z};
  McPoint t0 = {a.x, b.y, a.z}, t1 = {b.x, b.y, a.z};
  return addConvex(node, {{b0, b1, b2, b3}, {b0, b1, t1, t0}, {t0, t1, b2, b3}, {b0, t0, b3}, {b1, t1, b2}}, tmpl,
                   error);
}

bool mcAddPrism(McNode* node, double y0, double y1, const std::vector<McPoint>& outline, const McPolygon& tmpl,
                std::string* error) {
  if (outline.size() < 3) {
    *error = "a prism needs at least 3 corners";
    return false;
  }
  std::vector<McPoint> o = outline;
  double area = outlineArea(o);
  if (area < 0) {
    // Brings the outline into the order of positive area that convexOutline, triangulate and the
    // outward formula of the walls rely on.
    o.assign(outline.rbegin(), outline.rend());
    area = -area;
  }
  if (area < 1e-6 || y0 == y1) {
    *error = "a polygon of size 0";
    return false;
  }
  double low = std::min(y0, y1), high = std::max(y0, y1);
  std::vector<McPolygon> out;
  std::vector<std::vector<McPoint>> caps;
  if (convexOutline(o)) {
    caps.push_back(o);
  } else {
    std::vector<int> tri;
    if (!triangulate(o, &tri)) {
      *error = "the prism's outline crosses itself";
      return false;
    }
    for (size_t i = 0; i < tri.size(); i += 3) caps.push_back({o[tri[i]], o[tri[i + 1]], o[tri[i + 2]]});
  }
  for (const auto& cap : caps) {
    std::vector<McPoint> bottom, top;
    for (const McPoint& p : cap) {
      bottom.push_back({p.x, low, p.z});
      top.push_back({p.x, high, p.z});
    }
    if (!addFace(&out, bottom, {0, -1, 0}, tmpl, error) || !addFace(&out, top, {0, 1, 0}, tmpl, error)) return false;
  }
  // The walls follow the outline and not the caps, so the cuts between cap triangles get no wall.
  // A corner repeated in a row makes a wall of size 0, which refuses the whole prism.
  for (size_t i = 0; i < o.size(); i++) {
    const McPoint &p = o[i], &q = o[(i + 1) % o.size()];
    McPoint outward = {q.z - p.z, 0, -(q.x - p.x)};  // right of the edge of an anticlockwise outline
    if (!addFace(&out, {{p.x, low, p.z}, {q.x, low, q.z}, {q.x, high, q.z}, {p.x, high, p.z}}, outward, tmpl, error))
      return false;
  }
  node->polygons.insert(node->polygons.end(), out.begin(), out.end());
  return true;
}

bool mcAddCylinder(McNode* node, double y0, double y1, double x, double z, double radius, int sides,
                   const McPolygon& tmpl, std::string* error) {
  if (sides < 3 || sides > 64) {
    *error = "a cylinder has 3 to 64 sides";
    return false;
  }
  std::vector<McPoint> outline;
  for (int i = 0; i < sides; i++) {
    double a = 6.283185307179586 * i / sides;
    // Corners are rounded to whole units, so a small radius with many sides can put two neighbours
    // on one spot: radius 1 with 16 sides around (0, 0) starts with (1, 0) twice, and mcAddPrism
    // refuses it.
    outline.push_back({std::round(x + radius * std::cos(a)), 0, std::round(z + radius * std::sin(a))});
  }
  return mcAddPrism(node, y0, y1, outline, tmpl, error);
}

bool mcAddPolygon(McNode* node, const std::vector<McPoint>& points, const McPolygon& tmpl, std::string* error) {
  if (points.size() < 3) {
    *error = "a polygon needs at least 3 vertices";
    return false;
  }
  // Handed to addFace as the outward direction, which makes the first three corners decide the
  // front. If they lie in a line it is zero, and the order of the whole polygon decides.
  McPoint first = cross(points[1] - points[0], points[2] - points[0]);
  std::vector<McPolygon> out;
  if (!addFace(&out, points, first, tmpl, error)) return false;
  const McPolygon& p = out[0];
  for (size_t i = 0; i < points.size(); i++) {
    if (std::fabs(dot(points[i] - points[0], p.normal)) > kFlat) {
      *error = "the polygon is not flat";
      return false;
    }
    const McPoint &a = points[i], &b = points[(i + 1) % points.size()], &c = points[(i + 2) % points.size()];
    // The small tolerance allows for rounding and for corners in a straight line.
    if (dot(cross(b - a, c - b), p.normal) < -1e-9) {
      *error = "the polygon is not convex";
      return false;
    }
  }
  node->polygons.push_back(p);
  return true;
}
