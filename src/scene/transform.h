// Integer rotations, angles and projection. Angles are 16-bit binary angles
// (65,536 to the turn); matrices and unit normals are 16-bit with 14 fraction
// bits (0x4000 = 1.0); vectors are 32-bit world units, y up. Right shifts are
// arithmetic throughout.
#pragma once
#include <cstdint>

// {roll, pitch, heading}. Heading 0 looks along +z, 16,384 along +x; pitch
// raises the nose; roll turns about the forward axis.
struct AngleTriple {
  int16_t roll, pitch, heading;
};

struct WorldVector {
  int32_t x, y, z;
};

struct ShortVector {
  int16_t x, y, z;
};

// The object-to-world matrix M = H x P x R of a triple, row-major.
void obAnglesToMatrix(int16_t matrix[9], const AngleTriple* angles);

// out = M x in, and out = transpose(M) x in. The input is halved until it
// fits 16 bits, and once more, before the 14-bit products; the results are
// shifted back, so they are multiples of 2^shift. out may be in.
void obToWorld(WorldVector* out, const WorldVector* in, const AngleTriple* angles);
void obToLocal(WorldVector* out, const WorldVector* in, const AngleTriple* angles);

// The same rotations in place with the caller's shift: the inputs are shifted
// right by it and the results left by it.
void obRotateVector(WorldVector* v, const AngleTriple* angles, int32_t shift);
void obUnrotateVector(WorldVector* v, const AngleTriple* angles, int32_t shift);

// M x v (and its transpose) on a 16-bit vector with shift 0, stored back.
void obRotateAngleVector(ShortVector* v, const AngleTriple* angles);
void obUnrotateAngleVector(ShortVector* v, const AngleTriple* angles);

// The number of halvings after which the largest absolute component plus
// margin plus half that component (all halved alike) is at most 0x7FFF.
int32_t obVectorShift(const WorldVector* v, int32_t margin);

// {0, pitch, heading} of a direction. The exact form takes the horizontal
// length as a truncated floating-point root; the fast form max(|x|, |z|).
void obAnglesFromVector(AngleTriple* out, const WorldVector* v);
void obAnglesFromVectorFast(AngleTriple* out, const WorldVector* v);

// Perspective projection of a camera-relative vector through the camera's
// world-to-camera matrix and focal length (pixels). The components are
// shifted right by shift; z becomes the depth; below 10 shifted units of depth
// the result is 0 and x, y stay; else 1 with x, y the pixel offsets from the
// view centre, y up.
int obProjectToScreen(WorldVector* v, const int16_t matrix[9], int32_t focal, int32_t shift);
// Copies in to out and projects it with the smallest shift that fits every
// component into 16 bits.
int obProjectPoint(WorldVector* out, const WorldVector* in, const int16_t matrix[9], int32_t focal);

// The depth of a camera-relative vector along row 2, in world units.
int32_t obDepthAlong(const WorldVector* v, const int16_t matrix[9], int32_t shift);
// The larger of the two screen-plane offsets (rows 0 and 1) before perspective.
int32_t obLateralExtent(const WorldVector* v, const int16_t matrix[9], int32_t shift);
