/*
 * Turns the state of one open SDL joystick into PfJoyState's units. pfJoyInit has to succeed
 * before pfJoyRead does anything; a read then updates SDL, drops a stick that has gone, opens
 * device 0 if none is open, and only then fills the result. The virtual-joystick calls use handles
 * of their own, kept beside the open stick in gJoy. Nothing here takes a lock around gJoy.
 */
#include "platform/os/pf_joystick.h"

#include <SDL.h>

namespace {

struct JoyState {
  SDL_Joystick* open = nullptr;
  bool started = false;
  // Virtual joysticks opened by the tests to set their values.
  SDL_Joystick* virtuals[8] = {};
};
JoyState gJoy;

// SDL's axes run -32768..32767; ours 0..65535 (x, y, z, rz as SDL numbers them).
int32_t axisValue(SDL_Joystick* j, int axis) {
  // An axis the stick lacks reads as 32768, the value SDL's resting 0 also gives.
  if (axis >= SDL_JoystickNumAxes(j)) return 32768;
  return (int32_t)SDL_JoystickGetAxis(j, axis) + 32768;
}

int32_t hatValue(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return PF_JOY_HAT_CENTRED;
  }
}

// The inverse of hatValue, for exact multiples of 4500 only: 4600 matches no case and centres the
// hat.
Uint8 sdlHat(int32_t value) {
  switch (value) {
    case 0: return SDL_HAT_UP;
    case 4500: return SDL_HAT_RIGHTUP;
    case 9000: return SDL_HAT_RIGHT;
    case 13500: return SDL_HAT_RIGHTDOWN;
    case 18000: return SDL_HAT_DOWN;
    case 22500: return SDL_HAT_LEFTDOWN;
    case 27000: return SDL_HAT_LEFT;
    case 31500: return SDL_HAT_LEFTUP;
    default: return SDL_HAT_CENTERED;
  }
}

// Device indices shift as joysticks come and go, so a handle is matched by instance id. A device
// not yet held is opened into a free entry; null when all eight are taken.
SDL_Joystick* virtualAt(int index) {
  if (index < 0 || index >= SDL_NumJoysticks() || !SDL_JoystickIsVirtual(index)) return nullptr;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  for (SDL_Joystick* j : gJoy.virtuals)
    if (j && SDL_JoystickInstanceID(j) == id) return j;
  for (SDL_Joystick*& j : gJoy.virtuals)
    if (!j) return j = SDL_JoystickOpen(index);
  return nullptr;
}

void forgetVirtual(SDL_JoystickID id) {
  for (SDL_Joystick*& j : gJoy.virtuals)
    if (j && SDL_JoystickInstanceID(j) == id) {
      SDL_JoystickClose(j);
      j = nullptr;
    }
}

}  // namespace

int pfJoyInit() {
  // A repeated call starts nothing, so the single SDL_QuitSubSystem in pfJoyShutdown balances it.
  if (gJoy.started) return 1;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 0;
  gJoy.started = true;
  return 1;
}

void pfJoyShutdown() {
  if (!gJoy.started) return;
  if (gJoy.open) SDL_JoystickClose(gJoy.open);
  gJoy.open = nullptr;
  for (SDL_Joystick*& j : gJoy.virtuals)
    if (j) SDL_JoystickClose(j), j = nullptr;
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  gJoy.started = false;
}

uint32_t pfJoyRead(PfJoyState* out) {
  if (!gJoy.started) return 0;
  // The update comes first because it is what lets SDL notice a removed or newly attached device.
  SDL_JoystickUpdate();
  if (gJoy.open && !SDL_JoystickGetAttached(gJoy.open)) {
    SDL_JoystickClose(gJoy.open);
    gJoy.open = nullptr;
  }
  if (!gJoy.open) {
    if (SDL_NumJoysticks() <= 0) return 0;
    gJoy.open = SDL_JoystickOpen(0);
    if (!gJoy.open) return 0;
    // The stick was opened after the update above, so another one brings in its state before it is
    // read.
    SDL_JoystickUpdate();
  }
  SDL_Joystick* j = gJoy.open;
  int axes = SDL_JoystickNumAxes(j), hats = SDL_JoystickNumHats(j), buttons = SDL_JoystickNumButtons(j);
  uint32_t caps = 0;
  if (axes >= 2) caps |= PF_JOY_HAS_XY;
  if (axes >= 3) caps |= PF_JOY_HAS_Z;
  if (axes >= 4) caps |= PF_JOY_HAS_RZ;
  if (hats >= 1) caps |= PF_JOY_HAS_HAT;
  if (hats >= 2) caps |= PF_JOY_HAS_HAT2;
  for (int a = 0; a < PF_JOY_AXES; a++) out->axes[a] = axisValue(j, a);
  out->buttons = 0;
  // The 32 limit also keeps the shift within the 32-bit mask; further buttons are ignored.
  for (int b = 0; b < buttons && b < PF_JOY_BUTTONS; b++)
    if (SDL_JoystickGetButton(j, b)) out->buttons |= 1u << b;
  for (int h = 0; h < PF_JOY_HATS; h++) out->hats[h] = h < hats ? hatValue(SDL_JoystickGetHat(j, h)) : PF_JOY_HAT_CENTRED;
  // A joystick without axes is of no use as a stick.
  return caps ? caps : 0;
}

int pfJoyInstance() { return gJoy.open ? (int)SDL_JoystickInstanceID(gJoy.open) : -1; }

int pfJoyAttachVirtual(int buttons, int hats) {
  if (!gJoy.started && !pfJoyInit()) return -1;
  return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, PF_JOY_AXES, buttons, hats);
}

int pfJoyDetachVirtual(int deviceIndex) {
  if (deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks()) return -1;
  // The handle is closed before the detach, while the index still leads to this device's instance
  // id.
  forgetVirtual(SDL_JoystickGetDeviceInstanceID(deviceIndex));
  return SDL_JoystickDetachVirtual(deviceIndex) == 0 ? 0 : -1;
}

int pfJoySetVirtualAxis(int deviceIndex, int axis, int32_t value) {
  SDL_Joystick* j = virtualAt(deviceIndex);
  if (!j) return -1;
  // Clamped first so that the shifted value fits 16 bits: 0 becomes -32768 and 65535 becomes
  // 32767.
  if (value < 0) value = 0;
  if (value > 65535) value = 65535;
  return SDL_JoystickSetVirtualAxis(j, axis, (Sint16)(value - 32768)) == 0 ? 0 : -1;
}

int pfJoySetVirtualButton(int deviceIndex, int button, int down) {
  SDL_Joystick* j = virtualAt(deviceIndex);
  return j && SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0) == 0 ? 0 : -1;
}

int pfJoySetVirtualHat(int deviceIndex, int hat, int32_t value) {
  SDL_Joystick* j = virtualAt(deviceIndex);
  return j && SDL_JoystickSetVirtualHat(j, hat, sdlHat(value)) == 0 ? 0 : -1;
}
