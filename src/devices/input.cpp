/*
 * Turns the joystick, or the mouse in its place, into four normalised axes and a button mask.
 * inInit opens the device, loads the stick map and settings and picks joystick or mouse; then
 * inReadStick runs once a frame and takes each axis through inPollStick, inNormalise, inApplyCurve
 * and an optional running mean. The functions share gInput: reading uses its working settings,
 * while saved is what inCenterStick writes to the file. Mouse mode and a widened dead band
 * therefore change only the working copy, and copying saved over it undoes them.
 */
#include "devices/input.h"

#include <cstring>

#include "core/session_flags.h"
#include "core/steplog.h"
#include "devices/devices.h"
#include "devices/keymap.h"
#include "platform/os/pf_joystick.h"
#include "platform/os/pf_mouse.h"

InputState gInput;

namespace {

constexpr int32_t kCentre = 0x7FFF;
constexpr int32_t kRawMax = 0xFFFF;

// Device button i to its stick-function bit: the first six buttons are
// BUT1..BUT6, the next two BUT7 and BUT8; further buttons take the bits above
// the stick functions, so that no button lands on a hat's bit.
uint32_t buttonBits(uint32_t buttons) {
  uint32_t mask = buttons & 0x3F;
  if (buttons & 0x40) mask |= 1u << 14;
  if (buttons & 0x80) mask |= 1u << 15;
  // Buttons 8..19 move to bits 20..31, for example button 8 to bit 20; buttons from 20 up are
  // dropped.
  for (int b = 8; b < 20; b++)
    if (buttons & (1u << b)) mask |= 1u << (b + 12);
  return mask;
}

uint32_t hatBits(int32_t hat) {
  // The angle is in hundredths of a degree, clockwise from forward, so 9000 is right. Only the
  // eight exact positions give a bit.
  switch (hat) {
    case 0: return 1u << 10;
    case 4500: return 1u << 17;
    case 9000: return 1u << 13;
    case 13500: return 1u << 19;
    case 18000: return 1u << 12;
    case 22500: return 1u << 18;
    case 27000: return 1u << 11;
    case 31500: return 1u << 16;
    default: return 0;
  }
}

// The second hat has four directions of its own.
uint32_t hat2Bits(int32_t hat) {
  switch (hat) {
    case 0: return 1u << 6;
    case 18000: return 1u << 7;
    case 27000: return 1u << 8;
    case 9000: return 1u << 9;
    default: return 0;
  }
}

int32_t stickTypeFromDevice() {
  int32_t type = IN_STICK_PLAIN;
  if (gInput.deviceFlags & IN_DEV_Z) type |= IN_STICK_THROTTLE;
  if (gInput.deviceFlags & IN_DEV_R) type |= IN_STICK_RUDDER;
  return type;
}

void defaults(StickConfig* c) {
  memset(c, 0, sizeof *c);
  c->stickType = IN_STICK_PLAIN;
  c->readMode = 1;
  for (auto& curve : c->scale)
    for (int32_t& point : curve) point = 100;
  for (int a = 0; a < IN_AXES; a++) {
    c->origin[a] = kCentre;
    c->jsMin[a] = 0;
    c->jsMax[a] = kRawMax;
  }
  c->mouseYAxisBottomIsPitchUp = 1;
}

void centreMouse() {
  // Half of full scale is 32767, equal to kCentre, which enterMouseMode sets as the origin, so the
  // stick reads 0.
  gInput.mouseX = gInput.mouseY = kMouseFullScale / 2;
  gInput.cursorHidden = gFlying && gInput.steering;
}

void enterMouseMode() {
  StickConfig& w = gInput.working;
  w.useMouse = 1;
  // The mouse covers 0..65535 on x and y, so the joystick's calibration gives way in the working
  // copy; saved keeps it for the way back.
  for (int a = 0; a < 2; a++) {
    w.origin[a] = kCentre;
    w.jsMin[a] = 0;
    w.jsMax[a] = kRawMax;
  }
  w.stickType = IN_STICK_PLAIN;
  gInput.steering = !w.holdMouseButtonToSteer;
  gInput.steerRequest = 0;
  if (gFlying) centreMouse();
}

// Leaves origin and range alone, so the caller must first copy saved over working to bring the
// joystick's calibration back.
void leaveMouseMode() {
  gInput.working.useMouse = 0;
  gInput.working.stickType = stickTypeFromDevice();
  gInput.working.readMode = 0;
  gInput.cursorHidden = 0;
}

uint32_t deviceFlagsOf(uint32_t caps) {
  uint32_t flags = 0;
  if (caps & PF_JOY_HAS_XY) flags |= IN_DEV_X | IN_DEV_Y;
  if (caps & PF_JOY_HAS_Z) flags |= IN_DEV_Z;
  if (caps & PF_JOY_HAS_RZ) flags |= IN_DEV_R;
  if (caps & PF_JOY_HAS_HAT) flags |= IN_DEV_HAT;
  if (caps & PF_JOY_HAS_HAT2) flags |= IN_DEV_HAT2;
  return flags;
}

}  // namespace

