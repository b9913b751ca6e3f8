// The models of the object archives, loaded as the program loads them: the
// standard objects the views and the terrain look up, and the aircraft
// shapes with the parts the plane's state and the flight model read.
#include "flight/plane_record.h"
#include "flight/gear_points.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/polytree.h"
#include "scene/refs.h"
#include "core/pack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const char kArchive[] = TV_GAME_DIR "/def3d.trn";

class ArchiveModels : public ::testing::Test {
 protected:
  void SetUp() override {
    archive = pkOpen(kArchive, 0);
    ASSERT_NE(archive, nullptr);
  }
  void TearDown() override {
    for (SceneModel* m : loaded) obFreeObject(m);
    if (archive) pkClose(archive);
  }
  SceneModel* load(const char* name) {
    SceneModel* m = obLoadModel(archive, nullptr, name);
    if (m) loaded.push_back(m);
    return m;
  }

  PackFile* archive = nullptr;
  std::vector<SceneModel*> loaded;
};

int partCount(SceneNode* node, int part) {
  ModelPolygon* found[64];
  return obCollectParts(node, part, found, 64);
}

// The node's vertices used by one part.
std::vector<const int32_t*> partVertices(SceneNode* node, int part) {
  uint16_t ids[64];
  int32_t n = obCollectPartVertices(ids, 64, node, part);
  std::vector<const int32_t*> out;
  for (int32_t i = 0; i < n; i++) out.push_back(obImageVertices(node) + 3 * ids[i]);
  return out;
}

// The polygon's k-th vertex.
const int32_t* vertexOf(SceneNode* node, int part, int k) {
  ModelPolygon* p = obFindPart(node, part);
  return p && k < p->count ? obImageVertices(node) + 3 * (obPolyIndices(p)[k] & OB_INDEX_MASK) : nullptr;
}

SceneNode* innermost(SceneNode* node) {
  while (obChild(node)) node = obChild(node);
  return node;
}

// A marker part: one polygon whose first vertex is the point (and whose
// second, for eye points, gives the direction).
void expectMarker(SceneNode* node, int part, const std::string& what) {
  EXPECT_EQ(partCount(node, part), 1) << what << " part " << part;
}

struct Aircraft {
  const char* name;
  int engines;
  bool propellers;
  int gunPositions;
  bool bay;
  bool airship;
};

const Aircraft kAircraft[] = {
    {"F6F5", 1, true, 0, false, false},  {"SPIT5", 1, true, 0, false, false}, {"BF109E", 1, true, 0, false, false},
    {"CAMEL", 1, true, 0, false, false}, {"B17", 4, true, 6, true, false},    {"P51", 1, true, 0, false, false},
    {"ZERO", 1, true, 0, false, false},  {"ME262", 2, false, 0, false, false}, {"JU88A", 2, true, 3, true, false},
    {"ZEPP", 4, true, 2, false, true},   {"F4U", 1, true, 0, false, false},   {"CHUTE", 0, false, 0, false, false},
    {"PILOT", 0, false, 0, false, false},
};

