/*
 * Checks that compiled models come back from the loader as their source texts describe them, and
 * that the loader refuses bytes it cannot use. The round trip packs compiled members into an
 * archive, loads them by name and compares them with a fresh parse of the same text. The loader
 * tests skip the archive and hand obConvertModel a member directly, either a compiled cube with
 * one thing damaged or a chain of triangles laid out by hand. The offsets used for that are byte
 * positions from the start of the member, with big-endian fields.
 */
#include "model_support.h"
#include "scene/model.h"
#include "scene/polytree.h"
#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/pack.h"
#include "support/scratch_dir.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

// Area of a polygon of the loaded model, from its working vertices.
double polygonArea(const SceneNode* n, const ModelPolygon* p) {
  // Sums one term per edge for each axis; half the length of the resulting vector is the area of a
  // flat polygon, whatever way it faces. A 10 by 10 square lying in y = 0 gives (0, -200, 0) or
  // (0, 200, 0), depending on its winding, and so 100.
  const int32_t* v = obWorkVertices(n);
  const uint16_t* index = obPolyIndices(p);
  double sx = 0, sy = 0, sz = 0;
  for (int i = 0; i < p->count; i++) {
    // The index carries a flag in its upper bits, which must be masked off before it is used to
    // reach a vertex.
    const int32_t* a = v + 3 * (index[i] & OB_INDEX_MASK);
    // The modulo joins the last corner to the first; without that closing edge the sum would not
    // be an area.
    const int32_t* b = v + 3 * (index[(i + 1) % p->count] & OB_INDEX_MASK);
    // The cast makes the product a double. In 32-bit integers, factors of 100000 and 100000 would
    // already overflow.
    sx += (double)(a[1] - b[1]) * (a[2] + b[2]);
    sy += (double)(a[2] - b[2]) * (a[0] + b[0]);
    sz += (double)(a[0] - b[0]) * (a[1] + b[1]);
  }
  return std::sqrt(sx * sx + sy * sy + sz * sz) / 2;
}

double sourceArea(const McPolygon& p) {
  // The same edge sum as polygonArea, over the parsed points, so that the two results can be
  // subtracted from each other.
  McPoint n = {0, 0, 0};
  for (size_t i = 0; i < p.points.size(); i++) {
    const McPoint &a = p.points[i], &b = p.points[(i + 1) % p.points.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2;
}

// The source nodes in look-up order: a node, its children, then its siblings.
void flatten(const std::vector<McNode>& nodes, std::vector<const McNode*>* out) {
  for (const McNode& n : nodes) {
    out->push_back(&n);
    // Descending before the next sibling gives the order in which the loaded nodes are stored,
    // which lets the test pair them by index.
    flatten(n.children, out);
  }
}

// The node count includes nested nodes. A negative splits value asks only that some polygons were
// added, for models whose exact number is not fixed here.
struct RoundTrip {
  const char* file;
  const char* member;
  int nodes;
  int splits;  // polygons added by splitting
};

TEST(ModelRoundTrip, CompiledModelsLoadAsWritten) {
  ScratchDir scratch;
  const RoundTrip cases[] = {
      {"cube.txt", "CUBE", 1, 0},
      {"lshape.txt", "LSHAPE", 1, 1},
      {"lodpair.txt", "TOWER", 2, 0},
      {"plane.txt", "PLANE", 4, -1},  // intersecting solids: some splits
  };
  ASSERT_EQ(pkOpenMain("models.trn", 1), 1);
  for (const RoundTrip& c : cases) {
    std::vector<uint8_t> member = compileModel(modelSource(c.file));
    ASSERT_EQ(pkWriteMainMember(member.data(), c.member, (int32_t)member.size(), 0), 1);
  }
  // The archive is finished and closed for writing before it is opened again for reading.
  pkCloseMain();
  PackFile* archive = pkOpen("models.trn", 0);
  ASSERT_NE(archive, nullptr);
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.file);
    McModel source;
    std::string error;
    ASSERT_TRUE(mcParse(modelSource(c.file), &source, &error)) << error;
    SceneModel* m = obLoadModel(archive, nullptr, c.member);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(strncmp(m->name, c.member, OB_MODEL_NAME_SIZE), 0);
    EXPECT_EQ(m->next, 0);
    EXPECT_EQ(m->link, 0);
    std::vector<const McNode*> expected;
    flatten(source.nodes, &expected);
    ASSERT_EQ(m->nodeCount, c.nodes);
    // Both counts are asserted before the loop, which indexes the two lists together.
    ASSERT_EQ((int)expected.size(), c.nodes);
    EXPECT_EQ(obFirstNode(m), &obModelNodes(m)[0]);
    int sourcePolygons = 0, loadedPolygons = 0;
    for (int i = 0; i < m->nodeCount; i++) {
      SceneNode* n = &obModelNodes(m)[i];
      const McNode& e = *expected[i];
      EXPECT_STREQ(n->name, e.name.c_str());
      EXPECT_EQ(n->kind, e.kind);
      EXPECT_EQ(n->flags, e.flags);
      EXPECT_EQ(n->lodDistance, e.lod);
      EXPECT_EQ(n->position.x, e.position[0]);
      EXPECT_EQ(n->position.z, e.position[2]);
      EXPECT_EQ(obNodeModel(n), m);
      // Per part, the loaded polygons cover the source's area: splits keep it.
      std::map<int, double> area;
      // Source areas are added here and loaded ones subtracted below, so a part of 5000 split into
      // 3000 and 2000 ends at 0. A loaded part number unknown to the source starts from 0, goes
      // negative and is caught as well.
      for (const McPolygon& p : e.polygons) area[p.part] += sourceArea(p);
      std::vector<ModelPolygon*> polys;
      allPolygons(obPolygonTree(n), &polys);
      for (ModelPolygon* p : polys) {
        area[p->part] -= polygonArea(n, p);
        double len = std::sqrt((double)p->normal[0] * p->normal[0] + (double)p->normal[1] * p->normal[1] +
                               (double)p->normal[2] * p->normal[2]);
        // Normals are integers in which 16384 stands for a length of 1; rounding the three
        // components can shift the length slightly.
        EXPECT_NEAR(len, 16384, 2);
        EXPECT_GT(p->size, 0);
        EXPECT_EQ(p->texture, -1);
      }
      // The tolerance of 1 leaves room for split points rounded to whole coordinates.
      for (const auto& [part, left] : area) EXPECT_NEAR(left, 0, 1) << "part " << part;
      sourcePolygons += (int)e.polygons.size();
      loadedPolygons += (int)polys.size();
    }
    if (c.splits >= 0) EXPECT_EQ(loadedPolygons - sourcePolygons, c.splits);
    else EXPECT_GT(loadedPolygons, sourcePolygons);
    obFreeObject(m);
  }
  EXPECT_EQ(obLoadModel(archive, nullptr, "MISSING"), nullptr);
  pkClose(archive);
}

