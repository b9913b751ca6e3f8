/*
 * Rotates vectors between local and world axes with 14-bit sines and cosines, turns directions
 * into angles, and projects camera-relative points to pixels. Inputs are shifted right until
 * products fit 32 bits and results shifted back, so large vectors lose their low bits. The public
 * rotations all go through toWorld or toLocal; projection and depth work from the rows of a matrix
 * through rowDot.
 */
#include "scene/transform.h"

#include "core/matab.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Trig {
  int32_t sr, cr, sp, cp, sh, ch;
};

Trig trigOf(const AngleTriple* a) {
  return {maSin(a->roll), maCos(a->roll), maSin(a->pitch), maCos(a->pitch), maSin(a->heading),
          maCos(a->heading)};
}

// One halving more than it takes to fit every component into 16 bits.
int32_t rotationShift(const WorldVector* v) {
  int32_t x = v->x, y = v->y, z = v->z, s = 1;
  // 100,000 needs two halvings to reach 25,000, so the result is 3. Callers that want the bare
  // count subtract 1.
  while (x != (int16_t)x || y != (int16_t)y || z != (int16_t)z) {
    x >>= 1;
    y >>= 1;
    z >>= 1;
    s++;
  }
  return s;
}

// Roll, then pitch, then heading, on inputs already shifted.
void toWorld(int32_t& x, int32_t& y, int32_t& z, const Trig& t) {
  int32_t x1 = (y * t.sr + x * t.cr) >> 14;
  int32_t y1 = (y * t.cr - x * t.sr) >> 14;
  // z2 and y2 both read the incoming z, so x and z are overwritten last. The steps match the
  // matrix product of obAnglesToMatrix, but each one rounds down.
  int32_t z2 = (z * t.cp - y1 * t.sp) >> 14;
  int32_t y2 = (y1 * t.cp + z * t.sp) >> 14;
  x = (x1 * t.ch + z2 * t.sh) >> 14;
  z = (z2 * t.ch - x1 * t.sh) >> 14;
  y = y2;
}

// Heading, then pitch, then roll, each transposed.
void toLocal(int32_t& x, int32_t& y, int32_t& z, const Trig& t) {
  int32_t x1 = (x * t.ch - z * t.sh) >> 14;
  int32_t z1 = (x * t.sh + z * t.ch) >> 14;
  int32_t y2 = (y * t.cp - z1 * t.sp) >> 14;
  int32_t z2 = (y * t.sp + z1 * t.cp) >> 14;
  x = (x1 * t.cr - y2 * t.sr) >> 14;
  y = (y2 * t.cr + x1 * t.sr) >> 14;
  z = z2;
}

void rotateShifted(WorldVector* v, const AngleTriple* angles, int32_t s, bool local) {
  int32_t x = v->x >> s, y = v->y >> s, z = v->z >> s;
  Trig t = trigOf(angles);
  if (local) toLocal(x, y, z, t);
  else toWorld(x, y, z, t);
  // The left shift goes through unsigned because the value may be negative. With s = 3 and zero
  // angles, 100,005 becomes 12,500 and comes back as 100,000.
  v->x = (int32_t)((uint32_t)x << s);
  v->y = (int32_t)((uint32_t)y << s);
  v->z = (int32_t)((uint32_t)z << s);
}

// The results are cut to 16 bits without a check, so the vector's length must stay within 32,767:
// (32767, 32767, 0) turned by 45 degrees would need 46,340. Unit vectors of 16,384 fit.
void rotateShort(ShortVector* v, const AngleTriple* angles, bool local) {
  int32_t x = v->x, y = v->y, z = v->z;
  Trig t = trigOf(angles);
  if (local) toLocal(x, y, z, t);
  else toWorld(x, y, z, t);
  v->x = (int16_t)x;
  v->y = (int16_t)y;
  v->z = (int16_t)z;
}

// A product sum scaled by 2^-14 and brought back from a shift of s.
int32_t unshift(int32_t sum, int32_t s) {
  // One combined shift keeps bits that a shift by 14 and back would drop: for s = 3 the sum moves
  // right by 11.
  return s <= 14 ? sum >> (14 - s) : (int32_t)((uint32_t)sum << (s - 14));
}

// The shift must bring each component into 16 bits; three products with entries up to 0x4000 then
// total at most 1,610,612,736, which fits.
int32_t rowDot(const WorldVector* v, const int16_t* row, int32_t s) {
  return (v->x >> s) * row[0] + (v->y >> s) * row[1] + (v->z >> s) * row[2];
}

}  // namespace

