// Terrain tiles over the test terrain: the table ordered by distance, the
// cell batches (sea, land, coast; a coast cut at sea level) built once per
// centre cell, the draw range, and the draw lists' ranges and reach.
#include "model_support.h"
#include "render/device_fixture.h"
#include "scene/archives.h"
#include "scene/draw_object.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/terrain_tiles.h"
#include "core/matab.h"
#include "core/pack.h"

#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

int gCellsDrawn;
int gOthersDrawn;
void countDrawn(SceneNode* node, Camera*) {
  if (node->flags & OB_NODE_HOOK_TEXTURE) gCellsDrawn++;
  else gOthersDrawn++;
}

int32_t cellCentre(int32_t c) { return (int32_t)((uint32_t)c << TR_CELL_SHIFT) | 0x40000; }
uint8_t code(int32_t cx, int32_t cz, int k) { return gTerrainMap[4 * ((cx & 0xFF) << 8 | (cz & 0xFF)) + k]; }

class Tiles : public ::testing::Test {
 protected:
  void SetUp() override {
    openDeviceDisplay(nullptr);
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex"), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(obInit(), 1);
    ASSERT_EQ(obLoadAndPlace("STDOBJ"), 1);
    PackFile* trn = pkOpen(TV_TERRAIN_DIR "/tvtiny.trn", 0);
    ASSERT_NE(trn, nullptr);
    ASSERT_EQ(trLoadMaps(trn), 1);
    pkClose(trn);
    ASSERT_EQ(trLoadTiles(100, 12), 1);
    camera = obNewCamera(640, 4);
    obResetDrawing();
    obSetShapeDrawer(countDrawn);
    gCellsDrawn = gOthersDrawn = 0;
  }
  void TearDown() override {
    obFreeCamera(camera);
    obResetDrawing();
    trFreeTiles();
    trFreeTerrain();
    obShutdown();
    obCloseArchives();
    maFree();
    closeDeviceDisplay();
  }
  // The camera at a point looking straight down.
  void lookDown(int32_t x, int32_t y, int32_t z) {
    WorldVector p = {x, y, z};
    obSetCameraPosition(camera, &p);
    AngleTriple a = {0, -16384, 0};
    obSetCameraAngles(camera, &a);
    for (int i = 0; i < 9; i++) camera->floatMatrix[i] = camera->matrix[i] / 16384.0f;
    trCenterOn(&p);
  }
  Camera* camera = nullptr;
};

TEST_F(Tiles, TheTableIsOrderedFarthestFirst) {
  std::set<std::pair<int, int>> offsets;
  for (int32_t k = 0; k < TR_TILES; k++) {
    const TerrainTile* t = trTile(k);
    ASSERT_NE(t, nullptr);
    offsets.insert({t->dx, t->dz});
    EXPECT_EQ(t->distance, (int32_t)(std::sqrt((double)(t->dx * t->dx + t->dz * t->dz)) * TR_CELL_SIZE));
    if (k) {
      EXPECT_LE(t->distance, trTile(k - 1)->distance);
    }
  }
  EXPECT_EQ(offsets.size(), 625u);
  EXPECT_EQ(trTile(TR_TILES - 1)->distance, 0);
  EXPECT_EQ(trTerrainRange(), 12 * TR_CELL_SIZE);
}

TEST_F(Tiles, BatchKindsAndTheCoastCutAtSeaLevel) {
  lookDown(cellCentre(0), 600000, cellCentre(0));
  int kinds[4] = {0, 0, 0, 0};
  for (int32_t k = 0; k < TR_TILES; k++) {
    TerrainTile* t = const_cast<TerrainTile*>(trTile(k));
    SceneNode* terr = obFindNode("TERR");
    int32_t cx = t->dx, cz = t->dz;
    terr->position = WorldVector{cellCentre(cx), trCodeHeight(code(cx, cz, 1)), cellCentre(cz)};
    trBuildCellBatch(t, terr);
    // The kind from the map alone: five points above or below sea level.
    const int32_t points[5] = {code(cx, cz, 1), code(cx, cz, 0), code(cx + 1, cz, 0), code(cx + 1, cz + 1, 0),
                               code(cx, cz + 1, 0)};
    int above = 0;
    for (int32_t c : points) above += trCodeHeight(c) >= 0;
    int want = above == 5 ? TILE_LAND : above == 0 ? TILE_SEA : TILE_COAST;
    EXPECT_EQ(t->kind, want) << cx << "," << cz;
    kinds[t->kind]++;
    if (t->kind != TILE_COAST) continue;
    // Nothing of a coast cell lies below the sea, and the cut adds vertices at sea level.
    int atSea = 0, clipped = 0;
    for (int tri = 0; tri < 4; tri++) {
      clipped += t->clipped[tri];
      for (int i = 0; i < t->triangles[tri].count; i++) {
        int32_t y = t->vertices[t->triangles[tri].index[i]][1] + terr->position.y;
        EXPECT_GE(y, -1) << cx << "," << cz;
        atSea += std::abs(y) <= 1;
      }
    }
    EXPECT_GT(atSea, 0);
    EXPECT_GT(clipped, 0);
    EXPECT_LE(t->vertexCount, TR_TILE_VERTICES);
  }
  EXPECT_GT(kinds[TILE_SEA], 0);
  EXPECT_GT(kinds[TILE_LAND], 0);
  EXPECT_GT(kinds[TILE_COAST], 0);
}