TEST(ModelRoundTrip, LevelOfDetailIsTheFirstChild) {
  SceneModel* m = convertText(modelSource("lodpair.txt"), "TOWER");
  ASSERT_NE(m, nullptr);
  SceneNode* top = obFirstNode(m);
  SceneNode* detail = obChild(top);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(top->lodDistance, 60000);
  EXPECT_EQ(detail->lodDistance, 400000);
  // Together with the null child of detail this fixes the shape: two nodes, one below the other,
  // and nothing beside the top.
  EXPECT_EQ(obSibling(top), nullptr);
  EXPECT_EQ(obChild(detail), nullptr);
  EXPECT_EQ(top->position.x, 1000);
  EXPECT_EQ(top->position.z, 2000);
  obFreeObject(m);
}

TEST(ModelRoundTrip, ColoursKeepTheirBytes) {
  // The four bytes of each colour differ, so a swapped order would show. The first also has its
  // top bit set, and the attribute is negative, which tests the handling of signs.
  SceneModel* m = convertText("node C kind 7\n box 0 0 0 10 10 10 color 0x80402010 shade 0x01020304 attr -7\nend\n", "C");
  ASSERT_NE(m, nullptr);
  ModelPolygon* p = obPolygonTree(obFirstNode(m));
  EXPECT_EQ(p->color, 0x80402010u);
  EXPECT_EQ(p->shade, 0x01020304u);
  EXPECT_EQ(p->attribute, -7);
  obFreeObject(m);
}

// Offsets of the fields of the cube's member that the damage below touches.
struct Layout {
  int32_t node, tree, vertices, polygon2;
};

// Follows the stored offsets: the word at 32 leads to the first node, whose words at 30 and 38
// lead to its polygon tree and its vertex block.
Layout cubeLayout(const std::vector<uint8_t>& b) {
  Layout l;
  l.node = (int32_t)utGetBE32(&b[32]);
  l.tree = (int32_t)utGetBE32(&b[l.node + 30]);
  l.vertices = (int32_t)utGetBE32(&b[l.node + 38]);
  l.polygon2 = (int32_t)utGetBE32(&b[l.tree + 8]);  // the root's back child
  return l;
}