void obAnglesToMatrix(int16_t matrix[9], const AngleTriple* angles) {
  Trig t = trigOf(angles);
  const int16_t H[9] = {(int16_t)t.ch, 0, (int16_t)t.sh, 0, 0x4000, 0, (int16_t)-t.sh, 0, (int16_t)t.ch};
  const int16_t P[9] = {0x4000, 0, 0, 0, (int16_t)t.cp, (int16_t)t.sp, 0, (int16_t)-t.sp, (int16_t)t.cp};
  const int16_t R[9] = {(int16_t)t.cr, (int16_t)t.sr, 0, (int16_t)-t.sr, (int16_t)t.cr, 0, 0, 0, 0x4000};
  int16_t pr[9];
  maMulMatrix3(P, R, pr);
  // Roll stands rightmost in H x (P x R), so it acts on a vector first.
  maMulMatrix3(H, pr, matrix);
}

void obToWorld(WorldVector* out, const WorldVector* in, const AngleTriple* angles) {
  if (out != in) *out = *in;
  rotateShifted(out, angles, rotationShift(out), false);
}

void obToLocal(WorldVector* out, const WorldVector* in, const AngleTriple* angles) {
  if (out != in) *out = *in;
  rotateShifted(out, angles, rotationShift(out), true);
}

void obRotateVector(WorldVector* v, const AngleTriple* angles, int32_t shift) {
  rotateShifted(v, angles, shift, false);
}

void obUnrotateVector(WorldVector* v, const AngleTriple* angles, int32_t shift) {
  rotateShifted(v, angles, shift, true);
}

void obRotateAngleVector(ShortVector* v, const AngleTriple* angles) { rotateShort(v, angles, false); }

void obUnrotateAngleVector(ShortVector* v, const AngleTriple* angles) { rotateShort(v, angles, true); }

// Absolute values are taken in 64 bits so that INT32_MIN works, and a negative margin counts as 0.
// For a component of 40,000, 60,000 is too much; one halving gives 30,000, so the result is 1.
int32_t obVectorShift(const WorldVector* v, int32_t margin) {
  uint64_t m = (uint64_t)std::abs((int64_t)v->x);
  if ((uint64_t)std::abs((int64_t)v->y) > m) m = (uint64_t)std::abs((int64_t)v->y);
  if ((uint64_t)std::abs((int64_t)v->z) > m) m = (uint64_t)std::abs((int64_t)v->z);
  uint64_t extra = margin < 0 ? 0u : (uint64_t)margin;
  int32_t n = 0;
  while (m + extra + m / 2 > 0x7FFF) {
    m >>= 1;
    extra >>= 1;
    n++;
  }
  return n;
}

void obAnglesFromVector(AngleTriple* out, const WorldVector* v) {
  double hx = v->x, hz = v->z;
  double h = std::sqrt(hx * hx + hz * hz);
  out->roll = 0;
  out->heading = maAtan2(v->x, v->z);
  // The horizontal length can reach about 3.04 billion, hence the clamp before the cast.
  out->pitch = maAtan2(v->y, h >= 2147483647.0 ? INT32_MAX : (int32_t)h);
}

void obAnglesFromVectorFast(AngleTriple* out, const WorldVector* v) {
  int64_t ax = std::abs((int64_t)v->x), az = std::abs((int64_t)v->z);
  // The larger side is shorter than the true length on diagonals, so pitch comes out steeper:
  // (1000, 1000, 1000) gives 45 degrees here and about 35 in the exact form.
  int64_t h = ax > az ? ax : az;
  out->roll = 0;
  out->heading = maAtan2(v->x, v->z);
  out->pitch = maAtan2(v->y, h > INT32_MAX ? INT32_MAX : (int32_t)h);
}

int obProjectToScreen(WorldVector* v, const int16_t m[9], int32_t focal, int32_t shift) {
  int32_t d = rowDot(v, m + 6, shift);
  int32_t depth = d >> 14;
  // 0x28000 is 10 << 14, the depth limit before scaling; passing it also rules out a division by
  // zero.
  if (d < 0x28000) {
    v->z = depth;
    return 0;
  }
  // Both rows are computed before v changes, since each reads all three components. The shift
  // cancels in x / depth, but the depth stored in z stays in shifted units.
  int32_t x = rowDot(v, m, shift) >> 14;
  int32_t y = rowDot(v, m + 3, shift) >> 14;
  v->x = x * focal / depth;
  v->y = y * focal / depth;
  v->z = depth;
  return 1;
}

int obProjectPoint(WorldVector* out, const WorldVector* in, const int16_t matrix[9], int32_t focal) {
  *out = *in;
  // rotationShift starts its count at one, so subtracting 1 leaves the exact number of halvings;
  // for 100,000 that is 2, and out->z is then in units of 4.
  int32_t s = rotationShift(out) - 1;
  return obProjectToScreen(out, matrix, focal, s);
}

int32_t obDepthAlong(const WorldVector* v, const int16_t matrix[9], int32_t shift) {
  return unshift(rowDot(v, matrix + 6, shift), shift);
}

int32_t obLateralExtent(const WorldVector* v, const int16_t matrix[9], int32_t shift) {
  int32_t a = std::abs(unshift(rowDot(v, matrix, shift), shift));
  int32_t b = std::abs(unshift(rowDot(v, matrix + 3, shift), shift));
  return a > b ? a : b;
}
