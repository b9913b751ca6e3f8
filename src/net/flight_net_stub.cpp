#include "net/net.h"

#include "core/steplog.h"
#include "net/net_imports.h"

int32_t gHthActive;
void hhSetActive() { gHthActive = 1; }
// Until the remote slots are built, only the aircraft the offline game flies
// in slots of its own have a country here.
int32_t arGetObjectCountry(const SceneNode* node) {
  return gNetImports.localSlotCountry ? gNetImports.localSlotCountry(node) : -1;
}
void arSetSlotGunFire(int32_t, int32_t, const int32_t[3]) { ssLogStep("arSetSlotGunFire"); }
void arSetSlotGunsFiring(uint32_t, int32_t) { ssLogStep("arSetSlotGunsFiring"); }
SceneNode* arFindPlayerObject(uint32_t) { return nullptr; }
