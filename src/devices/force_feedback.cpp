// Force-feedback effects on the haptic device of the stick.
#include "devices/force_feedback.h"

#include <algorithm>
#include <cmath>

#include "devices/devices.h"
#include "devices/sound_inputs.h"
#include "platform/os/pf_haptic.h"
#include "core/clock.h"
#include "core/config.h"
#include "core/matab.h"
#include "core/steplog.h"

namespace {

enum { INFINITE = -1, MAX_MAGNITUDE = 10000 };
// ffInit uses these values as indices into the settings' groups, so their order must match that
// array.
enum Group { G_SPRINGS, G_RUMBLE, G_BOMB, G_ROCKET, G_HIT, G_STALL, G_CANNON, G_GUNS, G_BUFFET };
enum Wave { SINE = 0, SQUARE = 1, SAW_UP = 2, TRIANGLE = 3 };

// The group of each record, by record number. Record 0 has none, so loops that look up a group
// start at 1.
const int kGroupOf[FF_RECORDS] = {-1, G_SPRINGS, G_SPRINGS, G_RUMBLE, G_RUMBLE, G_RUMBLE, G_BOMB,
                                  G_ROCKET, G_HIT, G_STALL, G_BUFFET, G_CANNON, G_GUNS};

// The records' start values.
ForceEffect initial(int r) {
  //                    persist kind demand axes off trig duration  repeat coef wave     mag   period
  static const ForceEffect kInit[FF_RECORDS] = {
      {0, 1, 0, 0, 0, -1, 0, 0, 0, SINE, 0, 0, 0, 0, 0, 0, {}},
      {1, 0, 0, 2, 0, -1, INFINITE, 1000, 0, SINE, 0, 0, 0, 0, 0, 0, {}},
      {1, 0, 0, 1, 0, -1, INFINITE, 1000, 0, SINE, 0, 0, 0, 0, 0, 0, {}},
      {0, 1, 1, 1, 0, -1, INFINITE, 0, 0, SINE, 0, 100000, 0, 0, 0, 0, {}},
      {0, 1, 1, 1, 0, -1, 250000, 0, 0, SINE, 0, 333333, 0, 0, 0, 0, {}},
      {0, 1, 1, 2, 0, -1, 250000, 0, 0, SINE, 0, 333333, 0, 0, 0, 0, {}},
      {0, 1, 1, 2, 0, -1, 333333, 0, 0, SINE, 4000, 250000, 0, 0, 0, 0, {}},
      {0, 1, 1, 3, 0, -1, 333333, 0, 0, SINE, 4000, 14285, 0, 0, 0, 0, {}},
      {0, 1, 1, 1, 0, -1, 62500, 0, 0, SINE, 7500, 41666, 0, 0, 0, 0, {}},
      {0, 1, 1, 3, 0, -1, INFINITE, 0, 0, TRIANGLE, 0, 0, 0, 0, 0, 0, {}},
      {0, 1, 1, 3, 0, -1, INFINITE, 0, 0, SINE, 0, 0, 0, 0, 0, 0, {}},
      {0, 1, 1, 1, 0, -1, 125000, 0, 0, SINE, 7500, 41666, 0, 0, 0, 0, {}},
      {0, 1, 1, 2, 0, -1, 125000, 0, 0, SAW_UP, 5000, 41666, 0, 0, 0, 0, {}},
  };
  return kInit[r];
}

// started is set once the device is open and gates the public entries; inFlight also gates
// starting effects, so nothing begins between flights.
struct FfState {
  int32_t started;
  int32_t enable;
  int32_t inFlight;
};
FfState gFf;

// Builds the device's description from a zeroed one, so fields not set here stay 0.
PfHapticEffect toDevice(const ForceEffect& e) {
  PfHapticEffect d{};
  d.kind = e.kind == 0 ? PF_HAPTIC_SPRING : PF_HAPTIC_PERIODIC;
  d.axes = e.axes;
  d.duration = e.kind == 0 ? PF_HAPTIC_INFINITE : e.duration;
  d.gain = e.gain;
  d.triggerRepeat = e.triggerRepeat;
  d.waveform = e.waveform;
  d.magnitude = e.magnitude;
  d.offset = e.offset;
  d.period = e.period;
  d.coefficient = e.coefficient;
  return d;
}

// Clearing both fields makes a second release harmless and lets the next start create the effect
// anew.
void release(ForceEffect& e) {
  if (e.object) pfHapticRelease(e.object);
  e.object = 0;
  e.created = 0;
}

// Drops an earlier object first so its id is not lost. On failure the record stays uncreated, and
// a later start tries again.
int create(ForceEffect& e) {
  release(e);
  PfHapticEffect d = toDevice(e);
  e.object = pfHapticCreate(&d);
  if (!e.object) return -1;
  e.created = 1;
  return 0;
}

// Sends the record's present fields to the device; without an object they simply wait in the
// record for the next create.
int update(ForceEffect& e) {
  if (!e.object) return -1;
  PfHapticEffect d = toDevice(e);
  return pfHapticUpdate(e.object, &d) ? 0 : -1;
}

int playing(const ForceEffect& e) { return e.object && pfHapticIsPlaying(e.object); }

// Start: in flight with the record on, created when needed, then started.
void start(int r) {
  ForceEffect& e = gForceEffects[r];
  if (!gFf.inFlight || !e.on) return;
  if (!e.created && create(e) != 0) return;
  pfHapticStart(e.object);
}

// Unlike start, sends the fields again before starting, so changes made since the object was
// created take effect.
void updateAndStart(int r) {
  ForceEffect& e = gForceEffects[r];
  if (!gFf.inFlight || !e.on) return;
  if (!e.created && create(e) != 0) return;
  update(e);
  pfHapticStart(e.object);
}

// Ignored outside a flight; ffEndFlight has by then stopped what was playing.
void stopAndRelease(int r) {
  ForceEffect& e = gForceEffects[r];
  if (!gFf.inFlight || !e.on) return;
  if (e.object) pfHapticStop(e.object);
  if (e.created) release(e);
}

// Works without the in-flight check. On-demand effects give up their device object, while the
// springs keep theirs for the next flight.
void stopEverything() {
  for (int r = 1; r < FF_RECORDS; r++) {
    ForceEffect& e = gForceEffects[r];
    if (!e.on || !playing(e)) continue;
    pfHapticStop(e.object);
    if (e.onDemand) release(e);
  }
}

// Updated when playing, otherwise updated and started.
void refresh(int r) {
  ForceEffect& e = gForceEffects[r];
  if (!gFf.inFlight || !e.on) return;
  if (playing(e)) update(e);
  else updateAndStart(r);
}

// The offset takes the full magnitude with the direction's sign: 7000 with -1 gives -7000. A
// magnitude of 0 leaves the record and the device alone, which is how ffEventJolt skips an axis.
void jolt(int r, int magnitude, int direction) {
  if (magnitude <= 0) return;
  ForceEffect& e = gForceEffects[r];
  e.magnitude = std::min(magnitude, (int)MAX_MAGNITUDE);
  e.offset = e.magnitude * direction;
  updateAndStart(r);
}

}  // namespace