TEST_F(ArchiveModels, AircraftHoldThePartsOfThePlaneState) {
  for (const Aircraft& a : kAircraft) {
    SCOPED_TRACE(a.name);
    SceneModel* model = load(a.name);
    ASSERT_NE(model, nullptr);
    // The shape bears the type's name and is the top of a detail chain.
    SceneNode* first = obFirstNode(model);
    SceneNode* shape = obFindNodeInTree(first, a.name);
    ASSERT_EQ(shape, first);
    ASSERT_NE(obChild(shape), nullptr) << "the chain needs a node with a child";
    SceneNode* inner = innermost(shape);
    EXPECT_STREQ(inner->name, a.name);
    EXPECT_GT(shape->lodDistance, 0);

    // Ground contact as the flight model reads it: symmetric main wheels
    // level with each other, the third wheel on the centre line and not
    // below them (a tail-down stance or level); nothing of the shape but the
    // wheels and legs reaches below the plane the three wheels stand on.
    auto record = std::make_unique<PlaneRecord>();
    record->shape = obRefNew(shape);
    int32_t gear[40];
    plGearContactPoints(record.get(), gear);
    obRefFree(record->shape);
    const int32_t *third = gear, *left = gear + 3, *right = gear + 6;
    EXPECT_LT(left[0], 0);
    EXPECT_EQ(left[0], -right[0]);
    EXPECT_EQ(left[1], right[1]);
    EXPECT_EQ(left[2], right[2]);
    EXPECT_EQ(third[0], 0);
    EXPECT_GE(third[1], left[1]);
    EXPECT_NE(third[2], left[2]);
    struct Ground {
      SceneNode* node;
      double y0, z0, slope;
      int below;
    } ground = {inner, (double)left[1], (double)left[2], (double)(third[1] - left[1]) / (third[2] - left[2]), 0};
    obWalkAllPolygons(
        obImageTree(inner),
        [](ModelPolygon* p, void* context) {
          Ground* g = (Ground*)context;
          if ((p->part >= 145 && p->part <= 150) || p->part == 157) return 0;
          for (int k = 0; k < p->count; k++) {
            const int32_t* v = obPolygonVertex(g->node, p, k);
            if (v[1] < g->y0 + g->slope * (v[2] - g->z0) - 0.5) g->below++;
          }
          return 0;
        },
        &ground);
    EXPECT_EQ(ground.below, 0);
    // The hull's six extreme points lie on their own sides of the centre.
    for (int e = 0; e < 6; e++) {
      static const int kAxis[6] = {2, 2, 0, 0, 1, 1};
      EXPECT_GT((e % 2 ? -1 : 1) * (e == 2 || e == 3 ? -1 : 1) * gear[9 + 3 * e + kAxis[e]], 0) << "extreme " << e;
    }

    // The eye point looks ahead, from above the contact triangle.
    expectMarker(inner, 151, a.name);
    const int32_t* eye = vertexOf(inner, 151, 0);
    const int32_t* ahead = vertexOf(inner, 151, 1);
    ASSERT_TRUE(eye && ahead);
    EXPECT_EQ(eye[0], ahead[0]);
    EXPECT_EQ(eye[1], ahead[1]);
    EXPECT_GT(ahead[2], eye[2]);
    EXPECT_GT(eye[1], left[1]);

    // Engines: the engine count is the number of engine points.
    for (int k = 0; k < 4; k++) {
      bool engine = k < a.engines;
      EXPECT_EQ(partCount(inner, 153 + k), engine ? 1 : 0) << "engine point " << k;
      for (int part : {133 + k, 137 + k, 141 + k})
        EXPECT_EQ(partCount(inner, part) > 0, engine && a.propellers) << "propeller part " << part;
      if (engine && a.propellers) {
        std::vector<const int32_t*> blade = partVertices(inner, 137 + k);
        auto [lo, hi] = std::minmax_element(blade.begin(), blade.end(),
                                            [](const int32_t* a, const int32_t* b) { return a[0] < b[0]; });
        EXPECT_GT((*hi)[0] - (*lo)[0], 120) << "propeller " << k << " has a diameter";
      }
    }
    bool aircraft = a.engines > 0;
    if (aircraft) {
      EXPECT_GT(partCount(inner, 178), 0) << "gun point";
      for (int k = 0; k < 6; k++) expectMarker(inner, 181 + k, "smoke point");
      for (int k = 0; k < a.engines; k++) EXPECT_GT(partCount(inner, 101 + k), 0) << "engine " << k;
      std::vector<int> damage = a.airship ? std::vector<int>{109, 110, 111, 112, 113, 114, 128, 129}
                                          : std::vector<int>{109, 110, 111, 112, 113, 114, 118, 119, 121, 128, 129};
      for (int part : damage) EXPECT_GT(partCount(inner, part), 0) << "damage part " << part;
      // The gear legs are there unless it is an airship.
      for (int part = 145; part <= 150; part++) EXPECT_EQ(partCount(inner, part) > 0, !a.airship) << part;
    }
    // Parts 130 and 131 double as the parts of state bits 0x2000 and 0x1000,
    // hidden at attach: no shape uses them for damage.
    EXPECT_EQ(partCount(inner, 130) + partCount(inner, 131), 0);
    for (int p = 0; p < 6; p++)
      EXPECT_EQ(partCount(inner, 122 + p), p < a.gunPositions ? 1 : 0) << "gun position " << p + 1;
    for (int part : {152, 177, 162, 163}) EXPECT_EQ(partCount(inner, part) > 0, a.bay) << part;

    // The frame with the cockpit eye point, the shadow and the interior.
    SceneNode* frame = obFindNodeByLetter(first, '!');
    ASSERT_NE(frame, nullptr);
    expectMarker(frame, 159, "cockpit eye");
    EXPECT_TRUE(frame->flags & OB_NODE_HIDDEN);
    SceneNode* shadow = obFindNodeByLetter(first, '~');
    ASSERT_NE(shadow, nullptr);
    EXPECT_LT(shadow->kind, OB_KIND_FIRST_SOLID);
    SceneNode* interior = obFindNodeByLetter(first, '+');
    ASSERT_NE(interior, nullptr);
    EXPECT_GT(partCount(interior, 160), 0);
  }
}

TEST_F(ArchiveModels, TheObjectArchivesHoldTheSameModels) {
  PackFile* twoD = pkOpen(TV_GAME_DIR "/defobj.trn", 0);
  ASSERT_NE(twoD, nullptr);
  std::vector<const char*> names = {"STDOBJ", "TRACKER"};
  for (const Aircraft& a : kAircraft) names.push_back(a.name);
  for (const char* name : names) {
    EXPECT_TRUE(pkHasMember(archive, name)) << name;
    SceneModel* m = obLoadModel(twoD, nullptr, name);
    EXPECT_NE(m, nullptr) << name;
    if (m) obFreeObject(m);
  }
  pkClose(twoD);
  SceneModel* tracker = load("TRACKER");
  ASSERT_NE(tracker, nullptr);
  EXPECT_STREQ(obFirstNode(tracker)->name, "TRACKER");
}

