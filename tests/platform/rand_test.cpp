#include "platform/os/pf_rand.h"

#include <gtest/gtest.h>

TEST(PfRand, FollowsTheFifteenBitGenerator) {
  // x = x * 214013 + 2531011; value = bits 16..30. Worked out by hand from seed 1.
  pfSrand(1);
  EXPECT_EQ(pfRand(), 41);
  EXPECT_EQ(pfRand(), 18467);
  EXPECT_EQ(pfRand(), 6334);
}

TEST(PfRand, StaysInRangeAndReplaysAfterReseeding) {
  pfSrand(2000);
  int first[50];
  for (int& v : first) {
    v = pfRand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, PF_RAND_MAX);
  }
  pfSrand(2000);
  for (int v : first) EXPECT_EQ(pfRand(), v);
}
