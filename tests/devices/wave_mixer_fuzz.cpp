// A loose sound file of any bytes, loaded into a channel by the sound engine
// and played by the mixer: whatever the file's format says (channels, bits,
// rate, a sample block that does not fill its frame), the mix reads only the
// channel's own samples and gives finite output. The first byte says how it
// plays: bit 0 loops it, bits 1-3 pick a playback frequency, bit 7 gives the
// output up and makes it again, so that the channel is rebuilt from the
// image it kept; the rest is the file.
#include "devices/sound_engine.h"
#include "platform/os/pf_audio.h"
#include "platform/os/pf_path.h"
#include "support/fuzz_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

enum { CHANNEL = 4, FRAMES = 256 };
const char kPath[] = "sounds\\GUN.wav";
const int32_t kFrequencies[] = {0, 100, 7, 11025, 22050, 44100, 100000, 250000};

TV_FUZZ_CHECK void checkMix() {
  static float out[2 * FRAMES];
  pfAudioPullFloat(out, FRAMES);
  for (float v : out)
    if (!std::isfinite(v)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (pfAudioSetPulled(1), sdCreateDevice() == 1);
  if (!ready) abort();
  if (size < 1) return 0;
  const uint8_t how = data[0];
  if (pfPutMemoryFile(kPath, data + 1, size - 1) != 0) abort();
  SoundNode& n = gSoundNodes[CHANNEL];
  n.loop = (how & 1) ? -1 : 1;
  if (sdLoadNode(CHANNEL, 0, 1001, kPath) == 0) {
    if (n.sampleBytes <= 0 || n.samplesOffset < 0 || (size_t)n.samplesOffset + (size_t)n.sampleBytes > size - 1)
      abort();
    if (how & 0x80) {
      sdReleaseDevice();
      if (sdRecreateDevice() != 0) abort();
    }
    sdNodeDefaults(CHANNEL);
    n.frequency = kFrequencies[(how >> 1) & 7];
    sdUpdate(CHANNEL);
    sdPlay(CHANNEL);
    checkMix();
    sdIsPlaying(CHANNEL);
  }
  sdFreeNode(CHANNEL);
  pfRemoveMemoryFile(kPath);
  return 0;
}