// The standard objects, looked up the way the views, the sky and the terrain
// look them up, on the world list.
class StandardObjects : public ArchiveModels {
 protected:
  void SetUp() override {
    ArchiveModels::SetUp();
    ASSERT_EQ(obInit(), 1);
    model = obLoadModel(archive, nullptr, "STDOBJ");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(obLinkObject(model), 1);
  }
  void TearDown() override {
    obShutdown();  // frees the linked model
    ArchiveModels::TearDown();
  }
  SceneModel* model = nullptr;
};

TEST_F(StandardObjects, TheCellMeshHasFourTrianglesAroundItsCentre) {
  SceneNode* terr = obFindNode("TERR");
  ASSERT_NE(terr, nullptr);
  ASSERT_EQ(obVertexBlock(terr)->count, 5);
  // Triangle t: the centre (vertex 0) and one side of the square, corners
  // 1 (-x -z), 2 (+x -z), 3 (+x +z), 4 (-x +z).
  const std::set<int> sides[4] = {{0, 3, 4}, {0, 1, 2}, {0, 2, 3}, {0, 4, 1}};
  const int32_t* v = obImageVertices(terr);
  EXPECT_TRUE(v[0] == 0 && v[2] == 0);
  const int signs[5][2] = {{0, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 1; i < 5; i++) {
    EXPECT_EQ(v[3 * i] > 0 ? 1 : -1, signs[i][0]) << i;
    EXPECT_EQ(v[3 * i + 2] > 0 ? 1 : -1, signs[i][1]) << i;
  }
  for (int t = 0; t < 4; t++) {
    ASSERT_EQ(partCount(terr, t), 1) << t;
    ModelPolygon* p = obFindPart(terr, t);
    std::set<int> used;
    for (int k = 0; k < p->count; k++) used.insert(obPolyIndices(p)[k] & OB_INDEX_MASK);
    EXPECT_EQ(used, sides[t]) << "triangle " << t;
    EXPECT_EQ(p->normal[1], 0x4000) << "triangle " << t << " faces up";
  }
}

TEST_F(StandardObjects, SkySunAndStars) {
  struct Case {
    const char* name;
    int firstPart, lastPart;
  } cases[] = {{"EARTH", 4, 18}, {"SKY", 1, 3}, {"SUN", 1, 8}, {"STARS00", 0, 0}};
  for (const Case& c : cases) {
    SceneNode* node = obFindNode(c.name);
    ASSERT_NE(node, nullptr) << c.name;
    EXPECT_EQ(node->flags & (OB_NODE_HIDDEN | OB_NODE_UNLIT), (uint32_t)(OB_NODE_HIDDEN | OB_NODE_UNLIT)) << c.name;
    for (int part = c.firstPart; part <= c.lastPart; part++) EXPECT_GT(partCount(node, part), 0) << c.name << part;
    EXPECT_GT(obVertexBlock(node)->count, 8) << c.name;
  }
  // The earth's bands start in the colour the sky detail expects.
  EXPECT_EQ(obFindPart(obFindNode("EARTH"), 4)->color & 0xFFFFFF, 0x1E1400u);
}

TEST_F(StandardObjects, SixteenCloudCopiesAtTheCloudLevel) {
  SceneNode* first = obFindNumberedNode("CLOUD0", 0);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->position.y, 0);
  for (int i = 0; i < 16; i++) {
    SceneNode* cloud = obFindNumberedNode("CLOUD0", i);
    ASSERT_NE(cloud, nullptr) << i;
    EXPECT_TRUE(cloud->flags & OB_NODE_HIDDEN) << i;
    EXPECT_NE(obFindPart(cloud, 0), nullptr) << i;
    EXPECT_EQ(cloud->position.y, first->position.y) << i;
  }
}

TEST_F(StandardObjects, GroundCoverSlotsAndTemplates) {
  for (int i = 0; i < 50; i++) {
    SceneNode* slot = obFindNthNode("GCOBJ", i);
    ASSERT_NE(slot, nullptr) << i;
    EXPECT_NE(obChild(slot), nullptr) << i;
    EXPECT_TRUE(slot->flags & OB_NODE_WIDE_RANGE) << i;
  }
  EXPECT_EQ(obFindNthNode("GCOBJ", 50), nullptr);
  for (int row = 0; row < 16; row++) {
    for (const char* name : {"GCA00", "GCB00", "GCC00", "GCD00"}) {
      SceneNode* shape = obFindNumberedNode(name, row);
      ASSERT_NE(shape, nullptr) << name << " row " << row;
      ASSERT_NE(obChild(shape), nullptr) << name << " row " << row;
      char expected[8];
      snprintf(expected, sizeof expected, "%.3s%02d", name, row);
      EXPECT_STREQ(shape->name, expected);
      EXPECT_TRUE(shape->flags & OB_NODE_HIDDEN);
      // Water cover (surface kind 2) is the shape whose first polygon is part 2.
      ModelPolygon* root = obPolygonTree(shape);
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(root->part == 2, row == 2) << shape->name;
      EXPECT_NE(obPolygonTree(obChild(shape)), nullptr) << shape->name;
    }
  }
}

}  // namespace
