/*
 * Fixed-point mathematics on 16-bit angles, where 0x10000 is a full turn and 0x4000 stands for 1.0
 * in sines and matrices. maInit loads three big-endian tables through maSetTables and sets the
 * random seed. The sine, cosine, tangent and arctangent calls read those tables without a null
 * test, so maInit or maSetTables must succeed first.
 */
#include "core/matab.h"

#include "core/alloc.h"
#include "core/byteorder.h"
#include "core/pack.h"

#include <cstring>

int16_t* gSineTable;
int32_t* gTanTable;
int16_t* gAtanTable;
int32_t gRandSeed;

enum { SIN_STORED = 4096, TAN_STORED = 1024, ATAN_STORED = 2048 };

// A table of count big-endian words of the given width with one more entry
// for the closing value; null when the bytes are too few.
static void* tableOf(const uint8_t* raw, uint32_t bytes, int count, int width) {
  if (!raw || bytes < (uint32_t)(count * width)) return nullptr;
  void* table = utAlloc((count + 1) * width);
  if (table && width == 2) {
    for (int i = 0; i < count; i++) ((int16_t*)table)[i] = (int16_t)utGetBE16(raw + i * 2);
  } else if (table) {
    for (int i = 0; i < count; i++) ((int32_t*)table)[i] = (int32_t)utGetBE32(raw + i * 4);
  }
  return table;
}

int maFree() {
  utFree(gSineTable);
  utFree(gTanTable);
  utFree(gAtanTable);
  gSineTable = nullptr;
  gTanTable = nullptr;
  gAtanTable = nullptr;
  return 0;
}

int maSetTables(const uint8_t* sine, uint32_t sineBytes, const uint8_t* tangent, uint32_t tangentBytes,
                const uint8_t* arctangent, uint32_t arctangentBytes) {
  // The old tables go first, so a failure leaves none at all, never a mixture.
  maFree();
  gSineTable = (int16_t*)tableOf(sine, sineBytes, SIN_STORED, 2);
  gTanTable = (int32_t*)tableOf(tangent, tangentBytes, TAN_STORED, 4);
  gAtanTable = (int16_t*)tableOf(arctangent, arctangentBytes, ATAN_STORED, 2);
  if (!gSineTable || !gTanTable || !gAtanTable) {
    maFree();
    return 0;
  }
  // An angle of 0x4000 gives maSin index 4096, one past the stored words, so this added entry is
  // needed.
  gSineTable[SIN_STORED] = 0x4000;
  gTanTable[TAN_STORED] = 0x0FFF0000;
  gAtanTable[ATAN_STORED] = 0x2000;
  return 1;
}

int maInit(int32_t seed) {
  if (!gSineTable || !gTanTable || !gAtanTable) {
    const char* const names[3] = {"SIN", "TAN", "ATAN"};
    uint8_t* raw[3];
    uint32_t sizes[3];
    for (int i = 0; i < 3; i++) {
      sizes[i] = (uint32_t)pkMainMemberSize(names[i]);
      raw[i] = sizes[i] ? (uint8_t*)pkLoadMainMember(names[i]) : nullptr;
    }
    int made = maSetTables(raw[0], sizes[0], raw[1], sizes[1], raw[2], sizes[2]);
    for (uint8_t* r : raw) utFree(r);
    if (!made) return 0;
  }
  gRandSeed = seed;
  return 1;
}

int32_t maSin(int32_t angle) {
  // The index runs over half a turn and folds back past 4096: angle 0x6000 gives 6144, which reads
  // entry 2048. Bit 15 marks the other half, where the sign flips.
  int32_t i = (angle >> 2) & 0x1FFF;
  int32_t v = i <= 4096 ? gSineTable[i] : gSineTable[8192 - i];
  return (angle & 0x8000) ? -v : v;
}

int32_t maCos(int32_t angle) { return maSin(angle + 0x4000); }

int32_t maTan(int32_t angle) { return gTanTable[(angle >> 4) & 0x3FF]; }

int16_t maAtan2(int32_t x, int32_t y) {
  // Halving both roughly keeps their ratio, and the products with 2048 then stay within 32 bits.
  while (x != (int16_t)x || y != (int16_t)y) {
    x >>= 1;
    y >>= 1;
  }
  if (x == 0 && y == 0) return 0;
  const int16_t* A = gAtanTable;
  int32_t r;
  // Each branch divides the smaller magnitude by the larger, keeping the index within 0 to 2048; x
  // = y = 100 reaches entry 2048 and gives 0x4000 - 0x2000 = 0x2000.
  if (y >= 0) {
    if (x >= 0) r = x >= y ? 0x4000 - A[(y * 2048) / x] : A[(x * 2048) / y];
    else r = x <= -y ? A[-(y * 2048) / x] - 0x4000 : -A[-(x * 2048) / y];
  } else {
    if (x >= 0) r = x >= -y ? A[-(y * 2048) / x] + 0x4000 : 0x8000 - A[-(x * 2048) / y];
    else r = x <= y ? -0x4000 - A[(y * 2048) / x] : A[(x * 2048) / y] - 0x8000;
  }
  return (int16_t)r;
}

int32_t maISqrt(int32_t n) {
  uint32_t m = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
  int halvings = 0;
  for (uint32_t v = m; v > 1; v >>= 1) halvings++;
  // Halving the bit count gives a first guess near the root: for 100, six halvings give 100 >> 3 =
  // 12, and the steps below bring it to 10.
  uint32_t g = m >> (halvings / 2);
  if (g == 0) return 0;
  for (int step = 0; step < 3; step++) g = (m / g + g) >> 1;
  return (int32_t)g;
}

int32_t maFitShift(int32_t n) {
  int32_t shifts = 0;
  while (n != (int16_t)n) {
    n >>= 1;
    shifts++;
  }
  return shifts;
}

void maMulMatrix3(const int16_t a[9], const int16_t b[9], int16_t out[9]) {
  // Results are gathered here so that out may be the same array as a or b.
  int16_t r[9];
  for (int row = 0; row < 3; row++)
    for (int col = 0; col < 3; col++)
    {
      // 32-bit sums that wrap, as the fixed-point code expects.
      uint32_t sum = (uint32_t)(a[row * 3] * b[col]) + (uint32_t)(a[row * 3 + 1] * b[3 + col]) +
                     (uint32_t)(a[row * 3 + 2] * b[6 + col]);
      r[row * 3 + col] = (int16_t)((int32_t)sum >> 14);
    }
  memcpy(out, r, sizeof r);
}

int16_t maRandRange(int32_t a, int32_t b) {
  if (a > b) {
    int32_t t = a;
    a = b;
    b = t;
  }
  gRandSeed = (int32_t)((uint32_t)gRandSeed * 214013u + 2531011u);
  // 64 bits keep b - a + 1 from overflowing. From seed 0 the draw is 38, so a range of 1 to 6
  // gives 38 % 6 + 1 = 3.
  int64_t span = (int64_t)b - a + 1;
  return (int16_t)(((gRandSeed >> 16) & 0x7FFF) % span + a);
}
