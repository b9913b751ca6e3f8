// WAVE images: the format and the samples are found only when every size
// the image claims lies within it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devices/sound_wave.h"

namespace {

// WAVE images are built in memory chunk by chunk, with claimed sizes that may differ from the
// bytes present, and given to sdParseWave(). A test image starts with riff(), gets its chunks, and
// is finished by close(), which fills in the overall size; whatever is appended after that lies
// outside the RIFF. parse() turns the pointers that come back into offsets, so that expected
// results can be written as plain numbers.
typedef std::vector<uint8_t> Bytes;

void put32(Bytes& b, uint32_t v) {
  for (int k = 0; k < 4; k++) b.push_back((uint8_t)(v >> (8 * k)));
}
// The claimed size goes into the header while the actual one decides how many bytes follow, which
// lets a test lie about a length. An odd number of bytes gets a pad byte that the claim does not
// count, as RIFF requires. The tag must have four characters.
void chunk(Bytes& b, const char* tag, uint32_t claimed, size_t actual, uint8_t fill = 1) {
  b.insert(b.end(), tag, tag + 4);
  put32(b, claimed);
  b.insert(b.end(), actual, fill);
  if (actual & 1) b.push_back(0);
}
// A RIFF header whose size is fixed afterwards (or claimed as given).
Bytes riff() {
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  return b;
}
void close(Bytes& b, int64_t riffSize = -1) {
  // The size leaves out the 8 bytes of the tag and of the field itself. The parameter is 64 bits
  // wide so that a claim of 0xFFFFFFFF stays distinct from the default -1.
  uint32_t v = riffSize < 0 ? (uint32_t)(b.size() - 8) : (uint32_t)riffSize;
  memcpy(&b[4], &v, 4);
}

struct Result {
  int found;
  long formatAt, samplesAt;
  uint32_t length;
};
Result parse(const Bytes& b) {
  const uint8_t *f, *s;
  uint32_t n;
  int ok = sdParseWave(b.data(), (uint32_t)b.size(), &f, &s, &n);
  // A null pointer becomes -1. The three outputs are not initialised here, so the parser has to
  // set them even when it refuses the image.
  return {ok, f ? f - b.data() : -1, s ? s - b.data() : -1, n};
}

TEST(ParseWave, FindsFormatAndSamples) {
  // The offsets follow from a 12-byte header and 8 bytes before a chunk's contents. With a LIST
  // chunk of 3 bytes and its pad, the format lies at 12 + 8 + 4 + 8 = 32 and the samples at 32 +
  // 14 + 8 = 54.
  const struct {
    const char* what;
    Bytes image;
    Result want;
  } cases[] = {
      {"plain", [] { Bytes b = riff(); chunk(b, "fmt ", 16, 16); chunk(b, "data", 10, 10); close(b); return b; }(),
       {1, 20, 44, 10}},
      {"odd chunk padded, other chunks skipped",
       [] { Bytes b = riff(); chunk(b, "LIST", 3, 3); chunk(b, "fmt ", 14, 14); chunk(b, "data", 5, 5); close(b); return b; }(),
       {1, 32, 54, 5}},
      {"the last data chunk wins",
       [] { Bytes b = riff(); chunk(b, "fmt ", 16, 16); chunk(b, "data", 4, 4); chunk(b, "data", 6, 6); close(b); return b; }(),
       {1, 20, 56, 6}},
      {"bytes after the RIFF end are ignored",
       [] { Bytes b = riff(); chunk(b, "fmt ", 16, 16); chunk(b, "data", 4, 4); close(b); chunk(b, "data", 8, 8); return b; }(),
       {1, 20, 44, 4}},
  };
  for (const auto& c : cases) {
    Result r = parse(c.image);
    EXPECT_EQ(r.found, c.want.found) << c.what;
    EXPECT_EQ(r.formatAt, c.want.formatAt) << c.what;
    EXPECT_EQ(r.samplesAt, c.want.samplesAt) << c.what;
    EXPECT_EQ(r.length, c.want.length) << c.what;
  }
}

TEST(ParseWave, RefusesTruncatedAndLyingImages) {
  // The huge claims probe the bounds arithmetic: samples at offset 44 with length 0xFFFFFFFF would
  // end at 43 if added in 32 bits, seemingly inside the 48-byte image.
  const struct {
    const char* what;
    Bytes image;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", [] { Bytes b = riff(); b[0] = 'X'; chunk(b, "fmt ", 16, 16); chunk(b, "data", 4, 4); close(b); return b; }()},
      {"not WAVE", [] { Bytes b = riff(); b[8] = 'A'; chunk(b, "fmt ", 16, 16); chunk(b, "data", 4, 4); close(b); return b; }()},
      {"format of 12 bytes", [] { Bytes b = riff(); chunk(b, "fmt ", 12, 12); chunk(b, "data", 4, 4); close(b); return b; }()},
      {"no data", [] { Bytes b = riff(); chunk(b, "fmt ", 16, 16); close(b); return b; }()},
      {"no format", [] { Bytes b = riff(); chunk(b, "data", 4, 4); close(b); return b; }()},
      {"RIFF size past the image", [] { Bytes b = riff(); chunk(b, "fmt ", 16, 16); chunk(b, "data", 4, 4); close(b, 1000); return b; }()},
      {"RIFF size of 0xFFFFFFFF", [] { Bytes b = riff(); chunk(b, "fmt ", 16, 16); chunk(b, "data", 4, 4); close(b, 0xFFFFFFFF); return b; }()},
      {"data longer than the image", [] { Bytes b = riff(); chunk(b, "fmt ", 16, 16); chunk(b, "data", 5000, 4); close(b); return b; }()},
      {"data length 0xFFFFFFFF", [] { Bytes b = riff(); chunk(b, "fmt ", 16, 16); chunk(b, "data", 0xFFFFFFFF, 4); close(b); return b; }()},
      {"format longer than the RIFF", [] { Bytes b = riff(); chunk(b, "fmt ", 0x7FFFFFF0, 16); chunk(b, "data", 4, 4); close(b); return b; }()},
      {"header only", [] { Bytes b = riff(); close(b); return b; }()},
  };
  for (const auto& c : cases) {
    Result r = parse(c.image);
    EXPECT_EQ(r.found, 0) << c.what;
    // A refusal must clear all outputs, even when a valid format was found before the bad chunk.
    EXPECT_EQ(r.formatAt, -1) << c.what;
    EXPECT_EQ(r.samplesAt, -1) << c.what;
    EXPECT_EQ(r.length, 0u) << c.what;
  }
}

TEST(ParseWave, EveryCutOfAGoodImageIsRefusedOrInside) {
  Bytes b = riff();
  chunk(b, "fmt ", 16, 16);
  chunk(b, "LIST", 7, 7);
  chunk(b, "data", 100, 100);
  close(b);
  for (size_t cut = 0; cut < b.size(); cut++) {
    // The complete image has 160 bytes and its header claims them all, so even a cut of one byte
    // leaves the claim too large.
    Bytes part(b.begin(), b.begin() + cut);
    EXPECT_EQ(parse(part).found, 0) << cut;
  }
  EXPECT_EQ(parse(b).found, 1);
}

}  // namespace
