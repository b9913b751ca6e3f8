/*
 * Empty bodies let callers link and run in silence, unlogged.
 */
#include "devices/devices.h"

void sdPlayGearTouch() {}
void sdBellyScrapeStart() {}
void sdBellyScrapeStop() {}
void sdOverStressStart() {}
void sdOverStressStop() {}
void sdPlayDamage() {}
