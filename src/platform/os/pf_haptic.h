// Force feedback on the stick: effects created, started, updated, stopped
// and released on the haptic device of a joystick (SDL's haptic API), or on
// a fake device that only records them (tests).
#pragma once
#include <cstdint>

enum PfHapticKind { PF_HAPTIC_SPRING = 0, PF_HAPTIC_PERIODIC = 1 };
enum PfHapticWave { PF_WAVE_SINE = 0, PF_WAVE_SQUARE = 1, PF_WAVE_SAW_UP = 2, PF_WAVE_TRIANGLE = 3 };
enum { PF_HAPTIC_AXIS_X = 1, PF_HAPTIC_AXIS_Y = 2, PF_HAPTIC_INFINITE = -1, PF_HAPTIC_MAX_EFFECTS = 32 };

// One effect's parameters; strengths on a 0..10,000 scale, times in
// microseconds.
struct PfHapticEffect {
  int32_t kind;          // PfHapticKind
  int32_t axes;          // PF_HAPTIC_AXIS_* bits
  int32_t duration;      // PF_HAPTIC_INFINITE: until stopped
  int32_t gain;          // 0..10000
  int32_t triggerRepeat;
  int32_t waveform;      // periodic: PfHapticWave
  int32_t magnitude;     // periodic
  int32_t offset;        // periodic offset or spring centre, -10000..10000
  int32_t period;        // periodic
  int32_t coefficient;   // spring, -10000..10000
};

// Opens the haptic device of the joystick of that index: 1, or 0 when it has
// none (the fake device, when set, always opens).
int pfHapticOpen(int joystickIndex);
void pfHapticClose();
// Stops every effect and resets the device: 1, or 0 without a device.
int pfHapticReset();
// An effect id (> 0), or 0 when the device refuses it.
int pfHapticCreate(const PfHapticEffect* effect);
// New parameters for an effect (magnitude, offset, period, coefficient).
int pfHapticUpdate(int id, const PfHapticEffect* effect);
int pfHapticStart(int id);
int pfHapticStop(int id);
void pfHapticRelease(int id);
int pfHapticIsPlaying(int id);

// The fake device (on: used in place of SDL's); its record of an effect:
// null for an id it does not hold. Effects on the fake device play until
// stopped, or until pfHapticFakeFinish ends them.
struct PfHapticFakeEffect {
  PfHapticEffect effect;
  int32_t playing;
  int32_t starts, updates;
};
void pfHapticUseFake(int on);
const PfHapticFakeEffect* pfHapticFakeEffect(int id);
int pfHapticFakeCount();  // effects held
void pfHapticFakeFinish(int id);
