// Builds the image of an aircraft data file "MISC.BIN" (the data kit's
// writer; the program only reads the file).
#pragma once
#include <cstdint>
#include <vector>

#include "flight/misc_codec.h"
#include "flight/plane_data.h"

struct MiscSource {
  int32_t typeCount;
  // Block offsets and cache words are filled in by the writer.
  PlaneDirEntry directory[kMaxPlaneTypes];
  double wingCurves[kWingCurveCount][kWingCurvePoints];
  PlaneTableRow planeTable[kMaxPlaneTypes];
  uint8_t damageTable[kMiscDamageBytes];  // 200 records of 56 bytes, little-endian, unscrambled
  // Per present type its parameter block; weapon blocks are optional.
  const PlaneParams* params[kMaxPlaneTypes];
  const uint8_t* weaponBlocks[kMaxPlaneTypes];  // kWeaponBlockBytes each, or null
};

// The whole file: header, the four tables, then for each present type its
// parameter block and weapon block, each block scrambled with its own length.
std::vector<uint8_t> pdBuildMiscImage(const MiscSource& source);
