/*
 * Pins the byte layout of the aircraft data file and the table that finds parameters by name. The
 * layout tests put distinct values into chosen fields, encode them, and read the bytes back at
 * literal offsets, so a field that moves or changes size is noticed even if encoder and decoder
 * still agree with each other. Decoding is then checked for a full round trip or for how it treats
 * overlong names and run-time words.
 */
#include "flight/misc_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "flight/param_names.h"

TEST(MiscCodec, ParameterBlockFieldsLieAtTheirFileOffsets) {
  auto p = std::make_unique<PlaneParams>();
  p->RollWieght = 1.5;
  p->EngCanReverse[3] = 2.5;
  p->loadoutCount = 3;
  strcpy(p->loadouts[1].name, "Bombs");
  p->loadouts[1].entries[2].pitchMin = -0.75;
  p->loadouts[7].entries[15].sightSection = 77;
  p->breakpointCount = 4;
  p->powerRowCount = 80;
  p->powerTable[0][0] = 0.25;
  p->powerTable[79][19] = 3.25;
  p->speedBreakpoints[0] = 120;
  p->wepAvailable = 1;
  p->wepRecoveryTimer = -9;
  strcpy(p->wepOnText, "on");
  strcpy(p->wepRefusedText, "refused");
  p->wepFactor[0] = 1.125;
  p->controlPoints[0][0] = 4.5;
  p->controlPoints[39][2] = -6.5;

  std::vector<uint8_t> b(kPlaneParamsBytes);
  pdEncodePlaneParams(p.get(), b.data());
  // Loadouts start right after the 4-byte count at 1336, and their entries begin 44 bytes into
  // each.
  const int loadout1 = 1340 + kLoadoutBytes, loadout7 = 1340 + 7 * kLoadoutBytes;
  EXPECT_EQ(pdGetLEDouble(&b[0]), 1.5);
  EXPECT_EQ(pdGetLEDouble(&b[1328]), 2.5);
  EXPECT_EQ(pdGetLE32(&b[1336]), 3);
  EXPECT_STREQ((const char*)&b[loadout1], "Bombs");
  EXPECT_EQ(pdGetLEDouble(&b[loadout1 + 44 + 2 * kLoadoutEntryBytes + 68]), -0.75);
  EXPECT_EQ(pdGetLE32(&b[loadout7 + 44 + 15 * kLoadoutEntryBytes + 104]), 77);
  EXPECT_EQ(pdGetLE32(&b[15516]), 4);
  EXPECT_EQ(pdGetLE32(&b[15520]), 80);
  EXPECT_EQ(pdGetLEDouble(&b[15524]), 0.25);
  // The last cell is number 79 * 20 + 19 = 1599, so it lies at 15524 + 12792 = 28316.
  EXPECT_EQ(pdGetLEDouble(&b[15524 + (79 * 20 + 19) * 8]), 3.25);
  EXPECT_EQ(pdGetLE32(&b[28332]), 120);
  EXPECT_EQ(pdGetLE32(&b[28412]), 1);
  EXPECT_EQ(pdGetLE32(&b[28428]), -9);
  EXPECT_STREQ((const char*)&b[28432], "on");
  EXPECT_STREQ((const char*)&b[28512], "refused");
  EXPECT_EQ(pdGetLEDouble(&b[28552]), 1.125);
  EXPECT_EQ(pdGetLEDouble(&b[29192]), 4.5);
  // The last control point value is number 39 * 3 + 2 = 119, which gives 29192 + 952 = 30144.
  EXPECT_EQ(pdGetLEDouble(&b[30144]), -6.5);

  auto back = std::make_unique<PlaneParams>();
  pdDecodePlaneParams(b.data(), back.get());
  // memcmp also compares padding, so this relies on make_unique having zeroed both objects.
  EXPECT_EQ(memcmp(back.get(), p.get(), sizeof(PlaneParams)), 0);
}

