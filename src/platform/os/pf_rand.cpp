#include "platform/os/pf_rand.h"

static uint32_t gCrtSeed = 1;

int pfRand() {
  gCrtSeed = gCrtSeed * 214013u + 2531011u;
  return (int)((gCrtSeed >> 16) & 0x7FFF);
}

void pfSrand(uint32_t seed) { gCrtSeed = seed; }
