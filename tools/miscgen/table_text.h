// Readers of the text sources of the shared tables of the aircraft data file:
//   winglco.asc  wing lift curves: a line containing "WING" starts the next
//                curve, the numbers of the lines after it are its values per
//                degree of angle of attack (at most 60, at most 100 curves)
//   planes.txt   plane table rows: "name hasParts kind bitCount bitMask", then
//                when hasParts is not 0 a line of 32 strengths and a line of
//                32 part links (32 or more meaning none)
//   weapons.txt  damage table, one weapon id per line from 0:
//                "name,damage,radius,flags,class[,weight]"
//   types.txt    the directory, one type per line:
//                "plane,kind,name,cockpitArt,cockpitArtAlt,shape,longName,shortName"
// Faults are reported with txError.
#pragma once
#include <cstdint>

#include "flight/misc_codec.h"
#include "flight/plane_data.h"

// 0, or -1 when the file is missing (reported).
int pdLoadWingLift(const char* path, double curves[kWingCurveCount][kWingCurvePoints]);
// The number of rows read, or -1 when the file is missing.
int pdLoadPlanesTxt(const char* path, PlaneTableRow rows[kMaxPlaneTypes]);
// Fills the 11,200-byte damage-table block (little-endian, unscrambled); the
// number of weapons read, or -1 when the file is missing.
int dmLoadWeaponsText(const char* path, uint8_t block[kMiscDamageBytes]);
// Fills the directory; the type count (highest plane number + 1), or -1.
int pdLoadTypesText(const char* path, PlaneDirEntry dir[kMaxPlaneTypes]);
