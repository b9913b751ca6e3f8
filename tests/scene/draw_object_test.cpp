// Cameras and the drawing of one object: focal lengths and thresholds, the
// back-to-front walk of a solid from every side, single- and double-sided
// polygons, levels of detail, culling, hooks and the fixed lists.
#include "model_support.h"
#include "render/view_light.h"
#include "scene/camera.h"
#include "scene/draw_object.h"
#include "scene/nodes.h"
#include "trig_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// What the renderer was handed: the node and its visible list.
struct Handed {
  SceneNode* node = nullptr;
  std::vector<ModelPolygon*> list;
  int calls = 0;
  int glare = 0;  // the renderer's glare switch as the object was handed over
};
Handed gHanded;

void capture(SceneNode* node, Camera*) {
  gHanded.node = node;
  gHanded.list.clear();
  for (ModelPolygon* const* p = obVisibleList(); *p; p++) gHanded.list.push_back(*p);
  gHanded.calls++;
  gHanded.glare = rnGetLightFog()->glareOn;
}

class Drawing : public TrigTables {
 protected:
  void SetUp() override {
    obResetDrawing();
    obSetShapeDrawer(capture);
    gHanded = Handed{};
    camera = obNewCamera(640, 4);
    ASSERT_NE(camera, nullptr);
  }
  void TearDown() override {
    obFreeCamera(camera);
    for (SceneModel* m : models) obFreeObject(m);
    obResetDrawing();
  }
  SceneModel* model(const std::string& text) {
    SceneModel* m = convertText(text, "TEST");
    EXPECT_NE(m, nullptr);
    if (m) models.push_back(m);
    return m;
  }
  // The camera at eye looking at the point.
  void look(double ex, double ey, double ez, const WorldVector& at) {
    WorldVector eye = {(int32_t)ex, (int32_t)ey, (int32_t)ez};
    obSetCameraPosition(camera, &eye);
    WorldVector d = {at.x - eye.x, at.y - eye.y, at.z - eye.z};
    AngleTriple a;
    obAnglesFromVector(&a, &d);
    obSetCameraAngles(camera, &a);
  }
  Camera* camera = nullptr;
  std::vector<SceneModel*> models;
};

struct CameraCase {
  int32_t width, fov;  // fov 0: as made
  int32_t focal;
};

TEST_F(Drawing, FocalLengthsAndThresholds) {
  const int32_t focal640 = (int32_t)((int64_t)320 * 65536 / maTan(6188));
  const CameraCase kCases[] = {
      {20, 0, (int32_t)std::min<int64_t>(32767, std::max<int64_t>(16, (int64_t)16 * 65536 / maTan(6188)))},
      {640, 0, focal640},
      {640, 100, obFocalLength(364, 640)},      // below 2 degrees: 2 degrees
      {640, 20000, obFocalLength(16384, 640)},  // above 90 degrees: 90
      {640, 16384, 320},                        // 90 degrees: half the width
  };
  for (const CameraCase& c : kCases) {
    Camera* k = obNewCamera(c.width, 4);
    if (c.fov) obSetCameraFov(k, c.fov);
    EXPECT_EQ(k->focal, c.focal) << c.width << " " << c.fov;
    obFreeCamera(k);
  }
  obSetCameraDetail(camera, 6);
  EXPECT_EQ(camera->threshold, 655);
  obSetCameraDetail(camera, 5);
  EXPECT_EQ(camera->threshold, 546);
  // A camera rolled upside down turns its stored heading the other way.
  AngleTriple rolled = {(int16_t)0x8000, 0, 1000};
  obSetCameraAngles(camera, &rolled);
  obTurnCamera(camera, 1000, 0);
  EXPECT_EQ(camera->angles.heading, 0);
  // Row 2 of the matrix is the viewing direction: heading 16384 looks along +x.
  AngleTriple east = {0, 0, 16384};
  obSetCameraAngles(camera, &east);
  EXPECT_NEAR(camera->matrix[6], 16384, 2);
  EXPECT_NEAR(camera->matrix[8], 0, 2);
}

// --- the walk, checked independently of the tree's own order --------------

struct V {
  double x, y, z;
};
V sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

std::vector<V> pointsOf(const SceneNode* n, const ModelPolygon* p) {
  std::vector<V> out;
  const int32_t* v = obWorkVertices(n);
  for (int i = 0; i < p->count; i++) {
    const int32_t* q = v + 3 * (obPolyIndices(p)[i] & OB_INDEX_MASK);
    out.push_back({(double)q[0] + n->position.x, (double)q[1] + n->position.y, (double)q[2] + n->position.z});
  }
  return out;
}
V normalOf(const ModelPolygon* p) { return {p->normal[0] / 16384.0, p->normal[1] / 16384.0, p->normal[2] / 16384.0}; }

