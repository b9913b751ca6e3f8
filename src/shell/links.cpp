// The program's wiring: every import table of the libraries below the shell,
// filled by name in one place. main() calls ssWireProgram before anything
// else runs; the test programs call it too, so every test meets the same
// links as the player. An entry left null here must stand on the "not built
// yet" list of docs/architecture.md with the issue that builds it (the
// wiring test checks both ways).
#include "shell/links.h"

#include "ai/ai_imports.h"
#include "core/program_vars.h"
#include "display2d/display2d.h"
#include "render/display_2d.h"
#include "scene/draw_2d.h"
#include "ai/stats.h"
#include "devices/devices_imports.h"
#include "flight/cockpit_feed.h"
#include "flight/flight_imports.h"
#include "flight/map_feed.h"
#include "flight/services.h"
#include "flight/sound_feed.h"
#include "flight/weapons_feed.h"
#include "flight/gauges.h"
#include "flight/flight_ctrl.h"
#include "net/net_imports.h"
#include "render/render_imports.h"
#include "scene/scene_imports.h"
#include "scene/views.h"
#include "shell/session.h"
#include "ui/chat.h"
#include "ui/console_lines.h"
#include "ui/panels.h"
#include "ui/radio.h"
#include "ui/results.h"
#include "ui/selector.h"
#include "ui/tuner.h"
#include "ui/ui.h"
#include "ui/ui_imports.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects_internal.h"
#include "weapons/gun_stations.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons_imports.h"

// The 2D client's display: the renderer's display, port, overlay and panel
// calls go to the 2D display library, and the views are drawn through its
// span rasteriser. Off, the calls go to the 3D device.
void ssUse2DClient(int32_t on) {
  gClient2D = on ? 1 : 0;
  vwUseSpanDrawing(gClient2D);
  if (!on) {
    rnSetDisplay2D(nullptr);
    return;
  }
  RnDisplay2D d = {};
  d.init = d2Init;
  d.release = d2Release;
  d.started = d2Started;
  d.lock = d2Lock;
  d.unlock = d2Unlock;
  d.present = d2Present;
  d.saveScreenshot = d2SaveScreenshot;
  d.showCursor = d2ShowCursor;
  d.hideCursor = d2HideCursor;
  d.cursorCount = d2CursorCount;
  d.setActive = d2SetActive;
  d.setInactive = d2SetInactive;
  d.allocPort = rsAllocPort;
  d.screenText = rsScreenText;
  d.portText = rsPortText;
  d.portTextEx = rsPortTextEx;
  d.portTextCentred = rsPortTextCentred;
  d.portLine = rsPortLine;
  d.portPolyline = rsPortPolyline;
  d.portFillRect = rsPortFillRect;
  d.fillPolygon = rsFillPolygon;
  d.setPortBackground = rsSetPortBackground;
  d.flushPort = rsFlushPort;
  d.resetPortSpans = rsResetPortSpans;
  d.addPrimitives = rsAddPrimitives;
  d.drawLine = d2DrawLine;
  d.restoreLine = d2RestoreLine;
  d.fillRectClipped = d2FillRectClipped;
  d.fillEllipse = d2FillEllipse;
  d.saveBackground = d2SaveBackground;
  d.restoreBackground = d2RestoreBackground;
  d.drawImage = d2DrawImage;
  d.drawImageStrip = d2DrawImageStrip;
  d.drawRotatedImage = d2DrawRotatedImage;
  d.rotatedSaveSize = d2RotatedSaveSize;
  d.text = d2Text;
  d.loadPanelPalette = rsLoadPanelPalette;
  d.uploadPanel = rsUploadPanel;
  rnSetDisplay2D(&d);
}

