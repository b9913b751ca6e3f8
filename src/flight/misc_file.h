// The aircraft data file "MISC.BIN" in the program's folder: read once per
// session into the directory of aircraft types, the wing lift curves, the
// plane table and the damage table; the parameter and weapon blocks of each
// type are read when first needed and cached until pdFreePlaneBlocks.
//
// Wrong data is refused, never flown: a missing file, another version, a type
// count outside 0..63, a short read, a block outside the file or a parameter
// block that fails pdCheckPlaneParams ends the program through utFatal.
#pragma once
#include <cstdint>

#include "flight/plane_data.h"

struct PlaneRecord;

extern int32_t gPlaneTypeCount;  // aircraft types in use
extern PlaneDirEntry gPlaneTypes[kMaxPlaneTypes];
extern double gWingCurves[kWingCurveCount][kWingCurvePoints];  // lift factor per degree
extern PlaneTableRow PlaneTable[kMaxPlaneTypes];

// Reads the fixed part of the file; returns the version, 261. The blocks
// cached before are kept and read again in place when next needed.
int pdLoadMisc();
// Reads and decodes the fixed part of the file as pdLoadMisc does, without
// ending the program: 0, or a negative value with the reason in why.
int pdCheckMisc(char* why, int size);
// The cached parameter block of a type of the directory (gPlaneTypes), read
// on first use; null for a plane number outside 0..63, a type that is not
// present, or when memory runs out (a later call tries again).
PlaneParams* pdGetPlaneBlock(PlaneDirEntry* directory, int plane);
// Reads the parameter block of a present type into the caller's block
// without caching: 0, or -1 for a plane number outside 0..63 or a type that
// is not present.
int pdReadPlaneBlock(int plane, PlaneParams* buffer);
// Loads and caches the weapon block (kWeaponBlockBytes of hit geometry): 0,
// or -1 for a plane number outside 0..63, a type that is not present or has
// no weapon block, one already loaded, or no memory.
int pdLoadWeaponBlock(PlaneDirEntry* directory, int plane);
// The weapon block of the type in the record's first word, loaded when not
// yet cached; null when the type has none.
const uint8_t* pdWeaponBlock(const PlaneRecord* record);
// The directory kind of a type (3 = airship); -1 outside 0..63.
int16_t pdPlaneKind(int plane);
// The strength of a part and the part that takes over its damage; 0.0 and
// -1 for a plane outside 0..63 or a part outside 0..31.
double pdPlaneTableDouble(int plane, int part);
int32_t pdPlaneTableLink(int plane, int part);
// The plane-table row of a type, null outside 0..63.
const PlaneTableRow* pdPlaneTableRow(int plane);
// Frees every cached parameter and weapon block (end of session).
void pdFreePlaneBlocks();

// The checks and decoding behind the loaders, on bytes as they lie in the
// file. pdParseMisc takes the first fixedLength bytes of a file of fileSize
// bytes and fills the tables above: 0; -2 for another version; -1 for other
// faults; the reason is in why (the tables may then be partly filled). pdParsePlaneBlock unscrambles a copy of
// one parameter block and decodes and checks it: 0, or -1 with the reason.
int pdParseMisc(const uint8_t* fixed, int64_t fixedLength, int64_t fileSize, char* why, int whySize);
int pdParsePlaneBlock(const uint8_t* block, int64_t length, PlaneParams* out, char* why, int whySize);
