// What a flight session and the flight model need of the weapons: the weapon
// database, ordnance update, effect pools, damage objects and blackout; the
// triggers, salvo, stations, rounds and hits and the flight log. Those not
// built yet are in session_stub.cpp and flight_weapons_stub.cpp: each session
// call notes itself in the step log; wpRandomBetween is the real helper.
#pragma once
#include <cstdint>

void wpInit();
void wpUpdate();
void wpShutdown();
void fxInitDamageObjects();
void fxUpdateDamageObjects();
void fxFreeDamageObjects();
void fxInitPools();
void fxUpdate();
void fxFreePools();
void fxBlackout(int32_t level);
// The effects drawn as sprites in a view: nothing yet (every frame, so not
// in the step log).
void fxDrawSpriteParticles(struct Camera* camera);
void fxDrawSpriteTrackers(struct Camera* camera);
// The weapon message family's registration: 0.
int wpRegisterMessages();

// a + trunc(r x (b - a) / 32,767) with r from pfRand: uniform between a and b.
int wpRandomBetween(int a, int b);
// Both triggers released.
void wpReleaseTriggers();
// The triggers of this frame: the guns (1 held) and the ordnance.
void wpSetTriggers(int32_t guns, int32_t ordnance);
// Arming at the start of a flight: every station emptied (0); a station
// loaded with count records of rounds each (0, or -1 when refused); a gun
// position's turret (position 0..5, flags 8 while no gunner sits there);
// the stations counted again (0). The gun object is the aircraft's model,
// the mount in world units.
int wpResetOrdnance();
int wpLoadStation(void* gunObject, int32_t weaponId, int32_t count, int32_t rounds, int32_t station, int32_t flags,
                  const int32_t mount[3], int32_t phase, int32_t tracerEvery);
void wpStartTurretStation(void* gunObject, int32_t position, int32_t flags, int32_t rounds);
int wpRecountStations();
// Rounds left at a station (0..15) and at a gun position's turret (0..5);
// -1 for none.
int32_t wpStationRounds(int32_t station);
int32_t wpTurretRounds(int32_t position);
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
