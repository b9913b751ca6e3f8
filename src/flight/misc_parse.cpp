/*
 * Turns raw bytes of the data file into the global tables and into single parameter blocks.
 * Unscrambling goes through one shared static buffer, so a block has to be decoded before the next
 * is fetched, and two threads cannot parse at once. pdParseMisc makes its checks before it writes
 * a global, while pdParsePlaneBlock fills just the caller's block.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "flight/misc_codec.h"
#include "flight/misc_file.h"
#include "core/scramble.h"
#include "weapons/damage_table.h"

int32_t gPlaneTypeCount;
PlaneDirEntry gPlaneTypes[kMaxPlaneTypes];
double gWingCurves[kWingCurveCount][kWingCurvePoints];
PlaneTableRow PlaneTable[kMaxPlaneTypes];

// One block of the image unscrambled with its own length, into a buffer that
// the next block reuses (each block is decoded before the next one).
static const uint8_t* unscrambled(const uint8_t* image, int32_t offset, int32_t length) {
  constexpr int32_t kLargest = std::max({kMiscDirectoryBytes, kMiscCurvesBytes, kMiscTableBytes, kPlaneParamsBytes});
  static uint8_t scratch[kLargest];
  // Unscrambling works in place, so this copy keeps the caller's image as it was.
  memcpy(scratch, image + offset, (size_t)length);
  utUnscrambleBlock(scratch, length);
  return scratch;
}

int pdParseMisc(const uint8_t* fixed, int64_t fixedLength, int64_t fileSize, char* why, int whySize) {
  // The version is judged as soon as its four bytes are there, so a short file of another version
  // gives -2, not -1.
  if (fixedLength >= 4 && pdGetLE32(fixed) != kMiscVersion) {
    snprintf(why, whySize, "Incorect version in %s\n", "MISC.BIN");
    return -2;
  }
  if (fixedLength < 8) {
    snprintf(why, whySize, "the file is too short for its version and type count");
    return -1;
  }
  int32_t count = pdGetLE32(fixed + 4);
  if (pdCheckTypeCount(count, why, whySize) < 0) return -1;
  if (fixedLength < kMiscFixedBytes || fileSize < kMiscFixedBytes) {
    snprintf(why, whySize, "the file is truncated: its tables need %d bytes", kMiscFixedBytes);
    return -1;
  }
  // Decoded into a local first: a directory refused here leaves the earlier gPlaneTypes and its
  // cache words in use.
  PlaneDirEntry directory[kMaxPlaneTypes];
  pdDecodeDirectory(unscrambled(fixed, kMiscDirectoryOffset, kMiscDirectoryBytes), directory);
  if (pdCheckDirectory(directory, fileSize, why, whySize) < 0) return -1;

  gPlaneTypeCount = count;
  memcpy(gPlaneTypes, directory, sizeof directory);
  pdDecodeWingCurves(unscrambled(fixed, kMiscCurvesOffset, kMiscCurvesBytes), gWingCurves);
  pdDecodePlaneTable(unscrambled(fixed, kMiscTableOffset, kMiscTableBytes), PlaneTable);
  // The damage table is handed over still scrambled, unlike the blocks above.
  dmLoadDamageTable(fixed + kMiscDamageOffset, kMiscDamageBytes);
  return 0;
}

int pdParsePlaneBlock(const uint8_t* block, int64_t length, PlaneParams* out, char* why, int whySize) {
  if (length != kPlaneParamsBytes) {
    snprintf(why, whySize, "an aircraft parameter block is %d bytes, not %lld", kPlaneParamsBytes, (long long)length);
    return -1;
  }
  pdDecodePlaneParams(unscrambled(block, 0, kPlaneParamsBytes), out);
  return pdCheckPlaneParams(out, why, whySize);
}
