/*
 * Lays out a data file in two passes over the plane types. The first gives the blocks their
 * offsets in a copy of the directory, because the directory is written ahead of the blocks it
 * points to; the second appends the blocks. Both passes must visit the types in the same order and
 * add the same lengths, or the offsets would point at the wrong bytes.
 */
#include "flight/misc_write.h"

#include <cstring>

#include "flight/misc_codec.h"
#include "core/scramble.h"

// Appends a block, scrambled with its own length.
static void appendBlock(std::vector<uint8_t>& out, const uint8_t* bytes, int32_t length) {
  // Kept as an index, since insert may move the vector's storage.
  size_t at = out.size();
  out.insert(out.end(), bytes, bytes + length);
  // The reader's unscramble call does the scrambling too, which relies on it being its own
  // inverse.
  utUnscrambleBlock(out.data() + at, length);
}

std::vector<uint8_t> pdBuildMiscImage(const MiscSource& source) {
  PlaneDirEntry directory[kMaxPlaneTypes];
  memcpy(directory, source.directory, sizeof directory);
  int32_t at = kMiscFixedBytes;
  for (int i = 0; i < kMaxPlaneTypes; i++) {
    PlaneDirEntry& e = directory[i];
    e.planeBlock = e.weaponBlock = 0;
    e.blockOffset = e.weaponBlockOffset = 0;
    // A type skipped here keeps offset 0, which the second pass takes as no block; real offsets
    // start at 91272.
    if (!e.present || !source.params[i]) continue;
    e.blockOffset = at;
    at += kPlaneParamsBytes;
    if (source.weaponBlocks[i]) {
      e.weaponBlockOffset = at;
      at += kWeaponBlockBytes;
    }
  }

  std::vector<uint8_t> out(8);
  pdPutLE32(&out[0], kMiscVersion);
  pdPutLE32(&out[4], source.typeCount);
  std::vector<uint8_t> bytes(kPlaneParamsBytes);
  pdEncodeDirectory(directory, bytes.data());
  appendBlock(out, bytes.data(), kMiscDirectoryBytes);
  bytes.assign(kMiscCurvesBytes, 0);
  pdEncodeWingCurves(source.wingCurves, bytes.data());
  appendBlock(out, bytes.data(), kMiscCurvesBytes);
  pdEncodePlaneTable(source.planeTable, bytes.data());
  appendBlock(out, bytes.data(), kMiscTableBytes);
  appendBlock(out, source.damageTable, kMiscDamageBytes);
  for (int i = 0; i < kMaxPlaneTypes; i++) {
    if (!directory[i].blockOffset) continue;
    bytes.assign(kPlaneParamsBytes, 0);
    pdEncodePlaneParams(source.params[i], bytes.data());
    appendBlock(out, bytes.data(), kPlaneParamsBytes);
    if (directory[i].weaponBlockOffset) appendBlock(out, source.weaponBlocks[i], kWeaponBlockBytes);
  }
  return out;
}