void ssWireProgram(SsProgram program) {
  // The two programs differ only in the display: the 2D client's panels are
  // the same windows painted without the overlay.
  ssUse2DClient(program == SS_PROGRAM_2D ? 1 : 0);

  const RenderImports render = {
      .viewport = vwGetViewport,
      .planeAngles = fmCkPlaneAngles,
      .planeVelocity = fmCkPlaneVelocity,
      .slowAndOnGround = fmCkSlowAndOnGround,
      .mapShown = fmCkMapShown,
      .fixedCamera = fmCkFixedCamera,
      .chaseCamera = fmCkChaseCamera,
      .eyePoint = fmCkEyePoint,
      .showExterior = fmCkShowExterior,
      .showInterior = fmCkShowInterior,
      .newTracker = fmCkNewTracker,
      .freeTracker = fmCkFreeTracker,
      .placeObject = fmCkPlaceObject,
      .objectPosition = fmCkObjectPosition,
      .bombImpact = fmCkBombImpact,
      .widenDeadband = fmCkWidenDeadband,
      .consoleEnlarged = apConsoleEnlarged,
      .gaugeValues = GaugeValues,
  };
  rnSetImports(&render);

  const NetImports net = {
      .notifySelector = feNotifySelector,
      .openSelector = feOpenPlaneSelector,
      .applyPlaneSettings = feApplyPlaneSettings,
  };
  ntSetImports(&net);

  const DevicesImports devices = {
      .readFlight = fmSoundReadFlight,
      .planeName = fmPlaneTypeName,
      .engineCount = fmSoundEngineCount,
      .failureCategory = fmSoundFailureCategory,
      .addTalkRequest = feAddTalkRequest,
      .talkAutoOpen = feTalkAutoOpen,
      .openTalkWindow = feOpenTalkWindow,
      .setTalkWaiting = feSetTalkWaiting,
      .addTalkPartner = feAddTalkPartner,
      .removeTalkRequest = feRemoveTalkRequest,
      .removeTalkPartner = feRemoveTalkPartner,
  };
  dvSetImports(&devices);

  const SceneImports scene = {
      .drawParticleSprites = fxDrawSpriteParticles,
      .drawTrackerSprites = fxDrawSpriteTrackers,
      .ordnanceKind = wpOrdnanceKind,
      .countTargetHit = nullptr,  // not built yet: the mission statistics
      .countKill = nullptr,       // not built yet: the mission statistics
      .destroyedEffects = fxGroundObjectDestroyed,
      .repairedEffects = nullptr,  // not built yet: the repair's effects
      .freeGunStations = wpFreeAllGunStations,
      .playerNode = fmPlayerNode,
      .hideInterior = fmHidePlayerInterior,
      .planeCountry = fmAircraftCountry,
  };
  obSetImports(&scene);

  const WeaponsImports weapons = {
      .ownObject = fmOwnObject,
      .ownVelocity = fmOwnVelocity,
      .bayDoorsOpen = fcBayDoorsOpen,
      .altStationMode = nullptr,  // not built yet: the alternate-station key
      .addRecoil = fmAddRecoilImpulse,
      .shake = fmWeaponShake,
      .loadout = fmOwnLoadout,
      .atGunPosition = fmAtGunPosition,
      .showStores = fmShowStores,
      .airDensity = fmAirDensity,
      .hitAircraft = fmHitAircraft,
      .gunPositionObject = nullptr,  // not built yet: the gunner's view
      .gunMount = fmGunMount,
      .ridingAsGunner = fmRidingAsGunner,
      .gunnerCanFire = fmGunnerCanFire,
      // Not built yet: the offline game and its statistics.
      .offlineHit = nullptr,
      .droneManagerActive = nullptr,
      .countHitTaken = nullptr,
      .countHit = nullptr,
      .countPlayerHit = nullptr,
      .countShot = nullptr,
      // Not built yet: the head-to-head host's players.
      .hthFindPlayer = nullptr,
      .hthApplyHitList = nullptr,
      .hthApplyWeaponHit = nullptr,
      .hthSendPlaneDamage = nullptr,
      .hthClientConnection = nullptr,
  };
  wpSetImports(&weapons);

  const FlightImports flight = {
      .focusIsEdit = apFocusIsEdit,
      .openKeyReference = apOpenKeyReference,
      .closePanelsForFlight = apClosePanelsForFlight,
      .openMenuPanel = apOpenMenuPanel,
      .showResults = stShowResults,
      .toggleConsoleSize = apToggleConsoleSize,
      .toggleConsoleExtra = apToggleConsoleExtra,
      .selectRadio = cmSelectRadio,
      .openRadioTuner = feOpenRadioTuner,
      .submitLine = cmSubmitLine,
      .toggleFps = ssToggleFps,
      // Not built yet: the offline statistics.
      .recordTouchdown = nullptr,
      .countGroundContact = nullptr,
      .countLanding = nullptr,
  };
  fmSetImports(&flight);

  const AiImports ai = {
      .openResultsPanel = apOpenResultsPanel,
  };
  aiSetImports(&ai);

  const UiImports ui = {
      .requestQuit = ssRequestQuit,
  };
  uiSetImports(&ui);
}
