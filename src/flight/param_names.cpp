/*
 * Maps parameter names to places in a PlaneParams block, so that text and tools can reach a value
 * by name without code for each member. A caller looks up a name once to get a row index, then
 * passes that index to pdGetParam or pdPutParam, which turn the row's offset into an address. The
 * table is constant and built by the compiler, which also compares its offsets with the struct.
 * The accessors check nothing, so a failed lookup has to be caught by the caller before the index
 * is used.
 */
#include "flight/param_names.h"

#include <cctype>
#include <cstddef>
#include <cstring>

// A table row whose stated offset must match the member's place in the block;
// a mismatch stops the compilation.
static constexpr ParamName param(const char* name, size_t actual, int32_t offset, int32_t kind) {
  // A throw reached while a constexpr object is being initialised is not a constant expression,
  // and that is what makes a wrong offset a compile error. The guard works only as long as
  // kParamNames stays constexpr. It covers the offset alone: a wrong kind or a misspelled name
  // passes unnoticed.
  if (actual != (size_t)offset) throw "parameter offset differs from PlaneParams";
  return ParamName{name, offset, kind};
}
// The text and the member are separate arguments because the names count from 1 and the arrays
// from 0: "FlapsPosDeg2" is FlapsPosDeg[1], at 224 + 8 = 232.
#define P(text, member, offset, kind) param(text, offsetof(PlaneParams, member), offset, kind)

