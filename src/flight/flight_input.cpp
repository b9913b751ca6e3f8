/*
 * Turns the stick, its buttons and the keyboard into flight commands, once per call of
 * fcPollInput. Stick buttons are translated first, then the held keys are sampled, then the queued
 * key events are drained and the stick axes written to gFlightCtrl. A key event becomes a function
 * number that is offered to the general commands and, in flight, to either the gunner's or the
 * aircraft's commands; each handler returns 1 when it has consumed the function. gFlightInput
 * carries what must survive between polls, such as the previous button states used to find new
 * presses.
 */
#include "flight/flight_input.h"

#include <cstring>

#include "core/clock.h"
#include "core/console.h"
#include "core/keys.h"
#include "core/program_vars.h"
#include "core/session_flags.h"
#include "core/statevar.h"
#include "core/steplog.h"
#include "devices/devices.h"
#include "flight/chute.h"
#include "flight/controls.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_views.h"
#include "flight/fly_step.h"
#include "flight/limits.h"
#include "flight/gun_positions.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/flight_imports.h"
#include "flight/services.h"
#include "render/cockpit.h"
#include "render/display_lock.h"
#include "scene/map.h"
#include "scene/shape.h"
#include "scene/terrain_load.h"
#include "scene/time_of_day.h"
#include "scene/viewer.h"
#include "weapons/trigger.h"
#include "weapons/weapons.h"

FlightInputState gFlightInput;

namespace {

constexpr int32_t kScanF4 = 0x3E;
constexpr int32_t kScanEscape = 0x01;
constexpr int32_t kThrottleStep = 50;
constexpr int32_t kRudderStep = 100;

bool held(HoldDown h) {
  // Key code 0 means that no key is assigned, so such an action never counts as held.
  int32_t key = gKeyMap.holdDown[h];
  return key && kbIsDown(key);
}

// Stick buttons into held keys and key strokes through the current stick set.
void stickButtons(uint32_t buttons) {
  // Rebuilt from nothing on each call, so that a released button also lets go of its keys.
  memset(gStickHeld, 0, sizeof gStickHeld);
  // Keeps the buttons that are down now and were up before: buttons 0b110 after 0b010 leave 0b100.
  uint32_t pressed = buttons & ~gFlightInput.prevStickButtons;
  gFlightInput.prevStickButtons = buttons;
  const StickEntry* set = gKeyMap.stickSets[gFlightInput.stickSet & 3];
  for (int tag = 0; tag < KM_STICK_TAGS; tag++) {
    if (!(buttons & (1u << tag))) continue;
    const StickEntry& e = set[tag];
    if (e.stroke == SA_STROKE) {
      // A stroke entry sends only its first key, and once per press however long the button stays
      // down.
      if ((pressed & (1u << tag)) && e.keys[0] > 0 && e.keys[0] < KM_KEYS) kbPush(e.keys[0]);
      continue;
    }
    for (int32_t key : e.keys) {
      // The first code out of range ends the list; the keys before it stay held together.
      if (key <= 0 || key >= KM_KEYS) break;
      gStickHeld[key] = 1;
    }
  }
}

// The terrain detail of each viewing range.
constexpr int32_t kRangeDetail[5] = {0x7FFFFFFF, 0x500000, 0x400000, 0x200000, 0xC0000};

void submit(const char* line) { gFlightImports.submitLine(line); }

// The ".jump" lines of KF_JUMP_2..KF_JUMP_7, in that order.
const char* jumpLine(int32_t function) {
  switch (function) {
    case KF_JUMP_2: return ".jump tail";
    case KF_JUMP_3: return ".jump nose";
    case KF_JUMP_4: return ".jump left";
    case KF_JUMP_5: return ".jump right";
    case KF_JUMP_6: return ".jump top";
    case KF_JUMP_7: return ".jump bottom";
    default: return nullptr;
  }
}

void setZoom(int32_t zoom) {
  // The zoom stays within 10..100, so a further step at either end changes nothing.
  gFlightInput.zoom = zoom < 10 ? 10 : zoom > 100 ? 100 : zoom;
  ckSetZoom(gFlightInput.zoom);
}

}  // namespace

void fcSetViewRange(int32_t, int32_t index) {
  // An index outside 0..4 becomes 0, the entry with the largest detail value.
  if (index < 0 || index > 4) index = 0;
  gFlightInput.viewRange = index;
  trSetDetail(kRangeDetail[index]);
}

