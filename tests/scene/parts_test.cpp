#include "model_support.h"
#include "scene/parts.h"

#include <vector>

namespace {

// A node with parts 10 to 12, its first child (part 20) and that child's
// sibling (part 20 too) with a grandchild.
const char* kParts =
    "node BODY kind 7\n"
    " box 0 0 0 100 100 100 part 10\n"
    " box 200 0 0 300 100 100 part 11\n"
    " poly 0 200 0 0 200 50 50 200 0 part 12\n"
    "  node GEAR kind 7\n  box 0 -50 0 10 0 10 part 20\n"
    "    node WHEEL kind 7\n    box 0 -60 0 10 -50 10 part 21\n    end\n"
    "  end\n"
    "  node DOOR kind 7\n  box 50 -50 0 60 0 10 part 20\n  end\n"
    "end\n";

class Parts : public ::testing::Test {
 protected:
  void SetUp() override {
    model = convertText(kParts, "PARTS");
    ASSERT_NE(model, nullptr);
    body = obFirstNode(model);
    gear = obChild(body);
    door = obSibling(gear);
    wheel = obChild(gear);
  }
  void TearDown() override { obFreeObject(model); }
  // The number of shown and hidden polygons of a part in one node's tree.
  static void count(SceneNode* n, int part, int* shown, int* hidden) {
    ModelPolygon* found[64];
    int k = obCollectParts(n, part, found, 64);
    *shown = *hidden = 0;
    for (int i = 0; i < k; i++) (found[i]->size > 0 ? *shown : *hidden) += 1;
  }
  SceneModel* model;
  SceneNode *body, *gear, *door, *wheel;
};

TEST_F(Parts, FindAndCollect) {
  ModelPolygon* p = obFindPart(body, 11);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->part, 11);
  EXPECT_EQ(obFindPart(body, 20), nullptr);  // children are not searched
  EXPECT_EQ(obFindPart(body, 99), nullptr);
  ModelPolygon* all[64];
  EXPECT_EQ(obCollectParts(body, 10, all, 64), 6);
  EXPECT_EQ(obCollectParts(body, 10, all, 4), 4);  // stops when full
  EXPECT_EQ(obCollectParts(body, 12, all, 64), 1);
  EXPECT_EQ(all[0], obFindPart(body, 12));
  EXPECT_EQ(obCollectParts(body, 10, all, 0), 0);
  uint16_t vertices[16];
  ASSERT_EQ(obCollectPartVertices(vertices, 16, body, 12), 3);
  EXPECT_LT(vertices[0], vertices[1]);
  EXPECT_LT(vertices[1], vertices[2]);
  EXPECT_EQ(obCollectPartVertices(vertices, 16, body, 10), 8);
  EXPECT_EQ(obCollectPartVertices(vertices, 2, body, 10), 2);
  // The first vertex of the polygon is one of the part's vertices.
  ModelPolygon* tri = obFindPart(body, 12);
  int32_t* v = obPolygonVertex(body, tri, 0);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v[1], 200);
  EXPECT_EQ(obPolygonVertex(body, tri, 3), nullptr);
  EXPECT_EQ(obPolygonVertex(body, tri, -1), nullptr);
}

TEST_F(Parts, HideAndShowReachEveryDescendant) {
  int shown, hidden;
  obHidePart(body, 20);
  count(gear, 20, &shown, &hidden);
  EXPECT_EQ(hidden, 6);
  count(door, 20, &shown, &hidden);
  EXPECT_EQ(hidden, 6);  // the sibling of the first child too
  obHidePart(body, 20);
  obShowPart(body, 20);
  count(door, 20, &shown, &hidden);
  EXPECT_EQ(shown, 6);  // hidden twice, shown once: shown
  obHidePart(gear, 21);
  count(wheel, 21, &shown, &hidden);
  EXPECT_EQ(hidden, 6);
  obHidePart(door, 10);  // the node's siblings are not reached upwards
  count(body, 10, &shown, &hidden);
  EXPECT_EQ(shown, 6);
  obReplacePart(body, 10, 21);
  count(body, 10, &shown, &hidden);
  EXPECT_EQ(hidden, 6);
  count(wheel, 21, &shown, &hidden);
  EXPECT_EQ(shown, 6);
  obHidePartPair(body, 11, 12);
  count(body, 11, &shown, &hidden);
  EXPECT_EQ(hidden, 6);
  count(body, 12, &shown, &hidden);
  EXPECT_EQ(hidden, 1);
  ModelPolygon* p = obFindPart(body, 12);
  int32_t size = -p->size;
  obShowPolygon(p);
  EXPECT_EQ(p->size, size);  // geometry and size come back unchanged
  obHidePolygon(p);
  obHidePolygon(p);
  EXPECT_EQ(p->size, -size);
}

TEST_F(Parts, ColourFollowsTheFirstChildChainOnly) {
  obSetPartColor(body, 20, 0xFF0000FF);
  EXPECT_EQ(obFindPart(gear, 20)->color, 0xFF0000FFu);
  EXPECT_EQ(obFindPart(gear, 20)->shade, 0xFF0000FFu);
  EXPECT_NE(obFindPart(door, 20)->color, 0xFF0000FFu);  // the first child's sibling
  obSetPartColor(body, 21, 0x11223344);
  EXPECT_EQ(obFindPart(wheel, 21)->color, 0x11223344u);
}

TEST_F(Parts, Attributes) {
  obSetPartAttribute(body, 7, 20);
  EXPECT_EQ(obFindPart(door, 20)->attribute, 7);
  EXPECT_EQ(obFindPart(body, 10)->attribute, 0);
  obSetPartAttribute(gear, -3, -1);  // every polygon of the gear and the wheel
  EXPECT_EQ(obFindPart(gear, 20)->attribute, -3);
  EXPECT_EQ(obFindPart(wheel, 21)->attribute, -3);
  EXPECT_EQ(obFindPart(door, 20)->attribute, 7);
}

}  // namespace
