/*
 * Puts converted models through their life as instances: cloning, resetting, linking into the
 * world list, walking and freeing. Cloning duplicates an instance's own block but shares its
 * shading records by use count, so the tests read those counts before and after a free. Run-time
 * state such as a hook, an owner, an orientation or private copies belongs to one instance and
 * must not follow a clone. The Instances tests run between obInit and obShutdown; the last test
 * leaves the module down to see what a model looks like without it.
 */
#include "model_support.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/shading.h"
#include "core/alloc.h"

#include <cmath>
#include <cstring>

namespace {

// Each test starts with the module up and an empty world list.
class Instances : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(obInit(), 1); }
  void TearDown() override {
    // Instances still on the world list may be left for obShutdown to free; an unlinked one has to
    // be freed by its test.
    obShutdown();
    EXPECT_EQ(gWorldList, nullptr);
  }
  SceneModel* load(const char* file, const char* name) {
    // A failed conversion is only recorded here and the null pointer is still returned, so a
    // caller that goes on to dereference it needs its own assertion.
    SceneModel* m = convertText(modelSource(file), name);
    EXPECT_NE(m, nullptr);
    return m;
  }
};

// Gives a node a private copy of its polygon tree, as sinking objects do.
void makePrivateTree(SceneNode* n) {
  ModelPolygon* image = obPolygonTree(n);
  // The record size depends on the count, so it has to be taken before the count of the copy is
  // set to 0.
  int32_t bytes = obPolyRecordSize(image->count);
  ModelPolygon* copy = (ModelPolygon*)utAlloc(bytes);
  memcpy(copy, image, bytes);
  // The links came along with the memcpy. Clearing them leaves a tree of a single record that
  // leads nowhere.
  copy->front = copy->back = copy->next = 0;
  // A count of 0 tells this record from the image's, which keeps its own count. CopyStartsClean
  // compares counts to see which of the two a clone draws.
  copy->count = 0;
  n->privateTree = obRefNew(copy);
  n->flags |= OB_NODE_PRIVATE_TREE;
}

TEST_F(Instances, CopyStartsClean) {
  SceneModel* src = load("plane.txt", "PLANE");
  ASSERT_NE(src, nullptr);
  // The source is linked first, so the zero next and link expected of the copy are checked against
  // an instance that is on the list.
  obLinkObject(src);
  SceneNode* n = obFirstNode(src);
  n->flags |= OB_NODE_HIDDEN | OB_NODE_AIRCRAFT | OB_NODE_IN_GRID | OB_NODE_REGISTERED;
  ModelPolygon* hiddenPart = obPolygonTree(n);
  // A negative size marks the polygon hidden and keeps its magnitude. The write goes into the
  // image, since the private tree is made later, so a clone has to carry it over.
  hiddenPart->size = -hiddenPart->size;
  static NodeHook hook = {nullptr};
  ASSERT_EQ(obSetNodeHook(n, &hook), 1);
  ASSERT_EQ(obSetNodeOwner(n, src), 1);
  ASSERT_EQ(obSetOrientation(n, nullptr), 1);
  // Three 32-bit coordinates take 12 bytes per vertex, so this block has room for the node's whole
  // vertex set.
  ASSERT_NE(obRefAlloc(&n->privateVertices, 12 * obVertexBlock(n)->count), nullptr);
  makePrivateTree(n);

  SceneModel* copy = obCloneObject(nullptr, src);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->next, 0);
  EXPECT_EQ(copy->link, 0);
  EXPECT_EQ(copy->size, src->size);
  EXPECT_EQ(copy->nodeCount, src->nodeCount);
  for (int i = 0; i < copy->nodeCount; i++) {
    SceneNode* c = &obModelNodes(copy)[i];
    EXPECT_EQ(obNodeModel(c), copy);
    EXPECT_EQ(c->flags & (OB_NODE_HIDDEN | OB_NODE_AIRCRAFT | OB_NODE_IN_GRID | OB_NODE_REGISTERED |
                          OB_NODE_PRIVATE_TREE),
              0u);
    EXPECT_EQ(c->gridEntry, 0);
    EXPECT_EQ(c->orientation, 0);
    EXPECT_EQ(c->hook, 0);
    EXPECT_EQ(c->owner, 0);
    EXPECT_EQ(c->privateVertices, 0);
    EXPECT_EQ(c->privateTree, 0);
    EXPECT_EQ(c->shading, obModelNodes(src)[i].shading);  // shared
  }
  SceneNode* c = obFirstNode(copy);
  // The copy draws its own image's tree, not the source's private copy.
  ASSERT_NE(obPolygonTree(c), nullptr);
  // The pointer must fall within the copy's own block, from copy up to copy + size. A link still
  // leading into the source would dangle once the source is freed.
  EXPECT_GE((uint8_t*)obPolygonTree(c), (uint8_t*)copy);
  EXPECT_LT((uint8_t*)obPolygonTree(c), (uint8_t*)copy + copy->size);
  EXPECT_EQ(obPolygonTree(c)->count, hiddenPart->count);
  EXPECT_LT(obPolygonTree(c)->size, 0);  // hidden parts stay hidden
  // With no private vertices the working set falls back to the vertices in the image.
  EXPECT_EQ(obWorkVertices(c), obImageVertices(c));
  EXPECT_EQ(obChild(c)->flags, obChild(n)->flags);
  // One use for the source and one for the copy. Freeing the copy must drop the count to 1 without
  // freeing the record the source still needs.
  EXPECT_EQ(obShading(n)->useCount, 2);
  obFreeObject(copy);
  EXPECT_EQ(obShading(n)->useCount, 1);
  obFreeObject(src);  // frees the orientation once, the private copies, the block
  EXPECT_EQ(obRefCount(), 0);  // and gives back every handle
}

