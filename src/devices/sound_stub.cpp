/*
 * Gives a set of sound and force-feedback calls empty bodies, so flight code can call them with no
 * output and no state kept.
 */
#include "devices/devices.h"

void sdFlapsStart() {}
void sdFlapsStop() {}
void sdGroundRollSpeed(int) {}
void sdPlayGear() {}
void sdPlayBail() {}
void sdPlayDeath() {}
void sdPlayBombBay() {}
void sdStallStop() {}
void sdGunStop() {}
void sdCannonStop() {}
void sdWindStop() {}
void sdTurretStop() {}
void sdAirVentStop() {}
void sdWaterDumpStop() {}
void sdEnginesStop() {}
void sdOverSpeedStop() {}
void sdGroundRollStop() {}
void sdClearHits() {}
void ffStopAll() {}
void ffSetCentering(int, int, int, int) {}