// a lies between the eye and b's centre (inside a's outline).
bool hides(const SceneNode* n, const ModelPolygon* a, const ModelPolygon* b, V eye) {
  std::vector<V> pa = pointsOf(n, a), pb = pointsOf(n, b);
  V c = {0, 0, 0};
  for (V p : pb) c = {c.x + p.x / pb.size(), c.y + p.y / pb.size(), c.z + p.z / pb.size()};
  V na = normalOf(a), ray = sub(c, eye);
  double across = dot(na, ray);
  if (std::fabs(across) < 1e-9) return false;
  double t = dot(na, sub(pa[0], eye)) / across;
  if (t <= 0.001 || t >= 0.999) return false;
  V hit = {eye.x + ray.x * t, eye.y + ray.y * t, eye.z + ray.z * t};
  for (size_t i = 0; i < pa.size(); i++) {
    V e = sub(pa[(i + 1) % pa.size()], pa[i]);
    V inward = cross(na, e);
    if (dot(inward, sub(hit, pa[i])) < 1.0) return false;
  }
  return true;
}

void allPolys(ModelPolygon* p, std::vector<ModelPolygon*>* out) {
  for (; p; p = obPolyNext(p)) {
    out->push_back(p);
    allPolys(obPolyFront(p), out);
    allPolys(obPolyBack(p), out);
  }
}

TEST_F(Drawing, TheLShapeIsListedBackToFrontFromEverySide) {
  SceneModel* m = model(modelSource("lshape.txt"));
  ASSERT_NE(m, nullptr);
  SceneNode* n = obFirstNode(m);
  std::vector<ModelPolygon*> all;
  allPolys(obPolygonTree(n), &all);
  const WorldVector centre = {300, 150, 300};
  int drawn = 0;
  for (double height : {-1500.0, 150.0, 2500.0}) {
    for (int k = 0; k < 16; k++) {
      double a = k * 6.283185307179586 / 16;
      V eye = {300 + 4000 * std::cos(a), height, 300 + 4000 * std::sin(a)};
      look(eye.x, eye.y, eye.z, centre);
      gHanded = Handed{};
      ASSERT_EQ(obDrawObject(4000, camera, n), 1);
      ASSERT_EQ(gHanded.calls, 1);
      // Exactly the polygons that face the eye (single-sided solid).
      std::set<ModelPolygon*> facing;
      for (ModelPolygon* p : all)
        if (dot(normalOf(p), sub(eye, pointsOf(n, p)[0])) > 1.0) facing.insert(p);
      EXPECT_EQ(std::set<ModelPolygon*>(gHanded.list.begin(), gHanded.list.end()), facing) << a << " " << height;
      for (size_t i = 0; i < gHanded.list.size(); i++)
        for (size_t j = i + 1; j < gHanded.list.size(); j++)
          EXPECT_FALSE(hides(n, gHanded.list[i], gHanded.list[j], eye)) << "a nearer polygon came first";
      drawn += (int)gHanded.list.size();
    }
  }
  EXPECT_GT(drawn, 0);
}

TEST_F(Drawing, SingleAndDoubleSidedPolygons) {
  // Two walls facing +z, one double-sided, the other behind it in z.
  SceneModel* m = model(
      "node WALLS kind 9\n"
      "  poly -100 0 0 100 0 0 100 100 0 -100 100 0 part 1 flags 2 color 0xFF0000FF\n"
      "  poly -100 0 -500 100 0 -500 100 100 -500 -100 100 -500 part 2 color 0xFF00FF00\n"
      "end\n");
  ASSERT_NE(m, nullptr);
  SceneNode* n = obFirstNode(m);
  auto parts = [&] {
    std::vector<int> out;
    for (ModelPolygon* p : gHanded.list) out.push_back(p->part);
    return out;
  };
  const WorldVector at = {0, 50, -250};
  // From the front (+z) both face the camera: the far wall first.
  look(0, 50, 3000, at);
  ASSERT_EQ(obDrawObject(3000, camera, n), 1);
  std::vector<int> front = parts();
  // From behind (-z) only the double-sided wall is listed.
  look(0, 50, -3000, at);
  gHanded = Handed{};
  ASSERT_EQ(obDrawObject(3000, camera, n), 1);
  std::vector<int> behind = parts();
  // Whichever way the walls' normals point, the double-sided wall is listed
  // from both sides and the single-sided one from one side only.
  std::vector<int> both = front;
  both.insert(both.end(), behind.begin(), behind.end());
  EXPECT_EQ(std::count(both.begin(), both.end(), 1), 2);
  EXPECT_EQ(std::count(both.begin(), both.end(), 2), 1);
  // When both are listed, the one farther from the camera comes first.
  const std::vector<int>& twoListed = front.size() == 2 ? front : behind;
  ASSERT_EQ(twoListed.size(), 2u);
  const std::vector<int> farFirst = front.size() == 2 ? std::vector<int>{2, 1} : std::vector<int>{1, 2};
  EXPECT_EQ(twoListed, farFirst);
}

