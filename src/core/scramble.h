// The byte substitution that packed data files are stored under. It depends
// only on the block's length and is its own inverse, so the same call both
// scrambles and unscrambles.
#pragma once
#include <cstdint>

// Every byte b of the block of n bytes becomes (n - 1 - b) mod 256, in place;
// a length of 0 or less leaves the buffer untouched. Returns 0.
int utUnscrambleBlock(void* buffer, int32_t length);
