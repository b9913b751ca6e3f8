#include "model_support.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/private_geometry.h"
#include "trig_fixture.h"

#include <string>

namespace {

const char* kDiamond = "node DIAMOND kind 8\n poly 0 -100 0 100 0 0 0 100 0 -100 0 0 part 3\nend\n";
const char* kBox = "node HULL kind 8\n box -100 0 -100 100 100 100\nend\n";

class PrivateGeometry : public TrigTables {
 protected:
  void SetUp() override { ASSERT_EQ(obInit(), 1); }
  void TearDown() override {
    obShutdown();
    EXPECT_EQ(obRefCount(), 0);
  }
  SceneNode* load(const char* text, int32_t y) {
    SceneModel* m = convertText(text, "SHAPE");
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    obLinkObject(m);
    obFirstNode(m)->position.y = y;
    return obFirstNode(m);
  }
  // The y of each vertex of the node's first polygon, in order.
  static std::vector<int32_t> heights(SceneNode* n) {
    std::vector<int32_t> ys;
    ModelPolygon* p = obPolygonTree(n);
    for (int k = 0; k < p->count; k++) ys.push_back(obPolygonVertex(n, p, k)[1]);
    return ys;
  }
};

TEST_F(PrivateGeometry, OwnVerticesOnceAndRelease) {
  SceneNode* n = load(kBox, 0);
  int32_t before = obRefCount();
  ASSERT_EQ(obOwnVertices(n), 1);
  int32_t* own = obWorkVertices(n);
  EXPECT_NE(own, obImageVertices(n));
  EXPECT_EQ(own[4], obImageVertices(n)[4]);
  ASSERT_EQ(obOwnVertices(n), 1);
  EXPECT_EQ(obWorkVertices(n), own);
  EXPECT_EQ(obRefCount(), before + 1);
  obReleaseVertices(n);
  EXPECT_EQ(obWorkVertices(n), obImageVertices(n));
  EXPECT_EQ(obRefCount(), before);
}

TEST_F(PrivateGeometry, TreeSizesAndCopies) {
  SceneNode* n = load(kBox, 0);
  // Six quadrilaterals: 48 bytes each, or 40 + 7 indices rounded to 56.
  EXPECT_EQ(obPolygonTreeSize(obPolygonTree(n), 1), 6 * 48);
  EXPECT_EQ(obPolygonTreeSize(obPolygonTree(n), 2), 6 * 56);
  ASSERT_EQ(obCopyPolygonTree(n), 1);
  EXPECT_NE(n->flags & OB_NODE_PRIVATE_TREE, 0u);
  EXPECT_NE(obPolygonTree(n), obImageTree(n));
  EXPECT_EQ(obOwnVertices(n), 0);  // the tree's own array is in use
  obReleaseVertices(n);            // and stays
  EXPECT_NE(obWorkVertices(n), obImageVertices(n));
  std::vector<ModelPolygon*> image, copy;
  allPolygons(obImageTree(n), &image);
  allPolygons(obPolygonTree(n), &copy);
  ASSERT_EQ(image.size(), copy.size());
  for (size_t i = 0; i < image.size(); i++) {
    EXPECT_EQ(copy[i]->count, image[i]->count);
    EXPECT_EQ(copy[i]->normal[1], image[i]->normal[1]);
  }
  EXPECT_EQ(obCopyPolygonTree(n), 1);  // once
  obRestorePolygons(n);
  EXPECT_EQ(n->flags & OB_NODE_PRIVATE_TREE, 0u);
  EXPECT_EQ(obPolygonTree(n), obImageTree(n));
  EXPECT_EQ(obWorkVertices(n), obImageVertices(n));
}

TEST_F(PrivateGeometry, WhollyAboveOrBelowTheSea) {
  SceneNode* afloat = load(kBox, 1000);
  obClipAtSeaLevel(afloat);
  std::vector<ModelPolygon*> polygons;
  allPolygons(obPolygonTree(afloat), &polygons);
  for (ModelPolygon* p : polygons) EXPECT_EQ(p->count, 4);
  EXPECT_EQ(obVertexBlock(afloat)->workCount, 24);
  // Sunk: nothing left to draw. Clipping again rebuilds from the image.
  afloat->position.y = -1000;
  obClipAtSeaLevel(afloat);
  for (ModelPolygon* p : polygons) EXPECT_EQ(p->count, 0);
  EXPECT_EQ(obVertexBlock(afloat)->workCount, 6);  // one placeholder each
  afloat->position.y = 1000;
  obClipAtSeaLevel(afloat);
  for (ModelPolygon* p : polygons) EXPECT_EQ(p->count, 4);
}

TEST_F(PrivateGeometry, ADiamondCutAcross) {
  struct Case {
    int32_t y;
    std::vector<int32_t> heights;  // of the clipped outline, in order
  } cases[] = {
      {50, {-50, -50, 0, 100, 0}},  // a pentagon: two crossing points at -50
      {-50, {50, 100, 50}},         // a triangle
      {0, {0, 0, 0, 100, 0}},       // vertices on the plane stay, beside the crossings there
  };
  for (const Case& c : cases) {
    SceneNode* n = load(kDiamond, c.y);
    obClipAtSeaLevel(n);
    EXPECT_EQ(heights(n), c.heights) << c.y;
    EXPECT_EQ(obPolygonTree(n)->part, 3);
    obFreeObject(obNodeModel(n));
  }
  // Oriented: the general clipping walks the outline backwards and drops
  // vertices on the plane.
  SceneNode* n = load(kDiamond, 50);
  AngleTriple level = {0, 0, 0};
  ASSERT_EQ(obSetOrientation(n, &level), 1);
  obClipAtSeaLevel(n);
  std::vector<int32_t> ys = heights(n);
  ASSERT_EQ(ys.size(), 5u);
  int crossings = 0;
  for (int32_t y : ys) crossings += y == -50;
  EXPECT_EQ(crossings, 2);
  n->position.y = 0;
  obClipAtSeaLevel(n);
  // The side points lie on the plane: dropped, but the crossings are made there.
  EXPECT_EQ(heights(n), (std::vector<int32_t>{0, 100, 0}));
}

TEST_F(PrivateGeometry, Shadows) {
  SceneNode* n = load(kBox, 0);
  AngleTriple turn = {0, 0, 0x4000};
  ASSERT_EQ(obProjectShadow(n, &turn), 1);
  const int32_t *image = obImageVertices(n), *work = obWorkVertices(n);
  for (int i = 0; i < obVertexBlock(n)->count; i++) {
    EXPECT_EQ(work[3 * i + 1], 0);
    EXPECT_NEAR(work[3 * i], image[3 * i + 2], 1);  // heading 90: +z turns to +x
    EXPECT_NEAR(work[3 * i + 2], -image[3 * i], 1);
  }
  obReleaseVertices(n);
  n->radius = 70000;
  EXPECT_EQ(obProjectShadow(n, &turn), 0);
  EXPECT_EQ(obWorkVertices(n), obImageVertices(n));
}

}  // namespace