TEST(ModelLoader, RefusesDamagedMembers) {
  const std::vector<uint8_t> good = compileModel(modelSource("cube.txt"));
  ASSERT_FALSE(good.empty());
  const Layout l = cubeLayout(good);
  // An absent link is stored as 0xFFFFFFFF and reads as -1 here. Without a real second polygon,
  // the cases that write through polygon2 would touch bytes outside the member.
  ASSERT_GT(l.polygon2, 0);
  // Each case breaks one rule and leaves the others intact where it can. The truncated member gets
  // a matching size field, so the size check alone cannot catch it. The cube has 8 vertices, so 8
  // is the first bad index, and 9 with the flag bit set must be caught after masking. A vertex
  // count of 3001 breaks the limit itself, while 2000 is refused because the member is too short
  // for it.
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>& b, const Layout& l);
  } cases[] = {
      {"bad magic", [](auto& b, auto&) { b[0] = 'X'; }},
      {"size field", [](auto& b, auto&) { utPutBE32(&b[4], (uint32_t)b.size() + 4); }},
      {"truncated", [](auto& b, auto&) { b.resize(b.size() - 10), utPutBE32(&b[4], (uint32_t)b.size()); }},
      {"header only", [](auto& b, auto&) { b.resize(20); }},
      {"too large", [](auto& b, auto&) { b.resize(OB_MAX_MODEL_BYTES + 1), utPutBE32(&b[4], (uint32_t)b.size()); }},
      {"first node past the end", [](auto& b, auto&) { utPutBE32(&b[32], (uint32_t)b.size()); }},
      {"first node -2", [](auto& b, auto&) { utPutBE32(&b[32], 0xFFFFFFFE); }},
      {"node over the header", [](auto& b, auto&) { utPutBE32(&b[32], 20); }},
      {"node across the end", [](auto& b, auto&) { utPutBE32(&b[32], (uint32_t)b.size() - 40); }},
      {"tree past the end", [](auto& b, auto& l) { utPutBE32(&b[l.node + 30], 0x7FFFFFF0); }},
      {"vertex block past the end", [](auto& b, auto& l) { utPutBE32(&b[l.node + 38], (uint32_t)b.size() - 4); }},
      {"vertex count too large", [](auto& b, auto& l) { utPutBE16(&b[l.vertices + 2], 3001); }},
      {"vertex count negative", [](auto& b, auto& l) { utPutBE16(&b[l.vertices + 2], 0xFFFF); }},
      {"vertex count beyond the member", [](auto& b, auto& l) { utPutBE16(&b[l.vertices + 2], 2000); }},
      {"index beyond the vertices", [](auto& b, auto& l) { utPutBE16(&b[l.tree + 40], 8); }},
      {"index beyond, flag bit set", [](auto& b, auto& l) { utPutBE16(&b[l.tree + 40], 0x8000 | 9); }},
      {"polygon count past the end", [](auto& b, auto& l) { utPutBE16(&b[l.tree + 2], 0xFFFF); }},
      {"polygon cycle", [](auto& b, auto& l) { utPutBE32(&b[l.polygon2 + 8], (uint32_t)l.tree); }},
      {"polygon is its own front", [](auto& b, auto& l) { utPutBE32(&b[l.tree + 4], (uint32_t)l.tree); }},
      {"polygon reached twice", [](auto& b, auto& l) { utPutBE32(&b[l.tree + 4], (uint32_t)l.polygon2); }},
      {"overlapping records", [](auto& b, auto& l) { utPutBE32(&b[l.tree + 4], (uint32_t)l.polygon2 + 2); }},
      {"node is its own sibling", [](auto& b, auto& l) { utPutBE32(&b[l.node + 42], (uint32_t)l.node); }},
      {"node is its own child", [](auto& b, auto& l) { utPutBE32(&b[l.node + 54], (uint32_t)l.node); }},
      {"tree is the vertex block", [](auto& b, auto& l) { utPutBE32(&b[l.node + 30], (uint32_t)l.vertices); }},
      {"name not terminated", [](auto& b, auto& l) { memset(&b[l.node + 6], 'A', 8); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one kind of damage from hiding another.
    std::vector<uint8_t> bad = good;
    c.damage(bad, l);
    EXPECT_EQ(obConvertModel(bad.data(), (uint32_t)bad.size(), "BAD"), nullptr) << c.what;
  }
  // The untouched bytes must still convert, which shows that the refusals above came from the
  // damage.
  SceneModel* m = obConvertModel(good.data(), (uint32_t)good.size(), "GOOD");
  EXPECT_NE(m, nullptr);
  obFreeObject(m);
}

TEST(ModelLoader, RunTimeFlagsOfTheFileAreDropped) {
  std::vector<uint8_t> b = compileModel(modelSource("cube.txt"));
  int32_t node = (int32_t)utGetBE32(&b[32]);
  // Setting the whole flag word covers both kinds of flag: the run-time ones must be cleared,
  // while the hidden flag is one a file may set.
  utPutBE32(&b[node], 0xFFFFFFFF);
  utPutBE32(&b[node + 58], 0x12345678);  // an orientation "pointer"
  SceneModel* m = obConvertModel(b.data(), (uint32_t)b.size(), "CUBE");
  ASSERT_NE(m, nullptr);
  SceneNode* n = obFirstNode(m);
  EXPECT_EQ(n->flags & OB_NODE_RUNTIME_FLAGS, 0u);
  EXPECT_NE(n->flags & OB_NODE_HIDDEN, 0u);
  EXPECT_EQ(n->orientation, 0);
  obFreeObject(m);  // frees nothing the file claimed
}

// A member of one node with three vertices and count triangles, each linked
// to the next by the given link field (4 front, 8 back, 12 coplanar).
std::vector<uint8_t> chainModel(int count, int linkField) {
  // Header 36, node 74, vertex block header 8, three vertices of 12 and count records of 46. That
  // puts the node at 36, the vertex block at 110, the vertices at 118 and the first polygon at
  // 154. A record of 46 is 40 fixed bytes and three 16-bit indices.
  std::vector<uint8_t> b(36 + 74 + 8 + 36 + count * 46, 0);
  utPutBE32(&b[0], OB_MODEL_MAGIC);
  utPutBE32(&b[4], (uint32_t)b.size());
  utPutBE32(&b[32], 36);
  uint8_t* n = &b[36];
  n[5] = 7;
  memcpy(n + 6, "CHAIN", 6);
  utPutBE32(n + 26, 1000);
  // No sibling and no child: the polygon chain is the only structure whose depth counts.
  for (int f : {42, 54}) utPutBE32(n + f, 0xFFFFFFFF);
  utPutBE32(n + 38, 110);
  utPutBE16(&b[110], 3);
  utPutBE16(&b[112], 3);
  utPutBE32(&b[118 + 12], 100);  // vertex 1 x
  utPutBE32(&b[118 + 28], 100);  // vertex 2 z
  // With a count of 0 the node has no tree, and the link has to say so, as 154 would be the end of
  // the member.
  utPutBE32(n + 30, count ? 154 : 0xFFFFFFFF);
  for (int i = 0; i < count; i++) {
    uint8_t* p = &b[154 + 46 * i];
    utPutBE16(p + 2, 3);
    for (int f : {4, 8, 12}) utPutBE32(p + f, 0xFFFFFFFF);
    // Polygon 0 links to 154 + 46 = 200, and so on; the last one keeps the absent link set just
    // above, which ends the chain.
    if (i + 1 < count) utPutBE32(p + linkField, (uint32_t)(154 + 46 * (i + 1)));
    utPutBE32(p + 16, 100);
    utPutBE16(p + 22, 0x4000);
    utPutBE32(p + 36, 0xFFFFFFFF);
    for (int k = 0; k < 3; k++) utPutBE16(p + 40 + 2 * k, (uint16_t)k);
  }
  return b;
}

TEST(ModelLoader, BoundsTheDepthOfTrees) {
  // The root is at depth 0, so OB_MAX_TREE_DEPTH + 1 records end exactly at the limit and one more
  // goes past it. Front and back links both count as depth, whereas a coplanar chain of 20000 does
  // not. The empty tree must load too.
  struct Case {
    int count, link;
    bool loads;
  } cases[] = {
      {OB_MAX_TREE_DEPTH + 1, 4, true},    // the last front link is at depth 2048
      {OB_MAX_TREE_DEPTH + 2, 4, false},
      {OB_MAX_TREE_DEPTH + 2, 8, false},
      {20000, 12, true},                   // coplanar chains are walked in loops
      {0, 4, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = chainModel(c.count, c.link);
    SceneModel* m = obConvertModel(b.data(), (uint32_t)b.size(), "CHAIN");
    EXPECT_EQ(m != nullptr, c.loads) << c.count << " via " << c.link;
    if (m) {
      int seen = 0;
      // The lambda captures nothing, as it has to serve as a plain function pointer, so the
      // counter travels through the void pointer. It returns 0 to keep the walk going.
      obWalkPolygons(obPolygonTree(obFirstNode(m)), [](ModelPolygon*, void* k) { return ++*(int*)k, 0; }, &seen);
      EXPECT_EQ(seen, c.count);
      obFreeObject(m);
    }
  }
}

}  // namespace