TEST_F(Instances, ResettingAnEarlierCopyGivesBackWhatItHeld) {
  SceneModel* src = load("cube.txt", "CUBE");
  SceneModel* copy = obCloneObject(nullptr, src);
  ASSERT_NE(copy, nullptr);
  SceneNode* n = obFirstNode(copy);
  ASSERT_EQ(obSetOrientation(n, nullptr), 1);
  // 96 bytes are the cube's 8 vertices at 12 bytes each.
  ASSERT_NE(obRefAlloc(&n->privateVertices, 96), nullptr);
  makePrivateTree(n);
  n->position = {5, 6, 7};
  EXPECT_EQ(obShading(obFirstNode(src))->useCount, 2);
  // The instance is rebuilt in place and the same pointer comes back, so n stays valid and can be
  // read again below. Its position of 5, 6, 7 must give way to the source's.
  EXPECT_EQ(obCloneObject(copy, src), copy);
  EXPECT_EQ(obShading(obFirstNode(src))->useCount, 2);  // released, then shared again
  EXPECT_EQ(n->position.x, obFirstNode(src)->position.x);
  EXPECT_EQ(n->orientation, 0);
  // Not into itself, not into an instance on the world list.
  EXPECT_EQ(obCloneObject(src, src), nullptr);
  obLinkObject(copy);
  EXPECT_EQ(obCloneObject(copy, src), nullptr);
  obFreeObject(copy);
  obFreeObject(src);
}

TEST_F(Instances, WorldList) {
  SceneModel* a = load("cube.txt", "CUBE");
  SceneModel* b = load("lodpair.txt", "TOWER");
  // The clone keeps the name TOWER, which puts two instances of one name on the list for the
  // look-up below.
  SceneModel* c = obCloneObject(nullptr, b);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(obLinkObject(a), 1);
  EXPECT_EQ(obLinkObject(b), 1);
  EXPECT_EQ(obLinkObject(c), 1);
  EXPECT_EQ(obLinkObject(a), 0);  // the last one on the list
  EXPECT_EQ(obLinkObject(c), 0);  // the head
  EXPECT_EQ(gWorldList, c);
  EXPECT_EQ(obNextModel(c), b);
  EXPECT_EQ(obNextModel(b), a);
  EXPECT_EQ(obNextModel(a), nullptr);
  EXPECT_EQ(obFindObject("TOWER"), c);  // newest first
  EXPECT_EQ(obFindObject("CUBE"), a);
  // Names match as a whole: neither a leading part of a name nor a name with a letter added finds
  // anything.
  EXPECT_EQ(obFindObject("CUB"), nullptr);
  EXPECT_EQ(obFindObject("TOWERS"), nullptr);
  EXPECT_EQ(obFindObject("A NAME LONGER THAN TWENTY"), nullptr);
  // The result is 0 for an instance taken off and for one that was not on the list, so the links
  // have to show whether anything changed.
  EXPECT_EQ(obUnlinkObject(b), 0);
  EXPECT_EQ(obNextModel(c), a);
  EXPECT_EQ(obNextModel(b), nullptr);
  EXPECT_EQ(obUnlinkObject(b), 0);  // not on the list: left alone
  obFreeObject(b);
  // Shutdown frees c and a.
}

