// Force feedback on the stick: two centring springs held for the whole
// flight and ten effects for rumble, jolts on system failures, bomb and
// rocket release, hits, stall shake, ground buffet and gun and cannon fire.
// "ff.cfg" switches it on and gives each effect group an on flag and a
// strength; the device is the joystick the stick input opened. Every entry
// returns at once unless force feedback was started.
#pragma once
#include <cstdint>

enum {
  FF_RECORDS = 13,  // record 0 is never played
  FF_SPRING_Y = 1, FF_SPRING_X, FF_RUMBLE, FF_JOLT_SIDE, FF_JOLT_FORE_AFT, FF_BOMB, FF_ROCKET, FF_HIT,
  FF_STALL, FF_BUFFET, FF_CANNON, FF_GUNS,
};

// One effect; every field 32-bit.
struct ForceEffect {
  int32_t persistent;  // started at flight start
  int32_t kind;        // 0 spring, 1 periodic
  int32_t onDemand;    // created at its first start
  int32_t axes;        // 1 X, 2 Y, 3 both
  int32_t offset;      // periodic offset or spring centre
  int32_t triggerButton;
  int32_t duration;    // microseconds, -1 infinite
  int32_t triggerRepeat;
  int32_t coefficient;
  int32_t waveform;    // 0 sine, 1 square, 2 sawtooth up, 3 triangle
  int32_t magnitude;   // 0..10000
  int32_t period;      // microseconds
  int32_t on;
  int32_t gain;        // strength x 100
  int32_t object;      // the device's effect id, 0 none
  int32_t created;
  int32_t spare[2];
};
static_assert(sizeof(ForceEffect) == 18 * 4, "an effect record is 18 words");

extern ForceEffect gForceEffects[FF_RECORDS];

int ffInit();  // 0, or -1 (no force-feedback device)
void ffShutdown();
void ffStartFlight();
void ffEndFlight();
void ffStopAll();
void ffReap();
// Centre offsets and coefficients of the X and Y springs.
void ffSetCentering(int xOffset, int yOffset, int xCoefficient, int yCoefficient);
void ffResetRumble();
void ffBuffet(double level);
void ffBuffetStop();
void ffStallShake(int level);
void ffStallShakeStop();
// A failed-system bit of the player's aircraft.
void ffEventJolt(uint32_t failureBit);
void ffHitJolt();
void ffBombReleaseJolt(int n);
void ffRocketLaunchJolt(int n);
void ffGunsStart();
void ffGunsStop();
void ffCannonStart();
void ffCannonStop();
int ffStarted();
