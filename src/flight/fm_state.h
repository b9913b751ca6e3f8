// The working state of the flight model, grouped by how long it lives:
//
//   gFmStep     values the 40 ms step works out anew (forces, speeds, the
//               surface under the aircraft, the aerodynamic flows); read by
//               the rest of the flight code until the next step
//   gFmFlight   state that runs through one flight (start position, fuel,
//               trims, engines, wheels, the parachute, structural limits,
//               averaging histories); fcStartFlightAt sets it up
//   gFmSession  the arena's settings and the pilot's options, kept from
//               flight to flight
//
// fmResetFlightModel puts all three back to their program-start values.
// What other subsystems read of the flight model stays in its own globals:
// gOwnPlane and gCurrentPlane (plane_record.h), gFlightCtrl and
// gPlaneStateDirty (flight_ctrl.h), GaugeValues (gauges.h), gChuteActive and
// gSoundAirspeed (chute.h), gFlightFlags (collide.h) and the aircraft data
// (misc_file.h).
//
// Vectors are (x, y, z) in the flight model's frame, z up; body-frame vectors
// use the aircraft's axes (y forward, z up).
//
// Handedness: the rotation helpers turn a positive heading from +y toward -x,
// which the compass reads as a turn to the right, and a positive roll raises
// body +x. Body +x is therefore the pilot's left: the left wing's lift raises
// it, and bodySide (body -x) points to the right. Engine points of the data
// keep their authors' convention, negative x for the left engines.
#pragma once
#include <cstdint>

#include "flight/contact.h"
#include "flight/limits.h"
#include "flight/plane_record.h"

constexpr double kStepSeconds = 0.04;
constexpr double kFeetPerMile = 1.4666;  // ft/s in one mph
constexpr double kGravity = 32.2;

struct SceneNode;

// Auto-trim modes (FmFlight::autoTrimMode).
enum AutoTrimMode : int32_t {
  kAutoTrimOff = 0,
  kAutoTrimLevel = 1,  // holds level flight
  kAutoTrimAngle = 2,  // holds the pitch it was switched on at
  kAutoTrimSpeed = 3,  // holds the climb speed
};

// What the step reads of the session, given by its caller.
struct FmInputs {
  int32_t networkActive = 0;  // a network game (online or head-to-head) is running
  int32_t ownCountry = 0;     // the player's country: its aircraft do not collide
};

struct FmStep {
  FmInputs inputs;  // the caller's facts for this step

  // Matrices and body axes.
  double bodyMatrix[9] = {};                                     // body to world, from attitude
  double inverseMatrix[9] = {};                                  // world to body, from eulerMatrixAngles
  double bodyUp[3] = {}, bodyForward[3] = {}, bodySide[3] = {};  // body axes x 1000 in the world

  // Forces gathered during the step.
  double contactForce[3] = {}, contactMoment[3] = {};  // body frame, cleared every step
  double externalForce[3] = {};                        // world frame, cleared every step
  double weaponForce[3] = {}, weaponMoment[3] = {};    // body-frame recoil, used once
  double ordnanceInertia[3] = {};                      // roll, pitch, yaw
  double extraMass = 0.0;

  double stepVelocity[3] = {}, stepPosition[3] = {};
  double wind[3] = {};  // wind applied this step
  double windShare = 0.0;
  double airspeed = 0.0, airspeedMph = 0.0, airspeedMphExact = 0.0, airspeedRate = 0.0;
  // Ground speed in mph: truncated, and not truncated.
  double groundVelocity[3] = {}, groundSpeed = 0.0, groundSpeedMph = 0.0, groundSpeedMphExact = 0.0,
         horizontalGroundSpeed = 0.0;
  double deckVelocity[3] = {};
  // The aircraft is over a carrier's deck (kSurfaceCarrierDeck or
  // kSurfaceCarrierWires of surface.h), and the deck's node.
  int32_t onCarrier = 0;
  SceneNode* carrierNode = nullptr;
  int32_t surfaceKind = 0;
  double groundHeight = 0.0;
  double weight = 0.0, mass = 0.0;
  double densityRatio = 0.0, densityRoot = 0.0;
  double crashG = 100000.0;  // load limit with ground contact
  double loadG = 0.0;        // |acceleration| in g, averaged over two steps
  double loadFactor = 0.0;   // the G meter: force along the body's up axis / weight
  int32_t anyContactPoint = 0, wheelContact = 0, groundContact = 0, lowAltitude = 0;

