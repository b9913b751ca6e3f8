/*
 * Builds sounds as float samples from sines, decaying noise and simple filters, and packs samples
 * into WAVE bytes. synthSound looks the name up in make, which calls a generator function with
 * fixed numbers; normalise then brings the result to a common peak, so the generators need not
 * care how large their sums get. Randomness comes from a Noise object local to one generator call
 * and started from a fixed seed, so no state passes between sounds and their order does not
 * matter.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const double kPi = 3.14159265358979323846;

// A small deterministic noise source.
struct Noise {
  uint32_t state;
  // The product wraps modulo 2^32 and spreads the small seeds used below far apart.
  explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
  float next() {
    state = state * 1664525u + 1013904223u;
    // Uses bits 8 to 23, since the lowest bits of such a generator repeat soonest; 0 gives -1 and
    // 65535 just under 1.
    return (float)((state >> 8) & 0xFFFF) / 32768.0f - 1.0f;
  }
};

// The sample count is cut to a whole number: 0.35 s gives 7717, not 7717.5.
std::vector<float> silence(double seconds) { return std::vector<float>((size_t)(seconds * kSoundRate), 0.0f); }

// A looping engine: frames is a whole number of cycles of the fundamental,
// with harmonics of the given weights and a firing pulse per cycle.
std::vector<float> engine(double fundamental, const std::vector<double>& harmonics, double pulse, uint32_t seed) {
  // About half a second of whole cycles: 60 Hz gives 30 cycles and 30 * 22050 / 60 = 11025
  // samples.
  int cycles = (int)std::lround(fundamental * 0.5);
  size_t n = (size_t)std::lround(cycles * kSoundRate / fundamental);
  std::vector<float> s(n);
  Noise noise(seed);
  for (size_t i = 0; i < n; i++) {
    // Phase comes from i / n, not from the frequency, so the harmonics close the loop even where n
    // had to be rounded.
    double phase = 2 * kPi * cycles * (double)i / n;
    double v = 0;
    for (size_t h = 0; h < harmonics.size(); h++) v += harmonics[h] * std::sin((h + 1) * phase);
    // Position within the cycle, 0 to 1. The noise pulse starts at full weight and is down to
    // exp(-6), about 0.0025, halfway through.
    double within = std::fmod((double)i * cycles / n, 1.0);
    v += pulse * std::exp(-within * 12) * noise.next();
    s[i] = (float)v;
  }
  return s;
}

// Bursts of noise at a rate, each decaying; loops when the length holds a
// whole number of bursts.
std::vector<float> bursts(double perSecond, double seconds, double decay, double tone, uint32_t seed) {
  std::vector<float> s = silence(seconds);
  Noise noise(seed);
  double period = kSoundRate / perSecond;
  for (size_t i = 0; i < s.size(); i++) {
    // The period may be fractional (22050 / 12 = 1837.5 samples), so fmod works on doubles. The
    // sine below runs on i and does not restart with the burst.
    double t = std::fmod((double)i, period) / kSoundRate;
    double env = std::exp(-t * decay);
    s[i] = (float)(env * (0.7 * noise.next() + 0.3 * std::sin(2 * kPi * tone * i / kSoundRate)));
  }
  return s;
}

std::vector<float> explosion(double seconds, double decay, double rumble, uint32_t seed) {
  std::vector<float> s = silence(seconds);
  Noise noise(seed);
  float low = 0;
  for (size_t i = 0; i < s.size(); i++) {
    double t = (double)i / kSoundRate;
    // A one-pole low-pass: low moves 5% of the way to a new noise value. This line and the next
    // both draw from noise, so swapping them changes the sound.
    low += 0.05f * (noise.next() - low);
    s[i] = (float)(std::exp(-t * decay) * (0.5 * noise.next() + 2.5 * low + 0.3 * std::sin(2 * kPi * rumble * t)));
  }
  return s;
}

std::vector<float> tone(double hz, double seconds, double decay, bool square) {
  std::vector<float> s = silence(seconds);
  for (size_t i = 0; i < s.size(); i++) {
    double t = (double)i / kSoundRate;
    double v = std::sin(2 * kPi * hz * t);
    if (square) v = v >= 0 ? 0.8 : -0.8;
    s[i] = (float)(v * std::exp(-t * decay));
  }
  return s;
}

// Filtered noise, a loop of whole seconds fractions: wind, scrape, rolling.
std::vector<float> hiss(double seconds, double smooth, double wobble, uint32_t seed) {
  std::vector<float> s = silence(seconds);
  Noise noise(seed);
  float y = 0;
  for (size_t i = 0; i < s.size(); i++) {
    // A small smooth follows the noise slowly and sounds dull (0.04 for GROLL); a large one lets
    // most of it through (0.9 for SCRAPE).
    y += (float)smooth * (noise.next() - y);
    double t = (double)i / kSoundRate;
    // The gain swings twice over the length, between 1 - wobble and 1 + wobble, and ends where it
    // began.
    s[i] = (float)(y * (1 + wobble * std::sin(2 * kPi * 2 * t / seconds)));
  }
  return s;
}

// A motor whining while it runs: gear and flaps.
std::vector<float> motor(double hz, double seconds, uint32_t seed) {
  std::vector<float> s = silence(seconds);
  Noise noise(seed);
  for (size_t i = 0; i < s.size(); i++) {
    double t = (double)i / kSoundRate;
    // Ramps of 1/20 s at both ends avoid clicks; a 0.3 s sound holds full level for 0.2 s.
    double env = std::min(1.0, t * 20) * std::min(1.0, (seconds - t) * 20);
    s[i] = (float)(env * (0.6 * std::sin(2 * kPi * hz * t) + 0.25 * std::sin(4 * kPi * hz * t) + 0.1 * noise.next()));
  }
  return s;
}

void normalise(std::vector<float>& s, float peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::fabs(v));
  // Empty or silent input is left alone, which avoids a division by zero.
  if (top > 0)
    for (float& v : s) v *= peak / top;
}

// A new name belongs both here and in synthNames: a listed name without a branch here would end a
// run over all names with an error.
std::vector<float> make(const std::string& n) {
  if (n == "ENGINE") return engine(60, {1.0, 0.6, 0.35, 0.2}, 0.3, 1);
  if (n == "INLINE1") return engine(72, {1.0, 0.7, 0.3, 0.25, 0.1}, 0.2, 2);
  if (n == "INLINE2") return engine(80, {1.0, 0.5, 0.45, 0.2, 0.15}, 0.25, 3);
  if (n == "INLINE3") return engine(90, {1.0, 0.6, 0.3, 0.3}, 0.2, 4);
  if (n == "RADIAL1") return engine(50, {1.0, 0.8, 0.5, 0.3, 0.2, 0.1}, 0.4, 5);
  if (n == "RADIAL2") return engine(46, {1.0, 0.9, 0.6, 0.3}, 0.45, 6);
  if (n == "RADIAL3") return engine(56, {1.0, 0.7, 0.6, 0.4}, 0.4, 7);
  if (n == "ROTARY") return engine(40, {1.0, 0.3, 0.5, 0.1}, 0.6, 8);
  if (n == "JETENG") return hiss(0.5, 0.5, 0.1, 9);
  if (n == "START") return engine(20, {1.0, 0.4}, 0.8, 10);
  if (n == "GUN" || n == "30CAL1" || n == "30CAL2") return bursts(n == "30CAL2" ? 15 : 12, 0.5, 60, 900, 11);
  if (n == "50CAL1" || n == "50CAL2") return bursts(10, 0.5, 45, 600, 12);
  if (n == "CANNON" || n == "20MM1" || n == "20MM2") return bursts(6, 0.5, 25, 300, 13);
  if (n == "30MM" || n == "30MM2") return bursts(4, 0.5, 18, 200, 14);
  if (n == "ORD") return explosion(0.3, 15, 120, 15);
  if (n == "EXP1") return explosion(1.0, 4, 50, 16);
  if (n == "EXP2") return explosion(1.0, 3, 40, 17);
  if (n == "EXP3") return explosion(1.2, 2.5, 35, 18);
  if (n == "SECOND") return explosion(0.8, 5, 60, 19);
  if (n == "FLAK1") return explosion(0.6, 7, 80, 20);
  if (n == "FLAK2") return explosion(0.6, 6, 70, 21);
  if (n == "FLAK3") return explosion(0.6, 8, 90, 22);
  if (n == "DEATH") return explosion(1.5, 2, 30, 23);
  if (n == "BOMB") return motor(350, 0.3, 24);
  if (n == "ROCKET") return hiss(0.6, 0.7, 0.5, 25);
  if (n == "GEAR") return motor(220, 0.8, 26);
  if (n == "FLAPS") return motor(300, 0.5, 27);
  if (n == "BAYOPEN") return motor(180, 0.7, 28);
  if (n == "TURRENT") return motor(260, 0.5, 29);
  if (n == "PING") return tone(1800, 0.15, 30, false);
  if (n == "PING2") return tone(1400, 0.15, 30, false);
  if (n == "PING3") return tone(1100, 0.15, 30, false);
  if (n == "STALL") return tone(400, 0.5, 0, true);
  if (n == "GEXCEED") return tone(700, 0.4, 2, true);
  if (n == "OVRSPD") return tone(900, 0.5, 0, true);
  if (n == "BAIL") return hiss(0.8, 0.3, 0.8, 31);
  if (n == "SCREECH") return bursts(3, 0.35, 8, 1500, 32);
  if (n == "SCRAPE") return hiss(0.5, 0.9, 0.3, 33);
  if (n == "DAMAGE") return explosion(0.25, 20, 200, 34);
  if (n == "WIND") return hiss(1.0, 0.08, 0.2, 35);
  if (n == "GROLL") return hiss(0.5, 0.04, 0.5, 36);
  if (n == "AIRVENT") return hiss(0.5, 0.2, 0.1, 37);
  if (n == "WATRDUMP") return hiss(0.5, 0.15, 0.6, 38);
  if (n == "SPLASH") return hiss(0.6, 0.3, 0.9, 39);
  if (n == "CLICK") return tone(2500, 0.03, 150, true);
  return {};
}

}  // namespace

const std::vector<std::string>& synthNames() {
  static const std::vector<std::string> names = {
      "ENGINE", "GUN",     "CANNON",  "ORD",     "EXP1",    "EXP2",    "EXP3",    "SECOND",
      "BOMB",   "ROCKET",  "GEAR",    "PING",    "STALL",   "DEATH",   "BAIL",    "SCREECH",
      "SCRAPE", "DAMAGE",  "WIND",    "BAYOPEN", "TURRENT", "FLAK1",   "FLAK2",   "FLAK3",
      "START",  "PING2",   "PING3",   "FLAPS",   "GEXCEED", "OVRSPD",  "INLINE1", "INLINE2",
      "INLINE3", "RADIAL1", "RADIAL2", "RADIAL3", "JETENG",  "30CAL1",  "30CAL2",  "50CAL1",
      "50CAL2", "20MM1",   "20MM2",   "30MM",    "30MM2",   "GROLL",   "AIRVENT", "WATRDUMP",
      "ROTARY", "SPLASH",  "CLICK"};
  return names;
}

std::vector<float> synthSound(const std::string& name) {
  std::vector<float> s = make(name);
  // A peak of 0.9 becomes 114 steps either side of 128 in waveImage, so the clamp there does not
  // cut these sounds.
  normalise(s, 0.9f);
  return s;
}

std::vector<uint8_t> waveImage(const std::vector<float>& samples) {
  uint32_t n = (uint32_t)samples.size();
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; k++) out.push_back((uint8_t)(v >> (8 * k)));
  };
  auto put16 = [&](uint16_t v) {
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size covers what follows this field, pad byte included: 11025 samples give 36 + 11025
  // + 1 = 11062.
  put32(4 + 8 + 16 + 8 + n + (n & 1));
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(kSoundRate);
  // Bytes per second, equal to the sample rate because one mono 8-bit frame is one byte.
  put32(kSoundRate);
  put16(1);
  put16(8);
  tag("data");
  put32(n);
  // 8-bit WAVE samples are unsigned with silence at 128: -1 becomes 1 and 1 becomes 255.
  for (float v : samples) out.push_back((uint8_t)std::clamp((int)std::lround(v * 127.0f) + 128, 0, 255));
  // RIFF chunks are padded to an even length; the data size above leaves the pad byte out.
  if (n & 1) out.push_back(128);
  return out;
}
