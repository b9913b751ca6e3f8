/*
 * Steps a shared or caller-owned random state.
 */
#include "platform/os/pf_rand.h"

static uint32_t gCrtSeed = 1;

int pfRandNext(uint32_t* state) {
  *state = *state * 214013u + 2531011u;
  // State 1 becomes 2745024 and yields 41.
  return (int)((*state >> 16) & 0x7FFF);
}

int pfRand() { return pfRandNext(&gCrtSeed); }

void pfSrand(uint32_t seed) { gCrtSeed = seed; }