  // Propeller wash and drag (ft/s and pounds).
  double totalWash = 0.0, leftWingWash = 0.0, rightWingWash = 0.0, singleVortex = 0.0, propDrag = 0.0;
  double totalThrust = 0.0;  // sum of the engines' thrust, previous step until step 31

  // Engines: thrust at full run and per engine, run in percent, and the
  // power factor of the last thrust lookup that reached the power table.
  double thrustPerEngine = 0.0;
  double engineThrust[kMaxEngines] = {};  // pounds, negative while reversed
  int32_t enginePercent[kMaxEngines] = {};
  double lastPowerFactor = 0.0;

  // Aerodynamics.
  double leftWingAoa = 0.0, rightWingAoa = 0.0, leftWingSpeed = 0.0, rightWingSpeed = 0.0;
  double leftWingLift = 0.0, rightWingLift = 0.0;
  double tailAoa = 0.0, tailSpeed = 0.0, finAoa = 0.0, finSpeed = 0.0, sideslip = 0.0;
  double lift = 0.0, drag = 0.0, inducedDrag = 0.0, parasiteDrag = 0.0, sideForce = 0.0, parasiteNoise = 0.0;
  double pitchMoment = 0.0, rollMoment = 0.0, yawMoment = 0.0;
  double pitchAccel = 0.0, rollAccel = 0.0, yawAccel = 0.0;
  double flapLift = 0.0, flapDrag = 0.0, flapPitch = 0.0;
};

struct FmFlight {
  // Start of flight: set by fcStartFlightAt; the next step places the
  // aircraft and clears startPending.
  int32_t startPending = 0;
  double startPosition[3] = {}, startAttitude[3] = {};
  int32_t airStartAltitude = 0;  // feet above the start position when positive: an air start
  double fuel = 0.0;             // fuel left as a fraction of fuelCapacityLb
  double wingspan = 0.0;         // from the airframe's contact points

  // Losing the aircraft, and how the latest flight ended (0 until one ended).
  int32_t crashed = 0, crashTimer = 0, crashReason = 0;
  int32_t lastEndReason = 0;

  // Trims and the auto-trim modes.
  int32_t autoTrimMode = kAutoTrimOff;
  int32_t wingLeveller = 0, ballCentring = 0;
  double elevatorTrim = 0.0, aileronTrim = 0.0, rudderTrim = 0.0;
  double pitchTarget = 0.0;  // pitch held by the angle and speed modes
  // Elevator and rudder inputs followed at no more than 32 units a step.
  double smoothElevator = 0.0, smoothRudder = 0.0;

  // Averaging histories of the translational forces.
  double lastBodyForce[3] = {};
  double lastAeroDrag = 0.0, lastAeroLift = 0.0, lastAeroSide = 0.0;
  double lastAirspeed = 0.0;
  double loadNumerator = 0.0;

  // Flaps: the travel toward the selected position, and its sound.
  double flapPosition = 0.0;
  int32_t flapSoundOn = 0;

  // Engines.
  double engineRun[kMaxEngines] = {};  // 0 stopped, 0.01 idle, up to 1.0 x the WEP factor
  double engineRunBefore[kMaxEngines] = {};
  double engineThrottle[kMaxEngines] = {};  // the engine's throttle share
  double engineRunAverage = 0.0;
  double engineTemp[kMaxEngines] = {};   // 75..150
  double oilQuantity[kMaxEngines] = {};  // 1.0 = full
  double oilPressure[kMaxEngines] = {};  // 0..1
  double oilStarvation = 0.0;            // 0..20000
  int32_t engineCount = 0;

  // Airframe contact points and the flown aircraft's contact geometry
  // (plGearContactPoints), taken at the start of the flight.
  ContactPoint contactPoints[8] = {};
  int32_t contactGeometry[40] = {};

