// The mixer's cost for one second of output with all 36 game channels and a
// voice stream playing (resampled, panned, at several volumes), against the
// reference of mixing one channel, in the same run. The counter
// "core_percent" is the share of one core the full mix takes in real time.
#include "platform/os/pf_audio.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

const int kBlock = 1024;  // frames a pull, as the audio device asks

void startSounds(int channels, bool voice) {
  pfAudioSetPulled(1);
  pfAudioOpen();
  PfWaveFormat f{1, 1, 22050, 22050, 1, 8};
  std::vector<uint8_t> pcm(22050);
  for (size_t i = 0; i < pcm.size(); i++) pcm[i] = (uint8_t)(128 + 100 * std::sin(i * 0.05));
  for (int c = 0; c < channels; c++) {
    PfSound s = pfSoundCreate(&f, (uint32_t)pcm.size());
    pfSoundWrite(s, 0, pcm.data(), (uint32_t)pcm.size());
    pfSoundSetFrequency(s, 6000 + 500 * c);
    pfSoundSetVolume(s, -50 * c);
    pfSoundSetPan(s, 200 * c - 3600);
    pfSoundPlay(s, 1);
  }
  if (voice) {
    PfWaveFormat v{1, 1, 8000, 8000, 1, 8};
    PfSound s = pfSoundCreate(&v, 160000);
    pfSoundWrite(s, 0, pcm.data(), (uint32_t)pcm.size());
    pfSoundPlay(s, 1);
  }
}

void mixSeconds(benchmark::State& state, int channels, bool voice) {
  startSounds(channels, voice);
  std::vector<int16_t> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < PF_AUDIO_RATE; done += kBlock) pfAudioPull(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  pfAudioClose();
  int16_t drain[2];
  pfAudioPull(drain, 0);
  // Seconds of output mixed per second of work: its inverse is the core share.
  state.counters["core_percent"] =
      benchmark::Counter((double)state.iterations() / 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixOneSecondOneChannel(benchmark::State& state) { mixSeconds(state, 1, false); }
BENCHMARK(BM_MixOneSecondOneChannel)->Unit(benchmark::kMillisecond);

void BM_MixOneSecond36ChannelsAndVoice(benchmark::State& state) { mixSeconds(state, 36, true); }
BENCHMARK(BM_MixOneSecond36ChannelsAndVoice)->Unit(benchmark::kMillisecond);

}  // namespace
