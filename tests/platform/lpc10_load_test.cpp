// The speech coder's library is loaded when the coder is first used, not
// when the program starts: a program that never talks does not hold it (nor
// the image codecs it pulls in). A program of its own, so that nothing has
// used the coder before the test looks.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/os/pf_gl_probe.h"
#include "platform/os/pf_lpc10.h"

namespace {

TEST(Lpc10Loading, TheLibraryComesWithTheFirstFrameAndTheCoderThenWorks) {
  EXPECT_FALSE(pfLibraryMapped("libspandsp")) << "loaded before the coder was used";
  int16_t tone[PF_LPC10_SAMPLES];
  for (int i = 0; i < PF_LPC10_SAMPLES; i++) tone[i] = (int16_t)(8000 * std::sin(i * 2 * M_PI * 200 / 8000));
  uint8_t bits[PF_LPC10_BITS];
  int16_t out[PF_LPC10_MAX_OUT];
  int produced = 0, loud = 0;
  for (int frame = 0; frame < 8; frame++) {  // the coder's delay: a few frames before sound comes out
    pfLpc10Encode(tone, bits);
    int n = pfLpc10Decode(bits, out);
    produced += n;
    for (int i = 0; i < n; i++) loud += std::abs(out[i]) > 200;
  }
  ASSERT_EQ(pfLpc10Available(), 1);
  EXPECT_TRUE(pfLibraryMapped("libspandsp"));
  EXPECT_GE(produced, 8 * PF_LPC10_SAMPLES);
  EXPECT_GT(loud, 0) << "a tone in, silence out";
}

}  // namespace