TEST_F(Drawing, LevelOfDetailSwitchesAtTheNodesDistance) {
  SceneModel* m = model(modelSource("lodpair.txt"));
  ASSERT_NE(m, nullptr);
  SceneNode* top = obFirstNode(m);
  SceneNode* child = obChild(top);
  ASSERT_NE(child, nullptr);
  look(1000, 500, -5000, top->position);
  const struct {
    int32_t distance;
    SceneNode* drawn;
  } kCases[] = {{top->lodDistance - 1, child}, {top->lodDistance, top}, {top->lodDistance + 100000, top}};
  for (const auto& c : kCases) {
    gHanded = Handed{};
    ASSERT_EQ(obDrawObject(c.distance, camera, top), 1) << c.distance;
    EXPECT_EQ(gHanded.node, c.drawn) << c.distance;
  }
}

int gHookCalls;
void hidingHook(SceneNode* node, Camera*) {
  gHookCalls++;
  node->flags |= OB_NODE_HIDDEN;
}

TEST_F(Drawing, CullingAndHooks) {
  SceneModel* m = model("node BOX kind 9\n  box -100 -100 -100 100 100 100 part 1 color 0xFFFFFFFF\nend\n");
  ASSERT_NE(m, nullptr);
  SceneNode* n = obFirstNode(m);
  NodeHook hook = {hidingHook};
  ASSERT_EQ(obSetNodeHook(n, &hook), 1);
  // Behind the camera: not drawn, the late hook not called.
  look(0, 0, -5000, WorldVector{0, 0, -10000});
  gHookCalls = 0;
  EXPECT_EQ(obDrawObject(5000, camera, n), 0);
  EXPECT_EQ(gHookCalls, 0);
  // In view: the hook runs, hides the node and draws nothing: 0.
  look(0, 0, -5000, WorldVector{0, 0, 0});
  EXPECT_EQ(obDrawObject(5000, camera, n), 0);
  EXPECT_EQ(gHookCalls, 1);
  EXPECT_EQ(gHanded.calls, 0);
  obSetNodeHook(n, nullptr);
  n->flags &= ~OB_NODE_HIDDEN;
  EXPECT_EQ(obDrawObject(5000, camera, n), 1);
  EXPECT_NE(n->flags & OB_NODE_DRAWN, 0u);
  // Far off to the side: culled.
  gHanded = Handed{};
  look(0, 0, -5000, WorldVector{100000, 0, -5000});
  EXPECT_EQ(obDrawObject(5000, camera, n), 0);
  EXPECT_EQ(gHanded.calls, 0);
}

