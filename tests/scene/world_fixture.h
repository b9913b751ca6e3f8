// The generated world drawn by the program's own views on the OpenGL device
// (Mesa under SDL's off-screen driver), or, as the 2D client draws it, with
// the 2D display's span rasteriser: the object (and texture) archives, the
// colour and math modules, the scene with view 0 over the whole screen, and
// a terrain of the data kit loaded as a field.
#pragma once
#include "platform/os/pf_device_gl.h"
#include "render/color.h"
#include "render/device.h"
#include "render/device_fixture.h"
#include "render/display_lock.h"
#include "render/display_present.h"
#include "scene/archives.h"
#include "scene/field_models.h"
#include "scene/map.h"
#include "scene/materials.h"
#include "scene/nodes.h"
#include "scene/scene.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/terrain_tiles.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "core/matab.h"
#include "core/pack.h"
#include "core/statevar.h"
#include "render/gr_init.h"
#include "scene/draw_2d.h"
#include "shell/session.h"
#include "support/reference_picture.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

// A colour of the colour table (0x00BBGGRR) as a screenshot's 0x00RRGGBB.
inline uint32_t rgbOfScene(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

// The program's screenshot of the screen; TV_KEEP_SHOTS names a folder to
// keep it in, as <prefix><n>.bmp.
inline ShotFrame worldScreenshot(const char* prefix) {
  EXPECT_EQ(grSaveScreenshot("shot.bmp"), 0);
  if (const char* keep = getenv("TV_KEEP_SHOTS")) {
    static int n;
    std::ifstream src("shot.bmp", std::ios::binary);
    std::ofstream(std::string(keep) + "/" + prefix + std::to_string(n++) + ".bmp", std::ios::binary) << src.rdbuf();
  }
  return readScreenshot("shot.bmp");
}

inline double meanBrightness(const ShotFrame& f) {
  double s = 0;
  for (uint32_t p : f.rgb) s += shotChannel(p, 0) + shotChannel(p, 1) + shotChannel(p, 2);
  return s / (3.0 * f.rgb.size());
}

// Below the row `top`, every other pixel: the land (grass green over red,
// or sand), the sea (blue over red), the black, and what is within 6 of
// `sky`.
struct GroundCounts {
  int land = 0, sea = 0, black = 0, sky = 0;
};
inline GroundCounts countGround(const ShotFrame& f, int32_t top, uint32_t sky) {
  GroundCounts n;
  for (int32_t y = top; y < f.height; y += 2)
    for (int32_t x = 0; x < f.width; x += 2) {
      const uint32_t p = f.at(x, y);
      const int r = shotChannel(p, 0), g = shotChannel(p, 1), b = shotChannel(p, 2);
      n.black += r + g + b < 30;
      n.sky += shotDistance(p, sky) <= 6;
      n.land += (g > r + 10 && g > b) || (r > b + 20 && g > b + 10);
      n.sea += b > r + 20 && b >= g;
    }
  return n;
}

// The map's picture: its grid lines' pixels (the colour within 12), land
// (green) and sea (blue).
struct MapCounts {
  int grid = 0, land = 0, sea = 0;
};
inline MapCounts countMap(const ShotFrame& f, uint32_t grid) {
  MapCounts n;
  for (int32_t y = 0; y < f.height; y++)
    for (int32_t x = 0; x < f.width; x++) {
      const uint32_t p = f.at(x, y);
      n.grid += shotDistance(p, grid) <= 12;
      const int r = shotChannel(p, 0), g = shotChannel(p, 1), b = shotChannel(p, 2);
      n.land += g > b && g > 40;
      n.sea += b > r + 20 && b > g;
    }
  return n;
}

// Cell (cx, cz)'s centre in world units.
inline int32_t cellCentre(int32_t c) { return (int32_t)((uint32_t)c << TR_CELL_SHIFT) | 0x40000; }

class WorldFixture : public ::testing::Test {
 protected:
  // Opens everything with the terrain base name (in the program's folder
  // or the test terrain's), at width x height.
  void openWorld(const std::string& folder, const char* terrain, int32_t width = 640, int32_t height = 480,
                 bool spans = false) {
    spans_ = spans;
    if (spans) {
      ssUse2DClient(1);
      pfResetDisplay();
      gDisplay = DisplayState{};
      ASSERT_EQ(grInit(width, height, 0, 0), 0);
      ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/defobj.trn", nullptr), 1);
      ASSERT_EQ(maInit(2000), 1);
      ASSERT_EQ(coInit(), 1);
      ASSERT_EQ(obInit(), 1);
      openScene(folder, terrain, width, height);
      return;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    openDeviceDisplay(pfGlDevice());
    if (width != 640) {
      // The device fixture opens 640 x 480; a bench reopens at its size.
      closeDeviceDisplay();
      pfResetDisplay();
      ASSERT_EQ(pfOpenDisplay(-1), PF_SURFACE_OK);
      ASSERT_EQ(pfSetDisplayMode(width, height, 16), PF_SURFACE_OK);
      gDisplay = DisplayState{};
      ASSERT_EQ(pfCreatePrimary(&gDisplay.surfaces[0].surface, &gDisplay.surfaces[1].surface), PF_SURFACE_OK);
      gDisplay.width = width, gDisplay.height = height;
      rnResetLightFog();
      pfSetDeviceBackend(pfGlDevice());
      ASSERT_EQ(rnInitDevice(width, height, 0, 0), 0);
    }
    ASSERT_EQ(obOpenArchives(TV_GAME_DIR "/def3d.trn", TV_GAME_DIR "/def3d.tex"), 1);
    ASSERT_EQ(maInit(2000), 1);
    ASSERT_EQ(coInit(), 1);
    ASSERT_EQ(obInit(), 1);
    ASSERT_EQ(obLoadMaterials("STDOBJ.mat"), 1);
    tex = pkOpen((folder + "/" + terrain + ".TEX").c_str(), 0);
    ASSERT_NE(tex, nullptr);
    openScene(folder, terrain, width, height);
  }
  // The scene, the terrain and the viewer over the display started.
  void openScene(const std::string& folder, const char* terrain, int32_t width, int32_t height) {
    ASSERT_EQ(vwInitScene(3, 12), 1);
    ASSERT_EQ(rnNewPort(0, width * 2, 0, 0, width, height), 1);
    vwSetViewFov(0, 0x4000);
    trn = pkOpen((folder + "/" + terrain + ".trn").c_str(), 0);
    ASSERT_NE(trn, nullptr);
    ASSERT_EQ(trLoadMaps(trn), 1);
    if (!spans_) {
      trLoadFieldTextures(tex, 0);
      ASSERT_EQ(wdLoadFieldModels(trn), 1);
    }
    vwSetSkyFlags(96);
    vwSetSkyDetail(1, 3);
    vwSetClock(12, 0, 0);
    ASSERT_EQ(vwInitViewer(), 1);
  }
  void closeWorld() {
    vwFreeViewer();
    vwFreeScene();
    wdFreeFieldModels();
    trFreeFieldTextures();
    trFreeTerrain();
    pkClose(trn);
    pkClose(tex);
    trn = tex = nullptr;
    obShutdown();
    obFreeMaterials();
    obCloseArchives();
    coShutdown();
    maFree();
    if (spans_) {
      grShutdown();
      ssUse2DClient(0);
      pfResetDisplay();
      gDisplay = DisplayState{};
      return;
    }
    closeDeviceDisplay();
  }
  // Puts view 0's camera at a point with a heading and pitch (binary angles).
  static void place(int32_t x, int32_t y, int32_t z, int16_t heading, int16_t pitch) {
    WorldVector p = {x, y, z};
    AngleTriple a = {0, pitch, heading};
    obSetPosition(gObserverNode, &p);
    obSetOrientation(gObserverNode, &a);
    vwSetFixedCamera(0, gObserverNode, nullptr, nullptr);
    vwUpdateViews();
  }
  // One frame as the frame step draws it.
  static void drawFrame() {
    if (vwSpanDrawing()) {
      vwFrameUpdate();
      vwRenderView(0);
      return;
    }
    vwFrameUpdate();
    rnBeginScene();
    vwClearViewport(0);
    vwRenderView(0);
    rnEndScene();
  }
  // The upper sky (45 degrees up) at noon and at half past midnight, each
  // taken with `shot`; the sky's colours follow the sun one frame later, so
  // two frames each.
  static void noonAndNight(ShotFrame (*shot)(), ShotFrame* noon, ShotFrame* night) {
    place(cellCentre(2), 180000, cellCentre(-40), 0, 8192);
    vwSetClock(12, 0, 0);
    drawFrame();
    drawFrame();
    *noon = shot();
    vwSetClock(0, 30, 0);
    drawFrame();
    drawFrame();
    *night = shot();
    ASSERT_FALSE(noon->rgb.empty());
    ASSERT_FALSE(night->rgb.empty());
    EXPECT_LT(meanBrightness(*night), meanBrightness(*noon) / 2);
  }
  // The map at zoom 2 over field 1 (cell 0, -4), taken with `shot`: the
  // grid lines, land and sea on it checked. In flight the cockpit puts view
  // 0 on the map's node; here the fixture does.
  static ShotFrame mapOverFieldOne(ShotFrame (*shot)()) {
    place(cellCentre(0), 36000, cellCentre(-4), 0, 0);
    mpInit();
    svSet(&gMapZoom, 2);
    EXPECT_EQ(mpToggle(), 0);
    EXPECT_NE(mpViewNode(0), nullptr);
    ShotFrame f;
    if (mpViewNode(0)) {
      vwSetFixedCamera(0, mpViewNode(0), nullptr, nullptr);
      vwUpdateViews();
      drawFrame();
      f = shot();
    }
    mpToggle();
    mpShutdown();
    EXPECT_EQ(f.width, 640);
    if (f.width != 640) return f;
    const MapCounts map = countMap(f, rgbOfScene(coApplyRamp(coGetColor(4))));
    EXPECT_GT(map.grid, 2 * 480) << "no grid lines";
    EXPECT_GT(map.land, 2000) << "no land on the map";
    EXPECT_GT(map.sea, 2000) << "no sea on the map";
    return f;
  }
  PackFile* trn = nullptr;
  PackFile* tex = nullptr;
  bool spans_ = false;
};
