#include "weapons/session_stub.h"

#include "shell/steplog.h"

void wpInit() { ssLogStep("wpInit"); }
void wpUpdate() { ssLogStep("wpUpdate"); }
void wpShutdown() { ssLogStep("wpShutdown"); }
void fxInitDamageObjects() { ssLogStep("fxInitDamageObjects"); }
void fxUpdateDamageObjects() { ssLogStep("fxUpdateDamageObjects"); }
void fxFreeDamageObjects() { ssLogStep("fxFreeDamageObjects"); }
void fxInitPools() { ssLogStep("fxInitPools"); }
void fxUpdate() { ssLogStep("fxUpdate"); }
void fxFreePools() { ssLogStep("fxFreePools"); }
void fxBlackout(int32_t) { ssLogStep("fxBlackout"); }
int wpRegisterMessages() { return ssLogStep("wpRegisterMessages"), 0; }
void fxDrawSpriteParticles(Camera*) {}
void fxDrawSpriteTrackers(Camera*) {}
