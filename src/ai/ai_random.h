// The AI's random numbers: the program's 15-bit generator over a state of
// the AI's own, so that a mission replays exactly from its seed whatever
// else draws numbers.
#pragma once
#include <cstdint>

// Sets the AI generator's state.
void aiSeedRandom(uint32_t seed);
// The next raw value 0..32767.
int aiRand();
// raw / 32767: 0..1 inclusive.
float aiRandom();
// A whole number in a..b (the bounds in either order), every value reachable
// and b + 1 never returned.
int aiRandomInt(int a, int b);
// 1 with the chance of one half, one third or one quarter.
int aiCoin();
int aiCoinThird();
int aiCoinQuarter();
// value +- aiRandom x scale x value, the sign by a coin toss.
float aiJitter(float value, float scale);
