// The renderer's primitives drawn by the OpenGL device (Mesa under SDL's
// off-screen video driver) and read back: each case draws into a cleared
// frame and checks pixels at known places within a small tolerance.
#include "device_fixture.h"
#include "platform/os/pf_device_gl.h"
#include "platform/win/pf_gdi.h"
#include "render/display_lock.h"
#include "render/color.h"
#include "render/display_present.h"
#include "render/pixel_format.h"
#include "render/render_port.h"
#include "render/texture_font.h"
#include "render/font_atlas.h"
#include "render/primitive.h"
#include "render/render_state.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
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
  // The case's drawing as one scene on its cleared frame.
  static void drawScene(const GlCase& c) {
    pfGlClear(0xFF000000 | c.clear);
    rnBeginScene();
    c.draw();
    rnEndScene();
  }
  static uint32_t pixel(int32_t x, int32_t y) {
    uint32_t p = 0;
    EXPECT_EQ(pfGlReadPixels(x, y, 1, 1, &p), 0);
    return p & 0xFFFFFF;
  }
};

// Each channel within the tolerance (3 for the device's own pixels; a
// 5:6:5 screenshot loses up to 7 more).
bool near(uint32_t a, uint32_t b, int tolerance = 3) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = (int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

TEST_F(GlDevice, DrawsWhatTheCallsAskFor) {
  for (const GlCase& c : kCases) {
    SCOPED_TRACE(c.name);
    drawScene(c);
    for (const Probe& p : c.probes) {
      uint32_t got = pixel(p.x, p.y);
      EXPECT_TRUE(near(got, p.rgb)) << "at " << p.x << "," << p.y << std::hex << ": got " << got << ", want "
                                    << p.rgb;
    }
  }
}

// A pixel of a 16-bit screenshot with 5:6:5 masks as 0x00RRGGBB (rows bottom-up
// after the 66 bytes of headers and masks).
uint32_t shotPixel(const std::vector<uint8_t>& file, int32_t x, int32_t y) {
  size_t at = 66 + ((size_t)(479 - y) * 640 + (size_t)x) * 2;
  uint32_t p = (uint32_t)file[at] | (uint32_t)file[at + 1] << 8;
  uint32_t r = p >> 11 & 31, g = p >> 5 & 63, b = p & 31;
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Each case's frame is flipped to the window and written as a screenshot;
// the page shown and the file both hold what was drawn, and the file opens
// as a 640 x 480 16-bit bitmap.
TEST_F(GlDevice, FlippedFramesAndScreenshotsShowWhatWasDrawn) {
  ScratchDir scratch;
  for (const GlCase& c : kCases) {
    SCOPED_TRACE(c.name);
    drawScene(c);
    ASSERT_EQ(grFlip(), PF_SURFACE_OK);
    const uint32_t* shown = grShownFrame();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(grSaveScreenshot("Scr0000.bmp"), 0);
    std::ifstream in("Scr0000.bmp", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 614466u);
    for (const Probe& p : c.probes) {
      uint32_t inWindow = shown[p.y * 640 + p.x], inFile = shotPixel(file, p.x, p.y);
      EXPECT_TRUE(near(inWindow, p.rgb)) << "shown at " << p.x << "," << p.y << std::hex << ": " << inWindow;
      EXPECT_TRUE(near(inFile, p.rgb, 10)) << "saved at " << p.x << "," << p.y << std::hex << ": " << inFile;
    }
  }
  PfBitmap shot = pfLoadBitmapFile("Scr0000.bmp");
  ASSERT_NE(shot, 0u);
  int32_t w = 0, h = 0, bits = 0;
  ASSERT_EQ(pfGetBitmapInfo(shot, &w, &h, &bits), 1);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(bits, 16);
  pfDeleteBitmap(shot);
}

TEST_F(GlDevice, ThePageDrawnByTheCpuIsShownOnceThenTheDevicesFrameAgain) {
  pfGlClear(0xFF0000FF);
  uint8_t* back = grLockBack();
  ASSERT_NE(back, nullptr);
  for (int32_t x = 0; x < 640; x++) ((uint16_t*)(void*)back)[x] = 0xF800;  // a red top row
  grUnlockBack();
  ASSERT_EQ(grFlip(), PF_SURFACE_OK);
  EXPECT_EQ(grShownFrame()[5], 0xFF0000u);
  EXPECT_EQ(grShownFrame()[640 * 10 + 5], 0x000000u);
  ASSERT_EQ(grFlip(), PF_SURFACE_OK);
  EXPECT_EQ(grShownFrame()[5], 0x0000FFu);
  EXPECT_EQ(grShownFrame()[640 * 10 + 5], 0x0000FFu);
}

// The frame-rate line as the frame step draws it: white texture-font text
// whose bottom line is 17 pixels from the top, 10 from the left.
TEST_F(GlDevice, ScreenTextLandsWhereTheFrameRateGoes) {
  grSetPixelMasks(0xF800, 0x07E0, 0x001F);
  ASSERT_NE(coInit(), 0);
  uiCreateDialogFonts(640);
  rnLoadTextFonts();
  RenderPort* port = rnAllocPort(0, 1280, 0, 0, 640, 480);
  ASSERT_NE(port, nullptr);
  pfGlClear(0xFF000000);
  rnBeginScene();
  rnScreenText(port, 10 - 320, 240 - 17, "88", grRgbToPixel(255, 255, 255), 14);
  rnEndScene();
  int lit = 0, stray = 0;
  for (int32_t y = 0; y < 40; y++)
    for (int32_t x = 0; x < 60; x++) {
      bool on = (pixel(x, y) & 0xFF) > 0x80;
      bool inside = x >= 10 && x < 40 && y >= 18 - 14 && y <= 18;
      (inside ? lit : stray) += on;
    }
  EXPECT_GT(lit, 20) << "the glyphs' pixels";
  EXPECT_EQ(stray, 0) << "nothing outside the text's cell";
  rnFreePort(port);
  rnFreeTextFonts();
  uiDeleteFonts();
  coShutdown();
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
