// The cockpit on the recording device at 640 x 480: the colour module and
// the trigonometry tables started, console lines kept, a scratch folder as
// the program's folder, and art compiled there by the data kit's compiler.
#pragma once
#include "device_fixture.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

#include "core/clock.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/pack.h"
#include "render/cockpit.h"
#include "render/cockpit_internal.h"
#include "render/color.h"
#include "render/view_light.h"
#include "shell/links.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// The renderer's imports with nothing above the cockpit: no port, no
// aircraft, no eye points, the cockpit's own zeroed gauge values. Tests put
// their own recorders in the entries they watch.
inline RenderImports quietRenderImports() {
  static int32_t gauges[CK_GAUGES];
  RenderImports r{};
  r.viewport = [](int32_t) -> RenderPort* { return nullptr; };
  r.planeAngles = [](int32_t* roll, int32_t* pitch) { *roll = *pitch = 0; };
  r.planeVelocity = [](int32_t world[3], int32_t body[3]) {
    for (int k = 0; k < 3; k++) world[k] = body[k] = 0;
  };
  r.slowAndOnGround = []() -> int32_t { return 0; };
  r.mapShown = []() -> int32_t { return 0; };
  r.fixedCamera = [](int32_t, void*, const int32_t*, const int32_t*) {};
  r.chaseCamera = [](int32_t, void*, const int32_t*, const int32_t*) {};
  r.eyePoint = [](int32_t, int32_t*) -> int32_t { return 0; };
  r.showExterior = [](void*, int32_t) {};
  r.showInterior = [](int32_t) {};
  r.newTracker = [](const char*) -> void* { return nullptr; };
  r.freeTracker = [](void*) {};
  r.placeObject = [](void*, const int32_t*, int32_t, int32_t) {};
  r.objectPosition = [](void*, int32_t*) -> int32_t { return 0; };
  r.bombImpact = [](int32_t*) -> int32_t { return 0; };
  r.widenDeadband = [](int32_t) {};
  r.gaugeValues = gauges;
  return r;
}

// A small fighter description: the F6F5 (the fallback) and TESTA share it.
inline const char kTestArt[] =
    "planes F6F5 TESTA\n"
    "image 0 needle 30 5 #F0F0F0\n"
    "image 1 compass 200 20\n"
    "section 0 front\n"
    "needle 13 70 350 38 0 500 0 320 @0 MPH\n"
    "lamp 20 380 420 7 0 1 #401010 #20E020 GEAR\n"
    "strip 26 490 318 0 360 @1 40 HDG\n"
    "gunsight 20 1 1\n"
    "section 4 rear\n"
    "section 32 nose\n"
    "number 41 20 440 60 16 #F0F0F0 AIM\n"
    "sight -30 0 -8 0\n"
    "sight 8 0 30 0\n";

class CockpitTest : public DeviceTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(pkOpenMain(TV_GAME_DIR "/def3d.trn", 0), 1);
    ASSERT_EQ(maInit(2000), 1);
    pkCloseMain();
  }
  static void TearDownTestSuite() { maFree(); }

  void SetUp() override {
    DeviceTest::SetUp();
    lines().clear();
    apSetPrintSink([](int, const char* text) { lines().push_back(text); });
    ASSERT_NE(coInit(), 0);
    RenderImports quiet = quietRenderImports();
    rnSetImports(&quiet);
    memset(ckGaugeTable(), 0, CK_GAUGES * sizeof(int32_t));
    gClock.ticks50 = 1;
    ckInit();
  }
  void TearDown() override {
    ckShutdown();
    ssWireProgram(SS_PROGRAM_3D);
    coShutdown();
    apSetPrintSink(nullptr);
    DeviceTest::TearDown();
  }

  static std::vector<std::string>& lines() {
    static std::vector<std::string> kept;
    return kept;
  }
  static bool printed(const std::string& text) {
    for (const std::string& l : lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  // Compiles a description into the scratch folder: cockpits/*.VEW, *.gst.
  static void compile(const char* description) {
    std::ofstream("art.ckd") << description;
    ToolRun run = runTool(TVCOCKPIT, "build . art.ckd");
    ASSERT_EQ(run.status, 0) << run.err;
  }
  static std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  static void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
  }

  ScratchDir scratch_;
};
