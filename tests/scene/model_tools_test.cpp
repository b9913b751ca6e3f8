// The model compiler and the model printer of the data kit.
#include "model_print.h"
#include "model_support.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A text may be refused by the parser or by the compiler. The compiler runs only after a
// successful parse, so error holds the message of the stage that failed.
TEST(ModelCompiler, RefusesWhatTheProgramCouldNotUse) {
  std::string manyBoxes = "node MANY kind 7\n";
  // 376 boxes with 8 corners each make 3008 vertices, just over the limit of 3000 that 375 boxes
  // would exactly reach. They are 5 wide and start 10 apart, so no corners coincide.
  for (int i = 0; i < 376; i++) manyBoxes += " box " + std::to_string(i * 10) + " 0 0 " + std::to_string(i * 10 + 5) + " 5 5\n";
  manyBoxes += "end\n";
  // The error field is a fragment that the message must contain, which keeps a case from passing
  // when its text is refused for some other reason. The placed model reaches from x 524100 to
  // 524300, across a cell border. In the flat box both y values are 0, so some of its faces have
  // no area.
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  } cases[] = {
      {"flat box", "node A\n box 0 0 0 10 0 10\nend\n", "size 0"},
      {"collinear polygon", "node A\n poly 0 0 0 10 0 0 20 0 0\nend\n", "size 0"},
      {"prism of no height", "node A\n prism 5 5 0 0 10 0 0 10\nend\n", "size 0"},
      {"vertical ground test", "node A\n poly 0 0 0 10 0 0 10 10 0 flags 1\nend\n", "ground-test"},
      {"long name", "node ABCDEFGH\n box 0 0 0 1 1 1\nend\n", "name"},
      {"placed across a cell border", "model placed\nnode A at 524200 0 0\n box -100 0 -100 100 10 100\nend\n",
       "two grid cells"},
      {"too many vertices", manyBoxes, "3000"},
      {"not convex", "node A\n poly 0 0 0 10 0 0 5 0 2 10 0 10 0 0 10\nend\n", "convex"},
      {"not flat", "node A\n poly 0 0 0 10 0 0 10 5 10 0 0 10\nend\n", "flat"},
      {"unknown statement", "node A\n sphere 1 2 3\nend\n", "line 2: unknown statement"},
      {"unknown attribute", "node A\n box 0 0 0 1 1 1 colour 5\nend\n", "unknown attribute"},
      {"part out of range", "node A\n box 0 0 0 1 1 1 part 256\nend\n", "out of range"},
      {"missing end", "node A\n box 0 0 0 1 1 1\n", "no \"end\""},
      {"end without node", "end\n", "without a node"},
      {"solid outside a node", "box 0 0 0 1 1 1\n", "outside a node"},
      {"no node", "# nothing\n", "no node"},
      {"bad number", "node A\n box 0 0 0 1 1 1x\nend\n", "not a number"},
      {"cylinder of 2 sides", "node A\n cylinder 0 10 0 0 50 2\nend\n", "3 to 64 sides"},
      {"cylinder of no radius", "node A\n cylinder 0 10 0 0 0 8\nend\n", "size 0"},
      {"model not first", "node A\n box 0 0 0 1 1 1\nend\nmodel placed\n", "first statement"},
      {"vertices after polygons", "node A\n box 0 0 0 1 1 1\n vertices 0 0 0\nend\n", "before the node's polygons"},
      {"vertex declared twice", "node A\n vertices 0 0 0 0 0 0\n box 0 0 0 1 1 1\nend\n", "declared twice"},
      {"empty vertices", "node A\n vertices\nend\n", "no vertex"},
  };
  for (const Case& c : cases) {
    McModel model;
    std::vector<uint8_t> member;
    std::string error;
    bool ok = mcParse(c.text, &model, &error) && mcCompile(model, &member, &error);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  // Free-list objects and unplaced models may cross cell borders.
  EXPECT_FALSE(compileModel("model placed\nnode A at 524200 0 0 flags 0x10\n box -100 0 -100 100 10 100\nend\n").empty());
  EXPECT_FALSE(compileModel("node A at 524200 0 0\n box -100 0 -100 100 10 100\nend\n").empty());
  // Being placed is no obstacle in itself: x and z run from 599900 to 600100 here, which stays
  // within one cell.
  EXPECT_FALSE(compileModel("model placed\nnode A at 600000 0 600000\n box -100 0 -100 100 10 100\nend\n").empty());
}

