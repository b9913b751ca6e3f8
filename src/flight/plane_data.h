// The records of the aircraft data file "MISC.BIN": the directory of aircraft
// types, the plane table of part strengths and links, and the parameter block
// (PlaneParams) of one type with its loadouts, power table and war-emergency
// power data.
//
// In the file the records are packed, little-endian, with the byte sizes
// given by the k...Bytes constants; in memory they are ordinary aligned
// structures, filled field by field in file order (misc_codec.h). The 133
// named parameters lie at the same offsets in both forms.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kMaxPlaneTypes = 64;
constexpr int kWingCurveCount = 100;
constexpr int kWingCurvePoints = 60;  // one per degree of angle of attack, 0..59
constexpr int kPlaneParts = 32;
constexpr int kMaxLoadouts = 8;
constexpr int kLoadoutStations = 16;
constexpr int kPowerRows = 80;  // per 1,000 ft of altitude
constexpr int kPowerColumns = 20;
constexpr int kSpeedBreakpoints = 20;
constexpr int kControlPoints = 40;
constexpr int kNamedParams = 133;
constexpr int kWeaponBlockBytes = 8192;
constexpr int kWeaponIds = 151;   // weapon ids 0..150 of the weapon database
constexpr int kGunPositions = 7;  // 0 = the pilot's seat

// Byte sizes of the records in the file.
constexpr int kPlaneDirEntryBytes = 86;
constexpr int kPlaneTableRowBytes = 415;
constexpr int kLoadoutEntryBytes = 108;
constexpr int kLoadoutBytes = 1772;
constexpr int kPlaneParamsBytes = 30152;

// One aircraft type of the directory; index = plane number 0..63.
struct PlaneDirEntry {
  int32_t blockOffset;        // file offset of the parameter block
  int16_t present;            // non-zero when the type exists and may be selected
  int16_t kind;               // aircraft kind; 3 = airship
  char name[9];               // type name (sound library, offline and AI data)
  char cockpitArt[9];         // cockpit art used when its file exists
  char cockpitArtAlt[9];      // cockpit art used otherwise
  char shapeName[9];          // the type's 3D model
  char longName[20];          // name in the plane lists
  char shortName[10];         // label beside the aircraft's icon
  int32_t weaponBlockOffset;  // file offset of the weapon block; 0 = none
  int32_t weaponBlock;        // run time: 1 + plane number once cached, else 0
  int32_t planeBlock;         // run time: 1 + plane number once cached, else 0
};

constexpr int16_t kKindAirship = 3;

// Part strengths and damage links of one type; index = plane number.
struct PlaneTableRow {
  char name[15];
  int32_t hasParts;  // non-zero when the row carries strengths and links
  int32_t kind;      // damage-model kind of the row
  int32_t bitCount;  // valid bits of bitMask
  int32_t bitMask;
  double strength[kPlaneParts];   // per PlanePart
  int32_t nextPart[kPlaneParts];  // the part that takes over its damage, -1 none
};

// One station of a loadout.
struct LoadoutEntry {
  int32_t station;  // equals the entry's index
  int32_t flags;    // 0x10 turret manned by a gunner; 0x1, 0x2 station flags
  int32_t weaponId;
  int32_t rounds;           // ordnance records the station is loaded with
  int32_t roundsPerRecord;  // rounds each record stands for (0: one store)
  int32_t extraValue;
  double mount[3];  // mount point, feet, aircraft axes
  int32_t firePhase;
  int32_t systemBit;  // 1-based failed-system bit that disables it; 0 none
  int32_t tracerEvery;
  int32_t gunPosition;  // 1-based gun position of a turret entry
  int32_t pitchMode;
  double pitchMin, pitchMax;  // radians
  int32_t headingMode;
  double headingMin, headingMax;  // radians
  int32_t sightSection;
};

struct Loadout {
  char name[40];
  int32_t entryCount;  // one more than the highest station in use
  LoadoutEntry entries[kLoadoutStations];
};

// The parameter block of one aircraft type. The 133 named parameters come
// first (all doubles; counts and flags are rounded where they are used);
// angles are in degrees, speeds in miles per hour and weights in pounds.
struct PlaneParams {
  double RollWieght, PitchWieght, YawWieght, RollForce, PitchDiv, YawDiv;
  double RollMoment, DragMoment, PitchMoment, YawMoment, NoseHeavyMult, WingNumber;
  double BaseWieght, Wieght, BestClimbRateFPM, BestClimbSpeedMPH, MaxSpeedMPH, StallSpeedMPH;
  double MaxAOA, MaxYawAngle, MaxPitchAngle, ElevatorOffset, RudderOffset, Dihedral;
  double WingsLevelWieght, WingAngle, YawForceCo, NumberFlapPositions;
  double FlapsPosDeg[4], FlapsLiftCo[4], FlapsDragCo[4], FlapsPitchCo[4];
  double MaxElevatorTrim, MaxRudderTrim, MaxAilaronTrim, MaxG, CrashSinkRate, BreakDrag;
  double NoseWheel, EngCnt, HorsePower;
  double Vortex[4], PropWashMPH[4], PropRpm[4], EngRunningPer[4];
  double EngPoints[4][3];
  double PerWingHit, FuelGalons, GalonsPerHour, GearDragCo, SpeedBreakDrag, ExaustThrust;
  double PitchDrag, YawDrag, HasTailHook, LandingGearType, IsJet, IsBomber, CanFeather;
  double PropDrag, BombBayDoorDrag, PropDiameter, OilCapacity, WingBlankCo, EngineCutoutG;
  double WingPosLiftLimit, WingNegLiftLimit, WingLiftLimitTolerance, GearSpeedLimit;
  double FlapsSpeedLimit[4];
  double FlapsAreBlowBack, AirFrameSpeedLimit, SpeedLimitTolerance;
  double AutoTrimAngleP, AutoTrimAngleI, AutoTrimAngleD, AutoTrimLevelP, AutoTrimLevelD;
  double PlaneGaugesAreMetric, EngineSpoolupTime, EngineRotInertia;
  double GasCellPoints[6][3];
  double GasCellCapacity, GasCellBaseWeight;
  double BallastCellPoints[6][3];
  double BallastCellWeight;
  double KeelPos[3];
  double KeelWeight, NumGasCells;
  double EngCanReverse[4];

  int32_t loadoutCount;  // loadouts in use, 0..8
  Loadout loadouts[kMaxLoadouts];
  int32_t breakpointCount;  // entries of speedBreakpoints with the terminator
  int32_t powerRowCount;    // altitude rows of powerTable that were authored
  // Engine power factors; row r from r x 1,000 ft. Column 0 of row 0 is the
  // static factor; column j + 1 belongs to breakpoint j.
  double powerTable[kPowerRows][kPowerColumns];
  uint8_t reserved[8];
  int32_t speedBreakpoints[kSpeedBreakpoints];  // ascending mph, ended by a negative value
  // War-emergency power (195 words, copied into the plane record).
  int32_t wepAvailable;  // available when greater than 0
  int32_t wepLimit;
  int32_t wepRecovery;
  int32_t wepUsed;           // run time, stored as 0
  int32_t wepRecoveryTimer;  // run time, stored as 0
  char wepOnText[40], wepOffText[40], wepRefusedText[40];
  double wepFactor[kPowerRows];  // power multiplier per 1,000 ft
  double controlPoints[kControlPoints][3];
};

static_assert(offsetof(PlaneParams, loadoutCount) == 1336, "the named parameters fill the first 1,336 bytes");
