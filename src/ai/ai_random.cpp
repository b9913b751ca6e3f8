/*
 * Takes every AI random value from one private state word, so each call, coins included, moves the
 * same sequence on.
 */
#include "ai/ai_random.h"

#include "platform/os/pf_rand.h"

static uint32_t gAiSeed = 1;

void aiSeedRandom(uint32_t seed) { gAiSeed = seed; }

int aiRand() { return pfRandNext(&gAiSeed); }

float aiRandom() { return (float)aiRand() / (float)PF_RAND_MAX; }

int aiRandomInt(int a, int b) {
  if (a > b) {
    int t = a;
    a = b;
    b = t;
  }
  // In double, b + 1 - a cannot overflow; for 1..6 the top raw value 32767 gives 7, which the last
  // line brings back to 6.
  double span = (double)b + 1 - a;
  int64_t v = a + (int64_t)((double)aiRand() / (double)PF_RAND_MAX * span);
  return v > b ? b : (int)v;
}

int aiCoin() { return aiRandom() <= 0.5f; }
int aiCoinThird() { return aiRandom() <= 0.333f; }
int aiCoinQuarter() { return aiRandom() <= 0.25f; }

float aiJitter(float value, float scale) {
  float s = aiCoin() ? -1.0f : 1.0f;
  return value + s * aiRandom() * scale * value;
}
