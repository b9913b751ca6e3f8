// The per-frame sound step, and the events that feed it: hit queues, the
// flak and explosion rotors, engines, wind and belly scrape.
#include <algorithm>
#include <cmath>

#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "devices/sound_channels.h"
#include "devices/sound_engine.h"
#include "devices/sound_inputs.h"
#include "devices/voice.h"
#include "devices/voice_playback.h"
#include "core/clock.h"
#include "core/matab.h"
#include "core/steplog.h"

namespace {

enum { HIT_KINDS = 3, HIT_QUEUE_MAX = 60, ROTOR = 3, MIN_ENGINE_HZ = 6000 };

const int kHitChannel[HIT_KINDS] = {SC_PING, SC_PING2, SC_PING3};

struct EngineCache {
  int32_t running;  // -1 after a reset
  int32_t level;    // -1 after a reset
  int32_t load;
};

struct StepState {
  int32_t hits[HIT_KINDS];
  int32_t flakRotor, explosionRotor;
  // Set by sdEnginesStop and consumed by the next engineUpdate, which then forgets what it last
  // applied.
  int32_t engineReset;
  EngineCache engines[4];
  double lastFuel;
  int32_t lastWind;
};
StepState gStep;

// A cached running of -1 matches neither 0 nor 1, so the next step treats every engine's switch as
// changed and starts or stops its channel afresh.
void resetEngineCaches() {
  for (EngineCache& e : gStep.engines) e = EngineCache{-1, -1, 0};
  gStep.lastFuel = 0;
  gStep.lastWind = 0;
}

// Takes three neighbouring channels in turn, so up to three bursts can overlap; a fourth cuts off
// the oldest.
void playRotor(int32_t* rotor, int first, const int32_t position[3]) {
  if (!gSoundOn) return;
  int ch = first + *rotor;
  if (sdIsPlaying(ch)) sdStop(ch);
  sdPlayAt(position, ch);
  *rotor = (*rotor + 1) % ROTOR;
}

int32_t engineLoad(const SoundFlightInputs& in, int i) {
  // The floor of 200 keeps the division below away from zero when an engine gives no power.
  double p = std::max(in.power[i], 200.0);
  double share = std::max(in.airframeLoad / in.engineCount, 0.0);
  int32_t degrees = in.pitch / 182;
  // Pitch / 182 is whole degrees. An airframe load of 1600 on two engines of power 200 gives 45 *
  // sqrt(800 / 200) + 100 = 190, and a pitch of 5460 (30 degrees) takes off 3, leaving 187.
  int32_t load = (int32_t)(45 * std::sqrt(share / p) + 100) - degrees / 10;
  return std::clamp(load, 70, 200);
}

int32_t engineFrequency(int32_t level, int32_t load, int i) {
  // Level 100 at load 100 gives 22050 Hz. The ceiling of load * 260 only bites above level 124,
  // and the 300 Hz per engine index keeps engines at equal settings apart in pitch.
  int32_t f = (int32_t)((6000 + 160.5 * level) * load / 100);
  f = std::min(std::max(f, (int32_t)MIN_ENGINE_HZ), load * 260);
  return f + 300 * i;
}

void enginePosition(const SoundFlightInputs& in, int i, int32_t out[3]) {
  for (int k = 0; k < 3; k++) out[k] = in.enginePosition[i][k] + (in.bailedOut ? in.chuteOffset[k] : 0);
}

void windStep(int32_t windLevel) {
  int32_t w = std::clamp(windLevel / 5, 0, 100);
  SoundNode& n = gSoundNodes[SC_WIND];
  // Small changes are ignored: the level must move more than 5 from the last one applied. Level
  // 250 gives w = 50, so a base volume of 80 becomes 40 + 40 = 80, at 14025 Hz. Exactly 10 neither
  // updates nor stops the sound.
  if (windLevel > 10 && std::abs(windLevel - gStep.lastWind) > 5) {
    n.volume = w * n.baseVolume / 100 + (n.baseVolume > 10 ? 40 : 0);
    if (sdIsPlaying(SC_WIND)) sdUpdate(SC_WIND);
    else sdPlay(SC_WIND);
    int32_t hz = (int32_t)(6000 + 160.5 * w);
    sdSetFrequency(SC_WIND, hz);
    n.frequency = hz;
    gStep.lastWind = windLevel;
  } else if (windLevel < 10 && sdIsPlaying(SC_WIND)) {
    sdStop(SC_WIND);
  }
}

void engineUpdate(const SoundFlightInputs& in) {
  if (gStep.engineReset) {
    resetEngineCaches();
    gStep.engineReset = 0;
  }
  if (in.flightEnded) return;
  int count = std::clamp(in.engineCount, 1, 4);
  int32_t load[4];
  for (int i = 0; i < count; i++) load[i] = engineLoad(in, i);
  // Both flags mark a crossing since the previous step, so they act once: with a threshold of 10,
  // going from 8 to 12 is fuelBack and from 12 to 9 is fuelGone.
  bool fuelBack = gStep.lastFuel < in.fuelThreshold && in.fuel > in.fuelThreshold;
  bool fuelGone = gStep.lastFuel > in.fuelThreshold && in.fuel <= in.fuelThreshold;
  for (int i = 0; i < count; i++) {
    if (!in.running[i]) continue;
    int32_t pos[3];
    enginePosition(in, i, pos);
    if (fuelBack) {
      int32_t hz = engineFrequency(in.level[i], load[i], i);
      sdSetFrequency(SC_ENGINE1 + i, hz);
      gSoundNodes[SC_ENGINE1 + i].frequency = hz;
      sdPlayAt(pos, SC_ENGINE1 + i);
    } else if (fuelGone) {
      sdStop(SC_ENGINE1 + i);
    }
  }
  // Stored only after both crossing tests have used the old value.
  gStep.lastFuel = in.fuel;
  for (int i = 0; i < count; i++) {
    EngineCache& c = gStep.engines[i];
    int ch = SC_ENGINE1 + i;
    int32_t pos[3];
    enginePosition(in, i, pos);
    int32_t running = in.running[i] != 0;
    if (running != c.running) {
      // An engine switched on without fuel is still cached as running; the fuelBack branch starts
      // its sound later.
      if (running && in.fuel > in.fuelThreshold) sdPlayAt(pos, ch);
      else sdStop(ch);
      c.running = running;
    }
    // Frequency and pan are touched only when level or load differs from the last step.
    if (in.level[i] != c.level || load[i] != c.load) {
      int32_t hz = engineFrequency(in.level[i], load[i], i);
      sdSetFrequency(ch, hz);
      sdSetPan(pos, ch);
      gSoundNodes[ch].frequency = hz;
      c.level = in.level[i];
    }
  }
  for (int i = 0; i < count; i++) gStep.engines[i].load = load[i];
  windStep(in.windLevel);
  int32_t s = std::clamp(in.scrapeLevel / 5, 0, 100);
  // Only adjusts a scrape that is already sounding; starting it is left to sdBellyScrapeStart.
  if (sdIsPlaying(SC_SCRAPE)) {
    if (in.scrapeLevel >= 1 && !in.bailedOut) {
      int32_t hz = (int32_t)(6000 + 160.5 * s);
      sdSetFrequency(SC_SCRAPE, hz);
      gSoundNodes[SC_SCRAPE].frequency = hz;
    } else {
      sdStop(SC_SCRAPE);
    }
  }
}

// Plays at most one waiting hit of each kind per step, so a burst is spread over several frames,
// with position and volume varied at random around 80 percent of the base.
void playHits() {
  for (int k = 0; k < HIT_KINDS; k++) {
    if (!gStep.hits[k]) continue;
    int32_t pos[3] = {maRandRange(-10, 10), maRandRange(-10, 10), maRandRange(-10, 10)};
    gStep.hits[k]--;
    int ch = kHitChannel[k];
    if (sdIsPlaying(ch)) sdStop(ch);
    SoundNode& n = gSoundNodes[ch];
    n.volume = (80 + maRandRange(-20, 20)) * n.baseVolume / 100;
    sdPlayAt(pos, ch);
    ffHitJolt();
  }
}

}  // namespace