void fcResetFlightInput() {
  memset(&gFlightInput, 0, sizeof gFlightInput);
  gFlightInput.groundCover = 1;
  gFlightInput.zoom = 10;
  gFlightInput.viewRange = 2;
  // Far enough in the past for the first screenshot to pass the time limit even at clock 0: 0 +
  // 100000 is above 1999.
  gFlightInput.lastScreenshotMs = -100000;
}

namespace {
// Its constructor fills in the defaults during static initialization, so the state needs no set-up
// call at program start.
const struct FlightInputAtStart {
  FlightInputAtStart() { fcResetFlightInput(); }
} sResetAtStart;
}  // namespace

// Each direction is one bit (forward 1, left 2, back 4, right 8, up 16), and the combined keys are
// sums of these. Holding HD_LEFTVIEW and HD_UPVIEW gives 2 | 16 = 18, the same as HD_LEFTUPVIEW
// alone. The mask from htViewMask is merged in as well. Outside flight the index is only
// remembered, not applied.
int fcHoldDownViews() {
  static const struct {
    HoldDown key;
    int32_t bits;
  } kViews[] = {
      {HD_FWDVIEW, 1},         {HD_LEFTVIEW, 2},        {HD_BACKVIEW, 4},         {HD_RIGHTVIEW, 8},
      {HD_UPVIEW, 16},         {HD_LEFTFWDVIEW, 3},     {HD_RIGHTFWDVIEW, 9},     {HD_LEFTBACKVIEW, 6},
      {HD_RIGHTBACKVIEW, 12},  {HD_LEFTUPVIEW, 18},     {HD_RIGHTUPVIEW, 24},     {HD_FWDUPVIEW, 17},
      {HD_BACKUPVIE, 20},      {HD_LEFTFWDUPVIEW, 19},  {HD_RIGHTFWDUPVIEW, 25},  {HD_LEFTBACKUPVIEW, 22},
      {HD_RIGHTBACKUPVIEW, 28},
  };
  int32_t index = htViewMask();
  for (const auto& v : kViews)
    if (held(v.key)) index |= v.bits;
  if (gFlying)
    fcApplyViewIndex(index);
  else
    gFlightInput.lastViewIndex = index;
  return index;
}

// Commands that work in and out of flight. A result of 0 lets fcConsoleKeyCommand try the next
// handler.
int fcKeyCommand(int32_t function) {
  switch (function) {
    case KF_SAVESCREEN:
      if (gClock.nowMs - gFlightInput.lastScreenshotMs < 1999) {
        apPrint(2, "\nScreenshots limited to 1 per 2 seconds");
      } else {
        char name[16];
        // The number wraps after 9999, so screenshot 10000 is named Scr0000.bmp again. A refused
        // request changes neither the time nor the count.
        snprintf(name, sizeof name, "Scr%04d.bmp", (int)(gFlightInput.screenshotCount % 10000));
        gFlightInput.lastScreenshotMs = gClock.nowMs;
        gFlightInput.screenshotCount++;
        grSaveScreenshot(name);
      }
      return 1;
    case KF_ZOOM_IN:
    case KF_ZOOM_OUT:
      // Over the map the keys zoom the map; else the cockpit's view.
      if (gMapShown)
        svSet(&gMapZoom, gMapZoom.value + (function == KF_ZOOM_IN ? 1 : -1));
      else
        setZoom(gFlightInput.zoom + (function == KF_ZOOM_IN ? 10 : -10));
      return 1;
    case KF_MAPTOGGLE:
      // The landing view is switched off before the map opens.
      if (ckLandingViewOn() && !gMapShown) ckToggleLandingView();
      mpToggle();
      // The map closed: back to the view the player had.
      if (!gMapShown) fcRestoreView();
      return 1;
    case KF_TRACKVIEW:
      return fcViewKeyCommand(function);
    case KF_TALKR1:
    case KF_TALKR2:
    case KF_TALKR3:
    case KF_TALKR4:
      // Relies on the four KF_TALKR codes being consecutive: KF_TALKR3 selects radio 2.
      gFlightImports.selectRadio(function - KF_TALKR1);
      gFlightImports.openRadioTuner();
      return 1;
    case KF_TOGGLEMSGWND:
      gFlightImports.toggleConsoleSize();
      return 1;
    case KF_MOVEMSGWND:
      gFlightImports.toggleConsoleExtra();
      return 1;
    case KF_TOGGLE_CLUTTER:
      gFlightInput.groundCover = !gFlightInput.groundCover;
      vwEnableGroundCover(gFlightInput.groundCover);
      apPrint(2, gFlightInput.groundCover ? "\nGround clutter turned on" : "\nGround clutter turned off");
      return 1;
    case KF_GUNNERTOGGLE:
      // The key is consumed without effect while the player rides as a gunner.
      if (gGunPositions.ridingAsGunner) return 1;
      gGunnersClear = !gGunnersClear;
      apPrint(2, gGunnersClear ? "\nGunners are Clear to Fire!" : "\nGunners have weapons on Safe!!");
      return 1;
    case KF_FPSTOGGLE:
      gFlightImports.toggleFps();
      return 1;
    case KF_KEYHELP:
      gFlightImports.openKeyReference();
      return 1;
    case KF_TOGGLECLOUDS:
    case KF_TOGGLEHORIZON:
      // The 2D client draws neither.
      if (gClient2D) return 0;
      if (function == KF_TOGGLECLOUDS)
        rnToggleClouds();
      else
        rnToggleHorizon();
      return 1;
    case KF_STICK_SET_1:
    case KF_STICK_SET_2:
    case KF_STICK_SET_3:
    case KF_STICK_SET_4:
      // With stickySelect off, fcPollInput picks the set from the held keys instead, so the key
      // stroke must not change it.
      if (!gKeyMap.stickySelect) return 1;
      gFlightInput.stickSet = function - KF_STICK_SET_1;
      return 1;
    case KF_VIEW_RANGE: {
      static const char* const kRanges[] = {"5 (max)", "4", "3 (default)", "2", "1 (min)"};
      // Steps from the longest range to the shortest and wraps: from the default index 2 the
      // presses give 3, 4, 0. kRanges must keep the order of kRangeDetail.
      fcSetViewRange(0, (gFlightInput.viewRange + 1) % 5);
      apPrint(2, "\nSetting viewing range %s", kRanges[gFlightInput.viewRange]);
      return 1;
    }
    case KF_PAUSE:
      // Offline only: online time goes on for everyone.
      if (!gNetworkActive) gFlightInput.paused = !gFlightInput.paused;
      return 1;
    default:
      return 0;
  }
}

