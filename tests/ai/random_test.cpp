// The AI's seeded random numbers.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ai/ai_random.h"
#include "platform/os/pf_rand.h"

namespace {

// Seeds before drawing, so each call stands alone whatever was drawn earlier.
std::vector<int> stream(uint32_t seed, int n) {
  aiSeedRandom(seed);
  std::vector<int> v;
  for (int i = 0; i < n; i++) v.push_back(aiRand());
  return v;
}

TEST(AiRandom, TheSameSeedGivesTheSameStream) {
  EXPECT_EQ(stream(77, 200), stream(77, 200));
  // Guards against a generator that ignores its seed, which would pass the line above.
  EXPECT_NE(stream(77, 200), stream(78, 200));
}

TEST(AiRandom, FollowsTheProgramsGenerator) {
  // x = x * 214013 + 2531011, bits 16..30: seed 1 starts 41, 18467, 6334.
  EXPECT_EQ(stream(1, 3), (std::vector<int>{41, 18467, 6334}));
}

// The AI keeps a state of its own: a pfRand call between two draws must not shift the stream.
TEST(AiRandom, OtherDrawsDoNotDisturbTheStream) {
  std::vector<int> alone = stream(5, 50);
  aiSeedRandom(5);
  std::vector<int> mixed;
  for (int i = 0; i < 50; i++) {
    pfRand();
    mixed.push_back(aiRand());
  }
  EXPECT_EQ(alone, mixed);
}

TEST(AiRandom, RangesCoverEveryValueAndNeverPassTheUpperBound) {
  struct Case {
    int a, b, low, high;
  } cases[] = {{5, 2, 2, 5}, {2, 5, 2, 5}, {3, 3, 3, 3}, {-4, 4, -4, 4}, {0, 32767, 0, 32767}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX}};
  for (const Case& c : cases) {
    aiSeedRandom(9);
    // INT_MAX - INT_MIN doesn't fit an int, hence the 64-bit subtraction. Only spans under 10 are
    // tallied; -4..4 gets nine counters.
    bool small = (int64_t)c.high - c.low < 10;
    std::vector<int> seen(small ? c.high - c.low + 1 : 0, 0);
    for (int i = 0; i < 40000; i++) {
      int v = aiRandomInt(c.a, c.b);
      ASSERT_GE(v, c.low);
      ASSERT_LE(v, c.high);
      if (!seen.empty()) seen[v - c.low]++;
    }
    if (small) {
      for (int n : seen) EXPECT_GT(n, 0) << c.a << ".." << c.b;
    }
  }
  // The largest raw value maps to the upper bound, not one past it: find a
  // seed state that yields 32767 and draw with it.
  uint32_t state = 0;
  for (uint32_t s = 0;; s++) {
    uint32_t probe = s;
    if (pfRandNext(&probe) == 32767) {
      state = s;
      break;
    }
  }
  aiSeedRandom(state);
  EXPECT_EQ(aiRandomInt(1, 6), 6);
  // The draw above moved the state on, so it is set back to yield 32767 again.
  aiSeedRandom(state);
  EXPECT_FLOAT_EQ(aiRandom(), 1.0f);
}

TEST(AiRandom, CoinsAndJitterStayInTheirRanges) {
  aiSeedRandom(3);
  int heads = 0, thirds = 0;
  for (int i = 0; i < 30000; i++) {
    heads += aiCoin();
    thirds += aiCoinThird();
    // A spread of 0.2 is a share of the value: 10 gives 8 to 12.
    float j = aiJitter(10.0f, 0.2f);
    ASSERT_GE(j, 8.0f);
    ASSERT_LE(j, 12.0f);
  }
  // The standard deviation of the mean over 30000 draws is about 0.003, so 0.02 leaves wide room.
  EXPECT_NEAR(heads / 30000.0, 0.5, 0.02);
  EXPECT_NEAR(thirds / 30000.0, 0.333, 0.02);
}

}  // namespace
