// The span drawing's projection of one object: each listed polygon becomes
// a record of its points in front of the camera, nearest polygon first; a
// polygon wholly behind the camera gives no record, one crossing the
// near plane gains the crossing points, and one thinner than a pixel is
// drawn as a line.
#include "model_support.h"
#include "display2d/span_pool.h"
#include "scene/camera.h"
#include "scene/draw_2d.h"
#include "scene/draw_object.h"
#include "trig_fixture.h"

#include <string>
#include <vector>

namespace {

class SpanProjection : public TrigTables {
 protected:
  void SetUp() override {
    obResetDrawing();
    camera = obNewCamera(640, 4);
    ASSERT_NE(camera, nullptr);
    obSetCameraFov(camera, 16384);  // 90 degrees: a focal length of 320
  }
  void TearDown() override {
    obFreeCamera(camera);
    for (SceneModel* m : models) obFreeObject(m);
    obResetDrawing();
  }
  // The records of the node's polygons, each {kind, points}.
  struct Record {
    int32_t kind;
    std::vector<int32_t> points;
  };
  std::vector<Record> project(const std::string& text) {
    SceneModel* m = convertText(text, "TEST");
    EXPECT_NE(m, nullptr);
    if (!m) return {};
    models.push_back(m);
    SceneNode* node = obFirstNode(m);
    // The camera at the origin looking along +z; the node at the origin.
    camera->relative = WorldVector{0, 0, 0};
    camera->shift = 0;
    memcpy(camera->useMatrix, camera->matrix, sizeof camera->useMatrix);
    camera->top = node;
    obCollectPolygons(camera, node, -1);
    vwUseSpanDrawing(1);
    vwTakeSpanRecords(nullptr);
    rsProjectPolygons(node, camera);
    std::vector<Record> out;
    const int32_t* words = nullptr;
    const int32_t count = vwTakeSpanRecords(&words);
    for (int32_t r = 0, at = 0; r < count; r++) {
      const int32_t n = words[at] & RS_COUNT_MASK;
      out.push_back({words[at] & RS_KIND_MASK, std::vector<int32_t>(words + at + 2, words + at + 2 + 2 * n)});
      at += 2 + 2 * n;
    }
    vwUseSpanDrawing(0);
    return out;
  }
  Camera* camera = nullptr;
  std::vector<SceneModel*> models;
};

TEST_F(SpanProjection, PolygonsInFrontBehindAndAcrossTheNearPlane) {
  const struct {
    const char* name;
    std::string model;
    std::vector<std::vector<int32_t>> records;  // the points, x and y
  } cases[] = {
      // At depth 1,000, a square 200 wide: 64 pixels at a focal length of 320
      // (the last vertex first, then from the first on).
      {"in front", "node Q kind 1\n  poly -100 -100 1000 100 -100 1000 100 100 1000 -100 100 1000 color 0xFF0000FF\nend\n",
       {{-32, 32, 32, 32, 32, -32, -32, -32}}},
      {"behind", "node Q kind 1\n  poly -100 -100 -1000 100 -100 -1000 100 100 -1000 -100 100 -1000 color 0xFF0000FF\nend\n",
       {}},
      // Two corners 1,000 behind: the edges to them end where they cross
      // depth 1, 0.5005 of the way from the corner (x and y there times the
      // focal length).
      {"across the near plane",
       "node Q kind 1\n  poly -100 -300 -1000 100 -300 -1000 100 100 1000 -100 100 1000 color 0xFF0000FF\nend\n",
       {{-32000, -31936, -32, 32, 32, 32, 32000, -31936}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Record> got = project(c.model);
    ASSERT_EQ(got.size(), c.records.size());
    for (size_t r = 0; r < got.size(); r++) {
      EXPECT_EQ(got[r].kind, RS_KIND_POLYGON);
      EXPECT_EQ(got[r].points, c.records[r]);
    }
  }
}

TEST_F(SpanProjection, APolygonThinnerThanAPixelIsDrawnAsALine) {
  // A sliver 2 units wide and 400 long at depth 1,000: a line of 128 pixels.
  std::vector<Record> got =
      project("node Q kind 1\n  poly -1 -200 1000 1 -200 1000 1 200 1000 -1 200 1000 color 0xFF0000FF\nend\n");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, RS_KIND_STRIP);
  ASSERT_EQ(got[0].points.size(), 4u);
  EXPECT_EQ(std::abs(got[0].points[1] - got[0].points[3]), 128);
  // Smaller than a pixel: a pixel.
  got = project("node Q kind 1\n  poly -1 -1 1000 1 -1 1000 1 1 1000 -1 1 1000 color 0xFF0000FF\nend\n");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, RS_KIND_POLYGON);
  EXPECT_EQ(got[0].points.size(), 8u);
}

}  // namespace
