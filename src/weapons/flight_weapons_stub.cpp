#include "weapons/weapons.h"

#include "platform/os/pf_rand.h"

int wpRandomBetween(int a, int b) { return a + (int)((int64_t)pfRand() * (b - a) / PF_RAND_MAX); }
void wpReleaseTriggers() {}
void wpSetTriggers(int32_t, int32_t) {}
void wpSalvoOff() {}
void wpUnloadStation(int) {}
void wpStopTurretStation(int) {}
void wpStepOrdnanceSelection() {}
void wpMarkStationDirty(int) {}
int32_t wpShotsFired() { return 0; }
int32_t wpHitsScored() { return 0; }
void wpEndFlightLog() {}
