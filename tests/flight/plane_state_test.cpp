// The plane visual state: a model bound to a plane record and its state bits
// shown as the model's parts.
#include "core/pack.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "flight/plane_shape.h"
#include "core/clock.h"
#include "core/console.h"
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

// Placing the aircraft: shape, shadow and interior at the position, the
// interior hidden, the draw hook installed and leading back to the record.
TEST_F(PlaneState, PlacingMovingAndTheDrawHook) {
  SceneNode* shape = (SceneNode*)obRefGet(record.shape);
  const WorldVector at = {120000, 36000, -240000};
  plPlaceShape(&at, &record);
  EXPECT_EQ(shape->position.x, at.x);
  EXPECT_EQ(shape->position.y, at.y);
  EXPECT_EQ(((SceneNode*)obRefGet(record.atNode))->position.z, at.z);
  EXPECT_EQ(plNodeOwner(shape), &record);
  EXPECT_EQ(plNodeOwner(obChild(shape)), nullptr) << "only the shape and the interior carry the hook";
  // From the flight: feet (x, y, altitude) and radians (pitch, roll, heading).
  const double feet[3] = {-1000, 2000, 300}, radians[3] = {0.5, -0.25, 3.0};
  plSetShapeFromFlight(&record, feet, radians);
  EXPECT_EQ(shape->position.x, 120000);
  EXPECT_EQ(shape->position.y, 36000);
  EXPECT_EQ(shape->position.z, 240000);
  EXPECT_EQ(record.lastPosition[2], -240000);
  EXPECT_EQ(record.angles16[0], (int16_t)(-0.25 * 32768 / 3.14159));
  EXPECT_EQ(record.angles16[1], (int16_t)(0.5 * 32768 / 3.14159));
  ASSERT_NE(obOrientation(shape), nullptr);
  EXPECT_EQ(obOrientation(shape)->angles.heading, (int16_t)(int32_t)(3.0 * 32768 / 3.14159));
  // The hook turns the propeller over in frames that cross 100 ms: still,
  // frame A, frame B, frame A...
  NodeHook* hook = obNodeHook(shape);
  ASSERT_NE(hook, nullptr);
  gClock.ticks100 = 1;
  hook->draw(shape, nullptr);
  EXPECT_EQ(record.propState[0], 3);
  EXPECT_EQ(shown(137), 1);
  EXPECT_EQ(shown(133), 0);
  hook->draw(shape, nullptr);
  EXPECT_EQ(record.propState[0], 4);
  EXPECT_EQ(shown(141), 1);
  EXPECT_EQ(shown(137), 0);
  gClock.ticks100 = 0;
  hook->draw(shape, nullptr);
  EXPECT_EQ(record.propState[0], 4) << "no 100 ms boundary, no turn";
  // Sinking lowers the aircraft by 120 units a second.
  plStartSinking(&record);
  EXPECT_TRUE(((SceneNode*)obRefGet(record.shadowNode))->flags & OB_NODE_HIDDEN);
  gClock.frameMs = 500;
  const int32_t y = shape->position.y;
  hook->draw(shape, nullptr);
  EXPECT_EQ(shape->position.y, y - 60);
  plSetShapeFromFlight(&record, feet, radians);
  EXPECT_EQ(shape->position.y, y - 60) << "a sinking aircraft no longer follows the flight";
  gClock = FrameClock{};
  // Released with the model: the hook goes with it.
  plDetachShape(&record);
  EXPECT_EQ(record.hook[0], 0);
  ASSERT_EQ(plAttachShape(kType, &record), 0);
}

TEST_F(PlaneState, StoresShowTheFirstPartsAndSetTheirBits) {
  const int32_t none[9] = {}, some[9] = {0, 0, 1, 0, 0, 0, 9, 0, 0};
  plShowStores(&record, some);
  EXPECT_EQ(record.visualState & 0x60u, 0x60u);
  EXPECT_EQ(shown(169), 1);
  EXPECT_EQ(shown(162), 1);
  EXPECT_EQ(shown(163), 0) << "one bay load of two";
  plShowStores(&record, none);
  EXPECT_EQ(record.visualState & 0x460u, 0u);
  EXPECT_EQ(shown(169), 0);
}

TEST_F(PlaneState, ModelPointsAndIconModes) {
  SceneNode* shape = (SceneNode*)obRefGet(record.shape);
  int32_t p[3] = {1, 1, 1};
  EXPECT_EQ(plEyePoint(shape, p), 0);
  EXPECT_EQ(p[0], 0) << "no part 151: zero";
  EXPECT_EQ(plGunPoint(shape, p), 1);
  EXPECT_EQ(plCockpitEyePoint(shape, p), 1);
  EXPECT_EQ(plGunPoint(nullptr, p), 1);
  std::vector<std::string> lines;
  static std::vector<std::string>* sink;
  sink = &lines;
  apSetPrintSink([](int, const char* t) { sink->push_back(t); });
  gIconMode = PL_ICONS_DEFAULT;
  for (int i = 0; i < 5; i++) plCycleIconMode();
  apSetPrintSink(nullptr);
  EXPECT_EQ(gIconMode, PL_ICONS_DEFAULT);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "\nPlane icons turned off.");
  EXPECT_EQ(lines[4], "\nPlane icons set to arena default.");
}

}  // namespace
