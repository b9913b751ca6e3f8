#include "model_support.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/nodes.h"

#include <string>

namespace {

// Each test starts with the module up: an empty grid and world list.
class Grid : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(obInit(), 1); }
  void TearDown() override {
    obShutdown();
    EXPECT_EQ(obRefCount(), 0);
  }
  // A linked one-node instance: a cube of the given kind, radius and place.
  SceneNode* make(const char* name, int kind, int radius, int32_t x, int32_t y, int32_t z, uint32_t flags = 0) {
    std::string text = std::string("node ") + name + " kind " + std::to_string(kind) + " radius " +
                       std::to_string(radius) + " flags " + std::to_string(flags) + " at " + std::to_string(x) + " " +
                       std::to_string(y) + " " + std::to_string(z) + "\n box -10 -10 -10 10 10 10\nend\n";
    SceneModel* m = convertText(text, name);
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    obLinkObject(m);
    return obFirstNode(m);
  }
  static std::string names(int32_t list) {
    std::string s;
    for (int32_t e = obListHead(list); e; e = obListNext(e)) s += std::string(obListNode(e)->name) + " ";
    return s;
  }
};

TEST_F(Grid, CellsOfPositions) {
  struct Case {
    int32_t x, z, column, row;
  } cases[] = {
      {0, 0, 0, 0}, {-1, 0, 255, 0}, {0, -1, 0, 255}, {524287, 524288, 0, 1},
      {1 << 27, 0, 0, 0},  // the grid repeats
      {INT32_MIN, INT32_MAX, 0, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(obGridCell(c.x, c.z), c.column * 256 + c.row) << c.x << " " << c.z;
  SceneNode* n = make("WEST", 8, 50, -1, 0, 100);
  ASSERT_EQ(obGridInsert(0, n), 1);
  EXPECT_EQ(names(255 * 256), "WEST ");
}

TEST_F(Grid, ListsKeepKindThenRadiusOrder) {
  // Filed in either order, the smaller radius comes first; a higher kind
  // goes before both; an equal one goes before its twin.
  for (int reversed = 0; reversed < 2; reversed++) {
    SceneNode* big = make("BIG", 8, 500, 1000, 0, 1000);
    SceneNode* small = make("SMALL", 8, 100, 2000, 0, 1000);
    ASSERT_EQ(obGridInsert(0, reversed ? small : big), 1);
    ASSERT_EQ(obGridInsert(0, reversed ? big : small), 1);
    EXPECT_EQ(names(0), "SMALL BIG ");
    ASSERT_EQ(obGridInsert(0, make("HIGH", 9, 900, 0, 0, 0)), 1);
    ASSERT_EQ(obGridInsert(0, make("TWIN", 8, 100, 0, 0, 0)), 1);
    ASSERT_EQ(obGridInsert(0, make("FLAT", 3, 10, 0, 0, 0)), 1);
    EXPECT_EQ(names(0), "HIGH TWIN SMALL BIG FLAT ");
    while (gWorldList) obFreeObject(gWorldList);
    EXPECT_EQ(names(0), "");
  }
}

TEST_F(Grid, FreeAndWaterLists) {
  SceneNode* boat = make("BOAT", -1, 50, 0, 0, 0);
  SceneNode* plane = make("PLANE", 8, 50, 0, 0, 0);
  SceneNode* fixed = make("HOUSE", 8, 50, 0, 0, 0);
  ASSERT_EQ(obGridInsert(1, boat), 1);  // kind below 0 wins over the flag
  ASSERT_EQ(obGridInsert(1, plane), 1);
  ASSERT_EQ(obGridInsert(0, fixed), 1);
  EXPECT_EQ(names(OB_LIST_WATER), "BOAT ");
  EXPECT_EQ(names(OB_LIST_FREE), "PLANE ");
  EXPECT_EQ(names(0), "HOUSE ");
  // Filed once only.
  EXPECT_EQ(obGridInsert(0, plane), 0);
  EXPECT_EQ(names(0), "HOUSE ");
  EXPECT_NE(plane->flags & OB_NODE_IN_GRID, 0u);
  obGridRemove(plane);
  EXPECT_EQ(plane->flags & OB_NODE_IN_GRID, 0u);
  EXPECT_EQ(plane->gridEntry, 0);
  EXPECT_EQ(names(OB_LIST_FREE), "");
  obGridRemove(plane);  // not filed: nothing
  // Unlinking takes the nodes out of the grid.
  obUnlinkObject(obNodeModel(fixed));
  EXPECT_EQ(names(0), "");
  EXPECT_EQ(fixed->flags & OB_NODE_IN_GRID, 0u);
  obFreeObject(obNodeModel(fixed));
}

TEST_F(Grid, WithoutAGridNothingIsFiled) {
  SceneNode* n = make("HOUSE", 8, 50, 0, 0, 0);
  obGridShutdown();
  EXPECT_EQ(obGridInsert(0, n), 0);
  EXPECT_EQ(obListHead(0), 0);
  ASSERT_EQ(obGridInit(), 1);
}

TEST_F(Grid, MovingAcrossACellBorderRefiles) {
  SceneNode* n = make("CART", 8, 50, 524000, 0, 0);
  ASSERT_EQ(obGridInsert(0, n), 1);
  WorldVector inside = {524200, 0, 0}, across = {524300, 0, 0};
  obMoveObject(n, &inside);
  EXPECT_EQ(names(0), "CART ");
  obMoveObject(n, &across);
  EXPECT_EQ(names(0), "");
  EXPECT_EQ(names(1 * 256), "CART ");
  EXPECT_EQ(n->position.x, 524300);
  // A node moved without re-filing is still found and taken out.
  n->position.x = 5 << 19;
  obGridRemove(n);
  EXPECT_EQ(names(1 * 256), "");
}

TEST_F(Grid, ProximityQueries) {
  SceneNode* near = make("NEAR", 8, 100, 1000, 0, 1000);
  SceneNode* gun = make("GUN", 9, 100, 1500, 200, 1000, OB_NODE_GUN_STATION);
  SceneNode* flat = make("FLAT", 6, 100, 1000, 0, 1000);
  SceneNode* hidden = make("HIDDEN", 8, 100, 1000, 0, 1000);
  SceneNode* mover = make("MOVER", 8, 100, 900000, 0, 900000, OB_NODE_FREE_LIST);
  // Just past the cell border: within range of a point inside cell 0 but not searched.
  SceneNode* over = make("OVER", 8, 100, 524288 + 100, 0, 1000);
  for (SceneNode* n : {near, gun, flat, hidden, over}) ASSERT_EQ(obGridInsert(0, n), 1);
  ASSERT_EQ(obGridInsert(1, mover), 1);
  hidden->flags |= OB_NODE_HIDDEN;

  SceneNode* found[8];
  WorldVector point = {524000, 0, 1000};
  auto listed = [&](int32_t count) {
    std::string s;
    for (int32_t i = 0; i < count; i++) s += std::string(found[i]->name) + " ";
    EXPECT_EQ(found[count], nullptr);
    return s;
  };
  // The range reaches OVER (388 units away), but its cell is not searched.
  EXPECT_EQ(listed(obFindSolidsNear(found, 8, &point, 1000000)), "MOVER GUN NEAR ");
  EXPECT_EQ(listed(obFindSolidsNear(found, 8, &point, 400)), "");
  WorldVector at = {1000, 250, 1000};
  EXPECT_EQ(listed(obFindSolidsNear(found, 8, &at, 400)), "GUN NEAR ");
  EXPECT_EQ(listed(obFindSolidsNear(found, 8, &at, 399)), "NEAR ");  // |dx| to GUN is 500 = 400 + 100
  EXPECT_EQ(listed(obFindSolidsNear(found, 2, &at, 400)), "GUN ");    // the null takes one entry
  EXPECT_EQ(obFindSolidsNear(found, 1, &at, 400), 0);
  EXPECT_EQ(found[0], nullptr);
  EXPECT_EQ(listed(obFindObjectsNearPoint(found, 8, &at, 400, OB_NODE_GUN_STATION)), "GUN ");
  EXPECT_EQ(listed(obFindObjectsNearPoint(found, 8, &at, 400, 0)), "");
  EXPECT_EQ(listed(obFindObjectsNearObject(found, 8, near, 400, ~0u)), "GUN ");
}

TEST_F(Grid, UnlinkingClearsTheHitState) {
  SceneNode* n = make("HOUSE", 8, 50, 0, 0, 0);
  gHitState.node = n;
  gHitState.height = 5;
  obUnlinkObject(obNodeModel(n));
  EXPECT_EQ(gHitState.node, nullptr);
  EXPECT_EQ(gHitState.height, OB_NO_HEIGHT);
  obFreeObject(obNodeModel(n));
}

}  // namespace
