// The mixer, pulled directly: volumes, pans and frequencies measured on what
// it puts out, one-shot and looping play, duplicates, streaming writes and
// the command queue between two threads.
#include "platform/os/pf_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

const double kPi = 3.14159265358979;

// A 16-bit mono sine of the frequency at the rate, full scale / 2.
PfSound makeSine(double hz, uint32_t rate, uint32_t frames) {
  PfWaveFormat f{1, 1, rate, rate * 2, 2, 16};
  PfSound s = pfSoundCreate(&f, frames * 2);
  std::vector<int16_t> pcm(frames);
  for (uint32_t i = 0; i < frames; i++) pcm[i] = (int16_t)(16384 * std::sin(2 * kPi * hz * i / rate));
  pfSoundWrite(s, 0, pcm.data(), frames * 2);
  return s;
}

struct Out {
  std::vector<float> lr;
  double rms(int ch) const {
    double sum = 0;
    size_t n = lr.size() / 2;
    for (size_t i = 0; i < n; i++) sum += (double)lr[2 * i + ch] * lr[2 * i + ch];
    return n ? std::sqrt(sum / n) : 0;
  }
  // Frames from the first that is not silent to the last that is not.
  size_t soundingFrames() const {
    size_t first = SIZE_MAX, last = 0;
    for (size_t i = 0; i < lr.size() / 2; i++)
      if (std::fabs(lr[2 * i]) > 1e-4) {
        first = std::min(first, i);
        last = i;
      }
    return first == SIZE_MAX ? 0 : last - first + 1;
  }
};

Out pull(int frames) {
  Out o;
  o.lr.resize(2 * frames);
  pfAudioPullFloat(o.lr.data(), frames);
  return o;
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    pfAudioSetPulled(1);
    ASSERT_EQ(pfAudioOpen(), 1);
    pull(16);
  }
  void TearDown() override {
    pfAudioClose();
    pull(16);
    pfAudioSetPulled(0);
  }
};

TEST_F(Mixer, VolumeScalesTheOutputByTheDecibelsAsked) {
  const struct {
    int32_t db;
    double ratio;
  } cases[] = {{0, 1.0}, {-600, 0.5012}, {-1000, 0.3162}, {-2000, 0.1}, {-6643, 0.000474}, {-10000, 0.0}};
  PfSound s = makeSine(1000, PF_AUDIO_RATE, PF_AUDIO_RATE);
  pfSoundPlay(s, 1);
  double full = pull(4410).rms(0);
  ASSERT_GT(full, 0.3);
  for (auto c : cases) {
    pfSoundSetVolume(s, c.db);
    double level = pull(4410).rms(0);
    EXPECT_NEAR(level / full, c.ratio, 0.002 + c.ratio * 0.01) << c.db;
  }
}

TEST_F(Mixer, PanQuietensTheOtherSide) {
  const struct {
    int32_t pan;
    double left, right;
  } cases[] = {{0, 1, 1}, {640, 0.4786, 1}, {-640, 1, 0.4786}, {10000, 0, 1}, {-10000, 1, 0}, {20000, 0, 1}};
  PfSound s = makeSine(500, 22050, 22050);
  pfSoundPlay(s, 1);
  double full = pull(4410).rms(0);
  for (auto c : cases) {
    pfSoundSetPan(s, c.pan);
    Out o = pull(4410);
    EXPECT_NEAR(o.rms(0) / full, c.left, 0.01) << c.pan;
    EXPECT_NEAR(o.rms(1) / full, c.right, 0.01) << c.pan;
  }
}

TEST_F(Mixer, HalfTheFrequencyDoublesTheDuration) {
  PfSound s = makeSine(441, 22050, 11025);  // half a second at its own rate
  pfSoundPlay(s, 0);
  size_t own = pull(PF_AUDIO_RATE * 2).soundingFrames();
  EXPECT_NEAR((double)own, (double)PF_AUDIO_RATE / 2.0, 50);
  pfSoundSetFrequency(s, 11025);
  pfSoundSetPosition(s, 0);
  pfSoundPlay(s, 0);
  size_t half = pull(PF_AUDIO_RATE * 2).soundingFrames();
  EXPECT_NEAR((double)half, 2.0 * own, 100);
}

TEST_F(Mixer, FrequencyMovesThePitch) {
  PfSound s = makeSine(1000, 22050, 22050);
  pfSoundSetFrequency(s, 44100);  // twice its rate: 2000 Hz
  pfSoundPlay(s, 1);
  Out o = pull(PF_AUDIO_RATE / 10);
  int crossings = 0;
  for (size_t i = 1; i < o.lr.size() / 2; i++)
    crossings += (o.lr[2 * i - 2] < 0) != (o.lr[2 * i] < 0);
  EXPECT_NEAR(crossings / 2.0 / 0.1, 2000, 30);
}

TEST_F(Mixer, OneShotStopsAtItsEndAtPositionZeroAndALoopGoesOn) {
  PfSound once = makeSine(440, 22050, 2205);
  PfSound loop = makeSine(440, 22050, 2205);
  uint32_t pos = 1;
  pfSoundPlay(once, 0);
  pfSoundPlay(loop, 1);
  EXPECT_EQ(pfSoundStatus(once, &pos), 1) << "a play not yet mixed answers playing";
  pull(PF_AUDIO_RATE / 5);
  EXPECT_EQ(pfSoundStatus(once, &pos), 0);
  EXPECT_EQ(pos, 0u);
  EXPECT_EQ(pfSoundStatus(loop, &pos), 1);
  pfSoundStop(loop);
  EXPECT_EQ(pfSoundStatus(loop, &pos), 0);
  EXPECT_EQ(pull(512).rms(0), 0.0);
}

