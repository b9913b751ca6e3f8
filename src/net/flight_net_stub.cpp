/*
 * Answers as if no remote player existed: lookups find nothing, and gun-fire calls only log their
 * own name.
 */
#include "net/net.h"

#include "core/steplog.h"

int32_t gHthActive;
void hhSetActive() { gHthActive = 1; }
int32_t arGetObjectCountry(const SceneNode*) { return -1; }
void arSetSlotGunFire(int32_t, int32_t, const int32_t[3]) { ssLogStep("arSetSlotGunFire"); }
void arSetSlotGunsFiring(uint32_t, int32_t) { ssLogStep("arSetSlotGunsFiring"); }
SceneNode* arFindPlayerObject(uint32_t) { return nullptr; }
