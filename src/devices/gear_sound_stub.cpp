#include "devices/gear_sound_stub.h"

void sdPlayGearTouch() {}
void sdBellyScrapeStart() {}
void sdBellyScrapeStop() {}
void sdOverStressStart() {}
void sdOverStressStop() {}
void sdPlayDamage() {}
