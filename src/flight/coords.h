// Conversions between the flight model's axes (feet, radians; x right,
// y forward, z up) and the scene's (world units of 1/120 ft with
// X = -120 x, Y = 120 z, Z = 120 y; 16-bit angles), and the standard
// atmosphere.
#pragma once
#include <cstdint>

// out = (trunc(-120 x), trunc(120 z), trunc(120 y)), truncated toward zero;
// values beyond the 32-bit range stop at its ends.
void fmFeetToWorld(const double v[3], int32_t out[3]);
// out = (a[1], a[0], a[2]) x 32768 / 3.14159, truncated toward zero and kept to
// their low 16 bits: the first two angles are exchanged.
void fmRadiansToAngles(const double a[3], int16_t out[3]);
// Air density ratio (1.0 at sea level) and its square root at an altitude in
// feet, from a table per 500 ft, interpolated; below sea level the first
// interval is extended, at 49,500 ft and above both are 0. Returns 0.
int fmAtmosphere(double* density, double* root, double altitude);
