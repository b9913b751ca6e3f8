#include "model_support.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/polytree.h"
#include "terrain_fixture.h"
#include "trig_fixture.h"

#include <string>

namespace {

class Heights : public TrigTables {
 protected:
  void SetUp() override { ASSERT_EQ(obInit(), 1); }
  void TearDown() override {
    obShutdown();
    trFreeMaps();
  }
  // A linked instance of the text, its first node filed in the grid.
  SceneNode* place(const std::string& text, const char* name, int freeList = 0) {
    SceneModel* m = convertText(text, name);
    EXPECT_NE(m, nullptr);
    if (!m) return nullptr;
    obLinkObject(m);
    EXPECT_EQ(obGridInsert(freeList, obFirstNode(m)), 1);
    return obFirstNode(m);
  }
};

TEST(TerrainCells, TriangleOfEachQuarter) {
  struct Case {
    int32_t x, z, triangle;
  } cases[] = {
      {0x40000, 0x40000, 3},  // on the diagonal fx = fz, fx + fz not above 0x80000
      {0x50000, 0x50000, 0},  // on it, beyond the other diagonal
      {0x70000, 0x10000, 1},  // fx > fz on the other diagonal: 0x80000 - fz = fx
      {0x70000, 0x20000, 2}, {0x10000, 0x20000, 3}, {0x20000, 0x70000, 0},
      {-0x10000, 0x10000, 1},  // fx = 0x70000
      {0x80000 + 0x70000, 0x20000, 2}, {0, 0, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(trTriangleOf(c.x, c.z), c.triangle) << c.x << " " << c.z;
}

TEST_F(Heights, LevelTerrainEverywhere) {
  makeLevelMap(100);  // 100 x 100 x 64 - 24,000
  for (int32_t x : {0, 524287, 524288, -1, 0x7FFFFFFF}) {
    WorldVector p = {x, 0, 1000};
    EXPECT_EQ(obGroundHeight(&p), 616000) << x;
    EXPECT_EQ(gHitState.kind, 5);
    EXPECT_EQ(gHitState.node, nullptr);
    ASSERT_NE(gHitState.normal, nullptr);
    EXPECT_EQ(gHitState.normal[1], 0x4000);
  }
}

TEST_F(Heights, EachTrianglePlanePassesThroughTheCentre) {
  makeLevelMap(30);                          // corners at 33,600
  setCell(0, 40, 30, 5);                     // cell (0, 0) rises to 78,400 at its centre
  trComputeNormals(gTerrainMap);
  // Halfway from the centre to the middle of each side: halfway up.
  const WorldVector points[] = {{0x40000, 0, 0x60000}, {0x40000, 0, 0x20000}, {0x60000, 0, 0x40000},
                                {0x20000, 0, 0x40000}};
  for (int t = 0; t < 4; t++) {
    EXPECT_EQ(trTriangleOf(points[t].x, points[t].z), t);
    EXPECT_NEAR(obGroundHeight(&points[t]), 56000, 64) << t;
  }
  WorldVector centre = {0x40000, 0, 0x40000};
  EXPECT_EQ(obGroundHeight(&centre), 78400);
}

TEST_F(Heights, WithoutTerrain) {
  WorldVector p = {100, 100, 100};
  EXPECT_EQ(obGroundHeight(&p), OB_NO_HEIGHT);
  EXPECT_EQ(obSurfaceHeight(&p, nullptr), 0);
  EXPECT_EQ(gHitState.height, OB_NO_HEIGHT);
  WorldVector out = {1, 2, 3};
  EXPECT_EQ(obSegmentHitTerrain(&out, &p, &p), 0);
  EXPECT_EQ(out.x, 1);
}

TEST_F(Heights, BelowSeaLevelIsWaterAndBoatsFloatOnIt) {
  makeLevelMap(10);  // -17,600: under the sea
  WorldVector p = {1000, 200, 1000};
  EXPECT_EQ(obSurfaceHeight(&p, nullptr), OB_SURFACE_WATER);
  EXPECT_EQ(gHitState.height, 0);
  SceneNode* boat = place(
      "node BOAT kind -1 at 1000 0 1000\n"
      " poly -100 50 -100 -100 50 100 100 50 100 100 50 -100 part 9 flags 1\nend\n",
      "BOAT");
  EXPECT_EQ(obSurfaceHeight(&p, nullptr), 9);
  EXPECT_EQ(gHitState.height, 50);
  EXPECT_EQ(gHitState.node, boat);
  WorldVector beside = {1300, 200, 1000};
  EXPECT_EQ(obSurfaceHeight(&beside, nullptr), OB_SURFACE_WATER);
}

TEST_F(Heights, InsideABoxTheTopWinsOverHigherTerrain) {
  makeLevelMap(100);
  SceneNode* box = place("node CRATE kind 8 flags 0x80 radius 500 at 2000 1000 2000\n"
                         " box -500 -500 -500 500 500 500 part 12\nend\n",
                         "CRATE");
  WorldVector p = {2100, 1200, 2000};
  EXPECT_EQ(obSurfaceHeight(&p, nullptr), 12);
  EXPECT_EQ(gHitState.height, 1500);
  EXPECT_EQ(gHitState.node, box);
  // The caller's own node is left out: then the terrain gives the surface.
  EXPECT_EQ(obSurfaceHeight(&p, box), 5);
  EXPECT_EQ(gHitState.height, 616000);
}

TEST_F(Heights, AGroundTestPolygonOfAFieldObject) {
  makeLevelMap(20);  // 1,600
  SceneNode* apron = place("node F01E000 kind 3 at 0x40000 1600 0x40000\n"
                           " poly -500 100 -500 -500 100 500 500 100 500 500 100 -500 part 7 flags 1\nend\n",
                           "APRON");
  WorldVector p = {0x40000 + 20, 1710, 0x40000 - 30};
  EXPECT_EQ(obSurfaceHeight(&p, nullptr), 7);
  EXPECT_EQ(gHitState.height, 1700);
  EXPECT_EQ(gHitState.node, apron);
  EXPECT_EQ(gHitState.normal, obPolygonTree(apron)->normal);
  // Outside its outline: the terrain.
  WorldVector off = {0x40000 + 600, 1710, 0x40000};
  EXPECT_EQ(obSurfaceHeight(&off, nullptr), 5);
  EXPECT_EQ(gHitState.height, 1600);
}

TEST_F(Heights, InsideAClosedSolidWithVerticalGroundTestFaces) {
  // Every face is made a ground-test plane, the vertical ones included (the
  // compiler refuses those; a damaged model may have them): they give no
  // height and divide by nothing.
  SceneNode* cube = place("node BUNKER kind 8 at 5000 0 5000\n box -100 -100 -100 100 100 100 part 4\nend\n",
                          "BUNKER", 1);
  ASSERT_NE(cube, nullptr);
  obWalkPolygons(
      obPolygonTree(cube), [](ModelPolygon* p, void*) { return p->flags |= OB_POLY_GROUND_TEST, 0; }, nullptr);
  WorldVector inside = {5010, 0, 4990};
  EXPECT_EQ(obSurfaceHeight(&inside, nullptr), 4);
  EXPECT_EQ(gHitState.height, 100);
  EXPECT_EQ(gHitState.node, cube);
  EXPECT_GT(gHitState.normal[1], 0);
  WorldVector above = {5010, 150, 4990};
  EXPECT_EQ(obSurfaceHeight(&above, nullptr), 4);
  EXPECT_EQ(gHitState.height, 100);
  // Aircraft are not surfaces.
  cube->flags |= OB_NODE_AIRCRAFT;
  EXPECT_EQ(obSurfaceHeight(&above, nullptr), 0);
  EXPECT_EQ(gHitState.height, OB_NO_HEIGHT);
}

TEST_F(Heights, SetPositionOnGround) {
  makeLevelMap(20);
  SceneNode* n = place("node POST kind 8\n box -10 0 -10 10 50 10\nend\n", "POST");
  WorldVector p = {7000, 99999, 8000};
  EXPECT_EQ(obSetPositionOnGround(n, &p), 5);
  EXPECT_EQ(n->position.x, 7000);
  EXPECT_EQ(n->position.y, 1600);
  EXPECT_EQ(n->position.z, 8000);
}

TEST_F(Heights, SegmentHitGivesThePointOnThePolygonItNames) {
  // Two boxes in one node: a segment along +z leaves both through their +z faces.
  SceneNode* n = place("node PAIR kind 8 at 0 0 0\n box -100 -100 -300 100 100 -100\n"
                       " box -100 -100 100 100 100 300\nend\n",
                       "PAIR");
  WorldVector a = {10, 20, -1000}, b = {10, 20, 1000};
  ModelPolygon* hit = obSegmentHitObject(n, &a, &b);
  ASSERT_NE(hit, nullptr);
  EXPECT_GT(hit->normal[2], 0);
  int32_t planeZ = obPolygonVertex(n, hit, 0)[2];
  EXPECT_TRUE(planeZ == -100 || planeZ == 300);
  EXPECT_EQ(gSegmentHit.point.z, planeZ);
  EXPECT_EQ(gSegmentHit.point.x, 10);
  EXPECT_EQ(gSegmentHit.point.y, 20);
  // Missing to the side, and lying beyond the object: no hit, point kept.
  WorldVector c = {500, 20, -1000}, d = {500, 20, 1000}, e = {2000, 0, 0}, f = {3000, 0, 0};
  EXPECT_EQ(obSegmentHitObject(n, &c, &d), nullptr);
  EXPECT_EQ(obSegmentHitObject(n, &e, &f), nullptr);
  EXPECT_EQ(gSegmentHit.point.z, planeZ);
}

TEST_F(Heights, SegmentHitTurnsIntoTheNodesFrame) {
  SceneNode* n = place("node BEAM kind 8 at 1000 0 1000\n box -300 -50 -100 300 50 100\nend\n", "BEAM");
  WorldVector a = {1000 - 1000, 0, 1200}, b = {1000 + 1000, 0, 1200};
  EXPECT_EQ(obSegmentHitObject(n, &a, &b), nullptr);  // passes beside the beam
  AngleTriple quarter = {0, 0, 0x4000};               // now it lies along z
  ASSERT_EQ(obSetOrientation(n, &quarter), 1);
  ASSERT_NE(obSegmentHitObject(n, &a, &b), nullptr);
  EXPECT_NEAR(gSegmentHit.point.x, 1100, 4);
  EXPECT_NEAR(gSegmentHit.point.z, 1200, 4);
}

TEST_F(Heights, SegmentAgainstTheTerrain) {
  makeLevelMap(100);
  WorldVector a = {0x40000, 700000, 0x40000}, b = {0x40000 + 1000, 600000, 0x40000};
  WorldVector out;
  ASSERT_EQ(obSegmentHitTerrain(&out, &a, &b), 1);
  EXPECT_NEAR(out.y, 616000, 1);
  EXPECT_NEAR(out.x, 0x40000 + 840, 1);
  EXPECT_EQ(out.z, 0x40000);
  // Across a cell border, from a negative cell.
  WorldVector c = {-1000, 620000, 100}, e = {1000, 612000, 100};
  ASSERT_EQ(obSegmentHitTerrain(&out, &c, &e), 1);
  EXPECT_NEAR(out.x, 0, 1);
  // Level with the ground: no crossing.
  WorldVector g = {0, 700000, 0}, h = {5000, 700000, 0};
  EXPECT_EQ(obSegmentHitTerrain(&out, &g, &h), 0);
}

}  // namespace
