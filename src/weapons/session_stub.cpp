#include "weapons/weapons.h"

#include "core/steplog.h"

void wpInit() { ssLogStep("wpInit"); }
void wpUpdate() { ssLogStep("wpUpdate"); }
void wpShutdown() { ssLogStep("wpShutdown"); }
