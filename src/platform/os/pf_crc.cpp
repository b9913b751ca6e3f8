#include "platform/os/pf_crc.h"

#include <array>

namespace {

// Four tables, each entry the CRC of a byte followed by 0..3 zero bytes, so
// the loop takes four bytes a step.
constexpr std::array<std::array<uint32_t, 256>, 4> makeTables() {
  std::array<std::array<uint32_t, 256>, 4> t{};
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; n++)
    for (int k = 1; k < 4; k++) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

constexpr auto kTables = makeTables();

}  // namespace

uint32_t pfCrc32(uint32_t crc, const uint8_t* bytes, size_t count) {
  uint32_t c = ~crc;
  for (; count >= 4; bytes += 4, count -= 4) {
    c ^= (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
    c = kTables[3][c & 0xFF] ^ kTables[2][(c >> 8) & 0xFF] ^ kTables[1][(c >> 16) & 0xFF] ^ kTables[0][c >> 24];
  }
  for (; count > 0; bytes++, count--) c = kTables[0][(c ^ *bytes) & 0xFF] ^ (c >> 8);
  return ~c;
}
