// The offline game's links: the weapons' hits and shots, the ground objects'
// hits and kills, the flight's landings and the countries of the aircraft
// the offline game flies all reach the offline game and its statistics.
#include "ai/offline.h"
#include "ai/offline_slots.h"
#include "ai/stats.h"
#include "flight/landing_report.h"
#include "net/net.h"
#include "scene/ground_objects.h"
#include "shell/session.h"
#include "weapons/effect_spawn.h"
#include "weapons/hit_tests.h"
#include "weapons/weapon_links.h"
#include "weapons/weapon_table.h"

namespace {

void countPlayerHit(int32_t kind, int32_t targetClass, int32_t killed) { stCountPlayerHit(kind, targetClass, killed); }
void countTargetHit(int32_t what, int32_t kind, int32_t amount) { stCountTargetHit(what, kind, amount); }

const WpHitLinks kHitLinks = {ofHitAircraft, ofApplyHit, ofDroneManagerActive, stCountHitTaken,
                              stCountHit,    countPlayerHit, nullptr};
const LandingListener kLandings = {stRecordTouchdown, stCountGroundContact, stCountLanding};
const GroundObjectHooks kGroundHooks = {wpOrdnanceKind, countTargetHit, stCountKill, fxGroundObjectDestroyed, nullptr};

}  // namespace

void ssLinkOffline() {
  wpSetHitLinks(&kHitLinks);
  gWpSteps.countShot = stCountShot;
  fmSetLandingListener(&kLandings);
  wdSetGroundObjectHooks(&kGroundHooks);
  arSetObjectCountryReader(ofAircraftCountry);
}
