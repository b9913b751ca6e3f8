/*
 * Checks the rotation and vector helpers, which work on plain arrays of three or nine doubles with
 * matrices stored row by row. Expected values come from sines and cosines, from identities such as
 * a matrix times its inverse, or from a second route through other helpers. A changed sign, angle
 * order or axis in one helper therefore shows up as a disagreement with another.
 */
#include "flight/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

// A tolerance of 0 demands equal elements, as the in-place test below does.
static void expectMatrixNear(const double* a, const double* b, double tol = 1e-12) {
  for (int i = 0; i < 9; i++) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

// out must not be m: element 1 goes to slot 3 before slot 3 has been read.
static void transpose(const double m[9], double out[9]) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) out[j * 3 + i] = m[i * 3 + j];
}

// The angle a up to whole turns.
static double wrapDiff(double a, double b) {
  // fmod leaves a value strictly between -2 pi and 2 pi, so one correction is enough: -3.2 against
  // 3.0 gives -6.2, then about 0.083.
  double d = std::fmod(a - b, 2 * M_PI);
  if (d > M_PI) d -= 2 * M_PI;
  if (d < -M_PI) d += 2 * M_PI;
  return d;
}

TEST(Matrix, ElementaryRotationsFollowTheirOrder) {
  double m[9];
  // Pitch alone turns the forward axis up: (0,1,0) -> (0, cos, sin).
  const double pitch[3] = {0.3, 0, 0};
  mxEulerToMatrix(m, pitch);
  double v[3] = {0, 1, 0};
  mxRotate(v, m);
  EXPECT_NEAR(v[0], 0, 1e-15);
  EXPECT_NEAR(v[1], cos(0.3), 1e-15);
  EXPECT_NEAR(v[2], sin(0.3), 1e-15);
  // Roll alone: Y(t) takes the right axis (1,0,0) to (c, 0, s).
  const double roll[3] = {0, 0.4, 0};
  mxEulerToMatrix(m, roll);
  double x[3] = {1, 0, 0};
  mxRotate(x, m);
  EXPECT_NEAR(x[0], cos(0.4), 1e-15);
  EXPECT_NEAR(x[2], sin(0.4), 1e-15);
  // The B form exchanges the first two angles.
  const double swapped[3] = {0.4, 0.3, 1.1}, plain[3] = {0.3, 0.4, 1.1};
  double b[9];
  mxEulerToMatrixB(b, swapped);
  mxEulerToMatrix(m, plain);
  expectMatrixNear(b, m);
}

TEST(Matrix, InverseIsTransposeOfB) {
  const double a[3] = {0.7, -1.2, 2.5};
  double b[9], inv[9], t[9], prod[9];
  mxEulerToMatrixB(b, a);
  mxEulerToMatrixInverse(inv, a);
  transpose(b, t);
  expectMatrixNear(inv, t);
  // The transpose check alone would pass if both matrices were scaled alike; the product also
  // proves that they undo each other.
  mxMulMatrix(b, inv, prod);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  expectMatrixNear(prod, identity);
}

TEST(Matrix, MultiplyMayWriteIntoAnOperand) {
  const double a[3] = {0.2, 0.1, -0.3}, c[3] = {-0.5, 0.9, 1.3};
  double ma[9], mb[9], expect[9], inPlaceA[9], inPlaceB[9];
  mxEulerToMatrix(ma, a);
  mxEulerToMatrix(mb, c);
  mxMulMatrix(ma, mb, expect);
  for (int i = 0; i < 9; i++) inPlaceA[i] = ma[i], inPlaceB[i] = mb[i];
  mxMulMatrix(inPlaceA, mb, inPlaceA);
  mxMulMatrix(ma, inPlaceB, inPlaceB);
  // Tolerance 0 because aliasing must not change the result at all; a product that read elements
  // it had already overwritten would differ.
  expectMatrixNear(inPlaceA, expect, 0);
  expectMatrixNear(inPlaceB, expect, 0);
}