TEST_F(Mixer, CursorAdvancesAtTheBufferRate) {
  PfWaveFormat f{1, 1, 8000, 8000, 1, 8};
  PfSound s = pfSoundCreate(&f, 16000);
  pfSoundPlay(s, 0);
  pull(PF_AUDIO_RATE / 2);  // half a second: 4000 bytes
  uint32_t pos = 0;
  EXPECT_EQ(pfSoundStatus(s, &pos), 1);
  EXPECT_NEAR((double)pos, 4000, 2);
  pfSoundSetPosition(s, 15000);
  pull(16);
  pfSoundStatus(s, &pos);
  EXPECT_NEAR((double)pos, 15003, 2);
}

TEST_F(Mixer, DuplicatePlaysTheSameDataWithItsOwnControls) {
  PfSound a = makeSine(700, 22050, 22050);
  PfSound b = pfSoundDuplicate(a);
  ASSERT_NE(b, 0);
  pfSoundSetVolume(a, PF_VOLUME_SILENT);
  pfSoundPlay(a, 1);
  pfSoundPlay(b, 1);
  EXPECT_GT(pull(4410).rms(0), 0.3);
  pfSoundRelease(a);
  EXPECT_GT(pull(4410).rms(0), 0.3) << "the duplicate keeps the data alive";
}

TEST_F(Mixer, RefusedFormatsAndBadHandles) {
  const PfWaveFormat bad[] = {{2, 1, 22050, 0, 0, 16}, {1, 3, 22050, 0, 0, 16}, {1, 1, 22050, 0, 0, 12},
                              {1, 1, 50, 0, 0, 8}, {1, 1, 200000, 0, 0, 8}};
  for (const PfWaveFormat& f : bad) EXPECT_EQ(pfSoundCreate(&f, 100), 0);
  EXPECT_EQ(pfSoundCreate(nullptr, 100), 0);
  const PfSound handles[] = {0, -1, PF_SOUND_SLOTS + 1, 7};
  for (PfSound h : handles) {
    EXPECT_EQ(pfSoundPlay(h, 0), 0);
    EXPECT_EQ(pfSoundStatus(h, nullptr), -1);
    EXPECT_EQ(pfSoundWrite(h, 0, "x", 1), 0);
  }
  PfWaveFormat f{1, 1, 8000, 8000, 1, 8};
  PfSound s = pfSoundCreate(&f, 10);
  EXPECT_EQ(pfSoundWrite(s, 10, "x", 1), 0);
  EXPECT_EQ(pfSoundWrite(s, 8, "abcdef", 6), 1) << "cut at the end";
}

TEST_F(Mixer, AllSlotsInUseRefusesTheNext) {
  PfWaveFormat f{1, 1, 8000, 8000, 1, 8};
  std::vector<PfSound> all;
  for (int i = 0; i < PF_SOUND_SLOTS; i++) all.push_back(pfSoundCreate(&f, 4));
  EXPECT_EQ(std::count(all.begin(), all.end(), 0), 0);
  EXPECT_EQ(pfSoundCreate(&f, 4), 0);
  pfSoundRelease(all[5]);
  EXPECT_NE(pfSoundCreate(&f, 4), 0);
}

// The game thread drives buffers while a second thread mixes: every command
// reaches the mixer and nothing is shared without a guard (run under
// ThreadSanitizer too).
TEST_F(Mixer, GameThreadAndMixingThreadShareNoUnguardedWord) {
  std::atomic<bool> done{false};
  std::atomic<long> pulls{0};
  std::thread mixing([&] {
    std::vector<int16_t> out(2 * 256);
    while (!done.load()) {
      pfAudioPull(out.data(), 256);
      pulls++;
    }
  });
  PfWaveFormat f{1, 1, 22050, 44100, 2, 16};
  std::vector<int16_t> pcm(2205, 1000);
  for (int round = 0; round < 300; round++) {
    PfSound s = pfSoundCreate(&f, 4410);
    PfSound d = pfSoundDuplicate(s);
    pfSoundWrite(s, 0, pcm.data(), 4410);
    pfSoundSetVolume(s, -round * 10);
    pfSoundSetPan(d, round);
    pfSoundSetFrequency(s, 8000 + round);
    pfSoundPlay(s, round & 1);
    pfSoundPlay(d, 1);
    uint32_t pos;
    pfSoundStatus(s, &pos);
    pfSoundStop(d);
    pfSoundRelease(d);
    pfSoundRelease(s);
  }
  long before = pulls.load();
  while (pulls.load() < before + 2) std::this_thread::yield();
  done = true;
  mixing.join();
  // Every buffer was released: the mix is silent.
  EXPECT_EQ(pull(256).rms(0), 0.0);
}

// With a system device (SDL's dummy or disk driver) the audio thread pulls
// the mix itself.
TEST(AudioDevice, OpensPullsAndCloses) {
  pfAudioSetPulled(0);
  if (!pfAudioOpen()) GTEST_SKIP() << "no audio driver";
  PfSound s = makeSine(440, 22050, 2205);
  pfSoundPlay(s, 0);
  uint32_t pos = 0;
  // The audio thread mixes it to its end; wait for that without a deadline
  // on its speed (the dummy driver runs at real time).
  while (pfSoundStatus(s, &pos) == 1) std::this_thread::yield();
  EXPECT_EQ(pos, 0u);
  pfAudioClose();
  EXPECT_EQ(pfAudioIsOpen(), 0);
  EXPECT_EQ(pfSoundStatus(s, nullptr), -1);
}

}  // namespace
