#include "weapons/weapons.h"

#include "core/steplog.h"
#include "scene/views.h"

void fxInitDamageObjects() { ssLogStep("fxInitDamageObjects"); }
void fxUpdateDamageObjects() { ssLogStep("fxUpdateDamageObjects"); }
void fxFreeDamageObjects() { ssLogStep("fxFreeDamageObjects"); }
void fxInitPools() {
  ssLogStep("fxInitPools");
  vwSetSpriteDrawers(fxDrawSpriteParticles, fxDrawSpriteTrackers);
}
void fxUpdate() { ssLogStep("fxUpdate"); }
void fxFreePools() {
  ssLogStep("fxFreePools");
  vwSetSpriteDrawers(nullptr, nullptr);
}
void fxBlackout(int32_t) { ssLogStep("fxBlackout"); }
int wpRegisterMessages() { return ssLogStep("wpRegisterMessages"), 0; }
void fxDrawSpriteParticles(Camera*) {}
void fxDrawSpriteTrackers(Camera*) {}
