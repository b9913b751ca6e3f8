// The state of the flight model's 40 ms step: single static instances shared
// by the step, the aerodynamics, the engines, the controls and the gauges.
// Vectors are (x, y, z) in the flight model's frame, z up; body-frame vectors
// use the aircraft's axes (y forward, z up).
//
// Handedness: the rotation helpers turn a positive heading from +y toward -x,
// which the compass reads as a turn to the right, and a positive roll raises
// body +x. Body +x is therefore the pilot's left: the left wing's lift raises
// it, and gBodySide (body -x) points to the right. Engine points of the data
// keep their authors' convention, negative x for the left engines.
#pragma once
#include <cstdint>

constexpr double kStepSeconds = 0.04;
constexpr double kFeetPerMile = 1.4666;  // ft/s in one mph
constexpr double kGravity = 32.2;

// Set by the start of flight; the next step places the aircraft and clears it.
extern int32_t gFmReset;
extern double gStartPosition[3], gStartAttitude[3];
// Feet above the start position when positive: the flight starts in the air.
extern int32_t gAirStartAltitude;
// Fuel left as a fraction of fuelCapacityLb.
extern double gFuel;

extern double gBodyMatrix[9];     // body to world, from attitude
extern double gInverseMatrix[9];  // world to body, from eulerMatrixAngles
extern double gBodyUp[3], gBodyForward[3],
    gBodySide[3];  // body axes x 1000 in the world

extern double gContactForce[3],
    gContactMoment[3];                            // body frame, cleared every step
extern double gExternalForce[3];                  // world frame, cleared every step
extern double gWeaponForce[3], gWeaponMoment[3];  // body-frame recoil, used once
extern double gOrdnanceInertia[3];                // roll, pitch, yaw
extern double gExtraMass;

extern double gStepVelocity[3], gStepPosition[3];
extern double gWind[3];       // wind applied this step
extern double gArenaWind[3];  // the arena's wind (fcSetWind)
extern double gWindShare;
extern double gAirspeed, gAirspeedMph, gAirspeedMphExact, gAirspeedRate;
// Ground speed in mph: truncated, and not truncated.
extern double gGroundVelocity[3], gGroundSpeed, gGroundSpeedMph, gGroundSpeedMphExact, gHorizontalGroundSpeed;
extern double gDeckVelocity[3];
// The aircraft is over a carrier's deck (surface kind 179 or 180), and the
// deck's node.
struct SceneNode;
extern int32_t gOnCarrier;
extern SceneNode* gCarrierNode;
extern int32_t gSurfaceKind;
extern double gGroundHeight;
extern double gWeight, gMass;
extern double gDensityRatio, gDensityRoot;
extern double gCrashG;       // load limit with ground contact
extern double gArenaCrashG;  // the arena's limit (fcSetCrashG), used online
extern double gLoadG;        // |acceleration| in g, averaged over two steps
extern double gLoadFactor;   // the G meter: force along the body's up axis / weight
extern int32_t gAnyContactPoint, gWheelContact, gGroundContact, gLowAltitude;
extern double gWingspan;

// Propeller wash and drag of this step (ft/s and pounds).
extern double gTotalWash, gLeftWingWash, gRightWingWash, gSingleVortex, gPropDrag;
extern double gTotalThrust;  // sum of the engines' thrust, previous step until step 31

// Losing the aircraft.
extern int32_t gCrashed, gCrashTimer, gCrashReason;