void inReset() {
  memset(&gInput, 0, sizeof gInput);
  defaults(&gInput.saved);
  gInput.working = gInput.saved;
  gInput.screenWidth = 1024;
  gInput.screenHeight = 768;
  gInput.mouseX = gInput.mouseY = kMouseFullScale / 2;
  for (int a = 0; a < IN_AXES; a++) gInput.lastAxes[a] = kCentre;
}

namespace {
const struct InputAtStart {
  InputAtStart() { inReset(); }
} sResetAtStart;
}  // namespace

void inSetMouseArea(int32_t width, int32_t height) {
  if (width > 0 && height > 0) gInput.screenWidth = width, gInput.screenHeight = height;
}

void inInit() {
  ssLogStep("inInit");
  // This wipes the whole state, the mouse area included, so inSetMouseArea has to be called after
  // inInit.
  inReset();
  pfJoyInit();
  PfJoyState state;
  gInput.deviceFlags = deviceFlagsOf(pfJoyRead(&state));
  kmLoadStickMap("win95.asc");
  if (cfReadStick(&gInput.saved) != 0) defaults(&gInput.saved);
  gInput.saved.stickType = stickTypeFromDevice();
  gInput.saved.readMode = 0;
  gInput.working = gInput.saved;
  if (!gInput.deviceFlags || gInput.saved.useMouse) enterMouseMode();
  gInput.lastFlying = gFlying;
}

void inRelease() {
  ssLogStep("inRelease");
  if (pfMouseRelative()) pfMouseSetRelative(0);
  pfJoyShutdown();
  gInput.deviceFlags = 0;
}

int inGetJoystick() { return pfJoyInstance() >= 0 ? 0 : -1; }
int32_t inGetStickType() { return gInput.working.stickType; }
int32_t inIsMouseStick() { return gInput.working.useMouse; }

void inSetMousePos(int32_t x, int32_t y) {
  // The full scale is reached at the area's far edge.
  auto scale = [](int32_t v, int32_t size) {
    // Computed in 64 bits because a coordinate above 32768 times 65535 overflows 32. On a 1024
    // wide area x 1023 gives 65535 and 512 gives 32799.
    int64_t s = (int64_t)v * kMouseFullScale / (size > 1 ? size - 1 : 1);
    return (int32_t)(s < 0 ? 0 : s > kMouseFullScale ? kMouseFullScale : s);
  };
  gInput.mouseX = scale(x, gInput.screenWidth);
  gInput.mouseY = scale(y, gInput.screenHeight);
}

void inSetMouseButton(int32_t down) { gInput.mouseButton = down; }

void inSetMouseSteer(int32_t request) {
  // A repeated request is ignored, so holding the button does not recentre the stick each time.
  if (request == gInput.steerRequest) return;
  gInput.steerRequest = request;
  gInput.steering = gInput.working.holdMouseButtonToSteer ? request != 0 : request == 0;
  if (gInput.working.useMouse && gFlying) centreMouse();
}