TEST_F(Drawing, PointSpritesAndPolylinesInTheDrawingList) {
  SceneModel* m = model("node BOX kind 9\n  box -100 -100 -100 100 100 100 part 1 color 0xFFFFFFFF\nend\n");
  ASSERT_NE(m, nullptr);
  SceneNode* n = obFirstNode(m);
  n->position = WorldVector{0, 0, 100000};
  look(0, 0, 0, n->position);
  ASSERT_EQ(obDrawObject(100000, camera, n), 1);
  ASSERT_EQ(obDrawListWords(), 0);
  // A small sprite at the node: a dot at the view centre, at least 1 pixel.
  WorldVector here = {0, 0, 0};
  obDrawPointSprite(camera, &here, 10, 0x123456);
  const int32_t* w = obDrawList();
  ASSERT_EQ(obDrawListWords(), 5);
  EXPECT_EQ((uint32_t)w[0], (uint32_t)OB_ENTRY_DOT);
  EXPECT_EQ(w[1], 0x123456);
  EXPECT_EQ(w[2], 1);
  EXPECT_NEAR(w[3], 0, 1);
  EXPECT_NEAR(w[4], 0, 1);
  // A large one: an octagon of 8 points around the centre.
  obDrawPointSprite(camera, &here, 20000, 7);
  ASSERT_EQ(obDrawListWords(), 5 + 18);
  EXPECT_EQ((uint32_t)w[5], (uint32_t)OB_ENTRY_OCTAGON);
  for (int k = 0; k < 8; k++) EXPECT_LE(std::abs(w[7 + 2 * k]) + std::abs(w[8 + 2 * k]), 2 * camera->focal);
  // Behind the camera: nothing.
  WorldVector behind = {0, 0, -150000};
  obDrawPointSprite(camera, &behind, 10, 1);
  EXPECT_EQ(obDrawListWords(), 23);
  // A polyline keeps the points in front of the camera only.
  const int32_t points[9] = {0, 0, 0, 1000, 0, 0, 0, 0, -200000};
  obDrawPolyline(camera, points, 100, 3, 5);
  ASSERT_EQ(obDrawListWords(), 23 + 2 + 3 * 2);
  EXPECT_EQ((uint32_t)w[23], (uint32_t)OB_ENTRY_POLYLINE + 2);
  EXPECT_EQ(w[obDrawListWords()], 0);  // closed by a 0 word
}

TEST_F(Drawing, TheVisibleListKeepsWhatFitsAndCountsTheRest) {
  // 800 small triangles side by side in one flat node.
  std::string text = "node MANY kind 1\n";
  for (int i = 0; i < 800; i++) {
    int x = (i % 40) * 30, z = (i / 40) * 30;
    text += "  poly " + std::to_string(x) + " 0 " + std::to_string(z) + " " + std::to_string(x) + " 0 " +
            std::to_string(z + 20) + " " + std::to_string(x + 20) + " 0 " + std::to_string(z + 20) +
            " part 1 color 0xFFFFFFFF\n";
  }
  text += "end\n";
  SceneModel* m = model(text);
  ASSERT_NE(m, nullptr);
  look(600, 3000, -2000, WorldVector{600, 0, 300});
  obResetDrawOverflow();
  ASSERT_EQ(obDrawObject(4000, camera, obFirstNode(m)), 1);
  EXPECT_EQ(gHanded.list.size(), (size_t)OB_VISIBLE_MAX);
  EXPECT_EQ(obDrawOverflow()->polygons, 800 - OB_VISIBLE_MAX);
}

}  // namespace

namespace {

// An aircraft seen against the sun shines; the ground object drawn after it
// in the same frame does not, nor does anything drawn outside the objects.
TEST_F(Drawing, GlareBelongsToTheGlintingAircraftAlone) {
  const char* box = "node BOX kind 9\n  box -100 -100 -100 100 100 100 part 1 color 0xFFFFFFFF\nend\n";
  SceneNode* aircraft = obFirstNode(model(box));
  SceneNode* hangar = obFirstNode(model(box));
  ASSERT_NE(aircraft, nullptr);
  ASSERT_NE(hangar, nullptr);
  aircraft->flags |= OB_NODE_AIRCRAFT;
  aircraft->position = WorldVector{0, 0, 20000};
  hangar->position = WorldVector{300, 0, 20000};
  const ShortVector sun = {0, 0, 0x4000};  // the camera looks straight into it
  obSetLight(&sun, 0, 0);
  look(0, 0, 0, aircraft->position);
  rnSetSunGlare(0, 0);
  ASSERT_EQ(obDrawObject(20000, camera, aircraft), 1);
  EXPECT_EQ(gHanded.glare, 1) << "the aircraft against the sun shines";
  EXPECT_NE(aircraft->flags & OB_NODE_GLINT, 0u);
  EXPECT_EQ(rnGetLightFog()->glareOn, 0) << "the glare outlives its aircraft";
  ASSERT_EQ(obDrawObject(20000, camera, hangar), 1);
  EXPECT_EQ(gHanded.node, hangar);
  EXPECT_EQ(gHanded.glare, 0) << "the object drawn after the aircraft shines too";
  // Unlit objects skip the glint step altogether.
  hangar->flags |= OB_NODE_UNLIT;
  ASSERT_EQ(obDrawObject(20000, camera, aircraft), 1);
  ASSERT_EQ(obDrawObject(20000, camera, hangar), 1);
  EXPECT_EQ(gHanded.glare, 0);
}

}  // namespace