// A row's position is the index the lookups return, so moving or inserting a row changes the index
// of those after it. The order is not that of the offsets: the flap rows are grouped by position
// (224, 256, 288, 320, then 232), while the block keeps each flap array together. A kind 2 row
// covers 24 bytes, as from Eng1Points at 552 to Eng2Points at 576. Too many rows fail to compile,
// but too few would leave null names at the end for the lookups to read. The extern declaration in
// the header gives this constant array external linkage.
constexpr ParamName kParamNames[kNamedParams] = {
    P("RollWieght", RollWieght, 0, 1),
    P("PitchWieght", PitchWieght, 8, 1),
    P("YawWieght", YawWieght, 16, 1),
    P("RollForce", RollForce, 24, 1),
    P("PitchDiv", PitchDiv, 32, 1),
    P("YawDiv", YawDiv, 40, 1),
    P("RollMoment", RollMoment, 48, 1),
    P("DragMoment", DragMoment, 56, 1),
    P("PitchMoment", PitchMoment, 64, 1),
    P("YawMoment", YawMoment, 72, 1),
    P("NoseHeavyMult", NoseHeavyMult, 80, 1),
    P("WingNumber", WingNumber, 88, 1),
    P("BaseWieght", BaseWieght, 96, 1),
    P("Wieght", Wieght, 104, 1),
    P("BestClimbRateFPM", BestClimbRateFPM, 112, 1),
    P("BestClimbSpeedMPH", BestClimbSpeedMPH, 120, 1),
    P("MaxSpeedMPH", MaxSpeedMPH, 128, 1),
    P("StallSpeedMPH", StallSpeedMPH, 136, 1),
    P("MaxAOA", MaxAOA, 144, 1),
    P("MaxYawAngle", MaxYawAngle, 152, 1),
    P("MaxPitchAngle", MaxPitchAngle, 160, 1),
    P("ElevatorOffset", ElevatorOffset, 168, 1),
    P("RudderOffset", RudderOffset, 176, 1),
    P("Dihedral", Dihedral, 184, 1),
    P("WingsLevelWieght", WingsLevelWieght, 192, 1),
    P("WingAngle", WingAngle, 200, 1),
    P("YawForceCo", YawForceCo, 208, 1),
    P("NumberFlapPositions", NumberFlapPositions, 216, 1),
    P("FlapsPosDeg1", FlapsPosDeg[0], 224, 1),
    P("FlapsLiftCo1", FlapsLiftCo[0], 256, 1),
    P("FlapsDragCo1", FlapsDragCo[0], 288, 1),
    P("FlapsPitchCo1", FlapsPitchCo[0], 320, 1),
    P("FlapsPosDeg2", FlapsPosDeg[1], 232, 1),
    P("FlapsLiftCo2", FlapsLiftCo[1], 264, 1),
    P("FlapsDragCo2", FlapsDragCo[1], 296, 1),
    P("FlapsPitchCo2", FlapsPitchCo[1], 328, 1),
    P("FlapsPosDeg3", FlapsPosDeg[2], 240, 1),
    P("FlapsLiftCo3", FlapsLiftCo[2], 272, 1),
    P("FlapsDragCo3", FlapsDragCo[2], 304, 1),
    P("FlapsPitchCo3", FlapsPitchCo[2], 336, 1),
    P("FlapsPosDeg4", FlapsPosDeg[3], 248, 1),
    P("FlapsLiftCo4", FlapsLiftCo[3], 280, 1),
    P("FlapsDragCo4", FlapsDragCo[3], 312, 1),
    P("FlapsPitchCo4", FlapsPitchCo[3], 344, 1),
    P("MaxElevatorTrim", MaxElevatorTrim, 352, 1),
    P("MaxRudderTrim", MaxRudderTrim, 360, 1),
    P("MaxAilaronTrim", MaxAilaronTrim, 368, 1),
    P("MaxG", MaxG, 376, 1),
    P("CrashSinkRate", CrashSinkRate, 384, 1),
    P("BreakDrag", BreakDrag, 392, 1),
    P("NoseWheel", NoseWheel, 400, 1),
    P("EngCnt", EngCnt, 408, 1),
    P("HorsePower", HorsePower, 416, 1),
    P("Vortex1", Vortex[0], 424, 1),
    P("Vortex2", Vortex[1], 432, 1),
    P("Vortex3", Vortex[2], 440, 1),
    P("Vortex4", Vortex[3], 448, 1),
    P("PropWashMPH1", PropWashMPH[0], 456, 1),
    P("PropWashMPH2", PropWashMPH[1], 464, 1),
    P("PropWashMPH3", PropWashMPH[2], 472, 1),
    P("PropWashMPH4", PropWashMPH[3], 480, 1),
    P("PropRpm1", PropRpm[0], 488, 1),
    P("PropRpm2", PropRpm[1], 496, 1),
    P("PropRpm3", PropRpm[2], 504, 1),
    P("PropRpm4", PropRpm[3], 512, 1),
    P("Eng1RunningPer", EngRunningPer[0], 520, 1),
    P("Eng2RunningPer", EngRunningPer[1], 528, 1),
    P("Eng3RunningPer", EngRunningPer[2], 536, 1),
    P("Eng4RunningPer", EngRunningPer[3], 544, 1),
    P("Eng1Points", EngPoints[0], 552, 2),
    P("Eng2Points", EngPoints[1], 576, 2),
    P("Eng3Points", EngPoints[2], 600, 2),
    P("Eng4Points", EngPoints[3], 624, 2),
    P("PerWingHit", PerWingHit, 648, 1),
    P("FuelGalons", FuelGalons, 656, 1),
    P("GalonsPerHour", GalonsPerHour, 664, 1),
    P("GearDragCo", GearDragCo, 672, 1),
    P("SpeedBreakDrag", SpeedBreakDrag, 680, 1),
    P("ExaustThrust", ExaustThrust, 688, 1),
    P("PitchDrag", PitchDrag, 696, 1),
    P("YawDrag", YawDrag, 704, 1),
    P("HasTailHook", HasTailHook, 712, 1),
    P("LandingGearType", LandingGearType, 720, 1),
    P("IsJet", IsJet, 728, 1),
    P("IsBomber", IsBomber, 736, 1),
    P("CanFeather", CanFeather, 744, 1),
    P("PropDrag", PropDrag, 752, 1),
    P("BombBayDoorDrag", BombBayDoorDrag, 760, 1),
    P("PropDiameter", PropDiameter, 768, 1),
    P("OilCapacity", OilCapacity, 776, 1),
    P("WingBlankCo", WingBlankCo, 784, 1),
    P("EngineCutoutG", EngineCutoutG, 792, 1),
    P("WingPosLiftLimit", WingPosLiftLimit, 800, 1),
    P("WingNegLiftLimit", WingNegLiftLimit, 808, 1),
    P("WingLiftLimitTolerance", WingLiftLimitTolerance, 816, 1),
    P("GearSpeedLimit", GearSpeedLimit, 824, 1),
    P("FlapsSpeedLimit1", FlapsSpeedLimit[0], 832, 1),
    P("FlapsSpeedLimit2", FlapsSpeedLimit[1], 840, 1),
    P("FlapsSpeedLimit3", FlapsSpeedLimit[2], 848, 1),
    P("FlapsSpeedLimit4", FlapsSpeedLimit[3], 856, 1),
    P("FlapsAreBlowBack", FlapsAreBlowBack, 864, 1),
    P("AirFrameSpeedLimit", AirFrameSpeedLimit, 872, 1),
    P("SpeedLimitTolerance", SpeedLimitTolerance, 880, 1),
    P("AutoTrimAngleP", AutoTrimAngleP, 888, 1),
    P("AutoTrimAngleI", AutoTrimAngleI, 896, 1),
    P("AutoTrimAngleD", AutoTrimAngleD, 904, 1),
    P("AutoTrimLevelP", AutoTrimLevelP, 912, 1),
    P("AutoTrimLevelD", AutoTrimLevelD, 920, 1),
    P("PlaneGaugesAreMetric", PlaneGaugesAreMetric, 928, 1),
    P("EngineSpoolupTime", EngineSpoolupTime, 936, 1),
    P("EngineRotInertia", EngineRotInertia, 944, 1),
    P("GasCell1Points", GasCellPoints[0], 952, 2),
    P("GasCell2Points", GasCellPoints[1], 976, 2),
    P("GasCell3Points", GasCellPoints[2], 1000, 2),
    P("GasCell4Points", GasCellPoints[3], 1024, 2),
    P("GasCell5Points", GasCellPoints[4], 1048, 2),
    P("GasCell6Points", GasCellPoints[5], 1072, 2),
    P("GasCellCapacity", GasCellCapacity, 1096, 1),
    P("GasCellBaseWeight", GasCellBaseWeight, 1104, 1),
    P("BallastCell1Points", BallastCellPoints[0], 1112, 2),
    P("BallastCell2Points", BallastCellPoints[1], 1136, 2),
    P("BallastCell3Points", BallastCellPoints[2], 1160, 2),
    P("BallastCell4Points", BallastCellPoints[3], 1184, 2),
    P("BallastCell5Points", BallastCellPoints[4], 1208, 2),
    P("BallastCell6Points", BallastCellPoints[5], 1232, 2),
    P("BallastCellWeight", BallastCellWeight, 1256, 1),
    P("KeelPos", KeelPos, 1264, 2),
    P("KeelWeight", KeelWeight, 1288, 1),
    P("NumGasCells", NumGasCells, 1296, 1),
    P("Eng1CanReverse", EngCanReverse[0], 1304, 1),
    P("Eng2CanReverse", EngCanReverse[1], 1312, 1),
    P("Eng3CanReverse", EngCanReverse[2], 1320, 1),
    P("Eng4CanReverse", EngCanReverse[3], 1328, 1),
};
#undef P