TEST_F(Tiles, BatchesAreBuiltOncePerCentreCellAndCellsOnlyWithinRange) {
  trSetDetail(TR_MAX_DETAIL);
  lookDown(cellCentre(0), 3000000, cellCentre(0));
  trDrawLowerLayer(0, camera);
  int32_t built = trBatchBuilds();
  int drawn = gCellsDrawn;
  EXPECT_GT(built, 0);
  EXPECT_GT(drawn, 0);
  // Drawn again from elsewhere in the same cell: the batches are reused.
  lookDown(cellCentre(0) + 100000, 3000000, cellCentre(0) - 100000);
  trDrawLowerLayer(0, camera);
  EXPECT_EQ(trBatchBuilds(), built);
  // Another centre cell: built again.
  lookDown(cellCentre(1), 3000000, cellCentre(0));
  trDrawLowerLayer(0, camera);
  EXPECT_GT(trBatchBuilds(), built);
  // A short detail range draws only the cells within it.
  trSetDetail(TR_CELL_SIZE + 1);
  gCellsDrawn = 0;
  lookDown(cellCentre(0), 3000000, cellCentre(0));
  trDrawLowerLayer(0, camera);
  EXPECT_GT(gCellsDrawn, 0);
  EXPECT_LE(gCellsDrawn, 5);  // the centre cell and its four neighbours at most
  trSetDetail(TR_MAX_DETAIL);
}

TEST_F(Tiles, DrawRangesAndTheObjectsReach) {
  SceneModel* m = convertText("node BOX kind 7\n  box -500 0 -500 500 1000 500 part 1 color 0xFFFFFFFF\nend\n", "BOX");
  ASSERT_NE(m, nullptr);
  SceneNode* n = obFirstNode(m);
  const struct {
    int32_t radius;
    int8_t kind;
    uint32_t flags;
    int32_t range;
  } kCases[] = {
      {1000, 7, 0, 300000}, {1000, 5, 0, 150000}, {1000, 7, OB_NODE_WIDE_RANGE, 400000},
      {100000, 7, 0, 12 * TR_CELL_SIZE}, {10, 7, OB_NODE_AIRCRAFT, 12 * TR_CELL_SIZE},
  };
  for (const auto& c : kCases) {
    n->radius = c.radius, n->kind = c.kind, n->flags = (n->flags & ~(OB_NODE_WIDE_RANGE | OB_NODE_AIRCRAFT)) | c.flags;
    EXPECT_EQ(trObjectRange(n), c.range) << c.radius << " " << (int)c.kind << " " << c.flags;
  }
  n->flags &= ~(OB_NODE_WIDE_RANGE | OB_NODE_AIRCRAFT);
  n->kind = 7;
  // Seven cells from the centre cell: never filed, even within its range.
  lookDown(cellCentre(0), 600000, cellCentre(0));
  n->radius = 100000;
  n->position = WorldVector{cellCentre(7), 0, cellCentre(0)};
  trAddObject(n);
  EXPECT_EQ(trTileOf(n), nullptr);
  EXPECT_EQ(n->flags & OB_NODE_REGISTERED, 0u);
  // Two cells away: filed in that tile, and drawn by the upper layer.
  n->position = WorldVector{cellCentre(2), 0, cellCentre(0)};
  trAddObject(n);
  const TerrainTile* t = trTileOf(n);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->dx, 2);
  EXPECT_EQ(t->dz, 0);
  trRemoveObject(n);
  EXPECT_EQ(n->flags & OB_NODE_REGISTERED, 0u);
  EXPECT_EQ(trTileOf(n), nullptr);
  obFreeObject(m);
}

