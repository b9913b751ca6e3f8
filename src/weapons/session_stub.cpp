#include "weapons/weapons.h"

#include "core/steplog.h"
#include "weapons/artillery.h"
#include "weapons/gun_stations.h"

// The ordnance is not built yet; the gun stations and the artillery it
// runs are.
void wpInit() {
  ssLogStep("wpInit");
  wpInitGunStations();
  wpInitArtillery();
}
void wpUpdate() {
  ssLogStep("wpUpdate");
  wpUpdateGunStations();
  wpArtilleryFire();
}
void wpShutdown() {
  ssLogStep("wpShutdown");
  wpFreeAllGunStations();
}
