/*
 * Answers the device calls with a step log entry and no device work, so a session runs without
 * hardware.
 */
#include "devices/devices.h"

#include "core/steplog.h"

// The log's 1 for a failing step is inverted: 1 normally, 0 on failure.
int sdInit() { return !ssLogStep("sdInit"); }
void sdPlayEngineStart() { ssLogStep("sdPlayEngineStart"); }
void sdFrame() { ssLogStep("sdFrame"); }
void sdShutdown() { ssLogStep("sdShutdown"); }
void inInit() { ssLogStep("inInit"); }
void inRelease() { ssLogStep("inRelease"); }
void inSetMousePos(int32_t, int32_t) { ssLogStep("inSetMousePos"); }
void inSetMouseButton(int32_t) { ssLogStep("inSetMouseButton"); }
void inSetMouseSteer(int32_t) { ssLogStep("inSetMouseSteer"); }
void ffInit() { ssLogStep("ffInit"); }
void ffReap() { ssLogStep("ffReap"); }
void ffShutdown() { ssLogStep("ffShutdown"); }
// The outputs stay unwritten; callers must check for -1.
int htPoll(int32_t*, int32_t*, int32_t*) { return ssLogStep("htPoll"), -1; }
void vxCaptureMessage(uint32_t, intptr_t) { ssLogStep("vxCaptureMessage"); }
void vxInit() { ssLogStep("vxInit"); }
