/*
 * Builds and applies the 3 x 3 rotations behind aircraft attitudes, for column vectors multiplied
 * from the right. aiMatrixFromAngles chains the three axis matrices, so a vector is rolled about y
 * first, then pitched about x, then yawed about z. Results are built in a local and then copied,
 * so out may be one of the inputs.
 */
#include <cmath>

#include "ai/ai_geometry.h"

Mat3 aiMatrixRotX(float a) {
  float c = cosf(a), s = sinf(a);
  Mat3 r;
  r.m[0][0] = 1;
  r.m[1][1] = c, r.m[1][2] = -s;
  r.m[2][1] = s, r.m[2][2] = c;
  return r;
}

// The sine signs are mirrored against RotX and RotZ: a positive angle turns the x axis towards +z.
Mat3 aiMatrixRotY(float a) {
  float c = cosf(a), s = sinf(a);
  Mat3 r;
  r.m[0][0] = c, r.m[0][2] = -s;
  r.m[1][1] = 1;
  r.m[2][0] = s, r.m[2][2] = c;
  return r;
}

Mat3 aiMatrixRotZ(float a) {
  float c = cosf(a), s = sinf(a);
  Mat3 r;
  r.m[0][0] = c, r.m[0][1] = -s;
  r.m[1][0] = s, r.m[1][1] = c;
  r.m[2][2] = 1;
  return r;
}

void aiMatrixMultiply(const Mat3& a, const Mat3& b, Mat3* out) {
  Mat3 r;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  *out = r;
}

void aiMatrixFromAngles(const Point3& angles, Mat3* out) {
  Mat3 zx;
  aiMatrixMultiply(aiMatrixRotZ(angles.z), aiMatrixRotX(angles.x), &zx);
  aiMatrixMultiply(zx, aiMatrixRotY(angles.y), out);
}

void aiMatrixTimesVector(const Mat3& m, const Vec3& v, Vec3* out) {
  Vec3 r(m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z, m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
         m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z);
  *out = r;
}

void aiMatrixTranspose(const Mat3& m, Mat3* out) {
  Mat3 r;
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r.m[i][j] = m.m[j][i];
  *out = r;
}

void aiVecScale(Vec3* v, float s) {
  v->x *= s;
  v->y *= s;
  v->z *= s;
}

Vec3 aiVecDiff(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
