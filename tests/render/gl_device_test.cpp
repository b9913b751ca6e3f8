// The renderer's primitives drawn by the OpenGL device (Mesa under SDL's
// off-screen video driver) and read back: each case draws into a cleared
// frame and checks pixels at known places within a small tolerance.
#include "device_fixture.h"
#include "platform/pf_device_gl.h"
#include "render/primitive.h"
#include "render/render_state.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

RenderVertex vertex(float x, float y, uint32_t rgb, float u = 0, float v = 0) {
  RenderVertex p{};
  p.x = x, p.y = y, p.u = u, p.v = v;
  p.r = (float)(rgb >> 16 & 0xFF) / 255.0f;
  p.g = (float)(rgb >> 8 & 0xFF) / 255.0f;
  p.b = (float)(rgb & 0xFF) / 255.0f;
  p.a = 1.0f;
  return p;
}

// A fan over the pixels x0..x1-1, y0..y1-1 with the texture spread over it.
void quad(float x0, float y0, float x1, float y1, RenderVertex base) {
  RenderVertex v[4] = {base, base, base, base};
  const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
  for (int i = 0; i < 4; i++) v[i].x = corners[i][0], v[i].y = corners[i][1], v[i].u = corners[i][2], v[i].v = corners[i][3];
  rnDrawPolygon2D(RN_PRIM_FAN, v, 4, RN_CLIP);
}

const uint16_t kQuadrants4444[] = {0xFF00, 0xF0F0, 0xF00F, 0xFFFF};  // red, green / blue, white
const uint16_t kKeyed1555[] = {0x83E0, 0x0000};                        // green, then the key (alpha 0)

// The texels in slot 1 over the quad 10..30 with point filtering; the
// defaults are put back afterwards.
void texturedQuad(int32_t width, int32_t height, PfTexelFormat format, const uint16_t* texels, uint32_t rgb) {
  rnUploadTexture(1, width, height, format, texels, width * 2);
  rnSetRenderState(RN_RS_TEXTUREHANDLE, 1);
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_NEAREST);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_NEAREST);
  quad(10, 10, 30, 30, vertex(0, 0, rgb));
  rnSetRenderState(RN_RS_TEXTUREMAG, RN_FILTER_LINEAR);
  rnSetRenderState(RN_RS_TEXTUREMIN, RN_FILTER_LINEAR);
  rnSetRenderState(RN_RS_TEXTUREHANDLE, 0);
}

struct Probe {
  int32_t x, y;
  uint32_t rgb;
};

struct GlCase {
  const char* name;
  uint32_t clear;
  void (*draw)();
  std::vector<Probe> probes;
};

