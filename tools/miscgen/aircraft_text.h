// Readers of the text forms of one aircraft type's parameter block, each
// given the base name of the files (a path without extension):
//   .pps  named parameters, one "Name value" or "Name x,y,z" line each, any order
//   .pp   the 133 parameters in table order, one value or x,y,z line each
//   .ppt  power table: static factor; speed breakpoints ended by a negative
//         one; then one line per 1,000 ft of altitude
//   .ppc  control points: the 2nd to 4th token of each line
//   .ppw  war-emergency power: "available,limit,recovery", the on, off and
//         refused texts, then "altitude,factor" lines
//   .ppg  loadouts: "loadout,N,name" lines, each followed by its station lines
// Lines beginning with '#' are comments. Faults are reported with txError.
#pragma once

#include "flight/plane_data.h"

// 0, or -1 when the file is missing (reported).
int pdLoadPps(const char* base, PlaneParams* block);
int pdLoadPp(const char* base, PlaneParams* block);
int pdLoadPowerTable(const char* base, PlaneParams* block);
int pdLoadControlPoints(const char* base, PlaneParams* block);
int pdLoadWepCurve(const char* base, PlaneParams* block);
// Clears the eight loadouts and reads them; the result is one more than the
// highest valid loadout number seen, or -1 when the file is missing.
int pdLoadPpg(const char* base, Loadout loadouts[kMaxLoadouts]);
// A whole type: the named parameters from ".pps" when that file exists, else
// from ".pp", then the four companions (".ppg" sets loadoutCount). 0 or -1.
int pdLoadPlaneText(const char* base, PlaneParams* block);
