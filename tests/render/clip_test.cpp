// The frustum, height and screen clippers.
#include "render/clip.h"
#include "render/display_state.h"

#include <gtest/gtest.h>
#include <vector>

static RenderVertex vertex(float x, float y, float z, float r = 0.0f, float u = 0.0f) {
  RenderVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  v.u = u;
  v.w = z * 0.5f;  // tan of half a 53 degree field of view
  v.r = r;
  v.a = 1.0f;
  return v;
}

class Clip : public ::testing::Test {
 protected:
  void SetUp() override {
    gDisplay.width = 640;
    gDisplay.height = 480;
    rnSetClipRect(0, 0, 639, 479);
  }
  // Runs a clipper over the vertices; the output list as values.
  template <typename F>
  std::vector<RenderVertex> run(F clip, std::vector<RenderVertex> in, RenderVertex** result = nullptr) {
    input.assign(RN_MAX_VERTICES, RenderVertex{});
    scratch.assign(RN_MAX_VERTICES, RenderVertex{});
    std::copy(in.begin(), in.end(), input.begin());
    int32_t count = (int32_t)in.size();
    RenderVertex* out = reinterpret_cast<RenderVertex*>(1);
    EXPECT_EQ(clip(input.data(), scratch.data(), &count, &out), 0);
    if (result) *result = out;
    if (!out) {
      EXPECT_EQ(count, 0);
      return {};
    }
    return std::vector<RenderVertex>(out, out + count);
  }
  std::vector<RenderVertex> input, scratch;
};

TEST_F(Clip, ClipBoundsFollowThePortAndTheScreen) {
  rnSetClipRect(-5, -7, 700, 500);
  const ClipBounds* b = rnClipBounds();
  EXPECT_EQ(b->left, 0.0f);
  EXPECT_EQ(b->top, 0.0f);
  EXPECT_EQ(b->right, 640.0f);
  EXPECT_EQ(b->bottom, 480.0f);
  EXPECT_FLOAT_EQ(b->aspect, 0.75f);
  rnSetClipRect(10, 20, 109, 69);
  EXPECT_EQ(b->right, 110.0f);
  EXPECT_EQ(b->bottom, 70.0f);
  EXPECT_FLOAT_EQ(b->aspect, 0.5f);
}

TEST_F(Clip, NearPlaneCases) {
  RenderVertex* result;
  // Wholly inside: the same array back.
  auto same = run(rnClipNear, {vertex(0, 0, 10), vertex(1, 0, 10), vertex(0, 1, 10)}, &result);
  EXPECT_EQ(result, input.data());
  EXPECT_EQ(same.size(), 3u);
  // All behind: nothing.
  EXPECT_TRUE(run(rnClipNear, {vertex(0, 0, 0.5f), vertex(0.1f, 0, 0.2f), vertex(0, 0.1f, 0.9f)}).empty());
  // One behind: a quadrilateral whose new corners lie on z = 1 with every
  // field taken at that place.
  auto quad = run(rnClipNear, {vertex(0, 0, 0, 0.0f, 0.0f), vertex(0, 0, 4, 1.0f, 4.0f), vertex(0.5f, 0, 5, 1.0f, 5.0f)},
                  &result);
  EXPECT_EQ(result, scratch.data());
  ASSERT_EQ(quad.size(), 4u);
  int onPlane = 0;
  for (const RenderVertex& v : quad) {
    EXPECT_GE(v.z, 1.0f);
    if (v.z == 1.0f) {
      onPlane++;
      EXPECT_FLOAT_EQ(v.u, 1.0f);  // u runs with z on both cut edges
      EXPECT_FLOAT_EQ(v.w, 0.5f);
    }
  }
  EXPECT_EQ(onPlane, 2);
}

TEST_F(Clip, FrustumSidePlanes) {
  // x <= w cuts at x = w: along y = 0 from (0, 0, 10) to (10, 0, 10), w = 5.
  auto out = run(rnClipNear, {vertex(0, 0, 10, 0.0f), vertex(10, 0, 10, 1.0f), vertex(0, 1, 10, 0.0f)});
  ASSERT_EQ(out.size(), 4u);
  bool found = false;
  for (const RenderVertex& v : out) {
    EXPECT_LE(v.x, v.w + 1e-5f);
    if (v.y == 0.0f && v.x > 4.99f && v.x < 5.01f) {
      found = true;
      EXPECT_NEAR(v.r, 0.5f, 1e-6);
    }
  }
  EXPECT_TRUE(found);
  // Above the top plane (y <= aspect x w = 0.75 x 5) entirely: nothing.
  EXPECT_TRUE(run(rnClipNear, {vertex(0, 4, 10), vertex(1, 4, 10), vertex(0, 5, 10)}).empty());
}