TEST(ModelCompiler, ConcavePrismCapsAreCutIntoTriangles) {
  // An L outline: 6 sides and two caps of 4 triangles each.
  SceneModel* m = convertText("node L kind 7\n prism 0 300 0 0 600 0 600 200 200 200 200 600 0 600\nend\n", "L");
  ASSERT_NE(m, nullptr);
  SceneNode* n = obFirstNode(m);
  int triangles = 0, quads = 0;
  double capArea = 0;
  std::vector<ModelPolygon*> polygons;
  allPolygons(obPolygonTree(n), &polygons);
  for (ModelPolygon* p : polygons) {
    (p->count == 3 ? triangles : quads)++;
    // Only a normal pointing straight up passes, so the sum covers the top cap and leaves out the
    // bottom one.
    if (p->normal[1] == 16384) {
      const int32_t* v = obWorkVertices(n);
      const uint16_t* k = obPolyIndices(p);
      double ax = v[3 * k[1]] - v[3 * k[0]], az = v[3 * k[1] + 2] - v[3 * k[0] + 2];
      double bx = v[3 * k[2]] - v[3 * k[0]], bz = v[3 * k[2] + 2] - v[3 * k[0] + 2];
      // Half the cross product of two edges in the x-z plane. The absolute value makes the winding
      // irrelevant.
      capArea += std::fabs(ax * bz - az * bx) / 2;
    }
  }
  EXPECT_EQ(triangles, 8);
  EXPECT_EQ(quads, 6);
  // The L is a bar of 600 by 200 with a leg of 200 by 400, 200000 in total. Overlapping or missing
  // triangles would change the sum even if their number were right.
  EXPECT_NEAR(capArea, 600 * 200 + 200 * 400, 1);
  obFreeObject(m);
}

TEST(ModelCompiler, FacesPointOutOfTheirSolid) {
  // Some solids are given with swapped corners, reversed heights or an outline running the other
  // way round, since the faces must point outwards however the text orders its numbers.
  struct Case {
    const char* solid;
    double cx, cy, cz;  // a point inside
  } cases[] = {
      {"box -10 -20 -30 10 20 30", 0, 0, 0},
      {"box 10 20 30 -10 -20 -30", 0, 0, 0},
      {"wedge 0 0 0 100 50 100", 30, 10, 30},
      {"prism 0 50 0 0 0 100 100 100 100 0", 50, 25, 50},
      {"prism 50 0 0 0 100 0 100 100 0 100", 50, 25, 50},
      {"cylinder 0 100 500 -500 80 12", 500, 50, -500},
      {"cylinder 100 0 0 0 1000 3", 0, 50, 0},
  };
  for (const Case& c : cases) {
    SceneModel* m = convertText(std::string("node S kind 7\n ") + c.solid + "\nend\n", "S");
    ASSERT_NE(m, nullptr) << c.solid;
    SceneNode* n = obFirstNode(m);
    std::vector<ModelPolygon*> polygons;
    allPolygons(obPolygonTree(n), &polygons);
    for (ModelPolygon* p : polygons) {
      const int32_t* v = obWorkVertices(n) + 3 * obPolyIndices(p)[0];
      // Projects the way from the inner point to a corner of the face onto the normal. For the
      // first box, the face at x = 10 gives 16384 * 10, and a flipped normal would give the
      // negative. One corner is enough, because the others of a flat face give the same distance.
      double d = p->normal[0] * (v[0] - c.cx) + p->normal[1] * (v[1] - c.cy) + p->normal[2] * (v[2] - c.cz);
      EXPECT_GT(d, 0) << c.solid;
    }
    obFreeObject(m);
  }
}

TEST(ModelPrinter, ListsNodesPolygonsAndParts) {
  SceneModel* m = convertText(modelSource("plane.txt"), "PLANE");
  ASSERT_NE(m, nullptr);
  char* text = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  tmPrintModel(out, m);
  // The stream has to be closed before text and length are read, since open_memstream only brings
  // them up to date on a flush or close. The buffer then belongs to the test, which frees it after
  // copying.
  fclose(out);
  std::string s(text, length);
  free(text);
  // Searching backwards from position 0 can match only at the very start, so this checks what the
  // output begins with.
  EXPECT_EQ(s.rfind("model PLANE nodes 4\nnode PLANE kind 7 flags 0x10000 at 0 0 0", 0), 0u) << s;
  // Child nodes are indented by two spaces below their parent.
  EXPECT_NE(s.find("\n  node !PILOT kind 7"), std::string::npos);
  EXPECT_NE(s.find("\n  node ~SHADOW kind 1"), std::string::npos);
  EXPECT_NE(s.find("polygon 0 part "), std::string::npos);
  EXPECT_NE(s.find("part 157 flags 0x1 "), std::string::npos);
  // These pairs give a part and its number of polygons. Part 160 is counted across two nodes, 2
  // boxes of 6 faces, so the totals are for the whole model.
  EXPECT_NE(s.find(" 151:1 "), std::string::npos);
  EXPECT_NE(s.find(" 157:1 "), std::string::npos);
  EXPECT_NE(s.find(" 160:12"), std::string::npos);  // two boxes of the pilot and interior nodes
  obFreeObject(m);
}

}  // namespace
