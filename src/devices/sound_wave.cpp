/*
 * Checks a RIFF/WAVE image in memory and walks its chunks; the results point into the caller's
 * image, which must outlive them.
 */
#include "devices/sound_wave.h"

#include <cstring>

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

}  // namespace

int sdParseWave(const uint8_t* image, uint32_t size, const uint8_t** format, const uint8_t** samples,
                uint32_t* length) {
  *format = nullptr;
  *samples = nullptr;
  *length = 0;
  if (!image || size < 12 || memcmp(image, "RIFF", 4) || memcmp(image + 8, "WAVE", 4)) return 0;
  // 64-bit sums, so a length near the 32-bit limit cannot wrap past the bounds checks.
  uint64_t end = 8 + (uint64_t)le32(image + 4);
  if (end > size) return 0;  // the RIFF size claims more than there is
  const uint8_t* fmt = nullptr;
  const uint8_t* data = nullptr;
  uint32_t dataLength = 0;
  for (uint64_t at = 12; at + 8 <= end;) {
    const uint8_t* chunk = image + at;
    uint64_t len = le32(chunk + 4);
    if (at + 8 + len > end) return 0;  // a chunk runs past the end
    if (!memcmp(chunk, "fmt ", 4)) {
      if (len < 14) return 0;
      fmt = chunk + 8;
    } else if (!memcmp(chunk, "data", 4)) {
      data = chunk + 8;
      dataLength = (uint32_t)len;
    }
    // Chunks start on even offsets: a length of 5 advances 8 + 5 + 1 = 14 bytes.
    at += 8 + len + (len & 1);
  }
  if (!fmt || !data) return 0;
  *format = fmt;
  *samples = data;
  *length = dataLength;
  return 1;
}
