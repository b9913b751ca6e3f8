// Stand-ins for the weapon calls of the flight model (triggers, salvo,
// stations, rounds and hits, the flight log) until the weapon modules are
// built; wpRandomBetween is the real helper. The weapon modules replace
// this file.
#pragma once
#include <cstdint>

// a + trunc(r x (b - a) / 32,767) with r from pfRand: uniform between a and b.
int wpRandomBetween(int a, int b);
// Both triggers released.
void wpReleaseTriggers();
// The salvo toggle switched off when on.
void wpSalvoOff();
// One of the 16 weapon stations emptied; one of the 7 turret stations stopped.
void wpUnloadStation(int station);
void wpStopTurretStation(int station);
// The next salvo group of the ordnance selection.
void wpStepOrdnanceSelection();
// A station whose system failed is disabled.
void wpMarkStationDirty(int entry);
// Rounds fired and hits scored in this flight.
int32_t wpShotsFired();
int32_t wpHitsScored();
// Closes the flight's weapon log.
void wpEndFlightLog();
