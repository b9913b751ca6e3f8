/*
 * Chooses the cockpit art and camera for the player's seat and switches between the plane,
 * outside, bombsight and landing views. The key commands record the chosen camera in
 * gRememberedCameraMode, and fcRestoreView rebuilds the view from it. Entering the plane view also
 * clears the last view index shared with the flight input, so a view key still held is applied
 * again.
 */
#include "flight/flight_views.h"

#include <cstdio>
#include <cstring>

#include "core/config.h"
#include "core/session_flags.h"
#include "devices/keymap.h"
#include "flight/chute.h"
#include "flight/flight_input.h"
#include "flight/fly_step.h"
#include "flight/fm_state.h"
#include "flight/gun_positions.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "render/cockpit.h"
#include "scene/views.h"

int32_t gRememberedCameraMode;
int32_t gExternalViewsAllowed = 1;

namespace {

constexpr double kLandingViewTopMph = 200.0;

bool ridingAsGunner() { return gGunPositions.ridingAsGunner != 0; }
bool atGunPosition() { return gGunPositions.current != 0; }

CkPlaneView planeView() {
  // Zeroed first, so the eye offset stays zero when the aircraft has no model.
  CkPlaneView v{};
  v.object = plShapeObject(&gOwnPlane);
  if (v.object) plEyePoint(v.object, v.eyeOffset);
  v.interiorShown = 1;
  v.atGunPosition = atGunPosition();
  v.ridingAsGunner = ridingAsGunner();
  return v;
}

bool isBomber() {
  const PlaneParams* block = gOwnPlane.planeType > 0 ? pdGetPlaneBlock(gPlaneTypes, gOwnPlane.planeType) : nullptr;
  return block && block->IsBomber != 0;
}

// The camera rests on the aircraft in the modes the flight restores.
void restoreByMode() {
  switch (gRememberedCameraMode) {
    case CK_CAMERA_COCKPIT: case CK_CAMERA_FIXED: fcPlaneView(); break;
    case CK_CAMERA_BOMBSIGHT_EYE: ckSetBombsightEye(); break;
    case CK_CAMERA_FRONT: ckEnterCockpitView(); break;
    // The gun camera is set last because the plane view selects its own camera.
    case CK_CAMERA_GUN: fcPlaneView(); ckSetCameraMode(CK_CAMERA_GUN); break;
    default: break;
  }
}

}  // namespace

void fcSetExternalViewsAllowed(int32_t allowed) { gExternalViewsAllowed = allowed != 0; }

// Leaves an empty name for a plane number out of range, even at a gun position, since the range is
// tested first.
void fcCockpitArtName(int32_t plane, char out[16]) {
  out[0] = 0;
  if (plane <= 0 || plane >= kMaxPlaneTypes) return;
  if (atGunPosition()) {
    snprintf(out, 16, "GUNNER");
    return;
  }
  const PlaneDirEntry& e = gPlaneTypes[plane];
  // The extra byte keeps the name terminated when it fills its whole field.
  char art[sizeof e.cockpitArt + 1] = "";
  memcpy(art, e.cockpitArt, sizeof e.cockpitArt);
  if (!art[0] || !ckArtFileExists(art)) memcpy(art, e.cockpitArtAlt, sizeof e.cockpitArtAlt);
  snprintf(out, 16, "%s", art);
}

void fcCockpitAtStart(int32_t plane) {
  fcGunPositionView(plane);
  fcApplyCockpitOptions();
}

void fcGunPositionView(int32_t plane) {
  char art[16];
  fcCockpitArtName(plane, art);
  int32_t mode = atGunPosition() ? CK_CAMERA_GUN : CK_CAMERA_COCKPIT;
  gRememberedCameraMode = mode;
  ckLoadArt(art);
  fcPlaneView();
  ckSetCameraMode(mode);
}

void fcApplyCockpitOptions() {
  FlightConfig config;
  cfReadFlight(&config);
  int32_t units = gFmSession.gaugeUnits;
  // Units 1 shows the hand and 0 follows the aircraft's own gauges; other values hide it.
  if (units == 1 || (units == 0 && !gOwnPlane.PlaneGaugesAreMetric))
    ckShowThirdHand();
  else
    ckHideThirdHand();
  ckSetGunsightOff(config.options[0]);
}

void fcPlaneView() {
  CkPlaneView v = planeView();
  ckSelectSection(0, 0);
  ckEnterPlaneView(&v);
  gFlightInput.lastViewIndex = 0;
}

void fcCockpitFrame() {
  plSetShapeFromFlight(&gOwnPlane, gFly.eyePos, gFly.drawnAttitude);
  // The toggle is called only while the landing view is on, so it can only leave it. At exactly
  // 200 mph with the gear down the view stays.
  if (ckLandingViewOn() && (gFmStep.airspeedMph > kLandingViewTopMph || !gOwnPlane.gearDown.value))
    ckToggleLandingView();
}

void fcRestoreView() {
  if (gFlying) restoreByMode();
  vwUpdateViews();
}

// Refuses only in flight. Online with outside views disallowed, a parachute still permits them,
// and so does flying a bomber with fewer than two positions manned: one passes, two do not.
int fcTryExternalView() {
  bool allowed = !gNetworkActive || gChuteActive || gExternalViewsAllowed ||
                 (isBomber() && !ridingAsGunner() && gGunPositions.mannedCount < 2);
  if (gFlying && !allowed) return 0;
  CkPlaneView v = planeView();
  ckEnterExternalView(&v);
  return 1;
}

void fcTrackViewToggle() {
  // In the chase camera the first test ends the condition, so the outside view is not entered
  // again. A refusal takes the same way back to the remembered view.
  if (ckGetCameraMode() == CK_CAMERA_CHASE || !fcTryExternalView()) {
    fcPlaneView();
    fcRestoreView();
  }
}

void fcApplyViewIndex(int32_t index) {
  // Outside, index 0 is ignored, so releasing the keys keeps the last section. In the other
  // cameras a section is selected only when the index changes, and 0 brings back the front.
  if (ckGetCameraMode() == CK_CAMERA_CHASE) {
    if (index) ckSelectSection(index, index);
    return;
  }
  if (index == gFlightInput.lastViewIndex) return;
  gFlightInput.lastViewIndex = index;
  ckSelectSection(index, index);
}

int fcViewKeyCommand(int32_t function) {
  switch (function) {
    case KF_TRACKVIEW:
      if (!ridingAsGunner() && !atGunPosition()) fcTrackViewToggle();
      return 1;
    case KF_BOMB_SIGHT:
      // The landing view is left first so that the two views do not overlap. The remembered mode
      // is read back after the toggles, because an aircraft without a bombsight eye stays in the
      // cockpit.
      if (ckLandingViewOn()) ckToggleLandingView();
      if (ckHasBombsightEye()) ckToggleBombsight();
      gRememberedCameraMode = ckBombardierOn() ? CK_CAMERA_BOMBSIGHT_EYE : CK_CAMERA_COCKPIT;
      return 1;
    case KF_LANDING_VIEW:
      if (gChuteActive) return 1;
      if (ckBombardierOn()) ckToggleBombsight();
      if (ckHasPilotEye()) ckToggleLandingView();
      gRememberedCameraMode = ckLandingViewOn() ? CK_CAMERA_FRONT : CK_CAMERA_COCKPIT;
      return 1;
    case KF_FIXEDVIEW:
    case KF_TEXT_BACKGND:
      return 1;
    default:
      return 0;
  }
}
