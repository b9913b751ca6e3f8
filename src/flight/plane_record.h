// The state record of one aircraft. The player's aircraft is the single
// instance gOwnPlane, reached everywhere through gCurrentPlane.
//
// The record has two regions. The head (the first kPlaneHeadBytes bytes) is
// what the scene and the network see: model nodes, 16-bit angles, world-unit
// motion, damage and visual-state bits and the switches other players must
// see; every remote slot keeps its own copy of a head. The flight part that
// follows is meaningful only in gOwnPlane (and in the records the AI models
// embed).
//
// Units: feet, feet per second, radians and pounds unless a field says
// otherwise. Scene nodes, model instances and the parameter block are held
// as 1 + their index (0 = none, so a zero-filled record refers to nothing),
// and the record keeps its 3,224-byte size in a 64-bit program.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/statevar.h"

// Bytes of the head that a remote slot copies.
constexpr int kPlaneHeadBytes = 912;
constexpr int kMaxEngines = 4;
constexpr int kMaxGasCells = 6;
constexpr int kFlapTableSize = 5;  // flap positions 0 (none) to 4
constexpr int kWepTextSize = 40;
constexpr int kWepFactorCount = 80;

// airframeClass: the damage texts, failure tables and limits of a monoplane
// or of a biplane (airships fly with the biplane's tables).
constexpr int32_t kAirframeMonoplane = 0;
constexpr int32_t kAirframeBiplane = 1;
// LandingGearType: the gear moves with types 0, 2 and this one, which is
// dropped when it is raised.
constexpr int32_t kGearDroppable = 4;

// visualState bits the flight code switches (plSetPlaneState).
constexpr uint32_t kStatePropellerStopped = 0x1;  // << engine: the engine's still propeller shows
constexpr uint32_t kStateGearDown = 0x10;
constexpr uint32_t kStateCentreLegBroken = 0x80;
constexpr uint32_t kStateBayDoors = 0x100;
constexpr uint32_t kStateChuteOpen = 0x1000;       // the parachute's model: the open canopy
constexpr uint32_t kStateChuteDeploying = 0x2000;  // the parachute's model: the deploying canopy
constexpr uint32_t kStateSmokePoint = 0x4000;      // << n: smoke point n (an airship's ballast spray of cell n)

// stateFlags bits.
constexpr uint32_t kPlaneBailedOut = 0x4;
constexpr uint32_t kPlaneLostAfterBailOut = 0x8;

