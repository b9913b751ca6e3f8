// Haptic effects on SDL, or recorded on the fake device.
#include "platform/os/pf_haptic.h"

#include <SDL.h>

#include <algorithm>

namespace {

// The one haptic device of the process. The fake uses only the two arrays and the flags; a real
// one uses the SDL handles.
struct Haptic {
  bool fake;
  bool open;
  SDL_Haptic* device;
  SDL_Joystick* stick;
  // Set once SDL's subsystems are started, so that pfHapticClose stops them exactly once.
  bool subsystem;
  // Indexed by effect id. Ids start at 1, so entry 0 is never handed out.
  PfHapticFakeEffect fakeEffects[PF_HAPTIC_MAX_EFFECTS + 1];
  bool fakeUsed[PF_HAPTIC_MAX_EFFECTS + 1];
};
Haptic gHaptic;

// Maps -10000..10000 to SDL's signed range and clamps beyond it: 5000 becomes 16383.
Sint16 scale16(int32_t v) { return (Sint16)std::clamp(v * 32767 / 10000, -32767, 32767); }
// Microseconds to whole milliseconds, rounded down; a negative length plays until stopped.
Uint32 lengthMs(int32_t us) { return us < 0 ? SDL_HAPTIC_INFINITY : (Uint32)(us / 1000); }

SDL_HapticEffect toSdl(const PfHapticEffect& e) {
  SDL_HapticEffect s{};
  // Gain is in ten-thousandths: 5000 halves the strength.
  double gain = std::clamp(e.gain, 0, 10000) / 10000.0;
  if (e.kind == PF_HAPTIC_SPRING) {
    s.type = SDL_HAPTIC_SPRING;
    s.condition.type = SDL_HAPTIC_SPRING;
    // A spring ignores the effect's duration and acts until it is stopped.
    s.condition.length = SDL_HAPTIC_INFINITY;
    for (int axis = 0; axis < 2; axis++) {
      // An axis left out keeps the zeros of s, so it has no force.
      if (!(e.axes & (1 << axis))) continue;
      s.condition.right_sat[axis] = s.condition.left_sat[axis] = 0xFFFF;
      // Equal values on both sides pull evenly towards the centre. Coefficient 8000 at gain 5000
      // gives 4000, which scales to 13106.
      s.condition.right_coeff[axis] = s.condition.left_coeff[axis] = scale16((int32_t)(e.coefficient * gain));
      s.condition.center[axis] = scale16(e.offset);
    }
    return s;
  }
  // A waveform other than triangle or saw up plays as a sine.
  Uint16 wave = e.waveform == PF_WAVE_TRIANGLE ? SDL_HAPTIC_TRIANGLE
                : e.waveform == PF_WAVE_SAW_UP ? SDL_HAPTIC_SAWTOOTHUP
                                               : SDL_HAPTIC_SINE;
  s.type = wave;
  s.periodic.type = wave;
  s.periodic.direction.type = SDL_HAPTIC_CARTESIAN;
  // Only a direction, not a strength; both axes together give a diagonal.
  s.periodic.direction.dir[0] = (e.axes & PF_HAPTIC_AXIS_X) ? 1 : 0;
  s.periodic.direction.dir[1] = (e.axes & PF_HAPTIC_AXIS_Y) ? 1 : 0;
  s.periodic.length = lengthMs(e.duration);
  // SDL's period is a 16-bit count of milliseconds. 500 microseconds would divide to 0, so it is
  // raised to 1.
  s.periodic.period = (Uint16)std::clamp(e.period / 1000, 1, 65535);
  s.periodic.magnitude = scale16((int32_t)(e.magnitude * gain));
  // Unlike the magnitude, the offset is not scaled by the gain.
  s.periodic.offset = scale16(e.offset);
  return s;
}

// Does not look at open, so fake records can still be read after a close, until the next open
// clears them.
bool validFake(int id) { return gHaptic.fake && id >= 1 && id <= PF_HAPTIC_MAX_EFFECTS && gHaptic.fakeUsed[id]; }

}  // namespace

void pfHapticUseFake(int on) {
  // Closes first, while the state still describes the device that is open; the caller must open
  // again after switching.
  pfHapticClose();
  gHaptic.fake = on != 0;
}

int pfHapticOpen(int joystickIndex) {
  pfHapticClose();
  if (gHaptic.fake) {
    for (bool& u : gHaptic.fakeUsed) u = false;
    gHaptic.open = true;
    return 1;
  }
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK) != 0) return 0;
  gHaptic.subsystem = true;
  // The joystick count is only meaningful once the subsystem above is running.
  if (joystickIndex >= 0 && joystickIndex < SDL_NumJoysticks()) {
    gHaptic.stick = SDL_JoystickOpen(joystickIndex);
    if (gHaptic.stick && SDL_JoystickIsHaptic(gHaptic.stick) == 1)
      gHaptic.device = SDL_HapticOpenFromJoystick(gHaptic.stick);
  }
  if (!gHaptic.device) {
    // pfHapticClose checks each piece separately, so it also undoes a half-finished open.
    pfHapticClose();
    return 0;
  }
  gHaptic.open = true;
  return 1;
}

