/*
 * Runs the sound engine without a sound card's timing: the mixer is switched to being pulled, so
 * output exists just as far as a test asks for it. SetUp puts the libraries in place, then the
 * clock and the engine, and TearDown undoes this. Tests pull stretches of output and measure their
 * loudness, pitch or length.
 */
#include "sound_fixture.h"

#include <cmath>

#include "devices/sound.h"
#include "devices/sound_engine.h"
#include "devices/sound_inputs.h"
#include "platform/os/pf_audio.h"
#include "core/clock.h"

double Mixed::rms(int ch) const {
  double sum = 0;
  for (int i = 0; i < frames(); i++) sum += (double)lr[2 * i + ch] * lr[2 * i + ch];
  return frames() ? std::sqrt(sum / frames()) : 0;
}

double Mixed::powerAt(double hz) const {
  // Goertzel over the left channel.
  int n = frames();
  double w = 2 * M_PI * hz / (double)PF_AUDIO_RATE, c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (int i = 0; i < n; i++) {
    double s0 = lr[2 * i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  // Dividing by n twice makes stretches of different length comparable: a steady tone of amplitude
  // A gives about A x A / 4. An empty stretch gives 0.
  return n ? (s1 * s1 + s2 * s2 - c * s1 * s2) / n / n : 0;
}

double Mixed::dominant(double lo, double hi) const {
  double best = 0, bestHz = 0;
  for (double hz = lo; hz <= hi; hz += 1) {
    double power = powerAt(hz);
    if (power > best) best = power, bestHz = hz;
  }
  return bestHz;
}

int Mixed::soundingFrames() const {
  int first = -1, last = -1;
  for (int i = 0; i < frames(); i++)
    if (std::fabs(lr[2 * i]) > 2e-3) {
      if (first < 0) first = i;
      last = i;
    }
  return first < 0 ? 0 : last - first + 1;
}

Mixed pullMixed(int frames) {
  Mixed m;
  m.lr.resize(2 * (size_t)frames);
  pfAudioPullFloat(m.lr.data(), frames);
  return m;
}

int seconds(double s) { return (int)(s * (double)PF_AUDIO_RATE); }

void SoundSession::copyLibraries() {
  std::filesystem::create_directories("sounds");
  for (const auto& e : std::filesystem::directory_iterator(std::string(TV_GAME_DIR) + "/sounds"))
    std::filesystem::copy_file(e.path(), std::filesystem::path("sounds") / e.path().filename());
}

void SoundSession::SetUp() {
  // The libraries must be there before sdInit, which loads the channels' sounds from them.
  copyLibraries();
  pfAudioSetPulled(1);
  sdSetFlightInputSource(nullptr);
  gClock = FrameClock{};
  ASSERT_NE(sdInit(), 0);
  ASSERT_EQ(gSoundOn, 1);
  pullMixed(16);
}

void SoundSession::TearDown() {
  sdShutdown();
  sdSetFlightInputSource(nullptr);
  pullMixed(16);
  pfAudioSetPulled(0);
}