TEST_F(Tiles, AttachedNodesFollowTheirAnchors) {
  SceneModel* m = convertText("node A kind 7\n  box -5 0 -5 5 5 5 part 1 color 0xFFFFFFFF\nend\n"
                              "node B kind 7\n  box -5 0 -5 5 5 5 part 1 color 0xFFFFFFFF\nend\n", "PAIR");
  ASSERT_NE(m, nullptr);
  SceneNode* anchor = obFirstNode(m);
  SceneNode* follower = obSibling(anchor);
  anchor->position = WorldVector{1000, 2000, 3000};
  AngleTriple east = {0, 0, 16384};
  ASSERT_EQ(obSetOrientation(anchor, &east), 1);
  trAttach(follower, anchor, 0, 100, 500);  // above and ahead of the anchor
  EXPECT_EQ(trFindAttached(anchor), follower);
  trUpdateTiles();
  EXPECT_NEAR(follower->position.x, 1000 + 500, 4);  // ahead is +x when heading east
  EXPECT_NEAR(follower->position.y, 2000 + 100, 4);
  EXPECT_NEAR(follower->position.z, 3000, 4);
  // Freeing the anchor's model clears the slot.
  obFreeObject(m);
  EXPECT_EQ(trFindAttached(anchor), nullptr);
  trUpdateTiles();  // nothing left to move
}

TEST_F(Tiles, ListsKeepTheirDrawingOrder) {
  // Without a map every node is filed in list 0 of its tile.
  trFreeTerrain();
  lookDown(cellCentre(0), 600000, cellCentre(0) - 200000);  // south of the objects
  auto at = [](int32_t x, int32_t z) { return WorldVector{cellCentre(0) + x, 0, cellCentre(0) + z}; };
  SceneModel* m = convertText(
      "node FLAT5 kind 5\n  poly -100 0 -100 -100 0 100 100 0 100 100 0 -100 part 1 color 0xFFFFFFFF\nend\n"
      "node FLAT3 kind 3\n  poly -100 0 -100 -100 0 100 100 0 100 100 0 -100 part 1 color 0xFFFFFFFF\nend\n"
      "node NEAR kind 7\n  box -50 0 -50 50 100 50 part 1 color 0xFFFFFFFF\nend\n"
      "node FAR kind 7\n  box -50 0 -50 50 100 50 part 1 color 0xFFFFFFFF\nend\n"
      "node WALL kind 8\n  poly -5000 0 0 -5000 3000 0 5000 3000 0 5000 0 0 part 1 color 0xFFFFFFFF\nend\n"
      "node BEHIND kind 7\n  box -50 0 -50 50 100 50 part 1 color 0xFFFFFFFF\nend\n",
      "ORDER");
  ASSERT_NE(m, nullptr);
  SceneNode* flat5 = obFindNodeInTree(obFirstNode(m), "FLAT5");
  SceneNode* flat3 = obFindNodeInTree(obFirstNode(m), "FLAT3");
  SceneNode* nearBox = obFindNodeInTree(obFirstNode(m), "NEAR");
  SceneNode* farBox = obFindNodeInTree(obFirstNode(m), "FAR");
  SceneNode* wall = obFindNodeInTree(obFirstNode(m), "WALL");
  SceneNode* behind = obFindNodeInTree(obFirstNode(m), "BEHIND");
  for (SceneNode* n : {flat5, flat3, nearBox, farBox, wall, behind}) n->radius = 20000;
  wall->radius = 50000;
  wall->flags |= TR_NODE_PLANE;
  flat5->position = at(1000, 0), flat3->position = at(2000, 0);
  nearBox->position = at(0, 10000), farBox->position = at(0, 150000);
  wall->position = at(40000, 160000);
  // This box stands just beyond the wall's plane but nearer the centre
  // point than the wall's own position: the plane, not the distance, puts
  // it first.
  behind->position = at(0, 161000);
  // Filed in an order that needs sorting.
  for (SceneNode* n : {nearBox, flat5, wall, behind, farBox, flat3}) trAddObject(n);
  SceneNode* list[8];
  const TerrainTile* t = trTileOf(nearBox);
  ASSERT_NE(t, nullptr);
  int32_t n = trTileNodes(t, 0, list, 8);
  ASSERT_EQ(n, 6);
  std::vector<std::string> names;
  for (int32_t i = 0; i < n; i++) names.push_back(list[i]->name);
  // Flat nodes first, lower kinds first; then the solids far to near, the
  // box beyond the wall before the wall whatever their distances.
  const std::vector<std::string> want = {"FLAT3", "FLAT5", "BEHIND", "WALL", "FAR", "NEAR"};
  EXPECT_EQ(names, want);
  EXPECT_LT(std::hypot(0.0, 361000.0), std::hypot(40000.0, 360000.0));
  int side = trPlaneSide(&behind->position, wall, obPolygonTree(wall));
  EXPECT_NE(side, trPlaneSide(&nearBox->position, wall, obPolygonTree(wall))) << "the two boxes lie on either side";
  obFreeObject(m);
}

}  // namespace
