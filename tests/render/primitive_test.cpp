// Vertex packing, the 2D and 3D submission paths, screen snapping and fog,
// compared with what the recording device was asked to draw.
#include "device_fixture.h"
#include "render/primitive.h"
#include "render/render_state.h"
#include "render/tl_vertex.h"

#include <cmath>
#include <limits>

namespace {

// These tests feed vertices through packing, clipping and projection and compare the result with
// what the recording device received. This helper makes an opaque white vertex without fog or
// specular, and tests then change single fields. The fixture sets a small viewport at 10..100, so
// clipping can be provoked with ordinary coordinates, and clears the recording afterwards. The 2D
// calls take screen positions, the 3D calls view space positions that are projected first; both
// end as draws whose count and vertices are checked. Viewport, fog and light settings are shared
// state that each call reads.
RenderVertex vertex(float x, float y, float z = 0.0f) {
  RenderVertex v{};
  v.x = x, v.y = y, v.z = z;
  v.r = v.g = v.b = v.a = 1.0f;
  return v;
}

TEST(VertexPacking, ChannelsRoundToNearestEvenAndClamp) {
  // Values are scaled by 255 before rounding. Two exact halves show the tie rule: 127.5 goes up to
  // 128 and 254.5 down to 254. NaN gives 0, so a bad colour cannot reach the neighbouring bytes of
  // the word.
  const struct {
    float value;
    uint32_t byte;
  } cases[] = {
      {0.0f, 0},   {1.0f, 255},  {0.5f, 128},  // 127.5 rounds to even
      {0.25f, 64}, {1.0f / 255.0f, 1},         {254.5f / 255.0f, 254},
      {1.5f, 255}, {2.0f, 255},  {1000.0f, 255},  // above 1 clamps instead of wrapping
      {-0.2f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(rnChannelByte(c.value), c.byte);
  }
}

TEST(VertexPacking, ColourAndSpecularWords) {
  RenderVertex v{};
  v.r = 1.0f, v.g = 0.5f, v.b = 0.0f, v.a = 0.25f;
  v.sr = 0.0f, v.sg = 1.0f, v.sb = 2.0f;
  v.fog = 0.25f;  // 0.75 x 255 = 191.25
  v.u = 0.125f, v.v = 3.0f;
  // Alpha is the top byte, then red, green and blue: 63.75 rounds to 0x40, and 127.5 to 0x80.
  EXPECT_EQ(rnPackColor(&v), 0x40FF8000u);
  // The top byte holds the inverse of fog, 191 = 0xBF, so an unfogged vertex has 0xFF there. The
  // specular blue of 2.0 clamps to 0xFF.
  EXPECT_EQ(rnPackSpecular(&v), 0xBF00FFFFu);
  // Screen position, depth and rhw come from the arguments; only colours and texture coordinates
  // are read from the vertex.
  PfTlVertex tl = rnPackVertex(&v, 1, 2, 3, 4);
  EXPECT_EQ(tl.sx, 1.0f);
  EXPECT_EQ(tl.rhw, 4.0f);
  EXPECT_EQ(tl.tu, 0.125f);
  EXPECT_EQ(tl.tv, 3.0f);
}

class Primitives : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // 2 atan(1) is a field of view of 90 degrees, which makes tan(fov / 2) = 1 and keeps projected
    // values easy to work out.
    rnSetViewport(10, 10, 100, 100, 2.0f * std::atan(1.0f));
    pfRecordClear();
  }
};

