// Double-precision 3 x 3 rotation matrices and vectors of the flight model.
// Matrices are stored row by row (m00, m01, m02, m10, ..., m22); vectors are
// (x, y, z). The elementary rotations, with c = cos t and s = sin t, are
//   X(t) = [[1, 0, 0], [0, c, -s], [0, s, c]]
//   Y(t) = [[c, 0, -s], [0, 1, 0], [s, 0, c]]
//   Z(t) = [[c, -s, 0], [s, c, 0], [0, 0, 1]]
#pragma once

// out = Z(a[2]) X(a[0]) Y(a[1]): roll a[1] about y first, then pitch a[0]
// about x, then heading a[2] about z.
void mxEulerToMatrix(double out[9], const double a[3]);
// out = Z(a[2]) X(a[1]) Y(a[0]): the same with the first two angles exchanged.
void mxEulerToMatrixB(double out[9], const double a[3]);
// out = Y(-a[0]) X(-a[1]) Z(-a[2]), the inverse of mxEulerToMatrixB(a).
void mxEulerToMatrixInverse(double out[9], const double a[3]);
// Pitch, roll and heading back from the first two rows of a matrix; for a
// pitch strictly inside +-90 degrees, the transpose of mxEulerToMatrix(a)
// gives a again up to whole turns. The heading lies in (-4.712388, 1.570798].
void mxMatrixToEuler(const double m[9], double out[3]);
// out = a x b; out may be a or b.
void mxMulMatrix(const double a[9], const double b[9], double out[9]);
inline void mxMulMatrixB(const double a[9], const double b[9], double out[9]) { mxMulMatrix(a, b, out); }
// v = m x v; returns v.
double* mxRotate(double v[3], const double m[9]);
inline void mxMulVector(double v[3], const double m[9]) { mxRotate(v, m); }
// The velocity (or acceleration) of a body point r under the body rates w:
// the cross product of (w1, -w0, w2) with r, turned by m when m is given,
// plus base when base is given.
void mxPointVelocity(double out[3], const double r[3], const double w[3], const double* base, const double* m);
double mxDot(const double a[3], const double b[3]);
// out = v / |v| and the result |v|; for |v| <= 0.00001, out = (0, 1, 0) and 0.
double mxNormalize(double out[3], const double v[3]);
// out = (v.y, v.x, v.z); out may be v.
void mxSwapXY(double out[3], const double v[3]);
// The forward axis of the orientation a (mxEulerToMatrixB) times length.
void mxDirectionVector(double out[3], const double a[3], double length);
// The attitude of a frame turned by the Euler angles turn in its own axes:
// the unit x and y axes (x 1,000,000) turned by mxEulerToMatrix(turn), then
// by base (the frame's body-to-world matrix), and the angles of the result.
void mxTurnFrame(double out[3], const double base[9], const double turn[3]);
