// Stand-ins for the weapon and effect calls of a flight session (weapon
// database, ordnance update, effect pools, damage objects, blackout) until
// those modules exist. Each notes its call in the step log. The weapon and
// effect modules replace this file.
#pragma once
#include <cstdint>

void wpInit();
void wpUpdate();
void wpShutdown();
void fxInitDamageObjects();
void fxUpdateDamageObjects();
void fxFreeDamageObjects();
void fxInitPools();
void fxUpdate();
void fxFreePools();
void fxBlackout(int32_t level);
// The effects drawn as sprites in a view: nothing yet (every frame, so not
// in the step log).
void fxDrawSpriteParticles(struct Camera* camera);
void fxDrawSpriteTrackers(struct Camera* camera);
// The weapon message family's registration: 0.
int wpRegisterMessages();