uint32_t inPollStick(int32_t raw[IN_AXES]) {
  const StickConfig& w = gInput.working;
  if (w.useMouse) {
    raw[IN_Z] = 0;
    raw[IN_RZ] = kCentre;
    if (!gInput.steering) {
      raw[IN_X] = raw[IN_Y] = kCentre;
      return 0;
    }
    raw[IN_X] = gInput.mouseX;
    raw[IN_Y] = w.mouseYAxisBottomIsPitchUp ? gInput.mouseY : kRawMax - gInput.mouseY;
    return gInput.mouseButton ? 1 : 0;
  }
  PfJoyState state;
  uint32_t caps = pfJoyRead(&state);
  if (!caps) {
    // No device (or it vanished): the stick is centred and the throttle
    // stays where it was.
    raw[IN_X] = w.origin[IN_X];
    raw[IN_Y] = w.origin[IN_Y];
    raw[IN_RZ] = w.origin[IN_RZ];
    raw[IN_Z] = gInput.lastAxes[IN_Z];
    return 0;
  }
  uint32_t flags = deviceFlagsOf(caps);
  raw[IN_X] = flags & IN_DEV_X ? state.axes[0] : w.origin[IN_X];
  raw[IN_Y] = flags & IN_DEV_Y ? state.axes[1] : w.origin[IN_Y];
  // The device lists z before twist, while the axes here have twist at 2 and z at 3, so indices 2
  // and 3 cross.
  raw[IN_Z] = flags & IN_DEV_Z ? state.axes[2] : gInput.lastAxes[IN_Z];
  raw[IN_RZ] = flags & IN_DEV_R ? state.axes[3] : w.origin[IN_RZ];
  for (int a = 0; a < IN_AXES; a++) gInput.lastAxes[a] = raw[a];
  uint32_t mask = buttonBits(state.buttons);
  // A hat value of 0 means forward, so an absent hat must be skipped rather than read.
  if (flags & IN_DEV_HAT) mask |= hatBits(state.hats[0]);
  if (flags & IN_DEV_HAT2) mask |= hat2Bits(state.hats[1]);
  return mask;
}

int32_t inNormalise(int32_t axis, int32_t raw) {
  const StickConfig& w = gInput.working;
  if (axis == IN_Z) {
    // The throttle runs backwards: the raw minimum gives 1000 and the maximum 0. With the range
    // 0..65535, raw 16384 becomes 250 and then 750.
    int64_t d = (int64_t)raw - w.jsMin[axis];
    if (d < 0) d = 0;
    int64_t range = (int64_t)w.jsMax[axis] - w.jsMin[axis];
    if (range > 0) d = d * 1000 / range;
    return (int32_t)(1000 - (d < 1000 ? d : 1000));
  }
  int64_t d = (int64_t)raw - w.origin[axis];
  // The band comes off both the distance and the range, so the value grows from 0 at the band's
  // edge without a jump. With origin 32767, band 9000 and maximum 65535, raw 50000 gives 8233 *
  // 1000 / 23768 = 346.
  int64_t band = w.deadbands[axis];
  if (d <= band && d >= -band) return 0;
  if (d > 0) {
    int64_t range = (int64_t)w.jsMax[axis] - band - w.origin[axis];
    if (range <= 0) return 0;
    int64_t v = (d - band) * 1000 / range;
    return (int32_t)(v > 1000 ? 1000 : v);
  }
  int64_t range = (int64_t)w.origin[axis] - w.jsMin[axis] - band;
  if (range <= 0) return 0;
  int64_t v = (d + band) * 1000 / range;
  return (int32_t)(v < -1000 ? -1000 : v);
}

int32_t inApplyCurve(int32_t axis, int32_t v) {
  if (axis < 0 || axis > 2) return v;
  // The ten points are percentages at deflections 0, 100 and so on to 900; at 1000 it is 100
  // percent. With 40 at 400 and 60 at 500, an input of 450 gets 50 percent and returns 225.
  const int32_t* curve = gInput.working.scale[axis];
  int32_t c = v < 0 ? -v : v;
  if (c > 1000) c = 1000;
  int32_t i = c / 100;
  if (i > 9) i = 9;
  int32_t lo = curve[i], hi = i < 9 ? curve[i + 1] : 100;
  // At full deflection the segment's end point holds.
  int32_t percent = c == 1000 ? 100 : lo + (c % 100) * (hi - lo) / 100;
  return percent * v / 100;
}