TEST(Matrix, AnglesComeBackFromTheTranspose) {
  // Pitch stays short of a quarter turn (about 1.5708), where roll and heading would no longer be
  // separable.
  const double pitches[] = {-1.5, -0.7, 0.0, 0.2, 1.0, 1.5};
  const double others[] = {-3.0, -1.0, 0.0, 0.5, 2.0, 3.1};
  for (double p : pitches)
    for (double r : others)
      for (double h : others) {
        const double a[3] = {p, r, h};
        double m[9], t[9], out[3];
        mxEulerToMatrix(m, a);
        // mxMatrixToEuler expects the transpose of what mxEulerToMatrix builds, so the round trip
        // needs this step.
        transpose(m, t);
        mxMatrixToEuler(t, out);
        // The constants 1.570795 and 6.28318 limit the agreement to about 1e-5.
        EXPECT_NEAR(wrapDiff(out[0], p), 0, 2e-5) << p << " " << r << " " << h;
        EXPECT_NEAR(wrapDiff(out[1], r), 0, 2e-5) << p << " " << r << " " << h;
        EXPECT_NEAR(wrapDiff(out[2], h), 0, 2e-5) << p << " " << r << " " << h;
        // Headings come back between about -3/2 pi and pi/2, so 2.0 returns as about -4.283; that
        // is why the comparisons above go through wrapDiff.
        EXPECT_GT(out[2], -4.712388);
        EXPECT_LE(out[2], 1.570798);
      }
}

TEST(Matrix, IdentityGivesTheSmallHeadingOffset) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double out[3];
  mxMatrixToEuler(identity, out);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_NEAR(out[1], 0.0, 1e-10);
  // The rounded constant leaves about 1.3e-6 instead of 0, and the next check fails if an exact
  // pi/2 replaces it.
  EXPECT_DOUBLE_EQ(out[2], atan2(1.0, 0.0) - 1.570795);
  EXPECT_NE(out[2], 0.0);
}

TEST(Matrix, PointVelocityIsTheCrossProduct) {
  const double r[3] = {2, 3, 5}, w[3] = {0.1, 0.2, 0.3};
  double out[3];
  mxPointVelocity(out, r, w, nullptr, nullptr);
  // The rates are reordered to the axes before the cross product: (0.1, 0.2, 0.3) becomes (0.2,
  // -0.1, 0.3), giving (-1.4, -0.4, 0.8) for this r.
  const double W[3] = {w[1], -w[0], w[2]};
  EXPECT_DOUBLE_EQ(out[0], W[1] * r[2] - W[2] * r[1]);
  EXPECT_DOUBLE_EQ(out[1], W[2] * r[0] - W[0] * r[2]);
  EXPECT_DOUBLE_EQ(out[2], W[0] * r[1] - W[1] * r[0]);

  const double base[3] = {10, 20, 30}, a[3] = {0, 0, 1.5707963267948966};
  double m[9], turned[3];
  mxEulerToMatrix(m, a);
  mxPointVelocity(turned, r, w, base, m);
  double expect[3] = {out[0], out[1], out[2]};
  mxRotate(expect, m);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(turned[i], base[i] + expect[i], 1e-12);
}

TEST(Matrix, VectorHelpers) {
  double out[3];
  const double zero[3] = {0, 0, 0};
  // A zero vector returns length 0 and yields the forward axis instead of dividing by zero.
  EXPECT_EQ(mxNormalize(out, zero), 0.0);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 0.0);

  double v[3] = {3, 0, 4};
  EXPECT_DOUBLE_EQ(mxNormalize(v, v), 5.0);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[2], 0.8);

  double s[3] = {1, 2, 3};
  mxSwapXY(s, s);
  EXPECT_EQ(s[0], 2);
  EXPECT_EQ(s[1], 1);
  EXPECT_EQ(s[2], 3);
  EXPECT_EQ(mxDot(s, s), 14);

  const double a[3] = {0.3, 0.9, 1.0};  // pitch 0.3 in the B order is the roll slot
  double dir[3], m[9];
  mxDirectionVector(dir, a, 2.0);
  mxEulerToMatrixB(m, a);
  double fwd[3] = {0, 2.0, 0};
  mxRotate(fwd, m);
  for (int i = 0; i < 3; i++) EXPECT_NEAR(dir[i], fwd[i], 1e-15);
}
