// The plane visual state: a model bound to a plane record and its state bits
// shown as the model's parts.
#include "core/pack.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "core/matab.h"
#include "scene/camera.h"
#include "scene/draw_object.h"
#include "scene/transform.h"
#include "model_source.h"
#include "scene/archives.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/refs.h"
#include "support/scratch_dir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// One triangle of a part at its own place (x), in the innermost node.
std::string tri(int part, int x, int z = 0) {
  return "  poly " + std::to_string(x) + " 0 " + std::to_string(z) + " " + std::to_string(x + 10) + " 0 " +
         std::to_string(z) + " " + std::to_string(x) + " 0 " + std::to_string(z + 10) + " part " +
         std::to_string(part) + "\n";
}

std::string planeText() {
  std::string inner = "node TESTPL1 kind 1\n";
  int x = 0;
  for (int part : {101, 133, 137, 141, 145, 146, 147, 148, 149, 150, 152, 177, 162, 163, 169, 167, 168, 130, 131,
                   181, 182, 153})
    inner += tri(part, x += 100);
  inner += "  poly -500 -50 0 500 -50 0 0 -50 900 part 157\n";  // the contact triangle
  inner += tri(174, 30, 900);                                  // a centre leg to relabel (|x| < |z|)
  inner += "end\n";
  // The outer level of detail gives way to the inner one within 1,000,000.
  return "node TESTPL kind 1 lod 1000000\n" + tri(101, 50) + inner + "end\nnode ~SHADOW kind 1\n" + tri(101, 0) +
         "end\nnode @GUN kind 1\n" + tri(5, 0) + "end\n";
}

class PlaneState : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pkOpenMain(TV_GAME_DIR "/def3d.trn", 0), 1);
    ASSERT_EQ(maInit(2000), 1);
    pkCloseMain();
    McModel model;
    std::vector<uint8_t> member;
    std::string error;
    ASSERT_TRUE(mcParse(planeText(), &model, &error) && mcCompile(model, &member, &error)) << error;
    ASSERT_EQ(pkOpenMain("planes.trn", 1), 1);
    ASSERT_EQ(pkWriteMainMember(member.data(), "TESTPL", (int32_t)member.size(), 0), 1);
    pkCloseMain();
    ASSERT_EQ(pkClose(pkOpen("planes.tex", 1)), 1);
    ASSERT_EQ(obInit(), 1);
    ASSERT_EQ(obOpenArchives("planes.trn", "planes.tex"), 1);
    saved = gPlaneTypes[kType];
    gPlaneTypes[kType] = PlaneDirEntry{};
    gPlaneTypes[kType].present = 1;
    strcpy(gPlaneTypes[kType].shapeName, "TESTPL");
    record.planeType = -1;
    ASSERT_EQ(plAttachShape(kType, &record), 0);
  }
  void TearDown() override {
    plDetachShape(&record);
    gPlaneTypes[kType] = saved;
    obShutdown();
    obCloseArchives();
    maFree();
  }
  SceneNode* inner() { return obChild((SceneNode*)obRefGet(record.shape)); }
  int shown(int part) {
    ModelPolygon* p = obFindPart(inner(), part);
    return p ? (p->size > 0 ? 1 : 0) : -1;
  }
  static constexpr int32_t kType = 7;
  PlaneDirEntry saved;
  PlaneRecord record{};
  ScratchDir scratch;
};

TEST_F(PlaneState, BindingFindsTheNodesAndTheGeometry) {
  EXPECT_EQ(record.planeType, kType);
  EXPECT_NE(record.shadowNode, 0);
  EXPECT_NE(record.atNode, 0);
  EXPECT_TRUE(((SceneNode*)obRefGet(record.atNode))->flags & OB_NODE_HIDDEN);
  EXPECT_EQ(((SceneNode*)obRefGet(record.shadowNode))->kind, 6);
  EXPECT_EQ(record.enginePartCount, 1);
  EXPECT_EQ(record.contactLeft[0], -500);
  EXPECT_EQ(record.contactRight[0], 500);
  // Part 174 near the centre line became a centre leg (149), hidden with
  // the gear at first.
  EXPECT_EQ(obFindPart(inner(), 174), nullptr);
  EXPECT_EQ(plHasBayDoors(&record), 1);
  // Unbound: no model, type -1, and the doors count as there.
  plDetachShape(&record);
  EXPECT_EQ(record.shape, 0);
  EXPECT_EQ(record.planeType, -1);
  EXPECT_EQ(plHasBayDoors(&record), 1);
  EXPECT_EQ(plAttachShape(-1, &record), -1);
  EXPECT_EQ(plAttachShape(kMaxPlaneTypes, &record), -1);
}

struct BitCase {
  uint32_t bit;
  std::vector<int> shownWhenSet, hiddenWhenSet;
};

