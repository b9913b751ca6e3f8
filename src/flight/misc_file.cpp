#include "flight/misc_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "flight/misc_codec.h"
#include "flight/plane_record.h"
#include "core/alloc.h"
#include "core/scramble.h"
#include "platform/os/pf_path.h"

static const char kMiscName[] = "MISC.BIN";

// The cached blocks; a directory entry's cache word is 1 + its plane number
// while its block is here.
static PlaneParams* sPlaneBlocks[kMaxPlaneTypes];
static uint8_t* sWeaponBlocks[kMaxPlaneTypes];

[[noreturn]] static void miscFatal(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  utFatal(text);
}

static FILE* openMisc() {
  FILE* file = pfOpenFile(kMiscName, "rb");
  if (!file) miscFatal("%s file not found\n", kMiscName);
  return file;
}

// Reads one whole block of the file; a short read is fatal.
static void readBlock(int32_t offset, void* out, int32_t length) {
  FILE* file = openMisc();
  bool ok = fseek(file, offset, SEEK_SET) == 0 && fread(out, 1, length, file) == (size_t)length;
  fclose(file);
  if (!ok) miscFatal("%s is truncated: the block of %d bytes at %d cannot be read\n", kMiscName, length, offset);
}

// Reads the fixed part of the open file and decodes it (pdParseMisc), then
// closes the file.
static int readFixedPart(FILE* file, char* why, int size) {
  static uint8_t fixed[kMiscFixedBytes];  // read and decoded before the next load
  size_t got = fread(fixed, 1, sizeof fixed, file);
  long length = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
  fclose(file);
  return pdParseMisc(fixed, (int64_t)got, length, why, size);
}

int pdCheckMisc(char* why, int size) {
  FILE* file = pfOpenFile(kMiscName, "rb");
  if (!file) {
    snprintf(why, (size_t)size, "cannot be read");
    return -1;
  }
  return readFixedPart(file, why, size);
}

int pdLoadMisc() {
  // The blocks cached before stay allocated: the new directory's cache words
  // are clear, so each is read again in place when its type is next needed.
  char why[200];
  int result = readFixedPart(openMisc(), why, sizeof why);
  if (result == -2) miscFatal("Incorect version in %s\n", kMiscName);
  if (result < 0) miscFatal("%s: %s\n", kMiscName, why);
  return kMiscVersion;
}

static bool presentType(const PlaneDirEntry* directory, int plane) {
  return plane >= 0 && plane < kMaxPlaneTypes && directory[plane].present;
}

// Reads, decodes and checks the parameter block of a present type.
static void loadParams(const PlaneDirEntry& entry, int plane, PlaneParams* out) {
  static uint8_t bytes[kPlaneParamsBytes];  // decoded before the next load
  readBlock(entry.blockOffset, bytes, kPlaneParamsBytes);
  char why[200];
  if (pdParsePlaneBlock(bytes, kPlaneParamsBytes, out, why, sizeof why) < 0)
    miscFatal("%s: aircraft %d (%s): %s\n", kMiscName, plane, entry.name, why);
}

PlaneParams* pdGetPlaneBlock(PlaneDirEntry* directory, int plane) {
  if (!presentType(directory, plane)) return nullptr;
  PlaneDirEntry& entry = directory[plane];
  if (!entry.planeBlock || !sPlaneBlocks[plane]) {
    // A block left from an earlier directory is filled again in place. It is
    // the type's block before it is filled, so that a refusal that does not
    // end the program (an exit hook) leaves a block to read again, not a lost
    // one.
    PlaneParams* block = sPlaneBlocks[plane];
    if (block)
      memset(block, 0, sizeof *block);
    else if (!(block = (PlaneParams*)utAlloc(sizeof(PlaneParams))))
      return nullptr;
    entry.planeBlock = 0;
    sPlaneBlocks[plane] = block;
    loadParams(entry, plane, block);
    entry.planeBlock = plane + 1;
  }
  return sPlaneBlocks[plane];
}

int pdReadPlaneBlock(int plane, PlaneParams* buffer) {
  if (!presentType(gPlaneTypes, plane)) return -1;
  loadParams(gPlaneTypes[plane], plane, buffer);
  return 0;
}

int pdLoadWeaponBlock(PlaneDirEntry* directory, int plane) {
  if (plane < 0 || plane >= kMaxPlaneTypes) return -1;
  PlaneDirEntry& entry = directory[plane];
  if (!entry.present || entry.weaponBlockOffset == 0 || (entry.weaponBlock && sWeaponBlocks[plane])) return -1;
  uint8_t* block = sWeaponBlocks[plane];  // one left from an earlier directory is read again in place
  if (!block && !(block = (uint8_t*)utAlloc(kWeaponBlockBytes))) return -1;
  entry.weaponBlock = 0;  // the type's block before it is read, as the parameter blocks
  sWeaponBlocks[plane] = block;
  readBlock(entry.weaponBlockOffset, block, kWeaponBlockBytes);
  utUnscrambleBlock(block, kWeaponBlockBytes);
  entry.weaponBlock = plane + 1;
  return 0;
}

const uint8_t* pdWeaponBlock(const PlaneRecord* record) {
  int plane = record->planeType;
  if (plane < 0 || plane >= kMaxPlaneTypes) return nullptr;
  if (!gPlaneTypes[plane].weaponBlock || !sWeaponBlocks[plane]) pdLoadWeaponBlock(gPlaneTypes, plane);
  return gPlaneTypes[plane].weaponBlock ? sWeaponBlocks[plane] : nullptr;
}

int16_t pdPlaneKind(int plane) {
  if (plane < 0 || plane >= kMaxPlaneTypes) return -1;
  return gPlaneTypes[plane].kind;
}

static bool validPart(int plane, int part) {
  return plane >= 0 && plane < kMaxPlaneTypes && part >= 0 && part < kPlaneParts;
}

double pdPlaneTableDouble(int plane, int part) {
  return validPart(plane, part) ? PlaneTable[plane].strength[part] : 0.0;
}

int32_t pdPlaneTableLink(int plane, int part) { return validPart(plane, part) ? PlaneTable[plane].nextPart[part] : -1; }

const PlaneTableRow* pdPlaneTableRow(int plane) {
  return plane >= 0 && plane < kMaxPlaneTypes ? &PlaneTable[plane] : nullptr;
}

void pdFreePlaneBlocks() {
  for (int i = 0; i < kMaxPlaneTypes; i++) {
    utFree(sPlaneBlocks[i]);
    utFree(sWeaponBlocks[i]);
    sPlaneBlocks[i] = nullptr;
    sWeaponBlocks[i] = nullptr;
    gPlaneTypes[i].planeBlock = 0;
    gPlaneTypes[i].weaponBlock = 0;
  }
}
