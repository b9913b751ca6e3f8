#include "devices/sound_stub.h"

void sdFlapsStart() {}
void sdFlapsStop() {}
void sdGroundRollSpeed(int) {}
void sdPlayGear() {}
void ffSetCentering(int, int, int, int) {}
