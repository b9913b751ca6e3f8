// Any bytes given as a WAVE image: found chunks lie within the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "devices/sound_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t *format, *samples;
  uint32_t length;
  if (sdParseWave(data, (uint32_t)size, &format, &samples, &length)) {
    if (format < data || format + 14 > data + size) abort();
    if (samples < data || samples + length > data + size) abort();
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; i++) sum += samples[i];
    if (sum == 0xFFFFFFFF) abort();  // reads every sample; never true
  }
  return 0;
}
