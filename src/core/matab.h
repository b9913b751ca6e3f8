// Table trigonometry on 16-bit angles (65,536 to the turn, results scaled so
// that 0x4000 = 1.0), integer helpers and the program's random generator.
#pragma once
#include <cstdint>

extern int16_t* gSineTable;   // 4,097 entries: a quarter wave
extern int32_t* gTanTable;    // 1,025 entries: a quarter turn, 16.16 fixed point
extern int16_t* gAtanTable;   // 2,049 entries: angle of k / 2048
extern int32_t gRandSeed;

// Loads SIN, TAN and ATAN from the current archive (when not loaded yet) and
// seeds the generator: 1, or 0 when a member is missing (no table is kept).
int maInit(int32_t seed);
// Makes the tables from the members' big-endian bytes (SIN 4,096 16-bit
// words, TAN 1,024 32-bit, ATAN 2,048 16-bit; bytes beyond those are not
// read): 1, or 0 when one is too short (no table is kept).
int maSetTables(const uint8_t* sine, uint32_t sineBytes, const uint8_t* tangent, uint32_t tangentBytes,
                const uint8_t* arctangent, uint32_t arctangentBytes);
int maFree();

int32_t maSin(int32_t angle);
int32_t maCos(int32_t angle);
int32_t maTan(int32_t angle);
// The angle whose sine goes with x and cosine with y (0 = +y, 0x4000 = +x).
int16_t maAtan2(int32_t x, int32_t y);
int32_t maISqrt(int32_t n);
// How many arithmetic right shifts make n fit a signed 16-bit value.
int32_t maFitShift(int32_t n);
// out = a x b, 3 x 3 row-major, 14 fraction bits.
void maMulMatrix3(const int16_t a[9], const int16_t b[9], int16_t out[9]);
// A uniform value between the smaller and the larger of a and b, inclusive.
int16_t maRandRange(int32_t a, int32_t b);