int fcAircraftKeyCommand(int32_t function) {
  FlightCtrl& c = gFlightCtrl;
  PlaneRecord& p = gOwnPlane;
  switch (function) {
    // The clamp stops at the variable's own range: 980 + 50 gives 1000.
    case KF_THROTTLEUP: svSetClamped(&c.throttle, c.throttle.value + kThrottleStep); return 1;
    case KF_THROTTLEDOWN: svSetClamped(&c.throttle, c.throttle.value - kThrottleStep); return 1;
    case KF_THROTTLEFULL: svSetClamped(&c.throttle, 1000); return 1;
    case KF_THROTTLEZERO: svSetClamped(&c.throttle, 0); return 1;
    case KF_RIGHTRUDDER:
    case KF_LEFTRUDDER: {
      // The keyboard's rudder is kept apart from c.rudder because fcPollInput writes it there
      // again on each poll when the stick has no rudder axis. It is limited here too, so presses
      // beyond full deflection do not pile up: at 1000 one left press gives 900 at once.
      int32_t r = gFlightInput.keyboardRudder + (function == KF_RIGHTRUDDER ? kRudderStep : -kRudderStep);
      gFlightInput.keyboardRudder = r < -1000 ? -1000 : r > 1000 ? 1000 : r;
      svSetClamped(&c.rudder, gFlightInput.keyboardRudder);
      return 1;
    }
    case KF_CENTERRUDDER:
      gFlightInput.keyboardRudder = 0;
      svSet(&c.rudder, 0);
      return 1;
    case KF_AUTOLEVEL: fcAutoTrimLevel(); return 1;
    case KF_AUTOSPEED: fcAutoTrimSpeed(); return 1;
    case KF_AUTOANGLE: fcAutoTrimAngle(); return 1;
    case KF_GEAR: fcToggleGear(); return 1;
    case KF_ENGTOGGLE: fcToggleSelectedEngines(); return 1;
    case KF_BAY_DOORS: fcToggleBayDoors(); return 1;
    case KF_TOGGLEENG1:
    case KF_TOGGLEENG2:
    case KF_TOGGLEENG3:
    case KF_TOGGLEENG4: {
      int engine = function - KF_TOGGLEENG1;
      // Engine 0 is accepted whatever the count; the others must be fitted.
      if (engine == 0 || engine < p.engineCount) fcToggleEngine(engine);
      return 1;
    }
    case KF_SELECTENG1:
    case KF_SELECTENG2:
    case KF_SELECTENG3:
    case KF_SELECTENG4: {
      int engine = function - KF_SELECTENG1;
      if (engine >= p.engineCount) return 1;
      // Leaves exactly one engine selected, since every other slot is set to 0.
      for (int k = 0; k < kMaxEngines; k++) svSet(&c.engineSelect[k], k == engine);
      apPrint(2, "\nEng%d selected", engine + 1);
      return 1;
    }
    case KF_SELECTALLENG:
      for (int k = 0; k < kMaxEngines; k++) svSet(&c.engineSelect[k], 1);
      fcStartAllEngines();
      apPrint(2, "\nAll Eng selected and started");
      return 1;
    case KF_EJECT:
      apPrint(2, "\nEject");
      fcEject();
      return 1;
    case KF_RAISEFLAPS: fmFlapStep(-1); return 1;
    case KF_LOWERFLAPS: fmFlapStep(1); return 1;
    case KF_FLAPSUP: fmFlapSet(0); return 1;
    case KF_FLAPSDOWN: fmFlapSet(4); return 1;
    case KF_WEP: fcToggleWep(); return 1;
    case KF_CENTER_STICK:
      htRecenter();
      inCenterStick();
      apPrint(2, "\nJoystick center position set");
      return 1;
    case KF_ELEVTRIMUP: fcElevatorTrimUp(); return 1;
    case KF_ELEVTRIMDOWN: fcElevatorTrimDown(); return 1;
    case KF_RUDTRIMRIGHT: fcRudderTrimRight(); return 1;
    case KF_RUDTRIMLEFT: fcRudderTrimLeft(); return 1;
    case KF_AILERONTRIMRIGHT: fcAileronTrimRight(); return 1;
    case KF_AILERONTRIMLEFT: fcAileronTrimLeft(); return 1;
    case KF_TOGGLEMOUSE: inToggleMouseStick(); return 1;
    case KF_TOGGLE_DIVE: fmDiveBrakeKey(); return 1;
    case KF_EMERGENCY_BALLAST: fcEmergencyBallast(); return 1;
    case KF_JUMP_2: case KF_JUMP_3: case KF_JUMP_4: case KF_JUMP_5: case KF_JUMP_6: case KF_JUMP_7:
      submit(jumpLine(function));
      return 1;
    case KF_TOGLEPICKLE:
      gSalvoEnabled = !gSalvoEnabled;
      apPrint(2, gSalvoEnabled ? "\nSalvo Enabled" : "\nSalvo Disabled");
      return 1;
    case KF_SMOKETOGGLE: fmSetSmoke(!gFlightServices.smokeOn); return 1;
    // Sent on from here and not from fcKeyCommand, so these view keys work only while the player
    // flies the aircraft.
    case KF_BOMB_SIGHT:
    case KF_LANDING_VIEW:
    case KF_FIXEDVIEW:
    case KF_TEXT_BACKGND:
      return fcViewKeyCommand(function);
    default: return 0;
  }
}