namespace {

// While the mouse steers in flight, the display holds the pointer and its
// motions move the stick; otherwise the pointer is free to click panels.
void relativeMouse() {
  int want = inMouseHeld();
  if (want != pfMouseRelative()) pfMouseSetRelative(want);
  if (!want) return;
  int32_t dx, dy;
  pfMouseTakeMotion(&dx, &dy);
  auto move = [](int32_t v, int32_t d, int32_t size) {
    int64_t s = v + (int64_t)d * kMouseFullScale / (size > 1 ? size - 1 : 1);
    return (int32_t)(s < 0 ? 0 : s > kMouseFullScale ? kMouseFullScale : s);
  };
  gInput.mouseX = move(gInput.mouseX, dx, gInput.screenWidth);
  gInput.mouseY = move(gInput.mouseY, dy, gInput.screenHeight);
}

}  // namespace

uint32_t inReadStick(int32_t axes[IN_AXES]) {
  if (gFlying != gInput.lastFlying) {
    gInput.lastFlying = gFlying;
    // A flight starts with the mouse stick centred.
    if (gInput.working.useMouse) centreMouse();
  }
  // Must come before the poll, which reads the mouse position updated here.
  relativeMouse();
  int32_t raw[IN_AXES];
  uint32_t buttons = inPollStick(raw);
  for (int a = 0; a < IN_AXES; a++) {
    int32_t v = inApplyCurve(a, inNormalise(a, raw[a]));
    // Damping 50 gives the mean of the last 5 values: a step from 0 to 1000 reads 200, 400, 600,
    // 800, 1000. The limit of 20 is the ring's size and keeps ringIndex in bounds.
    int32_t n = gInput.working.damping[a] / 10;
    if (n > 20) n = 20;
    if (n > 0) {
      gInput.rings[a][gInput.ringIndex[a]] = v;
      gInput.ringIndex[a] = (gInput.ringIndex[a] + 1) % n;
      double sum = 0;
      for (int k = 0; k < n; k++) sum += gInput.rings[a][k];
      v = (int32_t)(sum / n);
    }
    axes[a] = v;
  }
  return buttons;
}

void inCenterStick() {
  // A mouse position must not overwrite the joystick's stored centre.
  if (gInput.working.useMouse) return;
  int32_t raw[IN_AXES];
  inPollStick(raw);
  for (int a = 0; a < IN_AXES; a++) {
    gInput.working.origin[a] = raw[a];
    gInput.saved.origin[a] = raw[a];
  }
  // Only the centre is kept: a dead band widened for the bomb sight stays a
  // working value.
  cfWriteStick(&gInput.saved);
}

void inToggleMouseStick() {
  if (gInput.saved.useMouse) return;
  // Read before the copy below, which clears useMouse; the copy brings back the joystick
  // calibration and also ends a widened dead band.
  int32_t mouse = !gInput.working.useMouse;
  gInput.working = gInput.saved;
  // Without a joystick too: the mouse is let go (the keyboard flies alone)
  // and taken again with the next toggle.
  if (mouse)
    enterMouseMode();
  else
    leaveMouseMode();
}

int inMouseHeld() { return gFlying && gInput.working.useMouse && gInput.steering; }

// Takes over only the curves, dead bands and mouse choices; the centre, range and damping in saved
// stay, and nothing is written to the file here.
void inApplyConfig(const StickConfig* s) {
  memcpy(gInput.saved.scale, s->scale, sizeof s->scale);
  memcpy(gInput.saved.deadbands, s->deadbands, sizeof s->deadbands);
  gInput.saved.useMouse = s->useMouse;
  gInput.saved.mouseYAxisBottomIsPitchUp = s->mouseYAxisBottomIsPitchUp;
  gInput.saved.holdMouseButtonToSteer = s->holdMouseButtonToSteer;
  gInput.working = gInput.saved;
  if (gInput.saved.useMouse || !gInput.deviceFlags)
    enterMouseMode();
  else
    leaveMouseMode();
}

void inWidenDeadband() {
  // Only the x axis, in raw units: 9000 is about 27 percent of the half travel of 32767. A band
  // already wider stays.
  if (gInput.working.deadbands[0] < 9000) gInput.working.deadbands[0] = 9000;
}

void inRestoreDeadband() { gInput.working.deadbands[0] = gInput.saved.deadbands[0]; }
