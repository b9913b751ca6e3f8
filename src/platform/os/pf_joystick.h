// The first attached joystick (SDL's joystick API): its axes, buttons and
// hats, read once a frame. A joystick plugged in later is opened at the next
// read; one that vanishes is closed and reads fail until another appears.
// Tests attach SDL's virtual joysticks (pfJoyAttachVirtual), never a real
// device.
#pragma once
#include <cstdint>

enum {
  PF_JOY_AXES = 4,     // x, y, z (throttle), rz (twist)
  PF_JOY_BUTTONS = 32,
  PF_JOY_HATS = 2,
  PF_JOY_HAT_CENTRED = -1,
};

// Capabilities of the open joystick.
enum PfJoyCaps : uint32_t {
  PF_JOY_HAS_XY = 0x1,
  PF_JOY_HAS_Z = 0x2,
  PF_JOY_HAS_RZ = 0x4,
  PF_JOY_HAS_HAT = 0x8,
  PF_JOY_HAS_HAT2 = 0x10,
};

struct PfJoyState {
  int32_t axes[PF_JOY_AXES];   // 0..65535, centre 32767 (x, y, z, rz)
  uint32_t buttons;            // bit i: button i is down
  int32_t hats[PF_JOY_HATS];   // hundredths of a degree clockwise from forward, or PF_JOY_HAT_CENTRED
};

// Starts SDL's joystick subsystem: 1, or 0 when it cannot start.
int pfJoyInit();
// Closes the joystick and stops the subsystem.
void pfJoyShutdown();
// Reads the joystick (opening the first one when none is open): its
// capabilities (non-zero), or 0 when there is none or it vanished (out is
// then untouched).
uint32_t pfJoyRead(PfJoyState* out);
// The open joystick's instance id, or -1.
int pfJoyInstance();

// Test joysticks: a virtual device with 4 axes, the buttons and hats asked
// for; its device index, or -1.
int pfJoyAttachVirtual(int buttons, int hats);
int pfJoyDetachVirtual(int deviceIndex);
// Sets an axis (0..65535) / button / hat (PfJoyState units) of an attached
// virtual joystick; 0, or -1.
int pfJoySetVirtualAxis(int deviceIndex, int axis, int32_t value);
int pfJoySetVirtualButton(int deviceIndex, int button, int down);
int pfJoySetVirtualHat(int deviceIndex, int hat, int32_t value);
