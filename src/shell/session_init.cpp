// The module start of a session, in its fixed order.
#include "devices/devices.h"
#include "weapons/effect_spawn.h"
#include "weapons/weapon_table.h"
#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "flight/flight_ctrl.h"
#include "flight/flight.h"
#include "net/net.h"
#include "render/color.h"
#include "render/gr_init.h"
#include "render/cockpit.h"
#include "render/stroke_font.h"
#include "render/start_picture.h"
#include "render/ui_textures.h"
#include "scene/archives.h"
#include "scene/materials.h"
#include "scene/model.h"
#include "scene/scene.h"
#include "core/alloc.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/keys.h"
#include "shell/mainwnd.h"
#include "core/matab.h"
#include "core/pack.h"
#include "shell/program.h"
#include "shell/session.h"
#include "core/session_flags.h"
#include "core/timerq.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <cstdio>
#include <cstring>

namespace {

void startArchives() {
  int opened = gClient2D ? obOpenArchives("defobj.trn", nullptr) : obOpenArchives("def3d.trn", "def3d.tex");
  if (opened) return;
  char text[400];
  snprintf(text, sizeof text, "Failed to open TRN: %s/%s is missing or damaged", gProgramFolder,
           gClient2D ? "defobj.trn" : "def3d.trn or def3d.tex");
  utFatal(text);
}

// The field: the named terrain, else the terrain archive of flight.cfg and
// its name up to the first ".".
void loadField(const char* terrain) {
  char archive[300], field[300];
  if (terrain) {
    snprintf(archive, sizeof archive, "%s.trn", terrain);
    snprintf(field, sizeof field, "%s", terrain);
  } else {
    FlightConfig flight;
    cfReadFlight(&flight);
    snprintf(archive, sizeof archive, "%s", flight.terrain);
    snprintf(field, sizeof field, "%s", flight.terrain);
    if (char* dot = strchr(field, '.')) *dot = 0;
  }
  wdLoadField(archive, field);
}

}  // namespace

int ssInitModules(int32_t kind, const char* terrain) {
  // A terrain name from the server names a file of the program's folder and
  // nothing else.
  if (terrain && !ssIsPlainFileName(terrain)) return -1;
  wsEnterFlightWindow(kind);

  int32_t width, height;
  wsFlightScreenSize(&width, &height);
  VideoConfig video;
  cfReadVideo(&video);
  if (grInit(width, height, video.color32, video.deviceOption) != 0) {
    wsLeaveFlightWindow();
    return -1;
  }
  grDrawResourceBitmap(gTitleLibrary, width < 1024 ? 101 : 102);
  kbReset();
  if (!sdInit()) utFatal("Sound initialization failed");
  sdPlayEngineStart();
  startArchives();
  if (!gClient2D) rnLoadUiTextures();
  if (!maInit(2000)) utFatal("maInit Failed");
  if (!coInit()) utFatal("coInit failed");
  ckInit();
  if (!rnInit()) utFatal("rnInit failed");
  if (!obInit()) utFatal("obInit failed");
  if (!vwInitScene(3, 12)) {
    // Without a scene there is nothing to fly in: back to the front end.
    ssShutdown();
    return -1;
  }
  if (!rnNewPort(0, width * 2, 0, 0, width, height)) utFatal("rnNewPort Failed");
  vwSwapViewFlags(0, 0x4001C0);
  vwSetViewFov(0, 0x4000);
  ssUpdateFrameClock();
  ssUpdateFrameClock();

  fcInitFlight();
  plFindSpecialTypes();
  fcCreateFlightCtrl();
  vwInitViewer();
  if (!gClient2D) uiPanelsInit();
  apInit();
  if (!gClient2D) obLoadMaterials("STDOBJ.mat");
  wpInit();
  fxInitDamageObjects();
  arStartSlots();
  gnResetStations();
  ssUpdateFrameClock();
  tmInit();
  inInit();
  inSetMouseArea(width, height);
  ffInit();
  mpInit();
  fxInitPools();

  loadField(terrain);
  FlightConfig flight;
  cfReadFlight(&flight);
  // The 2D client's instruments keep their shading unless the settings ask
  // for it; the 3D client's go without.
  if (!gClient2D) ckSetShade(0);
  else if (flight.flags & CF_FLIGHT_SHADING) ckSetShade(1);
  ckSetGunsightOff(flight.options[0]);
  mpStartSession();
  mpClearResetFlag();

  gQuitRequested = 0;
  if (kind == SS_OFFLINE) feOpenPlaneSelector(0);
  gSessionActive = 1;
  return 0;
}