struct PlaneRecord {
  // ---- head: scene and network facing ----
  int32_t planeType;      // plane number bound to the scene model, -1 when none
  int32_t planeKind;      // directory kind of the type; 3 = airship
  int32_t ownerSlot;      // remote copy: owning slot; own aircraft: 4095 in flight
  int32_t isRemote;       // 1 in a remote slot's copy
  int32_t debrisObjects;  // model instance (also the debris source)
  int32_t shape;          // scene node of the aircraft; 0 when no model is attached
  int32_t shadowNode, interiorNode, atNode;
  int16_t angles16[3];  // roll, pitch, heading; 65,536 to the full turn
  int16_t pad0;
  int32_t lastPosition[3];       // model position before its latest move
  int32_t worldVelocity[3];      // world units per second
  int32_t worldAcceleration[3];  // world units per second squared
  int32_t sinking;               // non-zero while a ditched aircraft sinks
  int32_t hook[3];               // draw hook installed on the model: kind, spare, owner
  int32_t gunnerEye[3];          // eye point of the present gun position
  int16_t gunnerAngles[3];       // turret view: roll, pitch, heading
  int16_t pad1;
  int32_t pilotView;     // 1 in the pilot's seat, 0 at a gun position
  int32_t sightSection;  // -1 in the pilot's seat, else the sight's art section
  // Points found in the model when it is attached.
  int32_t storePointCount;
  int32_t storePoints[4][3];
  int32_t pairPointCount165;
  int32_t pairPoints165[2][3];
  int32_t pairPointCount162;
  int32_t pairPoints162[2][3];
  int32_t pairPointCount167;
  int32_t pairPoints167[2][3];
  int32_t propState[kMaxEngines];
  int32_t enginePartCount;
  int32_t enginePoints[kMaxEngines][3];
  int32_t smokePoints[6][3];
  int32_t contactLeft[3];
  int32_t contactRight[3];
  int32_t modelReserved[14];  // room for further model points; keeps the layout
  uint32_t destroyedParts;    // bit n = PlanePart n destroyed
  uint32_t destroyedShown;    // the damage bits as last shown on the model
  uint32_t visualState;       // visual state bits, mask 0x1FFFFF
  int32_t attachWord;         // cleared when a model is attached
  int32_t gearOperable;       // own: the gear can move; remote: owner identifier
  StateVar gearDown;          // 0..1, 1 = gear down
  StateVar flightEnded;       // 0..1, 1 = the flight has ended
  int32_t endReason;
  int32_t startWords[2];  // 0 at session start
  double startValue;      // 500.0 at session start
  // Converted parameters, group 1.
  double RollMoment, PitchMoment, YawMoment, DragMoment, NoseHeavyMult;
  int32_t BaseWieght;
  int32_t WingNumber;  // lift-curve index
  double Wieght, WingsLevelWieght, YawForceCo;
  int32_t flapDeg[kFlapTableSize];
  int32_t pad2;
  double flapLiftCo[kFlapTableSize];
  double flapDragCo[kFlapTableSize];
  double flapPitchCo[kFlapTableSize];
  StateVar flaps;  // 0..5, maximum NumberFlapPositions capped at 4
  int32_t pad3;
  double MaxElevatorTrim;
  double MaxRudderTrim;  // the head ends after this field
  // ---- flight part ----
  double MaxAilaronTrim, CrashSinkRate, BreakDrag;
  int32_t LandingGearType;
  int32_t pad4;
  double MaxG;
  double attitude[3];          // pitch, roll, heading
  double flightPathAngles[3];  // angles of the velocity vector
  StateVar groundStartSwitch;  // 0..1, 1 while on the ground
  StateVar easyModeSwitch;     // 0..1, the simplified flight model
  double maxAoaRad;
  double liftAoa;                                         // angle of attack of the body lift and drag terms
  double elevatorCommand, aileronCommand, rudderCommand;  // -1..1
  // Converted parameters, group 2.
  double wingAngleRad, rollForceRad, dihedralRad, liftSlope, inducedDragCo, parasiteDragCo;
  double sinMaxPitchAngle, sinMaxYawAngle, elevatorOffsetRad, rudderOffsetRad;
  double yawLiftCo, pitchLiftCo, yawWeight32, pitchWeight32, rollWeight32;
  double bodyRates[3];  // pitch, roll, yaw rate
  double velocity[3];
  double position[3];  // z is the altitude above sea level
  double acceleration[3];
  uint32_t stateFlags;  // kPlaneBailedOut, kPlaneLostAfterBailOut, ...
  int32_t planeNumber;  // aircraft type 0..63
  int32_t NoseWheel;
  int32_t engineCount;  // 1..4
  double HorsePower;
  double Vortex[kMaxEngines], PropWashMPH[kMaxEngines], PropRpm[kMaxEngines];
  double EngRunningPer[kMaxEngines];
  double EngPoints[kMaxEngines][3];  // engine positions, body frame
  int32_t engCanReverse[kMaxEngines];
  int32_t engReversed[kMaxEngines];  // thrust negated now
  // Converted parameters, group 3.
  double PerWingHit, fuelCapacityLb, fuelBurnPerSec, GearDragCo, SpeedBreakDrag;
  double ExaustThrust, PitchDrag, YawDrag;
  StateVar failedSystems;  // full int32 range; the 32 failed-system bits
  int32_t pad5;
  double chutePosition[3], chuteVelocity[3];
  int32_t HasTailHook, IsJet, IsBomber, CanFeather;
  // Converted parameters, group 4.
  double PropDrag, BombBayDoorDrag, PropDiameter, OilCapacity, WingBlankCo, EngineCutoutG;
  double WingPosLiftLimit, WingNegLiftLimit, WingLiftLimitTolerance, GearSpeedLimit;
  double FlapsSpeedLimit[kFlapTableSize];  // entry 0 not used
  int32_t FlapsAreBlowBack;
  int32_t pad6;
  double AirFrameSpeedLimit, SpeedLimitTolerance;
  double AutoTrimAngleP, AutoTrimAngleI, AutoTrimAngleD, AutoTrimLevelP, AutoTrimLevelD;
  int32_t PlaneGaugesAreMetric;
  int32_t pad7;
  double EngineSpoolupTime, EngineRotInertia;
  // Airship gas cells.
  int32_t NumGasCells;  // at most kMaxGasCells
  int32_t pad8;
  double gasLift[kMaxGasCells];      // pounds of lift capacity
  double gasLiftFull[kMaxGasCells];  // a full cell at the present density
  int32_t gasVenting[kMaxGasCells];
  int32_t gasValveOpen[kMaxGasCells];
  int32_t ballastDropping[kMaxGasCells];
  int32_t gasCellSelected[kMaxGasCells];
  double ballast[kMaxGasCells];
  double gasCellLift[kMaxGasCells];  // last step's smoothed buoyancy
  int32_t planeParams;               // 1 + the plane number of the flown type's block, 0 none
  // War-emergency power, copied from the parameter block at start of flight
  // (195 words).
  int32_t wepAvailable, wepLimit, wepRecovery, wepUsed, wepRecoveryTimer;
  char wepOnText[kWepTextSize];
  char wepOffText[kWepTextSize];
  char wepRefusedText[kWepTextSize];
  double wepFactor[kWepFactorCount];
  double bodyRateVector[3];     // roll, pitch, yaw rate
  double eulerMatrixAngles[3];  // roll, pitch, heading
  int32_t airframeClass;        // 0 monoplane, 1 biplane
  int32_t reserved[15];         // keeps the record's size
};

static_assert(sizeof(PlaneRecord) == 3224, "PlaneRecord is 3,224 bytes");
static_assert(offsetof(PlaneRecord, planeType) == 0, "the plane type is the first word");
static_assert(offsetof(PlaneRecord, MaxRudderTrim) + sizeof(double) == kPlaneHeadBytes,
              "the head ends after MaxRudderTrim");
static_assert(offsetof(PlaneRecord, wepFactor) - offsetof(PlaneRecord, wepAvailable) == 140,
              "the war-emergency block keeps the parameter block's layout");
static_assert(offsetof(PlaneRecord, bodyRateVector) - offsetof(PlaneRecord, wepAvailable) == 195 * 4,
              "the war-emergency block is 195 words");

extern PlaneRecord gOwnPlane;
// Points at gOwnPlane for the whole run.
extern PlaneRecord* const gCurrentPlane;