  // Landing gear: 0 left main, 1 right main, 2 the third wheel (a nose wheel
  // when its forward offset is positive, else a tail wheel).
  ContactPoint wheels[3] = {};
  int32_t hookEngaged = 0;
  int32_t landingArmed = 0, touchdownSeen = 0, landingCounted = 0, stoppedOnGround = 0;
  uint32_t failedAtTouchdown = 0;
  int32_t tailWheelLost = 0;  // the third wheel was torn off
  int32_t gearStuck = 0;      // the gear was overspeeded and cannot move
  int32_t airshipLandedShown = 0, bellyScrapeOn = 0;

  // Structural limits drawn for the flight and the limit steps' memory.
  BreakLimits breakLimits = {};
  int32_t wingOverloadSteps[2] = {};
  int32_t overStressOn = 0;
  double lastIas = 0.0;
  int32_t lastGearDown = 0, lastFlaps = 0;

  // Easy mode: the angle of attack that gives 1 g, faded in by easyBlend
  // (0..3000 ms) after leaving the ground; the commanded angle as a fraction
  // of maxAoaRad; the attitude the model is drawn with.
  double easyAoa = 0.0;
  int32_t easyBlend = 0;
  double easyAoaCommand = 0.0;
  double easyAttitude[3] = {};
  double easyLiftOffset = 0.0;

  // Turbulence (shake.h).
  int32_t shakeActive = 0, shakeState = 0;  // state: kShakeStarting, ...
  double shakeGust[3] = {};                 // the gust blowing now, ft/s
  int32_t shakeDurationMs = 0, shakeStrength = 0, shakeStartMs = 0, gustStartMs = 0;
  double gustPeriodMs = 0.0;

  // A biplane's progressive failures: armed while the tank burns.
  int32_t tankFire = 0;
  int32_t failureDeadline = 0;  // frame-clock ms; 0 never passes
  int32_t destructionDraws = 0;

  // Ejection and the parachute (chute.h).
  PlaneRecord chuteRecord = {};  // the parachute with its own model
  double chuteAngles[3] = {};    // pitch, roll, heading of the parachutist
  // Heights above the ground (feet) at which the canopy deploys and is open.
  int32_t chuteDeployHeight = 0, chuteOpenHeight = 0;
  int32_t chuteDeploying = 0, chuteOpen = 0;  // shown
  int32_t lowBail = 0;                        // no canopy will open: bailed out too low, or from a biplane
  int32_t chutePulled = 0;                    // the ripcord was pulled under the parachute
  int32_t chuteToPlane[3] = {};               // the aircraft's position minus the parachutist's, whole feet
  int32_t ejectPresses = 0, ejectFirstMs = 0;

  // The airship's emergency jettison key: presses and the time of the last.
  int32_t ballastPresses = 0, ballastLastMs = 0;

  // Gauges: a request to clear the smoothing, and the smoothed values.
  int32_t gaugeReset = 0;
  double oilShown[kMaxEngines] = {}, tempShown[kMaxEngines] = {};
  double climbShown = 0.0, turnShown = 0.0;
};

struct FmSession {
  double arenaWind[3] = {};      // the arena's wind (fcSetWind)
  double arenaCrashG = 11.0;     // the arena's limit (fcSetCrashG), used online
  double fuelBurnDivisor = 1.0;  // the arena's fuel setting
  double climbSpeed = 211.1904;  // indicated ft/s held by the speed mode
  int32_t landingTexts = 0;      // print the landing attempt's texts (offline)
  int32_t brakeShare = 35;       // percent of BreakDrag with the stick not pulled back
  int32_t rudderBrakes = 0;      // differential braking follows the rudder
  // The gauge-units option of the flight settings: 0 the aircraft's own
  // units, 1 always feet, anything else metres.
  int32_t gaugeUnits = 0;
  // A flat world (a level plain of one height and surface kind) in place of
  // the scene's ground, for the flight laboratory and the tests.
  int32_t flatWorld = 0;
  double flatHeight = 0.0;
  int32_t flatKind = 0;
};

extern FmStep gFmStep;
extern FmFlight gFmFlight;
extern FmSession gFmSession;

// Puts the flight model back to its program-start state: the flight
// controls (fcResetFlightCtrl), the player's record (its model and the
// parachute's detached), the step, flight and session state, the gauge
// values and the flight's globals. Tests start from it.
void fmResetFlightModel();