const GlCase kCases[] = {
    {"untextured fan", 0x000000, [] { quad(10, 10, 30, 30, vertex(0, 0, 0xFF0000)); },
     {{20, 20, 0xFF0000}, {5, 20, 0x000000}, {20, 35, 0x000000}}},
    {"textured fan, modulated with white",
     0x000000,
     [] { texturedQuad(2, 2, PF_TEXELS_4444, kQuadrants4444, 0xFFFFFF); },
     {{15, 15, 0xFF0000}, {25, 15, 0x00FF00}, {15, 25, 0x0000FF}, {25, 25, 0xFFFFFF}}},
    {"textured fan, modulated with grey",
     0x000000,
     [] { texturedQuad(2, 2, PF_TEXELS_4444, kQuadrants4444, 0x808080); },
     {{25, 25, 0x808080}, {15, 15, 0x800000}}},
    {"keyed texture shows what lies behind",
     0x0000FF,
     [] { texturedQuad(2, 1, PF_TEXELS_1555, kKeyed1555, 0xFFFFFF); },
     {{15, 20, 0x00FF00}, {25, 20, 0x0000FF}}},
    {"decal ignores the vertex colour",
     0x000000,
     [] {
       rnSetRenderState(RN_RS_TEXTUREMAPBLEND, RN_BLEND_DECAL);
       texturedQuad(2, 2, PF_TEXELS_4444, kQuadrants4444, 0x000000);
       rnSetRenderState(RN_RS_TEXTUREMAPBLEND, RN_BLEND_MODULATE);
     },
     {{15, 15, 0xFF0000}, {25, 25, 0xFFFFFF}}},
    {"specular is added",
     0x000000,
     [] {
       RenderVertex v = vertex(0, 0, 0x400000);
       v.sb = 1.0f;
       quad(10, 10, 30, 30, v);
     },
     {{20, 20, 0x4000FF}}},
    {"full fog gives the fog colour",
     0x000000,
     [] {
       rnSetFogColor(0x00204080);
       RenderVertex v = vertex(0, 0, 0xFFFFFF);
       v.fog = 1.0f;
       quad(10, 10, 30, 30, v);
       rnSetFogColor(0x00808080);
     },
     {{20, 20, 0x804020}}},
    {"half fog", 0x000000,
     [] {
       rnSetFogColor(0x00000000);
       RenderVertex v = vertex(0, 0, 0xFFFFFF);
       v.fog = 0.5f;
       quad(10, 10, 30, 30, v);
       rnSetFogColor(0x00808080);
     },
     {{20, 20, 0x808080}}},
    {"half-alpha fill blends with what lies behind",
     0xFFFFFF,
     [] {
       RenderVertex v = vertex(0, 0, 0x000000);
       v.a = 0.5f;
       quad(10, 10, 30, 30, v);
     },
     {{20, 20, 0x808080}, {40, 20, 0xFFFFFF}}},
    {"line strip",
     0x000000,
     [] {
       RenderVertex line[2] = {vertex(5, 40, 0x00FF00), vertex(60, 40, 0x00FF00)};
       rnDrawLine2D(line, RN_CLIP);
     },
     {{30, 40, 0x00FF00}, {30, 42, 0x000000}, {30, 38, 0x000000}}},
    {"draws beyond the stream buffer's room",
     0x000000,
     [] {
       // Fans of 299 vertices (the top edge cut in many points), more
       // vertices in all than the stream buffer holds, then one more quad.
       static RenderVertex fan[RN_MAX_VERTICES - 1];
       const int32_t n = RN_MAX_VERTICES - 1;
       for (int32_t i = 0; i < n - 2; i++) fan[i] = vertex(40.0f + 20.0f * (float)i / (float)(n - 3), 10, 0xFFFFFF);
       fan[n - 2] = vertex(60, 30, 0xFFFFFF);
       fan[n - 1] = vertex(40, 30, 0xFFFFFF);
       for (int k = 0; k < 20; k++) rnDrawPolygon2D(RN_PRIM_FAN, fan, n, 0);
       quad(10, 10, 30, 30, vertex(0, 0, 0xFF0000));
     },
     {{50, 20, 0xFFFFFF}, {20, 20, 0xFF0000}, {35, 20, 0x000000}}},
    {"points",
     0x000000,
     [] {
       RenderVertex p = vertex(50, 50, 0xFFFF00);
       rnDrawPoint2D(&p, RN_CLIP);
     },
     {{50, 50, 0xFFFF00}, {51, 50, 0x000000}, {50, 51, 0x000000}}},
};

class GlDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    openDeviceDisplay(pfGlDevice());
    rnSetViewport(0, 0, 639, 479, 1.0f);
  }
  void TearDown() override { closeDeviceDisplay(); }
  static uint32_t pixel(int32_t x, int32_t y) {
    uint32_t p = 0;
    EXPECT_EQ(pfGlReadPixels(x, y, 1, 1, &p), 0);
    return p & 0xFFFFFF;
  }
};

bool near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = (int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF);
    if (d > 3 || d < -3) return false;
  }
  return true;
}

TEST_F(GlDevice, DrawsWhatTheCallsAskFor) {
  for (const GlCase& c : kCases) {
    SCOPED_TRACE(c.name);
    pfGlClear(0xFF000000 | c.clear);
    rnDeviceBeginScene();
    c.draw();
    rnDeviceEndScene();
    for (const Probe& p : c.probes) {
      uint32_t got = pixel(p.x, p.y);
      EXPECT_TRUE(near(got, p.rgb)) << "at " << p.x << "," << p.y << std::hex << ": got " << got << ", want "
                                    << p.rgb;
    }
  }
}

TEST_F(GlDevice, ReportsNoColourKeysAndRefusesBadReads) {
  int32_t key = 1, alphaBits = 0;
  rnResolveColorKey(&key, &alphaBits);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(alphaBits, 1);
  uint32_t p;
  EXPECT_EQ(pfGlReadPixels(640, 0, 1, 1, &p), -1);
  EXPECT_EQ(pfGlReadPixels(0, 479, 1, 2, &p), -1);
  EXPECT_EQ(pfGlReadPixels(-1, 0, 1, 1, &p), -1);
  const uint16_t texel = 0;
  EXPECT_EQ(rnUploadTexture(512, 1, 1, PF_TEXELS_565, &texel, 2), -1);
  EXPECT_EQ(rnUploadTexture(3, 1, 1, PF_TEXELS_565, &texel, 1), -1);
}

TEST_F(GlDevice, AFailedStartIsReported) {
  rnReleaseDevice();
  pfSetDisplayFault(PF_FAULT_DEVICE, -1);
  EXPECT_EQ(rnInitDevice(640, 480, 0, 0), PF_DISPLAY_FAILED);
  EXPECT_EQ(rnGetDevice(), nullptr);
  pfSetDisplayFault(PF_FAULT_DEVICE, 0);
  uint32_t p;
  EXPECT_EQ(pfGlReadPixels(0, 0, 1, 1, &p), -1);
}

}  // namespace
