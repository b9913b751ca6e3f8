// tvsound and the sound libraries it feeds: the files are well-formed
// 8-bit mono WAVE at 22050 Hz, the same each run, the engines loop without a
// click at their fundamental, and SOUND.DLL holds every sound name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/res/pf_resource.h"
#include "support/scratch_dir.h"
#include "support/tool_run.h"

namespace {

// Runs tvsound into scratch folders and takes the WAVE files apart, then does the same with the
// sounds stored in SOUND.DLL. samplesOf() checks the header and turns the bytes into numbers,
// whether they came from a file or a library resource. dominant() then searches those samples for
// their strongest frequency, which the tests compare with the pitch expected for each name. The
// library test reads ready-made files under TV_GAME_DIR, so the kit must be built first.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The top byte is widened before its shift, since a value of 0x80 or more would not fit a signed
// int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint16_t le16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

// The samples (-1..1) of a file in the kit's plain layout, checked field by field.
std::vector<double> samplesOf(const std::vector<uint8_t>& b) {
  // EXPECT does not stop the function, so the size is tested again on the next line before any
  // header byte is read.
  EXPECT_GE(b.size(), 44u);
  if (b.size() < 44) return {};
  EXPECT_EQ(memcmp(b.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the eight bytes of the tag and of the size itself.
  EXPECT_EQ(le32(&b[4]), b.size() - 8);
  EXPECT_EQ(memcmp(&b[8], "WAVEfmt ", 8), 0);
  EXPECT_EQ(le32(&b[16]), 16u);
  EXPECT_EQ(le16(&b[20]), 1) << "PCM";
  EXPECT_EQ(le16(&b[22]), 1) << "mono";
  EXPECT_EQ(le32(&b[24]), 22050u);
  EXPECT_EQ(le16(&b[34]), 8);
  EXPECT_EQ(memcmp(&b[36], "data", 4), 0);
  uint32_t n = le32(&b[40]);
  EXPECT_LE(44 + n, b.size());
  std::vector<double> s;
  // Silence is 128 in unsigned 8-bit sound, so 0 becomes -1 and 255 becomes about 0.992. The
  // second bound stops at the real end when the header claims more data than there is.
  for (uint32_t i = 0; i < n && 44 + i < b.size(); i++) s.push_back((b[44 + i] - 128) / 128.0);
  return s;
}

// The Goertzel method: one pass with two remembered values gives the power at a single frequency
// without a full transform. The result grows with the number of samples, so it only serves to
// compare frequencies within one sound.
double powerAt(const std::vector<double>& s, double hz) {
  double w = 2 * M_PI * hz / 22050, c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (double x : s) {
    double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// Scans the band in steps of 1 Hz. On a tie the lower frequency stays, and a sound with no power
// in the band gives 0.
double dominant(const std::vector<double>& s, double lo, double hi) {
  double best = 0, at = 0;
  for (double hz = lo; hz <= hi; hz += 1)
    if (double p = powerAt(s, hz); p > best) best = p, at = hz;
  return at;
}

TEST(TvSound, UsageHelpAndVersion) {
  ScratchDir scratch;
  // A sound name the tool does not know counts as a usage mistake, 2, while a folder that is
  // missing gives 1.
  const struct {
    const char* args;
    int status;
  } cases[] = {{"--help", 0}, {"-h", 0}, {"--version", 0}, {"", 2}, {"--bogus", 2}, {". NOSUCH", 2}};
  for (auto c : cases) EXPECT_EQ(runTool(TVSOUND, c.args).status, c.status) << c.args;
  EXPECT_NE(runTool(TVSOUND, "--help").out.find("usage: tvsound"), std::string::npos);
  EXPECT_EQ(runTool(TVSOUND, "missing-folder ENGINE").status, 1);
}

TEST(TvSound, SoundsAreWellFormedDeterministicAndSoundAsNamed) {
  ScratchDir scratch;
  // The folder must exist beforehand; the same command succeeds once it has been made. Without
  // names the tool writes the full set, with names the ones asked for.
  ASSERT_EQ(runTool(TVSOUND, "a").status, 1) << "no such folder";
  std::filesystem::create_directories("a");
  std::filesystem::create_directories("b");
  ASSERT_EQ(runTool(TVSOUND, "a").status, 0);
  ASSERT_EQ(runTool(TVSOUND, "b ENGINE STALL").status, 0);
  EXPECT_EQ(readBytes("a/ENGINE.wav"), readBytes("b/ENGINE.wav")) << "the same name gives the same file";
  const struct {
    const char* name;
    double lo, hi, hz;  // dominant frequency in the band, or 0
    bool loops;
  } cases[] = {{"ENGINE", 20, 400, 60, true}, {"RADIAL2", 20, 400, 46, true}, {"INLINE1", 20, 400, 72, true},
               {"STALL", 100, 1000, 400, true}, {"GEAR", 100, 1000, 220, false}, {"FLAPS", 100, 1000, 300, true},
               {"PING", 500, 3000, 1800, false}, {"EXP1", 0, 0, 0, false}, {"WIND", 0, 0, 0, true}};
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> s = samplesOf(readBytes(std::string("a/") + c.name + ".wav"));
    ASSERT_GT(s.size(), 1000u);
    double peak = 0;
    for (double x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.5);
    EXPECT_LE(peak, 1.0);
    if (c.hz > 0) {
      EXPECT_NEAR(dominant(s, c.lo, c.hi), c.hz, 2);
    }
    if (c.loops && c.hz > 0) {
      // At 60 Hz a cycle is 367.5 samples, so a loop of 735 samples holds exactly two. A fraction
      // left over would make the wave jump where the end meets the start.
      double cycles = s.size() * c.hz / 22050;
      EXPECT_NEAR(cycles, std::round(cycles), 0.01) << "a loop holds whole cycles, so it joins without a click";
    }
  }
  for (const char* name : {"GUN", "CANNON", "30MM", "SCRAPE", "ROCKET", "SPLASH", "CLICK", "ROTARY"})
    EXPECT_TRUE(std::filesystem::exists(std::string("a/") + name + ".wav")) << name;
}

TEST(SoundLibraries, TheDefaultLibraryHoldsEverySoundName) {
  PfResLib lib = pfResLoad(TV_GAME_DIR "/sounds/SOUND.DLL");
  ASSERT_NE(lib, 0u);
  // The ids run from 1000 to 1047, 48 sounds, and the lookup of 1048 after the loop shows that
  // nothing follows them.
  for (uint16_t id = 1000; id < 1048; id++) {
    PfResource r = pfResFind(lib, pfResNamed("WAV"), pfResNum(id));
    ASSERT_NE(r, 0u) << id;
    const uint8_t* p = (const uint8_t*)pfResLock(lib, r);
    // The resource is copied out, as samplesOf() takes a vector; its length comes from the
    // library, not from the WAVE header.
    std::vector<uint8_t> bytes(p, p + pfResSize(lib, r));
    EXPECT_GT(samplesOf(bytes).size(), 500u) << id;
  }
  EXPECT_EQ(pfResFind(lib, pfResNamed("WAV"), pfResNum(1048)), 0u);
  pfResFree(lib);
  PfResLib b17 = pfResLoad(TV_GAME_DIR "/sounds/B17.DLL");
  ASSERT_NE(b17, 0u);
  char text[64];
  EXPECT_GT(pfLoadString(b17, 1000, text, sizeof text), 0);
  EXPECT_STREQ(text, "radial2");
  pfResFree(b17);
}

}  // namespace