TEST(MiscCodec, DirectoryEntriesArePacked86Bytes) {
  auto dir = std::make_unique<PlaneDirEntry[]>(kMaxPlaneTypes);
  dir[1].blockOffset = 0x12345678;
  dir[1].present = 1;
  dir[1].kind = 3;
  strcpy(dir[1].shapeName, "ZEPP");
  strcpy(dir[1].shortName, "Zep");
  dir[1].weaponBlockOffset = 99999;
  dir[1].planeBlock = 7;  // a run-time cache word
  std::vector<uint8_t> b(kMiscDirectoryBytes);
  pdEncodeDirectory(dir.get(), b.data());
  // Entry 1 rather than entry 0 is used, so a wrong entry size shows as well.
  const uint8_t* e = &b[kPlaneDirEntryBytes];
  EXPECT_EQ(pdGetLE32(e), 0x12345678);
  EXPECT_EQ(e[4], 1);
  EXPECT_EQ(e[6], 3);
  EXPECT_STREQ((const char*)e + 35, "ZEPP");
  EXPECT_STREQ((const char*)e + 64, "Zep");
  EXPECT_EQ(pdGetLE32(e + 74), 99999);

  // Names that fill their field are cut inside it; cache words read as 0.
  memset(&b[kPlaneDirEntryBytes + 8], 'A', 9 * 4 + 30);
  // The fill covers bytes 8 to 73 and stops just before the weapon block offset at 74, which must
  // survive.
  pdDecodeDirectory(b.data(), dir.get());
  EXPECT_STREQ(dir[1].name, "AAAAAAAA");
  EXPECT_STREQ(dir[1].longName, "AAAAAAAAAAAAAAAAAAA");
  // The field spans bytes 64 to 73; the tenth byte is given up for the terminator.
  EXPECT_EQ(strlen(dir[1].shortName), 9u);
  EXPECT_EQ(dir[1].weaponBlockOffset, 99999);
  EXPECT_EQ(dir[1].planeBlock, 0);
}

TEST(MiscCodec, PlaneTableRowsArePacked415Bytes) {
  auto rows = std::make_unique<PlaneTableRow[]>(kMaxPlaneTypes);
  rows[1].bitMask = -2;
  rows[1].strength[0] = 12.5;
  rows[1].nextPart[31] = -1;
  std::vector<uint8_t> b(kMiscTableBytes);
  pdEncodePlaneTable(rows.get(), b.data());
  EXPECT_EQ(pdGetLE32(&b[kPlaneTableRowBytes + 27]), -2);
  EXPECT_EQ(pdGetLEDouble(&b[kPlaneTableRowBytes + 31]), 12.5);
  // The 32 strengths fill bytes 31 to 286, and the last link at 287 + 124 = 411 ends the 415-byte
  // row.
  EXPECT_EQ(pdGetLE32(&b[kPlaneTableRowBytes + 287 + 31 * 4]), -1);
}

TEST(ParamNames, LookupByName) {
  EXPECT_STREQ(kParamNames[0].name, "RollWieght");
  EXPECT_STREQ(kParamNames[kNamedParams - 1].name, "Eng4CanReverse");
  // pdParamIndex ignores case, while the exact form does not; both need the table's own spelling
  // and the whole name.
  EXPECT_EQ(pdParamIndex("wieght"), 13);
  EXPECT_EQ(pdParamIndexExact("wieght"), -1);
  EXPECT_EQ(pdParamIndexExact("Wieght"), 13);
  EXPECT_EQ(pdParamIndex("Weight"), -1);
  EXPECT_EQ(pdParamIndex("Wieghtx"), -1);
  int eng3 = pdParamIndex("ENG3POINTS");
  ASSERT_GE(eng3, 0);
  EXPECT_EQ(kParamNames[eng3].kind, 2);
  EXPECT_EQ(kParamNames[eng3].offset, 600);
  EXPECT_EQ(kParamNames[pdParamIndex("FlapsPitchCo2")].offset, 328);

  auto p = std::make_unique<PlaneParams>();
  pdPutParam(p.get(), eng3, 2, -3.5);
  // Eng3Points is row 2 of EngPoints, and the third argument picks the element within it.
  EXPECT_EQ(p->EngPoints[2][2], -3.5);
  EXPECT_EQ(pdGetParam(p.get(), eng3, 2), -3.5);
}