ForceEffect gForceEffects[FF_RECORDS];

int ffStarted() { return gFf.started; }

// Resets the records, reads the settings, opens the device and creates the springs. It returns 0
// also when the settings switch force feedback off, so ask ffStarted whether it runs.
int ffInit() {
  ssLogStep("ffInit");
  for (int r = 0; r < FF_RECORDS; r++) gForceEffects[r] = initial(r);
  gFf = FfState{};
  ForceFeedbackSettings s;
  cfReadForceFeedback(&s);
  gFf.enable = s.enable;
  if (!s.enable) return 0;
  if (!pfHapticOpen(inGetJoystick()) || !pfHapticReset()) {
    pfHapticClose();
    return -1;
  }
  for (int r = 1; r < FF_RECORDS; r++) {
    ForceEffect& e = gForceEffects[r];
    const ForceFeedbackGroup& g = s.groups[kGroupOf[r]];
    e.on = g.on != 0;
    // A strength in percent becomes a gain in hundredths of a percent: 75 gives 7500. Springs that
    // are off keep a gain of 0.
    if (kGroupOf[r] != G_SPRINGS || e.on) e.gain = g.strength * 10000 / 100;
  }
  // Creates the springs ahead of the flight; the other records are on demand. A failed create is
  // not fatal, since start tries again.
  for (int r = 1; r < FF_RECORDS; r++)
    if (gForceEffects[r].on && !gForceEffects[r].onDemand) create(gForceEffects[r]);
  gFf.started = 1;
  return 0;
}

