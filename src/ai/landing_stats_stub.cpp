/*
 * Empty bodies satisfy the linker, so landing reports have no effect.
 */
#include "ai/landing_stats_stub.h"

void stRecordTouchdown(double, double) {}
void stCountGroundContact() {}
void stCountLanding(int, int) {}
