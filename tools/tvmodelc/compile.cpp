// Writing the GSC1 member: big-endian, a 36-byte header, then per node (in
// look-up order: a node, its children, then its next sibling) the 74-byte
// node record, its vertex block and its polygon records.
#include "bsp.h"
#include "geometry.h"
#include "model_source.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace {

// The limits of the program's loader.
enum {
  MAX_VERTICES = 3000,
  MAX_TREE_DEPTH = 2048,
  MAX_NODE_DEPTH = 256,
  // A grid cell is 1 << 19 = 524288 world units wide.
  CELL_SHIFT = 19,
  KIND_FIRST_SOLID = 7,
  NODE_FREE_LIST = 0x10,
  POLY_GROUND_TEST = 0x1,
};

// Appends to the member and fills in links later through patch32. The first error stops the
// recursion, as each caller passes the false on.
struct Writer {
  std::vector<uint8_t>* out;
  bool placed;
  std::string* error;

  void put8(uint8_t v) { out->push_back(v); }
  void put16(uint16_t v) {
    put8((uint8_t)(v >> 8));
    put8((uint8_t)v);
  }
  void put32(uint32_t v) {
    put16((uint16_t)(v >> 16));
    put16((uint16_t)v);
  }
  // Overwrites four bytes already written, most significant first, so the place must have been
  // reserved by a put32.
  void patch32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) (*out)[at + i] = (uint8_t)(v >> (24 - 8 * i));
  }
  bool fail(const McNode& n, const std::string& why) {
    *error = "node \"" + n.name + "\" (line " + std::to_string(n.line) + "): " + why;
    return false;
  }

  // Scales by 16384 after clamping to -1..1, so 0.5 becomes 8192 and 1.0 becomes 16384, which
  // still fits 16 bits.
  int16_t fixed14(double v) { return (int16_t)std::lround(std::max(-1.0, std::min(1.0, v)) * 16384); }

  // Writes a node and, recursively, its children; returns its offset through at.
  bool node(const McNode& n, int depth, size_t* at) {
    // Seven characters leave a zero at the end of the eight-byte name field.
    if (n.name.empty() || n.name.size() > 7) return fail(n, "a name of 1 to 7 characters is needed");
    if (depth > MAX_NODE_DEPTH) return fail(n, "nested too deep");
    std::vector<McTreePolygon> tree;
    int root = -1;
    if (n.kind >= KIND_FIRST_SOLID) {
      root = mcBuildTree(n.polygons, &tree);
      if (mcTreeDepth(tree, root) > MAX_TREE_DEPTH) return fail(n, "the polygon tree is too deep");
    } else {
      // Flat nodes are drawn in a fixed order: a chain of front links.
      for (size_t i = 0; i < n.polygons.size(); i++) {
        McTreePolygon t;
        t.polygon = n.polygons[i];
        t.front = i + 1 < n.polygons.size() ? (int)i + 1 : -1;
        tree.push_back(t);
      }
      root = tree.empty() ? -1 : 0;
    }
    // Shared vertices, rounded to world units.
    std::map<std::tuple<int32_t, int32_t, int32_t>, uint16_t> index;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> vertices;
    std::vector<std::vector<uint16_t>> polyIndices;
    double radius = 0;
    // Declared vertices go in first and so keep their order and numbers. Two that round to the
    // same position count as a duplicate.
    for (const McPoint& q : n.vertices) {
      auto key = std::make_tuple((int32_t)std::lround(q.x), (int32_t)std::lround(q.y), (int32_t)std::lround(q.z));
      if (index.count(key)) return fail(n, "a vertex is declared twice");
      if (vertices.size() == MAX_VERTICES) return fail(n, "more than 3000 vertices");
      // The limit of 3000 keeps each number within 16 bits.
      index.emplace(key, (uint16_t)vertices.size());
      vertices.push_back(key);
      radius = std::max(radius, length({(double)q.x, (double)q.y, (double)q.z}));
    }
    for (const McTreePolygon& t : tree) {
      const McPolygon& p = t.polygon;
      // Tests the value as it will be stored: a y below about 0.00003 rounds to zero in the
      // record, although it is not zero here.
      if ((p.flags & POLY_GROUND_TEST) && fixed14(p.normal.y) == 0)
        return fail(n, "a ground-test polygon must not be vertical");
      std::vector<uint16_t> ids;
      for (const McPoint& q : p.points) {
        auto key = std::make_tuple((int32_t)std::lround(q.x), (int32_t)std::lround(q.y), (int32_t)std::lround(q.z));
        auto found = index.find(key);
        if (found == index.end()) {
          if (vertices.size() == MAX_VERTICES) return fail(n, "more than 3000 vertices");
          // Corners that were not declared, such as those made by splitting a polygon, are added
          // after the declared ones, once per position.
          found = index.emplace(key, (uint16_t)vertices.size()).first;
          vertices.push_back(key);
          radius = std::max(radius, length({(double)std::get<0>(key), (double)std::get<1>(key),
                                            (double)std::get<2>(key)}));
        }
        ids.push_back(found->second);
      }
      polyIndices.push_back(ids);
    }
    // A radius of zero or more in the source wins; a negative one asks for the distance of the
    // farthest vertex from the node's origin, rounded up.
    int32_t r = n.radius >= 0 ? n.radius : (int32_t)std::ceil(radius);
    if (placed && n.kind >= KIND_FIRST_SOLID && !(n.flags & NODE_FREE_LIST)) {
      int64_t x = n.position[0], z = n.position[2];
      // Both ends of the extent must fall in one cell along x and along z. With x = 524000 and r =
      // 1000 the ends 523000 and 525000 lie in cells 0 and 1, so the node is refused. The 64-bit x
      // and z keep the sums from overflowing.
      if (((x - r) >> CELL_SHIFT) != ((x + r) >> CELL_SHIFT) || ((z - r) >> CELL_SHIFT) != ((z + r) >> CELL_SHIFT))
        return fail(n, "the object spans two grid cells");
    }
    // The node record; its links are patched once their records are written.
    *at = out->size();
    put32(n.flags);
    put8(0);
    put8((uint8_t)(int8_t)n.kind);
    char name[8] = {};
    memcpy(name, n.name.data(), n.name.size());
    for (char c : name) put8((uint8_t)c);
    for (int i = 0; i < 3; i++) put32((uint32_t)n.position[i]);
    put32((uint32_t)r);
    // All ones mean no link. The fields that get patched hold this value until then, so whatever
    // is absent needs no further step.
    put32(0xFFFFFFFF);  // 30 polygon tree
    put32(0);           // 34 saved tree
    put32(0xFFFFFFFF);  // 38 vertex block
    put32(0xFFFFFFFF);  // 42 next sibling
    put32(0);           // 46 grid link
    put32((uint32_t)n.lod);
    put32(0xFFFFFFFF);  // 54 first child
    for (int i = 0; i < 4; i++) put32(0);  // orientation, hook, owner, shading
    if (!vertices.empty()) {
      patch32(*at + 38, (uint32_t)out->size());
      // The vertex count is stored twice, then a zero word and three words per vertex.
      put16((uint16_t)vertices.size());
      put16((uint16_t)vertices.size());
      put32(0);
      for (const auto& v : vertices) {
        put32((uint32_t)std::get<0>(v));
        put32((uint32_t)std::get<1>(v));
        put32((uint32_t)std::get<2>(v));
      }
    }
    std::vector<size_t> polyAt;
    // Links may point forward, so all record offsets are worked out before the first record is
    // written. The 40 bytes are the fixed part of the record below, and 2 more follow per corner:
    // a triangle takes 46. A field added there must be counted here too.
    size_t next = out->size();
    for (const McTreePolygon& t : tree) {
      polyAt.push_back(next);
      next += 40 + 2 * t.polygon.points.size();
    }
    auto link = [&](int i) { return i < 0 ? 0xFFFFFFFFu : (uint32_t)polyAt[i]; };
    if (root >= 0) patch32(*at + 30, (uint32_t)polyAt[root]);
    for (size_t i = 0; i < tree.size(); i++) {
      const McPolygon& p = tree[i].polygon;
      double lo[3] = {1e18, 1e18, 1e18}, hi[3] = {-1e18, -1e18, -1e18};
      for (const McPoint& q : p.points) {
        double c[3] = {q.x, q.y, q.z};
        for (int k = 0; k < 3; k++) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
      }
      // The polygon's size is the longest side of its bounding box, rounded up and at least 1.
      double extent = std::max(hi[0] - lo[0], std::max(hi[1] - lo[1], hi[2] - lo[2]));
      put8(p.flags);
      put8(p.part);
      put16((uint16_t)p.points.size());
      put32(link(tree[i].front));
      put32(link(tree[i].back));
      put32(link(tree[i].next));
      put32((uint32_t)std::max<int64_t>(1, std::llround(std::ceil(extent))));
      put16((uint16_t)fixed14(p.normal.x));
      put16((uint16_t)fixed14(p.normal.y));
      put16((uint16_t)fixed14(p.normal.z));
      // Colours go out lowest byte first, unlike the other fields: 0x11223344 is written as 44 33
      // 22 11.
      for (int k = 0; k < 4; k++) put8((uint8_t)(p.color >> (8 * k)));
      for (int k = 0; k < 4; k++) put8((uint8_t)(p.shade >> (8 * k)));
      put16((uint16_t)p.attribute);
      put32((uint32_t)p.texture);
      for (uint16_t id : polyIndices[i]) put16(id);
    }
    // The children follow once this node's polygons are complete; the first one's offset goes into
    // the field at 54.
    return list(n.children, depth + 1, *at + 54);
  }

  // Writes a sibling list and puts the first one's offset at linkAt.
  bool list(const std::vector<McNode>& nodes, int depth, size_t linkAt) {
    for (const McNode& n : nodes) {
      size_t at;
      if (!node(n, depth, &at)) return false;
      patch32(linkAt, (uint32_t)at);
      // The next sibling's offset belongs in this node's field at 42. The last node's field is not
      // patched and keeps its all-ones end mark.
      linkAt = at + 42;
    }
    return true;
  }
};

}  // namespace

// On failure the member keeps the bytes written so far, so it is only usable when true is
// returned.
bool mcCompile(const McModel& model, std::vector<uint8_t>* member, std::string* error) {
  member->clear();
  Writer w = {member, model.placed, error};
  w.put32(0x47534331);  // "GSC1"
  w.put32(0);           // size, patched below
  for (int i = 0; i < 20; i++) w.put8(0);
  w.put32(0);
  w.put32(0xFFFFFFFF);
  // The word just written at offset 32 closes the 36-byte header and receives the first node's
  // offset. With no nodes it stays all ones.
  if (!w.list(model.nodes, 0, 32)) return false;
  if (member->size() > 0x7FFFFFF0u) {
    *error = "the model is too large";
    return false;
  }
  w.patch32(4, (uint32_t)member->size());
  return true;
}
