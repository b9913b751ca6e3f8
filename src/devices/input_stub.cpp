/*
 * Each call only notes its name in the step log, except inGetJoystick, which answers 0 without
 * logging.
 */
#include "devices/devices.h"

#include "core/steplog.h"

void inInit() { ssLogStep("inInit"); }
void inRelease() { ssLogStep("inRelease"); }
void inSetMousePos(int32_t, int32_t) { ssLogStep("inSetMousePos"); }
void inSetMouseButton(int32_t) { ssLogStep("inSetMouseButton"); }
void inSetMouseSteer(int32_t) { ssLogStep("inSetMouseSteer"); }
int inGetJoystick() { return 0; }