TEST_F(Primitives, PointsAreTruncatedAndClippedOnlyWhenAsked) {
  const struct {
    float x, y;
    int32_t clip;
    bool drawn;
    float sx, sy;
  } cases[] = {
      {50.7f, 60.2f, RN_CLIP, true, 50, 60}, {5, 50, RN_CLIP, false, 0, 0},  {5, 50, 0, true, 5, 50},
      {101.5f, 50, RN_CLIP, false, 0, 0},     {10, 10, RN_CLIP, true, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " clip " << c.clip);
    pfRecordClear();
    RenderVertex v = vertex(c.x, c.y);
    rnDrawPoint2D(&v, c.clip);
    auto d = draws();
    ASSERT_EQ(d.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(entries(PF_REC_DRAW)[0]->args[0], PF_POINT_LIST);
    ASSERT_EQ(d[0].size(), 1u);
    EXPECT_EQ(d[0][0].sx, c.sx);
    EXPECT_EQ(d[0][0].sy, c.sy);
    // Flat points get a depth and rhw of 1, with no perspective.
    EXPECT_EQ(d[0][0].sz, 1.0f);
    EXPECT_EQ(d[0][0].rhw, 1.0f);
    EXPECT_EQ(d[0][0].color, 0xFFFFFFFFu);
  }
}

TEST_F(Primitives, LinesAreCutAtTheClipRectangle) {
  RenderVertex line[2] = {vertex(50.5f, 50.5f), vertex(150, 50.5f)};
  rnDrawLine2D(line, RN_CLIP);
  RenderVertex outside[2] = {vertex(200, 200), vertex(300, 300)};
  rnDrawLine2D(outside, RN_CLIP);
  // The same line without the flag is submitted as it is, so it becomes the second draw, d[1]; the
  // clipped call before it left no record.
  rnDrawLine2D(outside, 0);
  auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(entries(PF_REC_DRAW)[0]->args[0], PF_LINE_STRIP);
  ASSERT_EQ(d[0].size(), 2u);
  EXPECT_EQ(d[0][0].sx, 50.0f);
  EXPECT_EQ(d[0][0].sy, 50.0f);
  // The port's last column is 100, so its edge lies at 101.
  EXPECT_EQ(d[0][1].sx, 101.0f);  // the clip rectangle's right edge
  EXPECT_EQ(d[1][0].sx, 200.0f);
  EXPECT_EQ(d[1][1].sy, 300.0f);
}

TEST_F(Primitives, FansRecordExactlyTheirVertices) {
  RenderVertex fan[4] = {vertex(20.25f, 20), vertex(80, 20.5f), vertex(80, 80), vertex(20, 80)};
  // Giving single vertices their own colour and texture coordinate would expose attributes that
  // moved to another vertex.
  fan[2].r = 0.0f;
  fan[3].u = 0.75f;
  // The fan lies wholly inside the port, so the clipped path must give the same vertices in the
  // same order as the direct one.
  for (int32_t clip : {0, (int32_t)RN_CLIP}) {
    SCOPED_TRACE(clip);
    pfRecordClear();
    rnDrawPolygon2D(RN_PRIM_FAN, fan, 4, clip);
    auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(entries(PF_REC_DRAW)[0]->args[0], PF_TRIANGLE_FAN);
    ASSERT_EQ(d[0].size(), 4u);
    for (int i = 0; i < 4; i++) {
      // Polygons keep their fractions, unlike the points and lines above, which are truncated to
      // whole pixels.
      EXPECT_EQ(d[0][i].sx, fan[i].x);  // unrounded
      EXPECT_EQ(d[0][i].sy, fan[i].y);
      EXPECT_EQ(d[0][i].tu, fan[i].u);
      EXPECT_EQ(d[0][i].color, rnPackColor(&fan[i]));
      EXPECT_EQ(d[0][i].specular, 0xFF000000u);
    }
  }
}

TEST_F(Primitives, PolygonsOutsideOrTooLongAreDropped) {
  RenderVertex outside[3] = {vertex(200, 200), vertex(300, 200), vertex(300, 300)};
  rnDrawPolygon2D(RN_PRIM_FAN, outside, 3, RN_CLIP);
  RenderVertex two[2] = {vertex(20, 20), vertex(30, 30)};
  rnDrawPolygon2D(RN_PRIM_FAN, two, 2, RN_CLIP);
  static RenderVertex many[RN_MAX_VERTICES];
  for (int i = 0; i < RN_MAX_VERTICES; i++) many[i] = vertex(20 + (float)(i % 50), 20 + (float)(i / 50));
  // Two limits apply: RN_MAX_CLIP_INPUT when clipping, and RN_MAX_VERTICES - 1 without it. Each is
  // exceeded by one here, and the call draws nothing rather than a shortened polygon.
  rnDrawPolygon2D(RN_PRIM_FAN, many, RN_MAX_CLIP_INPUT + 1, RN_CLIP);
  rnDrawPolygon2D(RN_PRIM_FAN, many, RN_MAX_VERTICES, 0);
  rnDrawPolygon2D(2, many, 3, 0);  // not a primitive type
  rnDrawPolygon2D(RN_PRIM_FAN, many, 0, 0);
  EXPECT_TRUE(draws().empty());
  // The longest list accepted without clipping.
  rnDrawPolygon2D(RN_PRIM_FAN, many, RN_MAX_VERTICES - 1, 0);
  auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].size(), (size_t)RN_MAX_VERTICES - 1);
}

TEST_F(Primitives, OutlinesCloseBackToTheFirstVertex) {
  RenderVertex tri[3] = {vertex(20, 20), vertex(60, 20), vertex(60, 60)};
  rnDrawPolygon2D(RN_PRIM_OUTLINE, tri, 3, RN_CLIP);
  auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(entries(PF_REC_DRAW)[0]->args[0], PF_LINE_STRIP);
  // Three corners become a strip of four points; the repeated first one draws the closing edge.
  ASSERT_EQ(d[0].size(), 4u);
  EXPECT_EQ(d[0][3].sx, 20.0f);
  EXPECT_EQ(d[0][3].sy, 20.0f);
}