void pfHapticClose() {
  // Released in reverse order of opening: the haptic device came from the joystick, and both need
  // the subsystems. The cleared fields make a second call harmless.
  if (gHaptic.device) SDL_HapticClose(gHaptic.device);
  gHaptic.device = nullptr;
  if (gHaptic.stick) SDL_JoystickClose(gHaptic.stick);
  gHaptic.stick = nullptr;
  if (gHaptic.subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_JOYSTICK);
  gHaptic.subsystem = false;
  gHaptic.open = false;
}

int pfHapticReset() {
  if (!gHaptic.open) return 0;
  if (gHaptic.fake) {
    // Effects are only stopped; their ids and counters remain.
    for (PfHapticFakeEffect& e : gHaptic.fakeEffects) e.playing = 0;
    return 1;
  }
  SDL_HapticStopAll(gHaptic.device);
  return 1;
}

int pfHapticCreate(const PfHapticEffect* e) {
  if (!gHaptic.open || !e) return 0;
  if (gHaptic.fake) {
    // Takes the lowest free id, so a released one is used again.
    for (int id = 1; id <= PF_HAPTIC_MAX_EFFECTS; id++) {
      if (gHaptic.fakeUsed[id]) continue;
      gHaptic.fakeUsed[id] = true;
      gHaptic.fakeEffects[id] = PfHapticFakeEffect{*e, 0, 0, 0};
      return id;
    }
    return 0;
  }
  SDL_HapticEffect s = toSdl(*e);
  int id = SDL_HapticNewEffect(gHaptic.device, &s);
  // SDL counts effects from 0. Adding 1 leaves 0 free to mean failure, and the calls below
  // subtract it again.
  return id < 0 ? 0 : id + 1;
}

int pfHapticUpdate(int id, const PfHapticEffect* e) {
  if (!gHaptic.open || !e) return 0;
  if (gHaptic.fake) {
    if (!validFake(id)) return 0;
    // Replaces the parameters only, so a playing effect goes on playing.
    gHaptic.fakeEffects[id].effect = *e;
    gHaptic.fakeEffects[id].updates++;
    return 1;
  }
  SDL_HapticEffect s = toSdl(*e);
  return SDL_HapticUpdateEffect(gHaptic.device, id - 1, &s) == 0;
}

int pfHapticStart(int id) {
  if (!gHaptic.open) return 0;
  if (gHaptic.fake) {
    if (!validFake(id)) return 0;
    gHaptic.fakeEffects[id].playing = 1;
    gHaptic.fakeEffects[id].starts++;
    return 1;
  }
  return SDL_HapticRunEffect(gHaptic.device, id - 1, 1) == 0;
}

int pfHapticStop(int id) {
  if (!gHaptic.open) return 0;
  if (gHaptic.fake) {
    if (!validFake(id)) return 0;
    gHaptic.fakeEffects[id].playing = 0;
    return 1;
  }
  return SDL_HapticStopEffect(gHaptic.device, id - 1) == 0;
}

void pfHapticRelease(int id) {
  if (!gHaptic.open) return;
  if (gHaptic.fake) {
    if (validFake(id)) gHaptic.fakeUsed[id] = false;
    return;
  }
  SDL_HapticDestroyEffect(gHaptic.device, id - 1);
}

int pfHapticIsPlaying(int id) {
  if (!gHaptic.open) return 0;
  if (gHaptic.fake) return validFake(id) && gHaptic.fakeEffects[id].playing;
  // A device that cannot report status gives 0, even while an effect runs.
  if (!(SDL_HapticQuery(gHaptic.device) & SDL_HAPTIC_STATUS)) return 0;
  // SDL returns a negative value on error, which must not count as playing.
  return SDL_HapticGetEffectStatus(gHaptic.device, id - 1) == 1;
}

// Points into the live record, so later calls show through it.
const PfHapticFakeEffect* pfHapticFakeEffect(int id) { return validFake(id) ? &gHaptic.fakeEffects[id] : nullptr; }

int pfHapticFakeCount() {
  int n = 0;
  for (int id = 1; id <= PF_HAPTIC_MAX_EFFECTS; id++) n += gHaptic.fakeUsed[id];
  return n;
}

// The fake has no clock, so this stands in for an effect running out by itself.
void pfHapticFakeFinish(int id) {
  if (validFake(id)) gHaptic.fakeEffects[id].playing = 0;
}
