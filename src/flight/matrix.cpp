/*
 * Builds rotation matrices from Euler angles, recovers the angles, and applies the matrices to
 * vectors. The builders start with one elementary rotation and multiply the others on the left, so
 * the first one built acts first on a vector. Results are computed in locals before they are
 * stored, which lets callers pass the same array as input and output.
 */
#include "flight/matrix.h"

#include <cmath>

static void rotX(double m[9], double t) {
  double c = cos(t), s = sin(t);
  const double r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
  for (int i = 0; i < 9; i++) m[i] = r[i];
}
static void rotY(double m[9], double t) {
  double c = cos(t), s = sin(t);
  const double r[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
  for (int i = 0; i < 9; i++) m[i] = r[i];
}
static void rotZ(double m[9], double t) {
  double c = cos(t), s = sin(t);
  const double r[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  for (int i = 0; i < 9; i++) m[i] = r[i];
}

void mxMulMatrix(const double a[9], const double b[9], double out[9]) {
  // The builders pass out as an operand too, so writing into it directly would spoil later sums.
  double r[9];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
  for (int i = 0; i < 9; i++) out[i] = r[i];
}

// out = Z(heading) X(second) Y(first): each rotation multiplied on the left.
static void buildZXY(double out[9], double first, double second, double heading) {
  double m[9];
  rotY(out, first);
  rotX(m, second);
  mxMulMatrix(m, out, out);
  rotZ(m, heading);
  mxMulMatrix(m, out, out);
}

// This order is (pitch, roll, heading), as mxMatrixToEuler returns it; the B variant takes (roll,
// pitch, heading).
void mxEulerToMatrix(double out[9], const double a[3]) { buildZXY(out, a[1], a[0], a[2]); }

void mxEulerToMatrixB(double out[9], const double a[3]) { buildZXY(out, a[0], a[1], a[2]); }

void mxEulerToMatrixInverse(double out[9], const double a[3]) {
  double m[9];
  rotZ(out, -a[2]);
  rotX(m, -a[1]);
  mxMulMatrix(m, out, out);
  rotY(m, -a[0]);
  mxMulMatrix(m, out, out);
}

void mxMatrixToEuler(const double m[9], double out[3]) {
  double m00 = m[0], m01 = m[1], m02 = m[2], m10 = m[3], m11 = m[4], m12 = m[5];
  double h = 0.0;
  // A vertical y axis has no heading, so h stays 0 and the whole turn goes into roll.
  if (m11 != 0.0 || m10 != 0.0) {
    h = atan2(m11, m10) - 1.570795;
    // Turning both rows back by the heading leaves the y axis at (0, cos p, sin p), from which the
    // pitch can be read.
    double f = 6.28318 - h, c = cos(f), s = sin(f);
    double a = c * m00 - s * m01, b = c * m01 + s * m00;
    m00 = a, m01 = b;
    a = c * m10 - s * m11, b = c * m11 + s * m10;
    m10 = a, m11 = b;
  }
  double p = atan2(m12, m11);
  double g = 6.28318 - p;
  double r = atan2(cos(g) * m02 + sin(g) * m01, m00);
  out[0] = p, out[1] = r, out[2] = h;
}

double* mxRotate(double v[3], const double m[9]) {
  double x = m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
  double y = m[3] * v[0] + m[4] * v[1] + m[5] * v[2];
  double z = m[6] * v[0] + m[7] * v[1] + m[8] * v[2];
  v[0] = x, v[1] = y, v[2] = z;
  return v;
}

void mxPointVelocity(double out[3], const double r[3], const double w[3], const double* base, const double* m) {
  // For w = (0, 0, 1) and r = (10, 0, 0) this gives (0, 10, 0).
  double v[3] = {-(w[2] * r[1] + w[0] * r[2]), w[2] * r[0] - w[1] * r[2], w[0] * r[0] + w[1] * r[1]};
  if (m) mxRotate(v, m);
  for (int i = 0; i < 3; i++) out[i] = base ? base[i] + v[i] : v[i];
}

double mxDot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double mxNormalize(double out[3], const double v[3]) {
  double len = sqrt(mxDot(v, v));
  if (len > 0.00001) {
    double x = v[0] / len, y = v[1] / len, z = v[2] / len;
    out[0] = x, out[1] = y, out[2] = z;
    return len;
  }
  // The substitute is a valid unit vector, so callers tell this case only by the result 0.
  out[0] = 0.0, out[1] = 1.0, out[2] = 0.0;
  return 0.0;
}

void mxSwapXY(double out[3], const double v[3]) {
  double x = v[1], y = v[0], z = v[2];
  out[0] = x, out[1] = y, out[2] = z;
}

void mxDirectionVector(double out[3], const double a[3], double length) {
  double m[9];
  mxEulerToMatrixB(m, a);
  // The middle column is the turned y axis; a[0] turns about y itself and so has no effect here.
  out[0] = length * m[1], out[1] = length * m[4], out[2] = length * m[7];
}

void mxTurnFrame(double out[3], const double base[9], const double turn[3]) {
  double m[9];
  mxEulerToMatrix(m, turn);
  double x[3] = {1000000, 0, 0}, y[3] = {0, 1000000, 0};
  mxRotate(mxRotate(x, m), base);
  mxRotate(mxRotate(y, m), base);
  // The axes go in as rows, the transposed form mxMatrixToEuler expects. It never reads the third
  // row, and the scale cancels in atan2.
  double frame[9] = {x[0], x[1], x[2], y[0], y[1], y[2], 0, 0, 0};
  mxMatrixToEuler(frame, out);
}
