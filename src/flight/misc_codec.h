// The byte layout of the aircraft data file "MISC.BIN" and the conversions
// between its blocks and the in-memory records. All integers and doubles in
// the file are little-endian. Every block is stored under the byte scramble
// of its own length (core/scramble.h); these functions work on unscrambled
// bytes and never touch the scramble themselves.
//
// Layout: int32 version (261), int32 type count (0..63), then the directory,
// the wing curves, the plane table and the damage table at fixed offsets,
// then parameter and weapon blocks where the directory says.
#pragma once
#include <cstdint>
#include <cstring>

#include "flight/plane_data.h"

constexpr int32_t kMiscVersion = 261;
constexpr int32_t kMiscDirectoryOffset = 8;
constexpr int32_t kMiscDirectoryBytes = kMaxPlaneTypes * kPlaneDirEntryBytes;
constexpr int32_t kMiscCurvesOffset = 5512;
constexpr int32_t kMiscCurvesBytes = kWingCurveCount * kWingCurvePoints * 8;
constexpr int32_t kMiscTableOffset = 53512;
constexpr int32_t kMiscTableBytes = kMaxPlaneTypes * kPlaneTableRowBytes;
constexpr int32_t kMiscDamageOffset = 80072;
constexpr int32_t kMiscDamageBytes = 11200;
constexpr int32_t kMiscFixedBytes = 91272;  // where the aircraft blocks may start
static_assert(kMiscCurvesOffset == kMiscDirectoryOffset + kMiscDirectoryBytes, "MISC.BIN layout");
static_assert(kMiscTableOffset == kMiscCurvesOffset + kMiscCurvesBytes, "MISC.BIN layout");
static_assert(kMiscDamageOffset == kMiscTableOffset + kMiscTableBytes, "MISC.BIN layout");
static_assert(kMiscFixedBytes == kMiscDamageOffset + kMiscDamageBytes, "MISC.BIN layout");

inline int32_t pdGetLE32(const uint8_t* p) {
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}
inline void pdPutLE32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; i++) p[i] = (uint8_t)((uint32_t)v >> (8 * i));
}
inline double pdGetLEDouble(const uint8_t* p) {
  uint64_t bits = (uint64_t)(uint32_t)pdGetLE32(p) | (uint64_t)(uint32_t)pdGetLE32(p + 4) << 32;
  double v;
  memcpy(&v, &bits, sizeof v);
  return v;
}
inline void pdPutLEDouble(uint8_t* p, double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  pdPutLE32(p, (int32_t)(uint32_t)bits);
  pdPutLE32(p + 4, (int32_t)(uint32_t)(bits >> 32));
}

// Decoding leaves every text field NUL-terminated inside its field and the
// directory's run-time cache words 0.
void pdDecodeDirectory(const uint8_t bytes[kMiscDirectoryBytes], PlaneDirEntry out[kMaxPlaneTypes]);
void pdEncodeDirectory(const PlaneDirEntry in[kMaxPlaneTypes], uint8_t bytes[kMiscDirectoryBytes]);
void pdDecodeWingCurves(const uint8_t bytes[kMiscCurvesBytes], double out[kWingCurveCount][kWingCurvePoints]);
void pdEncodeWingCurves(const double in[kWingCurveCount][kWingCurvePoints], uint8_t bytes[kMiscCurvesBytes]);
void pdDecodePlaneTable(const uint8_t bytes[kMiscTableBytes], PlaneTableRow out[kMaxPlaneTypes]);
void pdEncodePlaneTable(const PlaneTableRow in[kMaxPlaneTypes], uint8_t bytes[kMiscTableBytes]);
void pdDecodePlaneParams(const uint8_t bytes[kPlaneParamsBytes], PlaneParams* out);
void pdEncodePlaneParams(const PlaneParams* in, uint8_t bytes[kPlaneParamsBytes]);

// Checks the type count: 0, or -1 with the reason in why.
int pdCheckTypeCount(int32_t count, char* why, int whySize);
// Checks that every present type's blocks lie inside a file of fileSize
// bytes, after the fixed part: 0, or -1 with the reason in why.
int pdCheckDirectory(const PlaneDirEntry dir[kMaxPlaneTypes], int64_t fileSize, char* why, int whySize);
// Checks a parameter block before it is flown: every value finite, the
// wing-curve number inside the curve table, 1 to 4 engines, the loadout
// counts, weapon ids, gun positions and system bits inside their tables, the speed breakpoints positive, ascending and
// ended by a negative value that leaves room for the power columns, and the
// values the derivation divides by usable. 0, or -1 with the reason in why.
int pdCheckPlaneParams(const PlaneParams* params, char* why, int whySize);
