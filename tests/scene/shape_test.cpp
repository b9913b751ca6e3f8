// Vertex lighting on the CPU: every branch keeps colour, alpha and specular
// within 0..1; the sun lights only by day; and the near plane cuts edges
// where it classifies them for any field of view.
#include "render/clip.h"
#include "render/display_state.h"
#include "scene/shape.h"
#include "render/view_light.h"
#include "scene/materials.h"
#include "scene/time_of_day.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

Material material(float ambient, float diffuse, float specular, float emissive, float shininess, float alpha) {
  Material m{};
  for (int k = 0; k < 3; k++)
    m.ambient[k] = ambient, m.diffuse[k] = diffuse, m.specular[k] = specular, m.emissive[k] = emissive;
  m.shininess = shininess;
  m.alpha = alpha;
  return m;
}

class Lighting : public ::testing::Test {
 protected:
  void SetUp() override {
    rnResetLightFog();
    const int32_t up[3] = {0, 16384, 0};
    rnSetSunLight(up, 0xFFFFFF);
    const float sun[3] = {0, 1, 0}, eye[3] = {0, 1, 0};
    rnSetShapeLight(sun, eye);
    vwSetClock(12, 0, 0);
  }
  void TearDown() override {
    rnResetLightFog();
    vwSetClock(14, 0, 0);
  }
  static void expectInRange(const RenderVertex& v, const char* what) {
    for (float c : {v.r, v.g, v.b, v.a, v.sr, v.sg, v.sb, v.fog}) {
      EXPECT_GE(c, 0.0f) << what;
      EXPECT_LE(c, 1.0f) << what;
    }
  }
};

struct LightCase {
  const char* name;
  int h, m, s;
  float normalY;  // the surface normal's y (x = sqrt(1 - y^2))
  Material mat;
  bool withMaterial;
  int32_t flags;
  float wantRed;  // for colour 0xFFFFFF (white), white light
};

TEST_F(Lighting, EveryBranchStaysWithinRange) {
  const LightCase kCases[] = {
      // A night vertex with a bright material: ambient + emissive, clamped to 1.
      {"night, bright material", 2, 0, 0, 1.0f, material(0.8f, 1, 3, 0.7f, 10, 1.5f), true, RN_POLY_SUNLIT, 1.0f},
      // Facing away from the sun by day: the same branch.
      {"facing away", 12, 0, 0, -1.0f, material(0.7f, 1, 3, 0.6f, 10, 2.0f), true, RN_POLY_SUNLIT, 1.0f},
      // Facing the sun: diffuse added, clamped; specular clamped.
      {"facing the sun", 12, 0, 0, 1.0f, material(0.5f, 1, 5, 0.5f, 0.5f, 1.0f), true, RN_POLY_SUNLIT, 1.0f},
      // 05:29:59: ambient and emissive only; 05:30:00 adds the diffuse term.
      {"05:29:59", 5, 29, 59, 1.0f, material(0.1f, 0.5f, 0, 0.1f, 10, 1), true, RN_POLY_SUNLIT, 0.2f},
      {"05:30:00", 5, 30, 0, 1.0f, material(0.1f, 0.5f, 0, 0.1f, 10, 1), true, RN_POLY_SUNLIT, 0.7f},
      // Without a material, facing away: 0.4 of the colour.
      {"no material, facing away", 12, 0, 0, -1.0f, {}, false, RN_POLY_SUNLIT, 0.4f},
      {"no material, unlit polygon", 12, 0, 0, -1.0f, {}, false, 0, 1.0f},
      {"material, polygon not sunlit", 2, 0, 0, 1.0f, material(0, 0, 0, 0, 1, -0.5f), true, 0, 1.0f},
  };
  for (const LightCase& c : kCases) {
    vwSetClock(c.h, c.m, c.s);
    float n[3] = {std::sqrt(std::max(0.0f, 1 - c.normalY * c.normalY)), c.normalY, 0};
    RenderVertex v{};
    rnLightVertex(&v, c.flags, 0, 0xFFFFFF, n, c.withMaterial ? &c.mat : nullptr);
    expectInRange(v, c.name);
    EXPECT_NEAR(v.r, c.wantRed, 0.01f) << c.name;
  }
  // A material's alpha above 1 or below 0 is kept within range.
  Material clear = material(0, 0, 0, 0, 1, -0.5f);
  float up[3] = {0, 1, 0};
  RenderVertex v{};
  rnLightVertex(&v, 0, 0, 0xFFFFFF, up, &clear);
  EXPECT_EQ(v.a, 0.0f);
}

TEST(NearPlane, NewVerticesLieOnTheirEdgesForAnyFieldOfView) {
  const DisplayState saved = gDisplay;
  gDisplay.width = 640, gDisplay.height = 480;
  rnSetClipRect(0, 0, 639, 479);
  for (float fovDegrees : {30.0f, 60.0f, 90.0f, 120.0f}) {
    float t = std::tan(fovDegrees * 3.14159265f / 360.0f);
    // A triangle from behind the camera (z = 0.25) to far in front.
    RenderVertex in[RN_MAX_VERTICES] = {}, scratch[RN_MAX_VERTICES] = {};
    const float p[3][3] = {{0, 0, 0.25f}, {0.5f, 0.1f, 8}, {-0.5f, 0.2f, 8}};
    for (int i = 0; i < 3; i++) {
      in[i].x = p[i][0], in[i].y = p[i][1], in[i].z = p[i][2], in[i].w = p[i][2] * t;
      in[i].u = p[i][2];  // u runs with z
    }
    int32_t count = 3;
    RenderVertex* out = nullptr;
    rnClipNear(in, scratch, &count, &out);
    ASSERT_EQ(count, 4) << fovDegrees;
    int onPlane = 0;
    for (int32_t i = 0; i < count; i++) {
      const RenderVertex& v = out[i];
      EXPECT_GE(v.z, 1.0f - 1e-4f) << fovDegrees;
      if (std::fabs(v.z - 1.0f) > 1e-4f) continue;
      onPlane++;
      // On the edge from vertex 0 to vertex 1 or 2: x and y scale with the
      // distance travelled along z.
      float f = (v.z - p[0][2]) / (8 - p[0][2]);
      bool onEdge1 = std::fabs(v.x - 0.5f * f) < 1e-4f && std::fabs(v.y - 0.1f * f) < 1e-4f;
      bool onEdge2 = std::fabs(v.x + 0.5f * f) < 1e-4f && std::fabs(v.y - 0.2f * f) < 1e-4f;
      EXPECT_TRUE(onEdge1 || onEdge2) << fovDegrees << ": (" << v.x << ", " << v.y << ", " << v.z << ")";
      EXPECT_NEAR(v.u, 1.0f, 1e-4f);       // interpolated where the test classified
      EXPECT_NEAR(v.w, 1.0f * t, 1e-4f);
    }
    EXPECT_EQ(onPlane, 2) << fovDegrees;
  }
  gDisplay = saved;
}

}  // namespace
