/*
 * Checks how nodes are found by name, number and first letter, and how an orientation set on one
 * node reaches the nodes below it. The fixture links two small models whose nodes all have
 * different x positions, so a test recognises the node a lookup returned by that number alone. The
 * order of linking matters, because a search of the whole world meets the model linked last before
 * the older one.
 */
#include "model_support.h"
#include "scene/nodes.h"
#include "trig_fixture.h"

#include <cstring>

namespace {

// Two instances on the world list: "second" (newest) first.
const char* kFirst =
    "node GCOBJ kind 7 at 1 0 0\n box 0 0 0 10 10 10\n"
    "  node CLOUD0 kind 7 at 2 0 0\n  box 0 0 0 5 5 5\n"
    "    node GCOBJ kind 7 at 3 0 0\n    box 0 0 0 5 5 5\n    end\n"
    "  end\n"
    "  node CLOUD2 kind 7 at 4 0 0\n  box 0 0 0 5 5 5\n  end\n"
    "end\n"
    "node F01E000 kind 7 at 5 0 0\n box 0 0 0 10 10 10\nend\n";
const char* kSecond =
    "node CLOUD3 kind 7 at 6 0 0\n box 0 0 0 10 10 10\nend\n"
    "node GCOBJ kind 7 at 7 0 0\n box 0 0 0 10 10 10\nend\n"
    "node !PILOT kind 7 at 8 0 0\n box 0 0 0 10 10 10\nend\n";

class NodeLookups : public TrigTables {
 protected:
  void SetUp() override {
    ASSERT_EQ(obInit(), 1);
    ASSERT_EQ(obLinkObject(convertText(kFirst, "FIRST")), 1);
    ASSERT_EQ(obLinkObject(convertText(kSecond, "SECOND")), 1);
  }
  void TearDown() override { obShutdown(); }
  static int32_t at(const SceneNode* n) { return n ? n->position.x : -1; }
};

// Occurrences are counted on through both models: GCOBJ 0 is in SECOND (7), 1 is the top of FIRST
// (1) and 2 is nested below it (3), so 3 finds nothing. A match needs the whole name in the same
// case.
TEST_F(NodeLookups, ByNameInWorldListOrder) {
  struct Case {
    const char* name;
    int32_t n;
    int32_t x;  // position of the node found, -1 for none
  } cases[] = {
      {"GCOBJ", 0, 7},  {"GCOBJ", 1, 1},  {"GCOBJ", 2, 3}, {"GCOBJ", 3, -1}, {"CLOUD0", 0, 2},
      {"gcobj", 0, -1}, {"GCOB", 0, -1},  {"GCOBJ", -1, -1}, {"F01E000", 0, 5}, {"F01E0000", 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(at(obFindNthNode(c.name, c.n)), c.x) << c.name << " " << c.n;
  EXPECT_EQ(obFindNode("GCOBJ"), obFindNthNode("GCOBJ", 0));
}

// The number overwrites the first run of digits, keeping only as many of its last digits as fit:
// 12 turns CLOUD0 into CLOUD2, and 201 turns F99E000 into F01E000. Zero leaves the name unchanged,
// so CLOUD9 with 0 is not found although CLOUD0 exists.
TEST_F(NodeLookups, NumberedNames) {
  struct Case {
    const char* name;
    int32_t n;
    int32_t x;
  } cases[] = {
      {"CLOUD0", 3, 6}, {"CLOUD0", 12, 4}, {"CLOUD0", 0, 2}, {"CLOUD9", 0, -1},
      {"F00E000", 1, 5}, {"F99E000", 201, 5}, {"GCOBJ", 5, 7},  // no digits: the name as it stands
  };
  for (const Case& c : cases) EXPECT_EQ(at(obFindNumberedNode(c.name, c.n)), c.x) << c.name << " " << c.n;
}

TEST_F(NodeLookups, InATreeAndByLetter) {
  SceneNode* first = obFirstNode(obFindObject("FIRST"));
  // The starting node is searched too.
  EXPECT_EQ(at(obFindNodeInTree(first, "GCOBJ")), 1);
  EXPECT_EQ(at(obFindNodeInTree(obChild(first), "GCOBJ")), 3);
  EXPECT_EQ(at(obFindNodeInTree(obChild(first), "F01E000")), -1);  // not among the child's siblings
  EXPECT_EQ(at(obFindNodeInTree(first, "CLOUD2")), 4);
  SceneNode* second = obFirstNode(obFindObject("SECOND"));
  EXPECT_EQ(at(obFindNodeByLetter(second, '!')), 8);
  EXPECT_EQ(at(obFindNodeByLetter(second, 'G')), 7);
  EXPECT_EQ(obFindNodeByLetter(second, 'X'), nullptr);
}

TEST_F(NodeLookups, OrientationIsSharedWithTheDescendants) {
  SceneNode* top = obFindNode("CLOUD0");  // in FIRST, under the first GCOBJ
  SceneNode* parent = obFindNthNode("GCOBJ", 1);
  EXPECT_EQ(obNodeMatrix(top), nullptr);  // world axes
  ASSERT_EQ(obSetOrientation(top, nullptr), 1);
  const int16_t* identity = obNodeMatrix(top);
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(identity[0], 0x4000);
  EXPECT_EQ(identity[4], 0x4000);
  EXPECT_EQ(identity[8], 0x4000);
  // Then on the parent: its record replaces the one the child held.
  AngleTriple turn = {0, 0, 0x4000};
  ASSERT_EQ(obSetOrientation(parent, &turn), 1);
  OrientationRecord* r = obOrientation(parent);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(obOrientation(top), r);
  EXPECT_EQ(obOrientation(obChild(top)), r);
  EXPECT_EQ(obOrientation(obFindNode("CLOUD2")), r);
  EXPECT_EQ(obOrientation(obFindNode("F01E000")), nullptr);  // a sibling of the parent
  // Setting angles only marks the record; the next obNodeMatrix call on a node sharing it rebuilds
  // the matrix and clears the mark.
  EXPECT_NE(r->dirty, 0);
  const int16_t* m = obNodeMatrix(obChild(top));
  EXPECT_EQ(r->dirty, 0);
  EXPECT_EQ(m[2], 0x4000);  // heading 90: +z maps to +x
  AngleTriple back = {0, 0, 0};
  obSetOrientation(top, &back);  // writes the shared record
  EXPECT_EQ(obOrientation(parent)->angles.heading, 0);
  WorldVector p = {9, 8, 7};
  obSetPosition(top, &p);
  EXPECT_EQ(top->position.y, 8);
}

}  // namespace
