// The frame step: every subsystem once, in a fixed order; the session's end
// after the frame in which a quit was asked for.
#include "ai/offline.h"
#include "devices/devices.h"
#include "flight/flight.h"
#include "net/net.h"
#include "devices/force_feedback.h"
#include "devices/head_tracker.h"
#include "devices/sound.h"
#include "display2d/display2d.h"
#include "render/color.h"
#include "render/device.h"
#include "render/display_lock.h"
#include "render/screen_rect.h"
#include "render/render_port.h"
#include "render/cockpit.h"
#include "render/texture_panel.h"
#include "render/ui_textures.h"
#include "scene/scene.h"
#include "core/clock.h"
#include "shell/program.h"
#include "shell/session.h"
#include "core/session_flags.h"
#include "core/timerq.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <cstdio>

FpsState gFpsState;

namespace {

// The frame rate, sampled when more than a second has passed.
void countFrame() {
  gFpsState.frames++;
  int32_t passed = gClock.nowMs - gFpsState.lastSampleMs;
  if (passed > 1000) {
    snprintf(gFpsState.text, sizeof gFpsState.text, "FPS %02.2f", gFpsState.frames * 1000.0 / passed);
    gFpsState.lastSampleMs = gClock.nowMs;
    gFpsState.frames = 0;
  }
}

// The frame-rate text at the top left corner of view 0, while asked for.
void drawFrameRate() {
  int32_t y, x, width, height;
  if (gShowFps && vwGetViewportRect(0, &y, &x, &width, &height))
    rnScreenText(vwGetViewport(0), 10 - width / 2, height / 2 - 17, gFpsState.text, coGetPixel(7), 14);
}

void drawFrame() {
  vwFrameUpdate();
  uiPanelsFrame();
  rnBeginScene();
  vwRenderView(0);
  rnDrawPanel();
  ckUpdate();
  uiPaintPanels();
  vwRenderView(1);
  vwRenderView(2);
  countFrame();
  drawFrameRate();
  if (!gNetworkActive && gFlying) stDrawPanel();
  rnDrawScreenTint();
  // While the mouse steers the display holds the pointer: none is drawn.
  if (!inMouseHeld()) rnDrawCursor();
  rnEndScene();
  grFlip();
  // The new back page starts as the sky for the next frame.
  rnBeginScene();
  vwClearViewport(0);
  rnEndScene();
}

// The 2D client draws straight on its screen: no scene brackets, tint,
// cursor or flip; the rows that changed are shown at the end.
void drawFrame2D() {
  vwFrameUpdate();
  uiPanelsFrame();
  vwRenderView(0);
  vwRenderView(1);
  vwRenderView(2);
  uiPaintPanels();
  ckUpdate();
  d2Present();
}

// The 2D client's frame begins with the statistics panel and the frame rate
// (on the previous frame's clock).
void beginFrame2D() {
  if (!gNetworkActive && !gDisplayInactive && gFlying) stDrawPanel();
  countFrame();
  if (!gDisplayInactive) drawFrameRate();
}

}  // namespace

int ssFrame() {
  if (!gSessionActive) return 0;
  if (gClient2D) beginFrame2D();
  if (gEnterFlight) {
    fcStartFlight();
    gFlying = 1;
    gEnterFlight = 0;
  }
  int32_t look[3];
  htPoll(&look[0], &look[1], &look[2]);
  if (!gDisplayInactive) {
    uiTickPanelTimers();
    fcPollInput();
  }
  tmRunDue(gClock.nowMs);  // still the previous frame's time
  wdMoveTaskGroups();
  wdDropPathUnitsOnline();
  fxUpdateDamageObjects();
  ssUpdateFrameClock();
  arUpdateRemotePlayers();
  if (gFlying) {
    fcFlyStep();
  } else {
    fcMirrorLinkState();
    vwParkPlayerAtViewer();
    vwUpdateTowerView();
    if (!gDisplayInactive) fxBlackout(0);
  }
  if (!gNetworkActive) ofTick();
  wpUpdate();
  arSendOwnStateTick();
  if (!gDisplayInactive) sdFrame();
  mpFollowViewer();
  ffReap();
  for (int32_t i = 0; i < gClock.ticks50; i++) vwAdvanceClock();
  if (mpResetRequested()) mpClearResetFlag();
  fxUpdate();
  if (!gDisplayInactive) gClient2D ? drawFrame2D() : drawFrame();
  if (gQuitRequested) ssShutdown();
  return gQuitRequested;
}