// Releases every object whether or not it is playing, and must do so before the device closes.
void ffShutdown() {
  ssLogStep("ffShutdown");
  if (!gFf.started) return;
  for (ForceEffect& e : gForceEffects) release(e);
  pfHapticClose();
  gFf.started = 0;
  gFf.inFlight = 0;
}

void ffStartFlight() {
  if (!gFf.started) return;
  // Must come before the loop, because start does nothing while this flag is 0.
  gFf.inFlight = 1;
  for (int r = 1; r < FF_RECORDS; r++)
    if (gForceEffects[r].persistent && gForceEffects[r].on) start(r);
}

void ffEndFlight() {
  if (!gFf.started) return;
  stopEverything();
  gFf.inFlight = 0;
}

// The flight goes on, so later events can start effects again; the springs are started only by
// ffStartFlight.
void ffStopAll() {
  if (gFf.started) stopEverything();
}

// Frees the device objects of on-demand effects that have played out, so finished jolts don't hold
// them. Does nothing while the clock's ticks10 is 0 or less.
void ffReap() {
  ssLogStep("ffReap");
  if (!gFf.started || gClock.ticks10 <= 0) return;
  for (ForceEffect& e : gForceEffects)
    if (e.onDemand && e.created && !playing(e)) release(e);
}

void ffSetCentering(int xOffset, int yOffset, int xCoefficient, int yCoefficient) {
  // Testing one spring is enough: both belong to the same group and get the same on flag in
  // ffInit.
  if (!gFf.started || !gFf.inFlight || !gForceEffects[FF_SPRING_Y].on) return;
  gForceEffects[FF_SPRING_Y].offset = yOffset;
  gForceEffects[FF_SPRING_Y].coefficient = yCoefficient;
  gForceEffects[FF_SPRING_X].offset = xOffset;
  gForceEffects[FF_SPRING_X].coefficient = xCoefficient;
  update(gForceEffects[FF_SPRING_Y]);
  update(gForceEffects[FF_SPRING_X]);
}

// Clears the rumble that ffEventJolt builds up. An effect already on the device goes quiet but is
// not stopped.
void ffResetRumble() {
  if (!gFf.started) return;
  gForceEffects[FF_RUMBLE].magnitude = gForceEffects[FF_RUMBLE].offset = 0;
  update(gForceEffects[FF_RUMBLE]);
}

// Level 200 and above gives full strength. Level 100 gives x = 0.5: magnitude 5000, a period of
// 0.11 s and a random offset within 2500 either way, drawn anew at each call so the shaking stays
// uneven.
void ffBuffet(double level) {
  if (!gFf.started) return;
  double x = std::min(level * 0.005, 1.0);
  ForceEffect& e = gForceEffects[FF_BUFFET];
  e.magnitude = (int32_t)std::trunc(x * 10000);
  e.period = (int32_t)std::trunc(std::min(1.12 - x, 0.11) * 1000000);
  int32_t spread = (int32_t)std::trunc(5000 * x);
  e.offset = maRandRange(-spread, spread);
  refresh(FF_BUFFET);
}

void ffBuffetStop() {
  if (gFf.started) stopAndRelease(FF_BUFFET);
}

// The shake slows as the level rises: level 20 gives 80 per second, a period of 12500. Level 95
// would give 5, which is raised to 12, a period of 83333. From 100 on the period stays there and
// the magnitude goes from 3333 to 10000.
void ffStallShake(int level) {
  if (!gFf.started) return;
  ForceEffect& e = gForceEffects[FF_STALL];
  if (level >= 100) {
    e.period = 83333;
    e.magnitude = 10000;
  } else {
    int b = std::clamp(100 - level, 12, 100);
    e.magnitude = 3333;
    e.period = 1000000 / b;
  }
  refresh(FF_STALL);
}

void ffStallShakeStop() {
  if (gFf.started) stopAndRelease(FF_STALL);
}