TEST_F(Primitives, ViewSpacePolygonsAreProjected) {
  rnSetViewport(0, 0, 639, 479, 2.0f * std::atan(1.0f));  // tan(fov / 2) = 1
  RenderVertex tri[3] = {vertex(2, 1, 4), vertex(0, 0, 10), vertex(-1, -1, 2)};
  rnDrawPolygon3D(RN_PRIM_FAN, tri, 3, RN_CLIP);
  auto d = draws();
  ASSERT_EQ(d.size(), 1u);
  ASSERT_EQ(d[0].size(), 3u);  // wholly inside: passes unchanged
  // The centre is (320, 240) and the scale 320, half the width, on both axes; y points up in view
  // space. For (2, 1, 4): sx = 320 + 320 * 2 / 4 = 480 and sy = 240 - 320 * 1 / 4 = 160. Depth
  // stays z, and rhw is 1 / z.
  const float want[3][4] = {{480, 160, 4, 0.25f}, {320, 240, 10, 0.1f}, {160, 400, 2, 0.5f}};
  for (int i = 0; i < 3; i++) {
    EXPECT_FLOAT_EQ(d[0][i].sx, want[i][0]);
    EXPECT_FLOAT_EQ(d[0][i].sy, want[i][1]);
    EXPECT_FLOAT_EQ(d[0][i].sz, want[i][2]);
    EXPECT_FLOAT_EQ(d[0][i].rhw, want[i][3]);
  }
}

TEST_F(Primitives, ViewSpacePolygonsBehindOrDegenerateAreDropped) {
  rnSetViewport(0, 0, 639, 479, 2.0f * std::atan(1.0f));
  // All three depths are below 1, the near limit, though still positive.
  RenderVertex behind[3] = {vertex(0, 0, 0.5f), vertex(0.1f, 0, 0.2f), vertex(0, 0.1f, 0.9f)};
  rnDrawPolygon3D(RN_PRIM_FAN, behind, 3, RN_CLIP);
  RenderVertex two[2] = {vertex(0, 0, 5), vertex(1, 1, 5)};
  rnDrawPolygon3D(RN_PRIM_FAN, two, 2, RN_CLIP);
  RenderVertex point = vertex(0, 0, 0.5f);
  rnDrawPoint3D(&point, RN_CLIP);
  EXPECT_TRUE(draws().empty());
  // One corner is in front of the near limit: cutting its two edges replaces it with two new
  // vertices, 3 - 1 + 2 = 4.
  RenderVertex halfBehind[3] = {vertex(0, 0, 0.5f), vertex(1, 0, 5), vertex(0, 1, 5)};
  rnDrawPolygon3D(RN_PRIM_FAN, halfBehind, 3, RN_CLIP);  // becomes a quad
  point.z = 5;
  rnDrawPoint3D(&point, RN_CLIP);
  auto d = draws();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].size(), 4u);
  // The new vertices lie on the near limit, so none of them divides by a smaller depth.
  for (const PfTlVertex& v : d[0]) EXPECT_GE(v.sz, 1.0f);
  EXPECT_FLOAT_EQ(d[1][0].sx, 320.0f);
  EXPECT_FLOAT_EQ(d[1][0].sy, 240.0f);
}

