/*
 * Tests loading models from an archive and placing their nodes, which means filing them in lists
 * and fitting them to the ground. The fixture compiles the model texts into an archive of its own
 * and reopens it through the scene code, so tests load by name. Placing reads the terrain map
 * during the load, so a test that wants ground builds the map first. The last test stands outside
 * the fixture because it needs archives that fail to open.
 */
#include "model_support.h"
#include "scene/archives.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "core/pack.h"
#include "support/scratch_dir.h"
#include "terrain_fixture.h"

#include <string>

namespace {

// A field model: each top-level node shows one rule of placing.
const char* kField =
    "node F01E000 kind 8 at 1000 5 1000\n box -50 0 -50 50 100 50\nend\n"
    "node ~SHADOW kind 1 at 1000 0 1000\n poly -50 0 0 50 0 0 50 40 0\nend\n"
    "node HIDDEN kind 8 flags 4 at 0 0 0\n box 0 0 0 10 10 10\nend\n"
    "node MOVER kind 8 flags 0x10 at 3000 0 3000\n box 0 0 0 10 10 10\nend\n"
    "node BOAT kind -1 at 4000 0 4000\n box 0 0 0 10 10 10\nend\n"
    "node *ROOF kind 8 at 2000 3 2000\n box -20 0 -20 20 30 20\nend\n"
    "node CBSINK kind 8 at 2500 5 2500\n box 0 0 0 10 10 10\nend\n";

class Placing : public ::testing::Test {
 protected:
  // Both archives must be written and closed before obOpenArchives reads them. The texture archive
  // is created and closed at once, which leaves an empty one that still opens.
  void SetUp() override {
    ASSERT_EQ(pkOpenMain("objects.trn", 1), 1);
    put(kField, "FIELD");
    put("node CLOUD3 kind 8 at 0 0 0\n box 0 0 0 10 10 10\nend\n", "CLOUD3");
    put("node CLOUD0 kind 8 at 0 0 0\n box 0 0 0 10 10 10\nend\n", "CLOUD0");
    pkCloseMain();
    ASSERT_EQ(pkClose(pkOpen("objects.tex", 1)), 1);
    ASSERT_EQ(obInit(), 1);
    ASSERT_EQ(obOpenArchives("objects.trn", "objects.tex"), 1);
  }
  void TearDown() override {
    obShutdown();
    obCloseArchives();
    trFreeMaps();
    EXPECT_EQ(obRefCount(), 0);
  }
  static void put(const char* text, const char* name) {
    std::vector<uint8_t> member = compileModel(text);
    ASSERT_EQ(pkWriteMainMember(member.data(), name, (int32_t)member.size(), 0), 1);
  }
  // A space follows each name, so one string comparison checks both the members of a list and
  // their order.
  static std::string names(int32_t list) {
    std::string s;
    for (int32_t e = obListHead(list); e; e = obListNext(e)) s += std::string(obListNode(e)->name) + " ";
    return s;
  }
  ScratchDir scratch;
};

TEST_F(Placing, NodesAreFiledAndSetOnTheGround) {
  makeLevelMap(20);  // 1,600
  ASSERT_EQ(obLoadAndPlace("FIELD"), 1);
  ASSERT_NE(obFindObject("FIELD"), nullptr);
  // All three positions fall into cell 0,0, and the order runs from the 10-unit box to the
  // 100-unit one, the reverse of the model text.
  EXPECT_EQ(names(obGridCell(0, 0)), "CBSINK *ROOF F01E000 ");  // smallest radius first
  EXPECT_EQ(names(OB_LIST_FREE), "MOVER ");
  EXPECT_EQ(names(OB_LIST_WATER), "BOAT ");
  EXPECT_EQ(obFindNode("HIDDEN")->flags & OB_NODE_IN_GRID, 0u);

  // Standing on the ground: y relative to it, low vertices follow it.
  SceneNode* hangar = obFindNode("F01E000");
  // The ground's 1600 plus the node's own 5. Its low vertices drop to -5 so that they land at 1605
  // - 5 = 1600, while the top ones keep their 100.
  EXPECT_EQ(hangar->position.y, 1605);
  const int32_t* v = obWorkVertices(hangar);
  for (int i = 0; i < obVertexBlock(hangar)->count; i++) EXPECT_TRUE(v[3 * i + 1] == -5 || v[3 * i + 1] == 100);
  // "*" keeps its height; its low vertices still follow the ground.
  SceneNode* roof = obFindNode("*ROOF");
  EXPECT_EQ(roof->position.y, 3);
  // Here 3 + 1597 = 1600 puts the low vertices on the ground although the node stays at 3.
  v = obWorkVertices(roof);
  for (int i = 0; i < obVertexBlock(roof)->count; i++) EXPECT_TRUE(v[3 * i + 1] == 1597 || v[3 * i + 1] == 30);
  // A flat node: every vertex on the ground, and the ground's normal.
  SceneNode* shadow = obFindNode("~SHADOW");
  EXPECT_EQ(shadow->position.y, 1600);
  v = obWorkVertices(shadow);
  for (int i = 0; i < obVertexBlock(shadow)->count; i++) EXPECT_EQ(v[3 * i + 1], 0);
  EXPECT_EQ(obPolygonTree(shadow)->normal[1], 0x4000);
  // Left alone: sinking boats, water objects.
  EXPECT_EQ(obFindNode("CBSINK")->position.y, 5);
  EXPECT_EQ(obFindNode("BOAT")->position.y, 0);
}

TEST_F(Placing, BeforeTheTerrainIsLoadedNothingMoves) {
  ASSERT_EQ(obLoadAndPlace("FIELD"), 1);
  EXPECT_EQ(obFindNode("F01E000")->position.y, 5);
  EXPECT_EQ(obFindNode("*ROOF")->position.y, 3);
  // Modelled heights are 0 and 100, so a remainder of 0 means no shift; a low vertex lowered by 5
  // would give -5.
  EXPECT_EQ(obWorkVertices(obFindNode("F01E000"))[1] % 100, 0);
  EXPECT_EQ(names(obGridCell(0, 0)), "CBSINK *ROOF F01E000 ");  // smallest radius first
}

TEST_F(Placing, LoadingByNameAndNumber) {
  EXPECT_EQ(obLoadAndPlace("NOSUCH"), 0);
  EXPECT_GT(obMemberSize("CLOUD3"), 0u);  // the model archive is the current one
  EXPECT_EQ(obMemberSize("NOSUCH"), 0u);
  EXPECT_EQ(obLoadObject("NOSUCH"), nullptr);
  // CLOUD0 with 12 asks for CLOUD2, and CLOUD5 with 0 keeps its name; neither is in the archive.
  // CLOUD has no digit to replace.
  struct Case {
    const char* name;
    int32_t n;
    int result;
    const char* loaded;
  } cases[] = {
      {"CLOUD0", 3, 1, "CLOUD3"}, {"CLOUD0", 0, 1, "CLOUD0"}, {"CLOUD0", 12, 0, nullptr},
      {"CLOUD5", 0, 0, nullptr}, {"CLOUD", 3, 0, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(obLoadNumberedAndPlace(c.name, c.n), c.result) << c.name << " " << c.n;
    if (c.loaded) {
      EXPECT_NE(obFindObject(c.loaded), nullptr) << c.loaded;
      EXPECT_NE(obFindNode(c.loaded)->flags & OB_NODE_IN_GRID, 0u);
    }
  }
  // An instance loaded apart is placed once only.
  SceneModel* m = obLoadObjectFrom(obGetModelArchive(), obGetTextureArchive(), "CLOUD3");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(obLinkAndPlace(m), 1);
  EXPECT_EQ(obLinkAndPlace(m), 0);
}

TEST(SceneArchives, OpeningFailures) {
  ScratchDir scratch;
  EXPECT_EQ(obOpenArchives("missing.trn", "missing.tex"), 0);
  EXPECT_EQ(obGetModelArchive(), nullptr);
  ASSERT_EQ(pkClose(pkOpen("models.trn", 1)), 1);
  // The model archive opens first, so a missing texture archive leaves only one open, which
  // obCloseArchives must still be able to clear.
  EXPECT_EQ(obOpenArchives("models.trn", "missing.tex"), 0);
  EXPECT_NE(obGetModelArchive(), nullptr);  // the model archive stays open
  EXPECT_EQ(obGetTextureArchive(), nullptr);
  obCloseArchives();
  EXPECT_EQ(obGetModelArchive(), nullptr);
  EXPECT_EQ(pkGetMain(), nullptr);
}

}  // namespace
