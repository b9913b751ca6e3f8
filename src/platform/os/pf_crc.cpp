#include "platform/os/pf_crc.h"

#include <zlib.h>

uint32_t pfCrc32(uint32_t crc, const uint8_t* bytes, size_t count) {
  // zlib takes at most a uInt per call.
  while (count > 0) {
    uInt part = count > 0x40000000u ? 0x40000000u : (uInt)count;
    crc = (uint32_t)crc32(crc, bytes, part);
    bytes += part;
    count -= part;
  }
  return crc;
}