// The short list for a gun position or the gun camera. Functions not listed return 0, so gear,
// flaps and the like do nothing there.
int fcGunnerKeyCommand(int32_t function) {
  switch (function) {
    case KF_EJECT:
      if (ckGetCameraMode() == CK_CAMERA_OUTSIDE) return 1;
      apPrint(2, "\nEject");
      fcEject();
      return 1;
    case KF_CENTER_STICK:
      htRecenter();
      inCenterStick();
      apPrint(2, "\nJoystick center position set");
      return 1;
    case KF_TOGGLEMOUSE: inToggleMouseStick(); return 1;
    // The throttle-zero key serves as a jump key here: it submits the same line as KF_JUMP_1.
    case KF_THROTTLEZERO:
    case KF_JUMP_1:
      submit(".jump obs");
      return 1;
    case KF_JUMP_2: case KF_JUMP_3: case KF_JUMP_4: case KF_JUMP_5: case KF_JUMP_6: case KF_JUMP_7:
      submit(jumpLine(function));
      return 1;
    default: return 0;
  }
}

// The general commands go first, so a function they consume never reaches the gunner's or the
// aircraft's handler.
int fcConsoleKeyCommand(int32_t function) {
  if (function <= KF_VOID || function >= KF_COUNT) return 0;
  if (fcKeyCommand(function)) return 1;
  if (!gFlying) return 0;
  if (gGunPositions.ridingAsGunner || ckGetCameraMode() == CK_CAMERA_GUN) return fcGunnerKeyCommand(function);
  return fcAircraftKeyCommand(function);
}

