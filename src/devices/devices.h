// What the rest of the program needs of the devices: sound (the session's
// start, frame and end, and the flight model's sounds), voice, stick and
// mouse steering, force feedback and the head tracker. Those not built yet
// are in devices_stub.cpp, sound_stub.cpp and gear_sound_stub.cpp: each
// session call notes itself in the step log; sound starts "without a
// device" (1), as the sound module does when no device can be opened, and
// the flight model's sounds do nothing, as with sound and force feedback off.
#pragma once
#include <cstdint>

int sdInit();  // non-zero
void sdPlayEngineStart();
void sdFrame();
void sdShutdown();
void inInit();
void inRelease();
void inSetMousePos(int32_t x, int32_t y);
void inSetMouseButton(int32_t down);
void inSetMouseSteer(int32_t on);
void ffInit();
void ffReap();
void ffShutdown();
// -1: no head tracker runs.
int htPoll(int32_t* yaw, int32_t* pitch, int32_t* roll);
void vxCaptureMessage(uint32_t message, intptr_t data);
void vxInit();

void sdFlapsStart();
void sdFlapsStop();
// The ground-roll sound at a speed in mph; 0 or less stops it.
void sdGroundRollSpeed(int mph);
void sdPlayGear();
void sdPlayBail();
void sdPlayDeath();
void sdPlayBombBay();
// The looping sounds a flight ends with (belly scrape and over-stress are
// further on).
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

void sdPlayGearTouch();
void sdBellyScrapeStart();
void sdBellyScrapeStop();
void sdOverStressStart();
void sdOverStressStop();
void sdPlayDamage();
