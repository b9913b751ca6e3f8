// Views, view cameras and the tower viewer: where each controller puts its
// camera, ports and their order, fields of view, and the viewer's faults
// (a missing marker model, a texture set taken under another name), and the
// cloud slots.
#include "model_support.h"
#include "render/color.h"
#include "render/device_fixture.h"
#include "render/render_port.h"
#include "flight/flight.h"
#include "scene/archives.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/terrain_tiles.h"
#include "scene/texture_set.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "core/matab.h"
#include "core/pack.h"
#include "support/scratch_dir.h"
#include "terrain_fixture.h"
#include "texkit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

// Archives in the scratch folder: STDOBJ from the kit and a TRACKER as given
// (none when empty), with its texture set.
void writeArchives(const std::string& tracker) {
  PackFile* kit = pkOpen(TV_GAME_DIR "/def3d.trn", 0);
  ASSERT_NE(kit, nullptr);
  uint32_t size = pkMemberSize(kit, "STDOBJ");
  void* stdobj = pkLoadMember(kit, "STDOBJ");
  ASSERT_NE(stdobj, nullptr);
  pkClose(kit);
  ASSERT_EQ(pkOpenMain("models.trn", 1), 1);
  ASSERT_EQ(pkWriteMainMember(stdobj, "STDOBJ", (int32_t)size, 1), 1);
  for (const char* table : {"SIN", "TAN", "ATAN"}) {
    PackFile* k = pkOpen(TV_GAME_DIR "/def3d.trn", 0);
    uint32_t n = pkMemberSize(k, table);
    void* data = pkLoadMember(k, table);
    pkClose(k);
    ASSERT_EQ(pkWriteMainMember(data, table, (int32_t)n, 1), 1);
  }
  if (!tracker.empty()) {
    std::vector<uint8_t> m = compileModel(tracker);
    ASSERT_EQ(pkWriteMainMember(m.data(), "TRACKER", (int32_t)m.size(), 0), 1);
  }
  pkCloseMain();
  ASSERT_EQ(pkOpenMain("models.tex", 1), 1);
  TkTextureSet set;
  set.images = {"CHECKER.htx"};
  set.records = {{0, {0, 0, 1, 0, 1, 1, 0, 1}}};
  std::vector<uint8_t> txf = tkWriteTextureSet(set, nullptr), image = tkPatternImage("CHECKER", 64);
  ASSERT_EQ(pkWriteMainMember(txf.data(), "TRACKER.txf", (int32_t)txf.size(), 0), 1);
  ASSERT_EQ(pkWriteMainMember(image.data(), "CHECKER.htx", (int32_t)image.size(), 0), 1);
  pkCloseMain();
}

