/*
 * Answers the weapon calls with empty bodies and zero counts, except for a scaled random number
 * and a trigger call that switches the gun sound and the stick shake together.
 */
#include "weapons/weapons.h"

#include "devices/force_feedback.h"
#include "devices/sound.h"
#include "platform/os/pf_rand.h"

// The product is taken in 64 bits because a random value times a wide range can overflow an int.
int wpRandomBetween(int a, int b) { return a + (int)((int64_t)pfRand() * (b - a) / PF_RAND_MAX); }
void wpReleaseTriggers() {}
// Until the weapons fire, the gun trigger sounds the guns and shakes the
// stick as firing will.
void wpSetTriggers(int32_t guns, int32_t) {
  // Acting only on a change keeps a repeated call from restarting the effects.
  static int32_t held;
  if (guns == held) return;
  held = guns;
  if (guns) {
    sdGunStart();
    ffGunsStart();
  } else {
    sdGunStop();
    ffGunsStop();
  }
}
int wpResetOrdnance() { return 0; }
int wpLoadStation(void*, int32_t, int32_t, int32_t, int32_t, int32_t, const int32_t*, int32_t, int32_t) { return 0; }
void wpStartTurretStation(void*, int32_t, int32_t, int32_t) {}
int wpRecountStations() { return 0; }
int32_t wpStationRounds(int32_t) { return 0; }
int32_t wpTurretRounds(int32_t) { return 0; }
void wpSalvoOff() {}
void wpUnloadStation(int) {}
void wpStopTurretStation(int) {}
void wpStepOrdnanceSelection() {}
void wpMarkStationDirty(int) {}
int32_t wpShotsFired() { return 0; }
int32_t wpHitsScored() { return 0; }
void wpEndFlightLog() {}
