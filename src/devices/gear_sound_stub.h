// Stand-ins for the landing and airframe sounds of the flight model until
// the devices subsystem is built; each does nothing, as with sound off. The
// devices subsystem replaces this file.
#pragma once

void sdPlayGearTouch();
void sdBellyScrapeStart();
void sdBellyScrapeStop();
void sdOverStressStart();
void sdOverStressStop();
void sdPlayDamage();