class Views : public ::testing::Test {
 protected:
  void open(const std::string& tracker) {
    openDeviceDisplay(nullptr);
    writeArchives(tracker);
    ASSERT_EQ(obOpenArchives("models.trn", "models.tex"), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(coInit(), 1);
    ASSERT_EQ(obInit(), 1);
    ASSERT_EQ(vwInitScene(3, 12), 1);
    opened = true;
  }
  void TearDown() override {
    if (!opened) return;
    for (SceneModel* m : models) obFreeObject(m);
    models.clear();
    vwFreeViewer();
    vwFreeScene();
    obShutdown();
    obCloseArchives();
    coShutdown();
    maFree();
    closeDeviceDisplay();
  }
  SceneModel* box(int32_t x, int32_t y, int32_t z) {
    SceneModel* m = convertText("node BOX kind 7\n  box -100 0 -100 100 200 100 part 1 color 0xFFFFFFFF\nend\n", "BOX");
    EXPECT_NE(m, nullptr);
    WorldVector p = {x, y, z};
    obSetPosition(obFirstNode(m), &p);
    models.push_back(m);
    return m;
  }
  ScratchDir scratch;
  bool opened = false;
  std::vector<SceneModel*> models;
};

const char* kTracker = "node TRACKER kind 7\n  box -10 -10 -10 10 10 10 part 1 color 0xFFFFFFFF texture 0\nend\n";

// How well the camera looks at a point: the cosine between its viewing
// direction (row 2) and the direction to the point.
double aimAt(const Camera* c, const WorldVector& p) {
  double d[3] = {(double)p.x - c->position.x, (double)p.y - c->position.y, (double)p.z - c->position.z};
  double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  return (d[0] * c->matrix[6] + d[1] * c->matrix[7] + d[2] * c->matrix[8]) / (16384.0 * l);
}

TEST_F(Views, EachControllerPlacesItsCamera) {
  open(kTracker);
  Camera* c = vwGetCamera(0);
  ASSERT_NE(c, nullptr);
  SceneNode* target = obFirstNode(box(100000, 5000, 200000));
  SceneNode* anchor = obFirstNode(box(-50000, 20000, 0));
  // Fixed: at the node plus its offset turned by the node's angles.
  AngleTriple east = {0, 0, 16384};
  obSetOrientation(target, &east);
  WorldVector offset = {0, 1000, 2000};  // up and ahead
  ASSERT_EQ(vwSetFixedCamera(0, target, &offset, nullptr), 1);
  EXPECT_NEAR(c->position.x, 100000 + 2000, 8);  // ahead is +x when heading east
  EXPECT_NEAR(c->position.y, 5000 + 1000, 8);
  EXPECT_NEAR(c->position.z, 200000, 8);
  EXPECT_EQ(c->angles.heading, 16384);
  // Chase: behind the node and aimed at it; re-aimed at the same node it keeps its place.
  WorldVector back = {0, 3000, -20000};
  AngleTriple none = {0, 0, 0};
  ASSERT_EQ(vwSetChaseCamera(0, target, &back, &none), 1);
  EXPECT_GT(aimAt(c, target->position), 0.98);
  WorldVector kept = c->position;
  WorldVector other = {0, 6000, -30000};
  ASSERT_EQ(vwSetChaseCamera(0, target, &other, &none), 1);
  EXPECT_LT(std::abs(c->position.x - kept.x) + std::abs(c->position.z - kept.z), 20000)
      << "the same node keeps the camera where it was";
  // Look-at, follow and track end up looking at their target.
  ASSERT_EQ(vwSetLookAtCamera(0, target, anchor, 5000), 1);
  EXPECT_GT(aimAt(c, target->position), 0.98);
  ASSERT_EQ(vwSetTrackCamera(0, anchor, target, &offset), 1);
  EXPECT_GT(aimAt(c, target->position), 0.98);
  WorldVector behind = {0, 500, -3000};
  ASSERT_EQ(vwSetFollowCamera(0, target, anchor, &behind), 1);
  EXPECT_NEAR(c->position.y, 20000 + 500, 200);
  // A point ahead of a camera looking east lies along its z, one above along y.
  ASSERT_EQ(vwSetFixedCamera(0, target, nullptr, nullptr), 1);
  WorldVector ahead = {target->position.x + 50000, target->position.y + 3000, target->position.z}, seen;
  ASSERT_EQ(vwWorldToCamera(0, &seen, &ahead), 0);
  EXPECT_NEAR(seen.z, 50000, 64);
  EXPECT_NEAR(seen.y, 3000, 64);
  EXPECT_NEAR(seen.x, 0, 64);
  EXPECT_EQ(vwWorldToCamera(3, &seen, &ahead), -1);
  // Calls for a view outside 0..2 or without a node change nothing.
  EXPECT_EQ(vwSetFixedCamera(3, target, nullptr, nullptr), 0);
  EXPECT_EQ(vwSetChaseCamera(0, nullptr, &back, &none), 0);
}

TEST_F(Views, AChaseCameraStaysAboveTheGroundOnlyOverTerrain) {
  open(kTracker);
  Camera* c = vwGetCamera(0);
  SceneNode* boat = obFirstNode(box(0, 0, 0));
  WorldVector low = {0, -5000, -20000};  // below the node
  AngleTriple none = {0, 0, 0};
  ASSERT_EQ(vwSetChaseCamera(0, boat, &low, &none), 1);
  for (int i = 0; i < 50; i++) gViews[0].controller(&gViews[0]);
  EXPECT_LT(c->position.y, 0) << "without terrain the camera may go low";
  makeLevelMap(10);  // a sea everywhere
  for (int i = 0; i < 50; i++) gViews[0].controller(&gViews[0]);
  EXPECT_EQ(c->position.y, VW_MIN_CAMERA_HEIGHT);
  trFreeMaps();
}

TEST_F(Views, GroundCoverIsLaidOutAroundTheViewerOnTheGround) {
  open(kTracker);
  makeLevelMap(30);  // land everywhere, surface kind 5
  ASSERT_EQ(vwFindStandardObjects(), 1);
  Camera* c = vwGetCamera(0);
  WorldVector at = {1000000, 200000, 1000000};
  obSetCameraPosition(c, &at);
  trCenterOn(&at);
  vwEnableGroundCover(1);
  vwUpdateGroundCover();
  int laid = 0, filed = 0;
  std::vector<WorldVector> where;
  for (SceneNode* n : gStandard.cover) {
    if (!n) continue;
    where.push_back(n->position);
    if (n->flags & OB_NODE_HIDDEN) continue;
    laid++;
    EXPECT_EQ(n->position.y, trCodeHeight(30)) << "on the ground";
    EXPECT_LE(std::abs(n->position.x - at.x), 5 * 262144);
    EXPECT_LE(std::abs(n->position.z - at.z), 5 * 262144);
    // Drawn (filed) when within its draw range of the viewer.
    double dx = n->position.x - at.x, dy = n->position.y - at.y, dz = n->position.z - at.z;
    bool inRange = std::sqrt(dx * dx + dy * dy + dz * dz) <= trObjectRange(n);
    EXPECT_EQ((n->flags & OB_NODE_REGISTERED) != 0, inRange);
    filed += inRange;
  }
  EXPECT_EQ(laid, 36);  // 6 x 6 cover cells around the viewer
  EXPECT_GT(filed, 0);
  // Moving within one cover cell moves nothing.
  WorldVector near = {at.x + 1000, at.y, at.z - 1000};
  obSetCameraPosition(c, &near);
  vwUpdateGroundCover();
  for (size_t i = 0; i < where.size(); i++) EXPECT_EQ(gStandard.cover[i]->position.x, where[i].x);
  vwEnableGroundCover(0);
  for (SceneNode* n : gStandard.cover) {
    if (n) {
      EXPECT_EQ(n->flags & OB_NODE_REGISTERED, 0u);
    }
  }
  trFreeMaps();
}

TEST_F(Views, PortsFieldsOfViewAndTheOrderOfTheViews) {
  open(kTracker);
  // The scene's cameras start as wide as the display (not as wide as the
  // scene set-up's first argument), at detail 4, 68 degrees.
  for (int32_t v = 0; v < VW_VIEWS; v++) {
    ASSERT_NE(vwGetCamera(v), nullptr);
    EXPECT_EQ(vwGetCamera(v)->width, gDisplay.width);
    EXPECT_EQ(vwGetCamera(v)->detail, 4);
    EXPECT_EQ(vwGetCamera(v)->focal, obFocalLength(2 * CAM_START_HALF_FOV, gDisplay.width));
    EXPECT_EQ(vwGetCamera(v)->viewIndex, v);
  }
  ASSERT_EQ(rnNewPort(0, 1280, 0, 0, 640, 480), 1);
  ASSERT_EQ(rnNewPort(1, 1280, 400, 300, 200, 150), 1);
  ASSERT_EQ(rnNewPort(2, 1280, 10, 10, 100, 100), 1);
  EXPECT_EQ(rnNewPort(3, 1280, 0, 0, 64, 64), 0);
  // The focal length follows the field of view and the port's width.
  // (The tangent table is coarse at small angles: 4 percent at 2 degrees.)
  const struct {
    int32_t fov;
    double tolerance;
  } kFovs[] = {{16384, 0.01}, {10920, 0.01}, {5461, 0.01}, {364, 0.04}, {100, 0.04}, {20000, 0.01}};
  for (const auto& f : kFovs) {
    vwSetViewFov(0, f.fov);
    int32_t kept = std::min(16384, std::max(364, f.fov));  // 2 to 90 degrees
    double want = 320 / std::tan(kept * 3.14159265358979 / 65536);
    EXPECT_NEAR(vwGetCamera(0)->focal, want, want * f.tolerance + 1) << f.fov;
    EXPECT_EQ(vwGetCamera(0)->threshold, 4 * 65536 / 600);  // the detail level's, whatever the fov
  }
  vwSetViewFov(1, 16384);
  EXPECT_EQ(vwGetCamera(1)->focal, 100);  // half of 200 at 90 degrees
  // Views 1 and 2 give view 0's projection back when they are drawn.
  for (int32_t v = 0; v < 3; v++) {
    vwRenderView(v);
    const ViewProjection* p = rnGetViewProjection();
    EXPECT_EQ(p->clipRight, 639) << v;
    EXPECT_EQ(p->clipBottom, 479) << v;
  }
  // A port of width 0 takes view 1's port and controller away.
  ASSERT_EQ(rnNewPort(1, 1280, 0, 0, 0, 0), 1);
  EXPECT_EQ(vwGetViewport(1), nullptr);
  int32_t y, x, w, h;
  EXPECT_EQ(vwGetViewportRect(1, &y, &x, &w, &h), 0);
  EXPECT_EQ(vwGetViewportRect(0, &y, &x, &w, &h), 1);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(vwSwapViewFlags(0, CAM_COCKPIT), 0u);
  EXPECT_EQ(vwGetViewFlags(0), (uint32_t)CAM_COCKPIT);
}

TEST_F(Views, FieldsAndTheirCentres) {
  open(kTracker);
  // Spawn points for fields 1, 2 and 4; centres for 1 and 2.
  SceneModel* m = convertText(
      "node F01E000 kind 7 at 0 0 0\n box -10 0 -10 10 10 10 part 1 color 0xFFFFFFFF\nend\n"
      "node F02E000 kind 7 at 0 0 0\n box -10 0 -10 10 10 10 part 1 color 0xFFFFFFFF\nend\n"
      "node F04E000 kind 7 at 0 0 0\n box -10 0 -10 10 10 10 part 1 color 0xFFFFFFFF\nend\n"
      "node F01C000 kind 7 at 100000 0 0\n box -10 0 -10 10 10 10 part 1 color 0xFFFFFFFF\nend\n"
      "node F02C000 kind 7 at -100000 0 0\n box -10 0 -10 10 10 10 part 1 color 0xFFFFFFFF\nend\n",
      "FIELDS");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(obLinkObject(m), 1);
  models.push_back(m);
  gFieldCount = 0;
  vwCountFields();
  EXPECT_EQ(gFieldCount, 2);
  WorldVector west = {-90000, 0, 5000}, east = {80000, 0, 0};
  EXPECT_EQ(vwNearestFieldCenter(&west, 0), 1);
  EXPECT_EQ(vwNearestFieldCenter(&east, 0), 0);
  gFieldCount = 0;
}

TEST_F(Views, WithoutTheMarkerModelTheViewerIsOff) {
  open("");
  EXPECT_EQ(vwInitViewer(), 0);
  EXPECT_EQ(gObserverNode, nullptr);
  EXPECT_EQ(vwPlaceTowerView(0, 1), -1);
  EXPECT_EQ(vwUpdateTowerView(), 0);
  vwParkPlayerAtViewer();  // nothing to park at
  EXPECT_EQ(vwNewTracker("MAPV1", nullptr), nullptr);
}

TEST_F(Views, TheRenamedViewerGivesBackItsTextureSet) {
  open(kTracker);
  ASSERT_EQ(vwInitViewer(), 1);
  ASSERT_NE(gTrackerObject, nullptr);
  EXPECT_STREQ(gObserverNode->name, "BASEVEW");
  int32_t set = gTrackerObject->textureSet;
  ASSERT_NE(obTextureSetAt(set), nullptr) << "the marker took its texture set";
  SceneModel* marker = nullptr;
  ASSERT_NE(vwNewTracker("MAPV1", &marker), nullptr);
  EXPECT_EQ(obTextureSetAt(set)->useCount, 2);
  obFreeObject(marker);
  vwFreeViewer();
  EXPECT_EQ(obTextureSetAt(set), nullptr) << "a use taken as TRACKER and freed as BASEVEW leaked";
}

TEST_F(Views, EachCloudSlotHasANodeOfItsOwn) {
  open(kTracker);
  ASSERT_EQ(vwFindStandardObjects(), 1);
  std::set<SceneNode*> seen;
  for (int32_t i = 0; i < TD_CLOUD_SLOTS; i++) {
    SceneNode* n = gStandard.clouds[i];
    if (i < 10) {
      EXPECT_NE(n, nullptr) << i;
    }
    if (n) {
      EXPECT_TRUE(seen.insert(n).second) << "slot " << i << " repeats another slot's node";
    }
  }
  EXPECT_EQ(seen.size(), 10u);
}

}  // namespace
