// The CRC-32 of the checksum family: the same values as zlib's for every
// length around the four-byte steps, at every alignment, and when a buffer
// is taken in pieces.
#include "platform/os/pf_crc.h"
#include "platform/os/pf_rand.h"

#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>

namespace {

std::vector<uint8_t> noise(size_t n) {
  std::vector<uint8_t> v(n);
  pfSrand(7);
  for (uint8_t& b : v) b = (uint8_t)pfRand();
  return v;
}

uint32_t zlibCrc(uint32_t crc, const uint8_t* p, size_t n) { return (uint32_t)crc32(crc, p, (uInt)n); }

TEST(PfCrc32, MatchesZlibAtEveryLengthAndAlignment) {
  const std::vector<uint8_t> bytes = noise(300);
  for (size_t offset = 0; offset < 4; offset++)
    for (size_t n = 0; n + offset <= 70; n++)
      EXPECT_EQ(pfCrc32(0, bytes.data() + offset, n), zlibCrc(0, bytes.data() + offset, n))
          << "offset " << offset << " length " << n;
  EXPECT_EQ(pfCrc32(0, bytes.data(), bytes.size()), zlibCrc(0, bytes.data(), bytes.size()));
  const std::vector<uint8_t> ones(37, 0xFF), zeros(37, 0);
  EXPECT_EQ(pfCrc32(0, ones.data(), ones.size()), zlibCrc(0, ones.data(), ones.size()));
  EXPECT_EQ(pfCrc32(0, zeros.data(), zeros.size()), zlibCrc(0, zeros.data(), zeros.size()));
}

TEST(PfCrc32, ContinuesAcrossPieces) {
  const std::vector<uint8_t> bytes = noise(1000);
  const uint32_t whole = pfCrc32(0, bytes.data(), bytes.size());
  for (size_t cut : {1u, 3u, 4u, 5u, 499u, 999u}) {
    uint32_t crc = pfCrc32(0, bytes.data(), cut);
    EXPECT_EQ(pfCrc32(crc, bytes.data() + cut, bytes.size() - cut), whole) << "cut at " << cut;
  }
  EXPECT_EQ(pfCrc32(0x12345678u, nullptr, 0), 0x12345678u);  // nothing taken: unchanged
}

}  // namespace