TEST_F(Clip, HeightPlanes) {
  std::vector<RenderVertex> tri = {vertex(0, 0, 5, 0.0f), vertex(0, 10, 5, 1.0f), vertex(4, 0, 5, 0.0f)};
  auto below = run([](RenderVertex* i, RenderVertex* s, int32_t* c, RenderVertex** r) { return rnClipBelow(i, s, c, r, 4.0f); }, tri);
  ASSERT_EQ(below.size(), 4u);
  for (const RenderVertex& v : below) {
    EXPECT_LE(v.y, 4.0f);
    if (v.y == 4.0f) {
      EXPECT_NEAR(v.r, 0.4f, 1e-6);
    }
  }
  auto above = run([](RenderVertex* i, RenderVertex* s, int32_t* c, RenderVertex** r) { return rnClipAbove(i, s, c, r, 4.0f); }, tri);
  ASSERT_EQ(above.size(), 3u);
  for (const RenderVertex& v : above) EXPECT_GE(v.y, 4.0f);
  EXPECT_TRUE(run([](RenderVertex* i, RenderVertex* s, int32_t* c, RenderVertex** r) { return rnClipAbove(i, s, c, r, 40.0f); }, tri).empty());
}

TEST_F(Clip, ScreenPolygonTakesTheColourOfTheEdgeEnd) {
  // Cut by the right edge (x <= 640): the edges 0->1 and 1->2 cross it.
  auto out = run(rnClipPolygon2D, {vertex(600, 100, 0, 0.1f, 0.0f), vertex(680, 100, 0, 0.2f, 80.0f), vertex(600, 200, 0, 0.3f, 0.0f)});
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].r, 0.1f);
  EXPECT_EQ(out[1].x, 640.0f);
  EXPECT_EQ(out[1].y, 100.0f);
  EXPECT_FLOAT_EQ(out[1].u, 40.0f);
  EXPECT_EQ(out[1].r, 0.2f);  // the edge 0 -> 1 ends at vertex 1
  EXPECT_EQ(out[2].x, 640.0f);
  EXPECT_FLOAT_EQ(out[2].y, 150.0f);
  EXPECT_EQ(out[2].r, 0.3f);  // the edge 1 -> 2 ends at vertex 2
  EXPECT_EQ(out[3].r, 0.3f);
}

TEST_F(Clip, ScreenPolygonLargerThanTheScreenBecomesTheScreen) {
  RenderVertex* result;
  auto out = run(rnClipPolygon2D, {vertex(-100, -100, 0), vertex(800, -100, 0), vertex(800, 600, 0), vertex(-100, 600, 0)},
                 &result);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(result, input.data());  // four cutting planes: back in the input array
  for (const RenderVertex& v : out) {
    EXPECT_TRUE(v.x == 0.0f || v.x == 640.0f);
    EXPECT_TRUE(v.y == 0.0f || v.y == 480.0f);
  }
}

TEST_F(Clip, ScreenLineCases) {
  struct Case {
    const char* name;
    float x0, y0, x1, y1;
    size_t count;
    float ox0, oy0, ox1, oy1;
    float r1;  // colour of the second output vertex
  };
  static const Case kCases[] = {
      {"inside", 10, 5, 20, 5, 2, 10, 5, 20, 5, 0.2f},
      {"left end out", -10, 5, 10, 5, 2, 10, 5, 0, 5, 0.1f},
      {"right end out", 630, 5, 650, 5, 2, 630, 5, 640, 5, 0.2f},
      {"both out one side", -10, 5, -1, 5, 0, 0, 0, 0, 0, 0},
      {"across the screen, reversed twice", -10, 240, 650, 240, 2, 0, 240, 640, 240, 0.2f},
      {"below", 5, 470, 5, 490, 2, 5, 470, 5, 480, 0.2f},
  };
  for (const Case& c : kCases) {
    auto out = run(rnClipLine2D, {vertex(c.x0, c.y0, 0, 0.1f), vertex(c.x1, c.y1, 0, 0.2f)});
    ASSERT_EQ(out.size(), c.count) << c.name;
    if (!c.count) continue;
    EXPECT_EQ(out[0].x, c.ox0) << c.name;
    EXPECT_EQ(out[0].y, c.oy0) << c.name;
    EXPECT_EQ(out[1].x, c.ox1) << c.name;
    EXPECT_EQ(out[1].y, c.oy1) << c.name;
    EXPECT_EQ(out[1].r, c.r1) << c.name;
  }
}

TEST_F(Clip, OutsizedListsAreDropped) {
  std::vector<RenderVertex> many(RN_MAX_CLIP_INPUT + 1, vertex(1, 1, 5));
  EXPECT_TRUE(run(rnClipPolygon2D, many).empty());
  EXPECT_TRUE(run(rnClipLine2D, {vertex(1, 1, 0), vertex(2, 2, 0), vertex(3, 3, 0)}).empty());
  // A zigzag whose every edge crosses the plane: the rebuilt list would not fit.
  std::vector<RenderVertex> zigzag;
  for (int i = 0; i < RN_MAX_CLIP_INPUT - 1; i++) zigzag.push_back(vertex(i % 2 ? 700.0f : 600.0f, (float)i, 0));
  EXPECT_TRUE(run(rnClipPolygon2D, zigzag).empty());
}