void sdFrame() {
  ssLogStep("sdFrame");
  sdVoiceFrame();
  SoundFlightInputs in;
  sdReadFlightInputs(&in);
  if (in.flying) {
    if (gSoundOn) engineUpdate(in);
    // While ticks10 is 0 the hits stay queued; outside flight they are dropped instead.
    if (gSoundOn && gClock.ticks10 > 0) playHits();
  } else {
    sdClearHits();
  }
  // Runs in and out of flight and with sound off, since captured speech still has to be sent.
  vxSendFrame(gClock.nowMs);
}

void sdQueueHit(int kind) {
  if (!gSoundOn || kind < 0 || kind >= HIT_KINDS) return;
  gStep.hits[kind] = std::min(gStep.hits[kind] + 1, (int32_t)HIT_QUEUE_MAX);
}

void sdClearHits() {
  for (int32_t& h : gStep.hits) h = 0;
}

// The three hit channels are diverted to the queue, so they sound from sdFrame rather than at
// once.
void sdPlayIndex(int ch) {
  if (!gSoundOn) return;
  for (int k = 0; k < HIT_KINDS; k++)
    if (ch == kHitChannel[k]) return sdQueueHit(k);
  sdPlayNode(ch);
}

void sdPlayFlakAt(const int32_t position[3]) { playRotor(&gStep.flakRotor, SC_FLAK1, position); }
void sdPlayExplosionAt(const int32_t position[3]) { playRotor(&gStep.explosionRotor, SC_EXP1, position); }

void sdEnginesStop() {
  if (!gSoundOn) return;
  // Relies on the four engine channels being numbered consecutively.
  for (int ch = SC_ENGINE1; ch <= SC_ENGINE4; ch++)
    if (sdIsPlaying(ch)) sdStop(ch);
  gStep.engineReset = 1;
}

void sdWindLevel(int level) {
  if (gSoundOn) windStep(level);
}

void sdBellyScrapeLevel(int level) {
  if (!gSoundOn) return;
  sdBellyScrapeStart();
  int32_t hz = (int32_t)(6000 + 160.5 * level);
  sdSetFrequency(SC_SCRAPE, hz);
}
