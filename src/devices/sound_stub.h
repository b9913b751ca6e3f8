// Stand-ins for the sound and force-feedback calls of the flight model until
// the devices subsystem is built; each does nothing, as with sound and
// force feedback off. The devices subsystem replaces this file.
#pragma once

void sdFlapsStart();
void sdFlapsStop();
// The ground-roll sound at a speed in mph; 0 or less stops it.
void sdGroundRollSpeed(int mph);
void sdPlayGear();
void sdPlayBail();
void sdPlayDeath();
void sdPlayBombBay();
// The looping sounds a flight ends with (belly scrape and over-stress are
// in gear_sound_stub.h).
void sdStallStop();
void sdGunStop();
void sdCannonStop();
void sdWindStop();
void sdTurretStop();
void sdAirVentStop();
void sdWaterDumpStop();
void sdEnginesStop();
void sdOverSpeedStop();
void sdGroundRollStop();
// Hit sounds waiting to play are dropped.
void sdClearHits();
// Every force-feedback effect stops.
void ffStopAll();
// Centre offsets and strengths (0..10,000) of the stick's two centring springs.
void ffSetCentering(int offset2, int offset1, int strength2, int strength1);
