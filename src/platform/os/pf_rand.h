// The C library's random generator as the program expects it: values 0..32767
// from x = x * 214013 + 2531011, bits 16..30. glibc's rand() differs, so no
// code calls it; tests seed this one.
#pragma once
#include <cstdint>

enum { PF_RAND_MAX = 32767 };

int pfRand();
void pfSrand(uint32_t seed);
// The same generator over a state of the caller's own: advances *state and
// returns the next value 0..32767.
int pfRandNext(uint32_t* state);