TEST_F(PlaneState, StateBitsShowAndHideTheirParts) {
  const BitCase kCases[] = {
      {0x1, {133}, {137, 141}},                      // engine 0 stopped: still propeller
      {0x10, {145, 146, 147, 148, 149, 150}, {}},    // gear down
      {0x20, {162, 163}, {}},                        // bay load
      {0x40, {169}, {}},                             // stores
      {0x100, {177}, {152}},                         // bay doors open
      {0x400, {167, 168}, {}},
      {0x1000, {131}, {}},
      {0x2000, {130}, {}},
      {0x100000, {182}, {181}},
  };
  for (const BitCase& c : kCases) {
    plResetParts(&record);
    plSetPlaneState(&record, c.bit, 1);
    EXPECT_EQ(record.visualState & c.bit, c.bit) << std::hex << c.bit;
    for (int p : c.shownWhenSet) EXPECT_EQ(shown(p), 1) << std::hex << c.bit << std::dec << " part " << p;
    for (int p : c.hiddenWhenSet) EXPECT_EQ(shown(p), 0) << std::hex << c.bit << std::dec << " part " << p;
    plSetPlaneState(&record, c.bit, 0);
    EXPECT_EQ(record.visualState & c.bit, 0u) << std::hex << c.bit;
    for (int p : c.shownWhenSet)
      if (p != 133) {
        EXPECT_EQ(shown(p), 0) << std::hex << c.bit << std::dec << " part " << p << " after clearing";
      }
    for (int p : c.hiddenWhenSet)
      if (p != 137 && p != 141) {
        EXPECT_EQ(shown(p), 1) << std::hex << c.bit << std::dec << " part " << p;
      }
  }
}

TEST_F(PlaneState, DamageKeepsPartsHiddenAndPropellersStill) {
  // A destroyed leg stays up when the gear comes down; a dead engine's
  // propeller cannot be started again.
  plApplyDamageBits(&record, (1u << 30) | 1u | (1u << 0), 1);
  EXPECT_EQ(shown(101), 0);
  EXPECT_EQ(plPartDamaged(&record, 101), 1);
  EXPECT_EQ(plPartDamaged(&record, 133), 0);
  EXPECT_EQ(record.visualState & 1u, 1u);
  plSetPlaneState(&record, 1, 0);
  EXPECT_EQ(record.visualState & 1u, 1u);
  plSetPlaneState(&record, 0x10, 1);
  EXPECT_EQ(shown(145), 0);
  EXPECT_EQ(shown(147), 1);
  // A cleared bit shows nothing again; a reset does.
  plApplyDamageBits(&record, 0, 1);
  EXPECT_EQ(shown(101), 0);
  plResetParts(&record);
  EXPECT_EQ(shown(101), 1);
  EXPECT_EQ(record.visualState, 0u);
  // Bits outside the mask are ignored, a null record refused.
  plSetPlaneState(&record, 0xFFE00000u, 1);
  EXPECT_EQ(record.visualState, 0u);
  plSetPlaneState(nullptr, 0x10, 1);
}

TEST(SquadHighlight, IndexZeroClearsAndOutsideIndicesAreRefused) {
  plSetSquadHighlight(0, 11);
  plSetSquadHighlight(35, 12);
  for (int32_t bad : {36, -1, 1 << 30}) plSetSquadHighlight(bad, 99);
  EXPECT_EQ(gSquadHighlight[0], 11);
  EXPECT_EQ(gSquadHighlight[35], 12);
  plSetSquadHighlight(0, 13);  // a new list
  EXPECT_EQ(gSquadHighlight[35], 0);
  EXPECT_EQ(gSquadHighlight[0], 13);
  plSetSquadHighlight(0, 0);
}

std::set<int> gDrawnParts;
void captureParts(SceneNode*, Camera*) {
  for (ModelPolygon* const* p = obVisibleList(); *p; p++) gDrawnParts.insert((*p)->part);
}

// Seen from outside (below and behind), the aircraft with its gear down
// shows the legs and with its gear up does not; nothing else changes.
TEST_F(PlaneState, AnOutsideViewShowsTheGearOnlyWhenItIsDown) {
  obResetDrawing();
  obSetShapeDrawer(captureParts);
  Camera* camera = obNewCamera(640, 4);
  ASSERT_NE(camera, nullptr);
  WorldVector eye = {1100, -2000, -2500}, at = {1100, 0, 5};
  obSetCameraPosition(camera, &eye);
  WorldVector d = {at.x - eye.x, at.y - eye.y, at.z - eye.z};
  AngleTriple a;
  obAnglesFromVector(&a, &d);
  obSetCameraAngles(camera, &a);
  SceneNode* shape = (SceneNode*)obRefGet(record.shape);
  std::set<int> up, down;
  plSetPlaneState(&record, kStateGearDown, 0);
  gDrawnParts.clear();
  ASSERT_EQ(obDrawObject(100, camera, shape), 1);
  up = gDrawnParts;
  plSetPlaneState(&record, kStateGearDown, 1);
  gDrawnParts.clear();
  ASSERT_EQ(obDrawObject(100, camera, shape), 1);
  down = gDrawnParts;
  obFreeCamera(camera);
  obSetShapeDrawer(nullptr);
  obResetDrawing();
  std::set<int> added;
  for (int p : down)
    if (!up.count(p)) added.insert(p);
  EXPECT_EQ(added, (std::set<int>{145, 146, 147, 148, 149, 150}));
  for (int p : up) EXPECT_TRUE(down.count(p)) << p;
  EXPECT_TRUE(up.count(157) || up.count(101)) << "the body was not drawn";
}

}  // namespace
