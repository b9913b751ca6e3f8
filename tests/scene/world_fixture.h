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
#include "scene/materials.h"
#include "scene/nodes.h"
#include "scene/terrain_load.h"
#include "scene/terrain_map.h"
#include "scene/terrain_tiles.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "core/matab.h"
#include "core/pack.h"
#include "render/gr_init.h"
#include "scene/draw_2d.h"
#include "shell/session.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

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
  PackFile* trn = nullptr;
  PackFile* tex = nullptr;
  bool spans_ = false;
};