// The visitor takes no context argument, so its counter and text live in globals that have to be
// reset before each walk.
uint32_t gVisited;
char gVisitOrder[64];

uint32_t recordVisit(SceneNode* n, SceneModel*) {
  strcat(gVisitOrder, n->name);
  strcat(gVisitOrder, " ");
  // In the first walk the fourth visit returns 0x10005, whose low half is 5, and the walk hands
  // back the full value. The earlier 0x10000 has a low half of 0 and lets it go on.
  return ++gVisited == 4 ? 0x10005 : 0x10000;  // only the low 16 bits stop the walk
}

TEST_F(Instances, VisitNodesStopsOnTheLowBits) {
  obLinkObject(load("cube.txt", "CUBE"));
  // Linked last, PLANE becomes the head of the list and is visited before CUBE.
  obLinkObject(load("plane.txt", "PLANE"));
  gVisited = 0;
  gVisitOrder[0] = 0;
  EXPECT_EQ(obVisitNodes(recordVisit), 0x10005u);
  EXPECT_STREQ(gVisitOrder, "PLANE !PILOT ~SHADOW +INSIDE ");
  // Counting from 100 never reaches 4, so the walk runs to the end and returns 0, not the last
  // visitor's 0x10000.
  gVisited = 100;
  gVisitOrder[0] = 0;
  EXPECT_EQ(obVisitNodes(recordVisit), 0u);
  EXPECT_STREQ(gVisitOrder, "PLANE !PILOT ~SHADOW +INSIDE CUBE ");
}

TEST_F(Instances, VertexNormalsAreTheMeanOfTheFaces) {
  SceneModel* m = load("cube.txt", "CUBE");
  SceneNode* n = obFirstNode(m);
  ASSERT_NE(obShading(n), nullptr);
  EXPECT_EQ(obShading(n)->useCount, 1);
  ASSERT_EQ(obShading(n)->vertexCount, 8);
  const int32_t* v = obWorkVertices(n);
  for (int i = 0; i < 8; i++) {
    const float* normal = obShadingNormals(obShading(n)) + 3 * i;
    // Three faces at right angles meet in a corner, so their mean has equal components of
    // 1/sqrt(3), about 0.577. The sign of a coordinate tells which side of the cube the corner is
    // on.
    for (int k = 0; k < 3; k++) EXPECT_NEAR(normal[k], (v[3 * i + k] > 0 ? 1 : -1) / std::sqrt(3.0f), 1e-4);
  }
  obFreeObject(m);
}

TEST_F(Instances, LargeShadingRecordsAreAllocatedApart) {
  // 30 boxes, 240 vertices: more than a pool block holds.
  std::string text = "node MANY kind 7\n";
  // The boxes are 50 wide and start 100 apart, so they share no corner: 30 * 8 = 240 vertices.
  for (int i = 0; i < 30; i++)
    text += " box " + std::to_string(i * 100) + " 0 0 " + std::to_string(i * 100 + 50) + " 50 50\n";
  text += "end\n";
  SceneModel* m = load("cube.txt", "CUBE");
  SceneModel* big = convertText(text, "MANY");
  ASSERT_NE(big, nullptr);
  ASSERT_NE(obShading(obFirstNode(big)), nullptr);
  EXPECT_EQ(obShading(obFirstNode(big))->vertexCount, 240);
  SceneModel* copy = obCloneObject(nullptr, big);
  // The source goes first: the shading record must outlive the instance it was built for, its use
  // count falling from 2 to 1.
  obFreeObject(big);
  EXPECT_EQ(obShading(obFirstNode(copy))->useCount, 1);
  obFreeObject(copy);
  obFreeObject(m);
}

// A plain TEST does not run the fixture's obInit. The model must still convert, with no shading
// record on its node, and freeing it has to cope with that.
TEST(Shading, WithoutThePoolSmallNodesGoWithoutARecord) {
  SceneModel* m = convertText(modelSource("cube.txt"), "CUBE");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(obShading(obFirstNode(m)), nullptr);
  obFreeObject(m);
}

}  // namespace