static bool equalNoCase(const char* a, const char* b) {
  // The casts matter because toupper is undefined for negative values, which a plain char above
  // 127 can have.
  for (; *a && *b; a++, b++)
    if (toupper((unsigned char)*a) != toupper((unsigned char)*b)) return false;
  // The loop also stops when just one string has ended; the two are equal only if both have.
  // "MaxG" against "MaxGx" stops at the terminator and 'x' and is refused.
  return *a == *b;
}

// A linear search from the first row, so "maxg" and "MAXG" both give the row of "MaxG". The -1 for
// an unknown name must not reach pdGetParam or pdPutParam, which would index in front of the
// table.
int pdParamIndex(const char* name) {
  for (int i = 0; i < kNamedParams; i++)
    if (equalNoCase(name, kParamNames[i].name)) return i;
  return -1;
}

// Unlike pdParamIndex this refuses a name that differs only in case, so "maxg" gives -1.
int pdParamIndexExact(const char* name) {
  for (int i = 0; i < kNamedParams; i++)
    if (strcmp(name, kParamNames[i].name) == 0) return i;
  return -1;
}

// Neither i nor k is checked against the table. A k of 1 on a kind 1 row silently reads the
// following parameter: for RollWieght at 0 that is PitchWieght at 8.
double pdGetParam(const PlaneParams* params, int i, int k) {
  double v;
  // Component 2 of Eng2Points lies at 576 + 8 * 2 = 592. Copying the bytes avoids reading a double
  // through a cast pointer.
  memcpy(&v, (const char*)params + kParamNames[i].offset + 8 * k, sizeof v);
  return v;
}

// Stores the value as given, without a range or finiteness test. A PlaneRecord already filled from
// this block keeps its old values until fmLoadPlaneParams runs on it again.
void pdPutParam(PlaneParams* params, int i, int k, double value) {
  memcpy((char*)params + kParamNames[i].offset + 8 * k, &value, sizeof value);
}
