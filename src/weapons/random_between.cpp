/*
 * Maps one pfRand draw linearly onto the span from a to b, multiplying in 64 bits.
 */
#include "weapons/weapons.h"

#include "platform/os/pf_rand.h"

int wpRandomBetween(int a, int b) { return a + (int)((int64_t)pfRand() * (b - a) / PF_RAND_MAX); }