// Expects a single bit, as the switch compares the whole value; an unlisted one leaves all
// strengths at 0 and plays nothing. With one engine, bit 0x1 gives no sideways jolt, a fore-aft
// jolt of 8000 and 500 more rumble.
void ffEventJolt(uint32_t bit) {
  if (!gFf.started) return;
  int engines = sdPlaneEngineCount(), category = sdPlaneFailureCategory();
  int c = 0, d = 0, b = 0, a = 0, e = 0;  // sideways c, d; fore-aft b, a; rumble e
  switch (bit) {
    case 0x1:
      if (engines == 2) c = 7000, d = 1;
      else if (engines > 2) c = 5000, d = 1;
      if (engines == 1) b = 8000, a = 1;
      else b = 1000, a = 1;
      e = 500;
      break;
    case 0x2:
      if (engines == 2) c = 7000, d = -1;
      else c = 5000, d = 1;
      b = 1000, a = 1, e = 500;
      break;
    case 0x4:
    case 0x8: c = 5000, d = -1, b = 1000, a = 1, e = 500; break;
    case 0x100:
    case 0x200: b = 2000, a = 1, e = 600; break;
    case 0x400: b = 3000, a = 1, e = 700; break;
    case 0x800: b = 3000, a = 1, e = 500; break;
    case 0x1000: c = 3000, d = 1, e = 300; break;
    case 0x2000: c = 3000, d = -1, e = 300; break;
    case 0x4000:
      if (category == 0) c = 3000, d = 1, e = 100;
      break;
    case 0x8000:
      if (category == 0) c = 3000, d = -1, e = 100;
      break;
    case 0x10000: b = 7000, a = -1, e = 200; break;
    case 0x20000: b = 10000, a = 1, e = 9000; break;
    case 0x80000:
      if (category == 1) c = 10000, d = 1, e = 9000;
      break;
    case 0x8000000: c = 10000, d = 1, e = 9000; break;
    case 0x10000000: c = 10000, d = -1, e = 9000; break;
    case 0x20000000: c = 3000, d = -1, e = 200; break;
    case 0x40000000: c = 3000, d = 1, e = 200; break;
    case 0x80000000:
      if (category == 0) b = 2000, a = 1, e = 500;
      else c = 10000, d = -1, e = 9000;
      break;
    default: break;
  }
  jolt(FF_JOLT_SIDE, c, d);
  jolt(FF_JOLT_FORE_AFT, b, a);
  ForceEffect& r = gForceEffects[FF_RUMBLE];
  // Rumble adds up over failures until ffResetRumble, unlike the jolts, which are set afresh. From
  // 9800, adding 500 stops at 10000; at that limit further failures leave it as it is. A magnitude
  // of 500 gives a random offset within 150.
  if (e > 0 && r.magnitude < MAX_MAGNITUDE) {
    r.magnitude = std::min(r.magnitude + e, (int32_t)MAX_MAGNITUDE);
    int32_t spread = r.magnitude * 3000 / 10000;
    r.offset = maRandRange(-spread, spread);
    refresh(FF_RUMBLE);
  }
}

// A plain start is enough, as nothing here changes this record after ffInit.
void ffHitJolt() {
  if (gFf.started) start(FF_HIT);
}

void ffBombReleaseJolt(int n) {
  if (!gFf.started) return;
  // The offset grows with n, 1800 for 4, and has to reach an existing object, hence
  // updateAndStart.
  gForceEffects[FF_BOMB].offset = n * 450;
  updateAndStart(FF_BOMB);
}

void ffRocketLaunchJolt(int n) {
  if (!gFf.started) return;
  gForceEffects[FF_ROCKET].offset = n * 300;
  updateAndStart(FF_ROCKET);
}

// The pulse lasts an eighth of a second. The playing test lets callers repeat this during a burst
// without restarting a pulse that is still running.
void ffGunsStart() {
  if (gFf.started && !playing(gForceEffects[FF_GUNS])) start(FF_GUNS);
}

// Works as ffGunsStart does, on a record of its own, so both can play together.
void ffCannonStart() {
  if (gFf.started && !playing(gForceEffects[FF_CANNON])) start(FF_CANNON);
}

void ffGunsStop() {
  if (gFf.started) stopAndRelease(FF_GUNS);
}

void ffCannonStop() {
  if (gFf.started) stopAndRelease(FF_CANNON);
}
