/*
 * Does the AI's angle, distance and reference-frame arithmetic, with angles in radians. The sum,
 * difference and midpoint functions all go through aiAngleWrap, which brings an angle into the
 * range above -pi up to and including pi. RefFrame keeps a heading, its reverse and two matrices
 * that must agree, so code that changes the angles has to call rebuild() afterwards.
 */
#include <cmath>
#include <cstring>

#include "ai/ai_geometry.h"

// fmodf keeps the sign, so one correction of a full turn is enough: 5 becomes about -1.283, and
// -pi becomes pi. NaN and infinity give 0.
float aiAngleWrap(float a) {
  if (!std::isfinite(a)) return 0.0f;
  if (a > kAiPi || a <= -kAiPi) {
    a = fmodf(a, kAiTwoPi);
    if (a > kAiPi) a -= kAiTwoPi;
    if (a <= -kAiPi) a += kAiTwoPi;
  }
  return a;
}

float aiAngleAdd(float a, float b) { return aiAngleWrap(a + b); }

// The signed shorter turn from a to b: from 3 to -3 the raw -6 becomes about 0.283. An exact half
// turn from a negative a gives -pi, so both ends of the range can occur.
float aiAngleDiff(float a, float b) {
  a = aiAngleWrap(a);
  b = aiAngleWrap(b);
  float d = b - a;
  if (d > kAiPi || (d == kAiPi && a < 0)) d -= kAiTwoPi;
  if (d < -kAiPi) d += kAiTwoPi;
  return d;
}

// Halves the shorter arc, so the middle of 3 and -3 is close to pi, not 0.
float aiAngleMid(float a, float b) { return aiAngleAdd(a, aiAngleDiff(a, b) / 2); }

// Angles within this of each other count as the same limit.
static const float kArcSlack = 1e-4f;

int aiAngleInRange(float a, float b, float c) {
  // Tested before the reduction below, which would turn a full circle into a span of 0.
  if (b - a >= kAiTwoPi - kArcSlack) return 1;
  float span = fmodf(b - a, kAiTwoPi);
  if (span < 0) span += kAiTwoPi;
  float d = fmodf(c - a, kAiTwoPi);
  if (d < 0) d += kAiTwoPi;
  // A c just below a measures almost a full turn; counting it as 0 gives the start the same slack
  // as the end.
  if (d >= kAiTwoPi - kArcSlack) d = 0;
  return d <= span + kArcSlack;
}

int64_t aiWorldDistanceSquared(const int32_t a[3], const int32_t b[3]) {
  uint64_t sum = 0;
  for (int i = 0; i < 3; i++) {
    int64_t d = (int64_t)a[i] - b[i];
    uint64_t square = (uint64_t)(d * d);  // |d| < 2^32: the square fits 64 bits unsigned
    // An unsigned sum that wraps is smaller than before; the total then stays at the maximum.
    sum = sum + square < sum ? UINT64_MAX : sum + square;
  }
  return sum > (uint64_t)INT64_MAX ? INT64_MAX : (int64_t)sum;
}

float aiLengthSquared(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float aiDistanceSquared(const Vec3& a, const Vec3& b) { return aiLengthSquared(aiVecDiff(a, b)); }

float aiDistance(const Vec3& a, const Vec3& b) { return sqrtf(aiDistanceSquared(a, b)); }

// Elevation goes in x and heading in z. Heading is 0 along +y and grows towards -x, so (-1, 0, 0)
// gives about pi/2; a zero vector gives zero angles.
Point3 aiVectorAngles(const Vec3& v) {
  return Point3(atan2f(v.z, sqrtf(v.x * v.x + v.y * v.y) + 0.00001f), 0.0f, atan2f(-v.x, v.y + 0.00001f));
}

NamedObject::NamedObject(const char* name) { SetName(name); }

void NamedObject::SetName(const char* name) {
  memset(name_, 0, sizeof name_);
  if (name) strncpy(name_, name, sizeof name_ - 1);
}

RefFrame::RefFrame(const RefFrameDef& def)
    : position_((float)def.x, (float)def.y, (float)def.z), angles_(0, 0, (float)def.heading),
      length_((float)def.length) {
  heading_ = (float)def.heading;
  reverseHeading_ = aiAngleAdd(heading_, kAiPi);
  rebuild();
}

// The transpose of a rotation matrix is its inverse, so no separate inversion is needed.
void RefFrame::rebuild() {
  aiMatrixFromAngles(angles_, &toWorld_);
  aiMatrixTranspose(toWorld_, &toLocal_);
}

void RefFrame::GetFrame(Attitude3* position, Point3* angles) const {
  *position = position_;
  *angles = angles_;
}

// Only the heading is taken from the angles; the other two are set to 0.
void RefFrame::SetFrame(const Attitude3& position, const Point3& angles) {
  position_ = position;
  angles_ = Point3(0, 0, angles.z);
  heading_ = angles.z;
  reverseHeading_ = aiAngleAdd(heading_, kAiPi);
  rebuild();
}

void RefFrame::ToWorld(const Vec3& v, Vec3* out) const { aiMatrixTimesVector(toWorld_, v, out); }

void RefFrame::ToLocal(const Vec3& v, Vec3* out) const { aiMatrixTimesVector(toLocal_, v, out); }

// Steps length_ along the frame's own y axis; the returned angles face back towards the frame.
void RefFrame::AheadPoint(Attitude3* point, Point3* angles) {
  angles_.z = heading_;
  rebuild();
  Vec3 ahead;
  ToWorld(Vec3(0, length_, 0), &ahead);
  *point = Vec3(position_.x + ahead.x, position_.y + ahead.y, position_.z + ahead.z);
  *angles = Point3(0, 0, reverseHeading_);
}