void fcTriggers() {
  const GunPositions& g = gGunPositions;
  int32_t guns = held(HD_FIREGUNS);
  // A rider can fire only from a position that is in use. Without riding, positions other than 0
  // are silenced while the aircraft touches the ground; position 0 is not.
  if (g.ridingAsGunner)
    guns = guns && g.positions[g.current].inUse;
  else if (g.current != 0 && fmGetGroundContact())
    guns = 0;
  int32_t ordnance = held(HD_FIRESPECIAL) && g.current == 0 && !g.ridingAsGunner;
  gFlightInput.gunTrigger = guns;
  gFlightInput.ordnanceTrigger = ordnance;
  wpSetTriggers(guns, ordnance);
  if (!gFlying || !(held(HD_FIRESPECIAL) || g.ridingAsGunner)) sdCannonStop();
}

void fcPushToTalk() {
  int32_t down = held(HD_MIC_SWITCH);
  if (down && !gFlightInput.talking) {
    // talking is set only when vxTalkStart returns 0. After a failed start the next poll tries
    // again while the key is down, and vxTalkStop is not called for a talk that never began.
    gFlightInput.talking = vxTalkStart(gClock.nowMs) == 0;
  } else if (!down && gFlightInput.talking) {
    vxTalkStop();
    gFlightInput.talking = 0;
  }
}

void fcPollInput() {
  ssLogStep("fcPollInput");
  int32_t axes[IN_AXES];
  uint32_t buttons = inReadStick(axes);
  if (gFlying || !gNetworkActive) stickButtons(buttons);
  // Keys typed into an edit control are the control's, also in the frame
  // the focus leaves it.
  int editNow = gFlightImports.focusIsEdit();
  bool ignoreKeys = gFlightInput.editFocus || editNow;
  gFlightInput.editFocus = editNow;
  bool outside = gFlying && ckGetCameraMode() == CK_CAMERA_OUTSIDE;
  if (!ignoreKeys && !outside) {
    gFlightInput.wheelBrakesHeld = held(HD_BREAKS);
    // The maximum is 1 only after fcCreateFlightSwitches has set the range; before that the brake
    // variable is left alone.
    if (gFlightCtrl.wheelBrakes.maximum) svSetClamped(&gFlightCtrl.wheelBrakes, gFlightInput.wheelBrakesHeld);
    if (gFlying && !gKeyMap.stickySelect) {
      // The lowest-numbered held key wins, and none held means set 0. stickButtons has already
      // run, so a new set applies to the buttons from the next poll.
      gFlightInput.stickSet = held(HD_STICK_SET_2) ? 1 : held(HD_STICK_SET_3) ? 2 : held(HD_STICK_SET_4) ? 3 : 0;
    }
    fcTriggers();
    int32_t cycle = held(HD_WEAPONCYCLE);
    // Steps once per press, not once per poll while the key stays down.
    if (cycle && !gFlightInput.prevWeaponCycle) wpStepOrdnanceSelection();
    gFlightInput.prevWeaponCycle = cycle;
  }

  for (int32_t event; (event = kbPop()) >= 0;) {
    gFlightInput.lastKeyTimeMs = gClock.nowMs;
    // Tested before ignoreKeys, so Alt+F4 quits even while an edit field has the focus.
    if ((event & KB_ALT) && (event & 0xFF) == kScanF4) {
      gQuitRequested = 1;
      return;
    }
    // Ignored events are still taken off the queue, so they cannot act as commands once the focus
    // has left the field.
    if (ignoreKeys) continue;
    int32_t function = kmLookupKey(event);
    // Esc, unless the key map gives it a function, ends the flight and the
    // session: the front end comes back.
    if ((event & 0xFF) == kScanEscape && function == KF_VOID) {
      gQuitRequested = 1;
      return;
    }
    fcConsoleKeyCommand(function);
  }
  if (!ignoreKeys && !gMapShown) fcHoldDownViews();
  if (gNetworkActive) fcPushToTalk();
  // With the outside camera in flight the controls below keep their last values.
  if (outside) return;

  svSetClamped(&gFlightCtrl.elevator, axes[IN_Y]);
  // Positive aileron means stick left, so the x axis is negated: 600 to the right gives -600.
  svSetClamped(&gFlightCtrl.aileron, -axes[IN_X]);
  int32_t type = inGetStickType();
  svSetClamped(&gFlightCtrl.rudder, type & IN_STICK_RUDDER ? axes[IN_RZ] : gFlightInput.keyboardRudder);
  // A throttle axis overwrites whatever the throttle keys set earlier in this poll; without one
  // the keys' value stands.
  if (type & IN_STICK_THROTTLE) svSetClamped(&gFlightCtrl.throttle, axes[IN_Z]);
}
