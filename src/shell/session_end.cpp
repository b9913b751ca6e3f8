// The shutdown of a session: every module's end in one fixed order, roughly
// the reverse of the start, ending with the display; then the window goes
// back to its front-end form.
#include "devices/voice.h"
#include "ai/offline.h"
#include "devices/devices.h"
#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "flight/flight_ctrl.h"
#include "flight/flight.h"
#include "net/connection.h"
#include "net/message_layer.h"
#include "net/net.h"
#include "render/color.h"
#include "render/gr_init.h"
#include "render/cockpit.h"
#include "render/stroke_font.h"
#include "render/texture_panel.h"
#include "render/ui_textures.h"
#include "scene/archives.h"
#include "scene/materials.h"
#include "scene/model.h"
#include "scene/scene.h"
#include "core/keys.h"
#include "shell/mainwnd.h"
#include "core/matab.h"
#include "core/pack.h"
#include "shell/program.h"
#include "shell/session.h"
#include "core/session_flags.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

int ssShutdown() {
  gSessionActive = 0;
  // A flight still running (Esc, the window closed) or asked for ends with
  // its session: the next session starts on the ground, not flying.
  gFlying = 0;
  gEnterFlight = 0;
  fxFreePools();
  apCloseAllPanels();
  arStopSlots();
  // The offline game's aircraft hold models of the scene: they go first.
  ofStop();
  plResetSpecialTypes();
  ckShutdown();
  if (!gClient2D) rnFreePanel();
  fcLeaveFlight();
  fcFreeFlightCtrl();
  wdUnloadField();
  vwFreeScene();
  rnShutdown();
  coShutdown();
  maFree();
  vwFreeViewer();
  mpShutdown();
  wpShutdown();
  fxFreeDamageObjects();
  wdResetTaskGroups();
  if (!gClient2D) obFreeMaterials();
  obShutdown();
  obCloseArchives();
  pkCloseMain();
  kbShutdown();
  sdShutdown();
  vxSetConnection(VX_NO_CONNECTION);
  nmShutdown();
  ntCloseAll();  // no socket outlives the table
  ntShutdown();
  ntDpShutdown();
  ffShutdown();
  stDisable();
  inRelease();
  if (!gClient2D) rnFreeUiTextures();
  grShutdown();
  hhEnd();
  ssNetStop();
  wsLeaveFlightWindow();
  return 0;
}
