#include <cstdio>
#include <cstring>
#include <vector>

#include "flight/misc_codec.h"
#include "flight/misc_file.h"
#include "core/scramble.h"
#include "weapons/damage_table.h"

int32_t gPlaneTypeCount;
PlaneDirEntry gPlaneTypes[kMaxPlaneTypes];
double gWingCurves[kWingCurveCount][kWingCurvePoints];
PlaneTableRow PlaneTable[kMaxPlaneTypes];

// A copy of one block of the image, unscrambled with its own length.
static std::vector<uint8_t> unscrambledCopy(const uint8_t* image, int32_t offset, int32_t length) {
  std::vector<uint8_t> bytes(image + offset, image + offset + length);
  utUnscrambleBlock(bytes.data(), length);
  return bytes;
}

int pdParseMisc(const uint8_t* fixed, int64_t fixedLength, int64_t fileSize, char* why, int whySize) {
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
  PlaneDirEntry directory[kMaxPlaneTypes];
  pdDecodeDirectory(unscrambledCopy(fixed, kMiscDirectoryOffset, kMiscDirectoryBytes).data(), directory);
  if (pdCheckDirectory(directory, fileSize, why, whySize) < 0) return -1;

  gPlaneTypeCount = count;
  memcpy(gPlaneTypes, directory, sizeof directory);
  pdDecodeWingCurves(unscrambledCopy(fixed, kMiscCurvesOffset, kMiscCurvesBytes).data(), gWingCurves);
  pdDecodePlaneTable(unscrambledCopy(fixed, kMiscTableOffset, kMiscTableBytes).data(), PlaneTable);
  dmLoadDamageTable(fixed + kMiscDamageOffset, kMiscDamageBytes);
  return 0;
}

int pdParsePlaneBlock(const uint8_t* block, int64_t length, PlaneParams* out, char* why, int whySize) {
  if (length != kPlaneParamsBytes) {
    snprintf(why, whySize, "an aircraft parameter block is %d bytes, not %lld", kPlaneParamsBytes, (long long)length);
    return -1;
  }
  pdDecodePlaneParams(unscrambledCopy(block, 0, kPlaneParamsBytes).data(), out);
  return pdCheckPlaneParams(out, why, whySize);
}
