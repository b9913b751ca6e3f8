// Shared geometry of the AI classes: float triples, 3 x 3 matrices, the
// angle arithmetic on radians and the named object that aircraft types
// derive from.
#pragma once
#include <cstdint>

#include "ai/ai_object.h"

constexpr float kAiPi = 3.1415927f;
constexpr float kAiTwoPi = 6.2831853f;

// A triple of floats: a vector (Vec3), a position (Attitude3) or an angle
// triple (pitch, roll, yaw) or limits (Point3).
struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  Vec3(float a, float b, float c) : x(a), y(b), z(c) {}
};
using Attitude3 = Vec3;
using Point3 = Vec3;

// Three rows of three floats.
struct Mat3 {
  float m[3][3] = {};
};

// out = Rz(c) Rx(a) Ry(b) for the angles (a, b, c) as an attitude stores them.
void aiMatrixFromAngles(const Point3& angles, Mat3* out);
void aiMatrixMultiply(const Mat3& a, const Mat3& b, Mat3* out);
void aiMatrixTimesVector(const Mat3& m, const Vec3& v, Vec3* out);
void aiMatrixTranspose(const Mat3& m, Mat3* out);
Mat3 aiMatrixRotX(float angle);
Mat3 aiMatrixRotY(float angle);
Mat3 aiMatrixRotZ(float angle);
void aiVecScale(Vec3* v, float s);
Vec3 aiVecDiff(const Vec3& a, const Vec3& b);

// An angle brought into (-pi, pi].
float aiAngleWrap(float a);
// a + b, wrapped into (-pi, pi].
float aiAngleAdd(float a, float b);
// The signed turn from a to b along the shorter arc, -pi..pi; a half turn
// between angles of opposite signs is answered as -pi.
float aiAngleDiff(float a, float b);
// The angle halfway from a to b the short way.
float aiAngleMid(float a, float b);
// 1 when c lies on the arc that runs from the lower limit a up (counter-
// clockwise) to the upper limit b: an arc may straddle 0 or +-pi, and limits
// a full turn or more apart take every angle. Else 0.
int aiAngleInRange(float a, float b, float c);

float aiLengthSquared(const Vec3& v);
// The squared distance of two world positions (world units, 120 to the
// foot) in 64 bits: two points 10 miles apart are already beyond 32 bits.
int64_t aiWorldDistanceSquared(const int32_t a[3], const int32_t b[3]);
float aiDistanceSquared(const Vec3& a, const Vec3& b);
float aiDistance(const Vec3& a, const Vec3& b);
// Direction angles of a vector: pitch = atan2(z, |xy| + 0.00001), roll 0,
// yaw = atan2(-x, y + 0.00001).
Point3 aiVectorAngles(const Vec3& v);

// An AI object with a name of at most 31 characters.
class NamedObject : public AiObject {
 public:
  explicit NamedObject(const char* name = "");
  int Kind() const override { return kAiNamed; }
  const char* Name() const { return name_; }
  void SetName(const char* name);

 private:
  char name_[32] = {};
};

// The definition of a reference point: position (feet), heading, and the
// length ahead of the point used by AheadPoint.
struct RefFrameDef {
  double x, y, z, heading, length, spare;
};

// A reference frame at a point with a heading.
class RefFrame : public AiObject {
 public:
  explicit RefFrame(const RefFrameDef& def);
  virtual void GetFrame(Attitude3* position, Point3* angles) const;
  virtual void SetFrame(const Attitude3& position, const Point3& angles);
  virtual void ToWorld(const Vec3& v, Vec3* out) const;
  virtual void ToLocal(const Vec3& v, Vec3* out) const;
  // The point length ahead along the heading, facing back.
  void AheadPoint(Attitude3* point, Point3* angles);

 private:
  void rebuild();
  Attitude3 position_;
  Point3 angles_;
  float length_ = 0, heading_ = 0, reverseHeading_ = 0;
  Mat3 toWorld_, toLocal_;
};
