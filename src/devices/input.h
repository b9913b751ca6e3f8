// The stick: the first joystick, or the mouse when there is none or the
// player asks for it, read once a frame into four normalised axes
// (x, y, twist -1000..1000; throttle 0..1000) and a button mask whose bits are
// the stick functions of the stick map (keymap.h). Settings in "wstick.cfg".
#pragma once
#include <cstdint>

#include "core/config.h"

enum { IN_AXES = 4 };
enum StickAxis : int32_t { IN_X = 0, IN_Y = 1, IN_RZ = 2, IN_Z = 3 };

// Stick types (StickConfig::stickType).
enum StickTypeBits : int32_t {
  IN_STICK_PLAIN = 0x1,
  IN_STICK_THROTTLE = 0x10000,  // the z axis is the throttle
  IN_STICK_RUDDER = 0x20000,    // the twist axis is the rudder
};

// Device flags.
enum DeviceFlags : uint32_t {
  IN_DEV_X = 0x1, IN_DEV_Y = 0x2, IN_DEV_Z = 0x4, IN_DEV_R = 0x8, IN_DEV_HAT = 0x10, IN_DEV_HAT2 = 0x20,
};

// The mouse position's full scale on each axis.
constexpr int32_t kMouseFullScale = 65535;

struct InputState {
  StickConfig saved;    // what the file holds
  StickConfig working;  // what reading uses
  uint32_t deviceFlags;
  int32_t mouseX, mouseY;  // 0..kMouseFullScale
  int32_t steering, steerRequest, mouseButton, cursorHidden;
  int32_t screenWidth, screenHeight;
  int32_t lastFlying;
  double rings[IN_AXES][20];
  int32_t ringIndex[IN_AXES];
  int32_t lastAxes[IN_AXES];  // raw values of the last read
};
extern InputState gInput;

// Puts the input module back to its program-start state (no device).
void inReset();
// The mouse area the mouse position is scaled from (the flight screen).
void inSetMouseArea(int32_t width, int32_t height);
// One frame: normalised axes into axes, the button mask as the answer.
uint32_t inReadStick(int32_t axes[IN_AXES]);
// The raw axes (0..65535) and buttons of the stick.
uint32_t inPollStick(int32_t raw[IN_AXES]);
// The normalised value of a raw axis reading with the working settings.
int32_t inNormalise(int32_t axis, int32_t raw);
// The response curve of axes 0..2 applied to a normalised value.
int32_t inApplyCurve(int32_t axis, int32_t value);
int32_t inGetStickType();
int32_t inIsMouseStick();
// The present stick's position becomes its centre (working and saved copy;
// nothing else of the working copy is saved).
void inCenterStick();
// Alt+M: the mouse becomes the stick, or stops being it (also without a
// joystick: the pointer is then free and the keyboard flies); nothing when
// the settings make the mouse the stick for good.
void inToggleMouseStick();
// 1 while the mouse steers in flight (the mouse is the stick and steering is
// on: the right button, held or toggled, switches it per the settings): the
// display then holds the pointer and no pointer is drawn; else 0, and the
// pointer is free to click the panels.
int inMouseHeld();
void inApplyConfig(const StickConfig* settings);
void inWidenDeadband();
void inRestoreDeadband();