TEST(ScreenSnap, OnlyThePixelJustOutsideIsPulledIn) {
  // Snapping reads the screen size from this global, so the test needs no device, but it must
  // reset it at the end.
  gDisplay.width = 640;
  gDisplay.height = 480;
  // One input serves both axes, which have different limits. Values from -1 to 0 become 0, and
  // values up to one past the size become the size: 480.5 snaps only y, 640.5 only x. Anything
  // further out is kept, since moving it would distort the shape.
  const struct {
    float in, x, y;
  } cases[] = {
      {-0.5f, 0, 0},      {-1.0f, 0, 0},     {-1.5f, -1.5f, -1.5f}, {0.0f, 0, 0},
      {320.5f, 320.5f, 320.5f}, {480.5f, 480.5f, 480}, {640.5f, 640, 640.5f}, {641.0f, 640, 641},
      {641.5f, 641.5f, 641.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    PfTlVertex v{c.in, c.in, 0, 1, 0, 0, 0, 0};
    rnSnapToScreen(&v, 1);
    EXPECT_EQ(v.sx, c.x);
    EXPECT_EQ(v.sy, c.y);
  }
  gDisplay = DisplayState{};
}

TEST_F(Primitives, FogNeedsBothSwitches) {
  rnSetFogDistance(100.0f);
  const struct {
    // The factor is the ratio of squared distances, so no root is needed: 2500 / 100² = 0.25,
    // although the vertex is halfway out. It is limited to 1, and either switch at 0 makes it 0.
    int32_t viewFog, fogActive;
    float squared, fog;
  } cases[] = {
      {1, 1, 2500.0f, 0.25f}, {1, 1, 1e9f, 1.0f}, {1, 1, 0.0f, 0.0f},
      {0, 1, 1e9f, 0.0f},     {1, 0, 1e9f, 0.0f}, {0, 0, 2500.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewFog << c.fogActive << " " << c.squared);
    rnSetViewFog(c.viewFog);
    rnSetFogActive(c.fogActive);
    EXPECT_FLOAT_EQ(rnFogFactor(c.squared), c.fog);
  }
  // A map view: every vertex packs with no fog, whatever its distance.
  rnSetViewFog(0);
  rnSetFogActive(1);
  RenderVertex v = vertex(20, 20);
  v.fog = rnFogFactor(1e12f);
  EXPECT_EQ(rnPackSpecular(&v) >> 24, 255u);
}

TEST_F(Primitives, FogColourIsSentAsRgb) {
  rnSetFogColor(0x00112233);
  auto sent = entries(PF_REC_STATE);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->args[0], RN_RS_FOGCOLOR);
  // Colours come in with red in the low byte, while the device takes red in the third, so the
  // outer bytes are swapped. The stored setting keeps the caller's order.
  EXPECT_EQ((uint32_t)sent[0]->args[1], 0x332211u);
  EXPECT_EQ(rnGetLightFog()->fogColor, 0x00112233u);
}

TEST_F(Primitives, LightSettings) {
  // Directions are fixed point with 16384 as 1.0.
  const int32_t dir[3] = {16384, -8192, 0};
  rnSetSunLight(dir, 0x00FF8000);
  const LightFog* l = rnGetLightFog();
  EXPECT_FLOAT_EQ(l->sunVector[0], 1.0f);
  EXPECT_FLOAT_EQ(l->sunVector[1], -0.5f);
  // Red is the low byte, here 0x00, and blue the third, 0xFF.
  EXPECT_FLOAT_EQ(l->lightColor[0], 0.0f);
  EXPECT_FLOAT_EQ(l->lightColor[1], 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(l->lightColor[2], 1.0f);
  rnSetSunGlare(1, 0x000000FF);
  // Read through the pointer fetched before the call, so it refers to the live settings and not to
  // a snapshot.
  EXPECT_EQ(l->glareOn, 1);
  EXPECT_FLOAT_EQ(l->glareColor[0], 1.0f);
  EXPECT_FLOAT_EQ(l->glareColor[3], 0.0f);
}

TEST_F(Primitives, TheImmediateListDrawsThroughEitherPath) {
  rnBeginPrimitive(RN_PRIM_FAN);
  int32_t count = 0;
  for (RenderVertex v : {vertex(20, 20), vertex(40, 20), vertex(40, 40), vertex(20, 40)}) count = rnAddVertex(&v);
  EXPECT_EQ(count, 4);
  rnDrawPrimitive2D(RN_CLIP);
  rnBeginPrimitive(RN_PRIM_POINTS);
  RenderVertex v = vertex(0, 0, 5);
  // Vertices beyond the capacity are ignored, and the returned count stops growing.
  for (int i = 0; i < RN_MAX_VERTICES + 10; i++) count = rnAddVertex(&v);
  EXPECT_EQ(count, RN_MAX_VERTICES - 1);  // the list keeps room to close an outline
  rnDrawPrimitive3D();  // too long to clip: dropped
  // Beginning again empties the list, so nothing of the overlong one remains in the five points
  // that follow.
  rnBeginPrimitive(RN_PRIM_POINTS);
  for (int i = 0; i < 5; i++) rnAddVertex(&v);
  rnDrawPrimitive3D();
  rnBeginPrimitive(RN_PRIM_FAN);
  rnDrawPrimitive2D(0);  // empty
  auto d = draws();
  // Of the four lists only the first fan and the five points are drawn, which is why entry 1 is
  // the point list.
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].size(), 4u);
  EXPECT_EQ(entries(PF_REC_DRAW)[1]->args[0], PF_POINT_LIST);
  EXPECT_EQ(d[1].size(), 5u);
  EXPECT_FLOAT_EQ(d[1][0].sx, 55.5f);  // the centre of the port 10..100
}

}  // namespace
