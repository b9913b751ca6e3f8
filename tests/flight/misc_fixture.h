// A small aircraft data file for the reader's tests: three types (plane 0
// with a weapon block, plane 1 an airship, plane 5), written as MISC.BIN
// into the current folder by the tests and mutated by the fuzz target.
#pragma once
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "flight/misc_codec.h"
#include "flight/misc_write.h"

// A parameter block that passes the reader's checks.
inline void fixtureParams(PlaneParams* p, double seed) {
  // Clears the padding too, which lets tests compare whole blocks with memcmp.
  memset(p, 0, sizeof *p);
  p->PitchDiv = p->YawDiv = 1.0;
  // The seed makes the types' blocks differ, so reading the wrong type's block is noticed.
  p->PitchMoment = 20.0 + seed;
  p->WingNumber = 2;
  p->BaseWieght = p->Wieght = 7000 + seed;
  p->BestClimbRateFPM = 3000;
  p->BestClimbSpeedMPH = 160;
  p->MaxSpeedMPH = 350 + seed;
  p->StallSpeedMPH = 80;
  p->MaxAOA = 15;
  p->EngCnt = 1;
  p->HorsePower = 1200;
  p->FuelGalons = 100;
  p->GalonsPerHour = 60;
  p->EngRunningPer[0] = 1.0;
  p->EngPoints[0][1] = 5.5;
  p->loadoutCount = 1;
  strcpy(p->loadouts[0].name, "Guns");
  p->loadouts[0].entryCount = 1;
  p->loadouts[0].entries[0].weaponId = 7;
  p->loadouts[0].entries[0].mount[0] = -4.25;
  p->loadouts[0].entries[0].pitchMax = 0.5;
  p->speedBreakpoints[0] = 100;
  p->speedBreakpoints[1] = 200;
  p->speedBreakpoints[2] = -1;
  // The count includes the terminator: 100, 200 and -1 make 3.
  p->breakpointCount = 3;
  // Values fall by row and rise by column, from 1.0 at the first cell to 0.229 at the last, so
  // swapped indices show.
  for (int r = 0; r < kPowerRows; r++)
    for (int c = 0; c < kPowerColumns; c++) p->powerTable[r][c] = 1.0 - r * 0.01 + c * 0.001;
  for (double& f : p->wepFactor) f = 1.0;
  strcpy(p->wepOnText, "WEP on");
  p->controlPoints[3][2] = 9.0;
}

// source keeps plain pointers into params and weapon, so a test can edit either and the next
// image() contains the change; both must live as long as source is used.
struct MiscFixture {
  std::unique_ptr<MiscSource> source{new MiscSource()};
  std::unique_ptr<PlaneParams> params[3] = {std::make_unique<PlaneParams>(), std::make_unique<PlaneParams>(),
                                            std::make_unique<PlaneParams>()};
  std::vector<uint8_t> weapon = std::vector<uint8_t>(kWeaponBlockBytes);

  MiscFixture() {
    MiscSource& s = *source;
    s.typeCount = 6;
    // Types 2 to 4 stay zeroed and so not present, giving the tests gaps inside the type count.
    const int planes[3] = {0, 1, 5};
    const char* names[3] = {"TESTA", "SHIP", "TESTB"};
    for (int i = 0; i < 3; i++) {
      PlaneDirEntry& e = s.directory[planes[i]];
      e.present = 1;
      e.kind = planes[i] == 1 ? kKindAirship : 1;
      strcpy(e.name, names[i]);
      strcpy(e.longName, names[i]);
      fixtureParams(params[i].get(), i);
      s.params[planes[i]] = params[i].get();
      strcpy(s.planeTable[planes[i]].name, names[i]);
      s.planeTable[planes[i]].hasParts = 1;
      for (int k = 0; k < kPlaneParts; k++) {
        s.planeTable[planes[i]].strength[k] = 10.0 * (k + 1) + i;
        // Links every part to the next, 0 to 1 and so on, with -1 after part 31.
        s.planeTable[planes[i]].nextPart[k] = k == 31 ? -1 : k + 1;
      }
    }
    for (int i = 0; i < kWeaponBlockBytes; i++) weapon[i] = (uint8_t)(i * 7);
    s.weaponBlocks[0] = weapon.data();
    for (int c = 0; c < kWingCurveCount; c++)
      for (int d = 0; d < kWingCurvePoints; d++) s.wingCurves[c][d] = c + d / 100.0;
    // Damage rows are 56 bytes, so row 3 starts at 168, with its radius at 176 and its name at
    // 204.
    pdPutLE32(&s.damageTable[56 * 3 + 8], 25);  // weapon 3: blast radius 25 ft
    // Five bytes copy the terminator along with the four letters.
    memcpy(&s.damageTable[56 * 3 + 36], "Bomb", 5);
  }

  std::vector<uint8_t> image() const { return pdBuildMiscImage(*source); }
};
