// The start of a flight and the fly step of every frame: the 40 ms flight
// model steps that catch up with the clock, the end of a lost aircraft, the
// overspeed and stall warnings, and the aircraft drawn between two steps.
#pragma once
#include <cstdint>

// At most this many 40 ms steps in one frame: after a longer stall the
// flight falls behind the clock instead of holding the frame up.
constexpr int32_t kMaxCatchUpSteps = 20;
// A lost aircraft's flight ends this long after the loss (frame time).
constexpr int32_t kCrashEndMs = 3000;

struct FlyState {
  int32_t started;          // a flight was started and not left
  int32_t lastTickMs;       // start of the last 40 ms step run, frame-clock ms
  int32_t stepsRun;         // steps the last fly step ran
  int32_t overspeedLevel;   // 0..100
  int32_t stallLevel;       // 0 silent, 35..100
  int32_t shakeFrame;       // overspeed shake every second frame
  double eyePos[3];         // drawn position, feet
  double drawnAttitude[3];  // drawn pitch, roll, heading
  double stepAttitude[3];   // the attitude before the last step
};
extern FlyState gFly;

// Option bits of the next flight.
constexpr int32_t kFlightOptionEasy = 0x1;       // easy mode may be chosen
constexpr int32_t kFlightOptionBlackout = 0x20;  // blackout and red-out

// The next flight's settings.
struct NextFlight {
  int32_t plane;                // aircraft type, 1..gPlaneTypeCount - 1
  int32_t loadoutByPlane[64];
  double fuelFraction;          // 0..1
  int32_t startField, spawnIndex;
  char spawnPointName[16];
  int32_t options;
  int32_t requestedGunPosition;
  int32_t startPoseSet;         // a start pose was given from outside
  double startPosition[3];      // feet
  double startAttitude[3];      // radians
};
extern NextFlight gNextFlight;

// Back to the program-start state.
void fcResetFlyStep();
// The fly step's send of the own aircraft's damage and state bits when they
// changed (online, flying his own aircraft); the change is then forgotten.
void fcSendPlaneState();
// Starts the flight of gNextFlight.plane: 0, or -1 when the type is out of
// range or not present (nothing is started), -2 when it cannot be flown.
int fcStartFlightNow();

// Settings of the next flight. Each refuses what it cannot keep.
int fmSetPlaneNumber(int32_t type);   // 0
int32_t fmGetPlaneNumber();
// A type outside 0..63 or a loadout outside 0..7 is refused: -1.
int fmSetLoadout(int32_t type, int32_t loadout);
int32_t fmGetLoadout(int32_t type);   // 0 for a type outside 0..63
void fmSetFuelFraction(double fraction);  // kept within 0..1
double fmGetFuelFraction();
// Field and spawn index (each 0..99, else refused: -1) and the spawn node's name.
int fmSetStartField(int32_t field, int32_t index);
int32_t fmGetStartField();
// The spawn node's name of a field and index into out (16 bytes); null for a
// field or index outside 0..99.
char* fmSpawnPointName(char* out, int32_t field, int32_t index);
void fmSetFlightOptions(int32_t bits);
void fmSetRequestedGunPosition(int32_t position);  // 0..6, else 0
int fmSetAirStartAltitude(int32_t feet);
void fmSaveTrimState(const double* position, const double* angles);
void fmLoadTrimState(double* position, double* angles);
int fmGetGroundContact();
int fmGetCrashed();
// The crash view: the aircraft was lost and its flight has ended (the view
// stays on the wreck).
int fmInCrashView();
// 1 at most 200 mph with the gear down.
int fmSlowAndOnGround();
// The dive brake key; 0.
int fmDiveBrakeKey();

// Before an offline flight: flight.cfg's flags word and number become the
// next flight's options and air-start altitude (feet), its fifth value 1
// turns the structural limits on (3), and its last value is the weapons'
// reduced muzzle speed.
void fcApplyFlightConfig();
