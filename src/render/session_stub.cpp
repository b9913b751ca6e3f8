/*
 * Stands in for the session's display and cockpit calls by writing each call's name to the step
 * log, except for the hardware probe, and returning a fixed answer.
 */
#include "render/session_stub.h"

#include "shell/steplog.h"

// A non-zero answer from ssLogStep means the step is to fail, which here gives -2.
int grInit(int32_t, int32_t, int32_t, int32_t) { return ssLogStep("grInit") ? -2 : 0; }
int rnProbeHardware3D() { return 1; }
void rnLoadUiTextures() { ssLogStep("rnLoadUiTextures"); }
// The sense is reversed against grInit: 1 is success and 0 is failure.
int rnInit() { return !ssLogStep("rnInit"); }
void rnShutdown() { ssLogStep("rnShutdown"); }
void rnBeginScene() { ssLogStep("rnBeginScene"); }
void rnEndScene() { ssLogStep("rnEndScene"); }
void rnDrawPanel() { ssLogStep("rnDrawPanel"); }
void rnFreePanel() { ssLogStep("rnFreePanel"); }
void rnDrawScreenTint() { ssLogStep("rnDrawScreenTint"); }
void rnDrawCursor() { ssLogStep("rnDrawCursor"); }
void rnScreenText(RenderPort*, int32_t, int32_t, const char*, uint32_t, int32_t) { ssLogStep("rnScreenText"); }
void ckInit() { ssLogStep("ckInit"); }
void ckUpdate() { ssLogStep("ckUpdate"); }
void ckShutdown() { ssLogStep("ckShutdown"); }
void ckRepaint(int32_t) { ssLogStep("ckRepaint"); }
void ckSetShade(int32_t) { ssLogStep("ckSetShade"); }
void ckSetGunsightOff(int32_t) { ssLogStep("ckSetGunsightOff"); }
