/*
 * Turns a hit on an aircraft into lost part strength and, when a part reaches 0, into
 * destroyed-part bits for the victim. aiApplyHit names the shooter from the launch flags and the
 * victim from the node, computes the damage and lets aiDamageParts take it from the victim's
 * table. The player's table lives here and needs a refill for the plane flown before hits are
 * applied; a drone brings its own. For the hit tests, aiShowAircraft lists a model and
 * aiHitAircraft reports its motion.
 */
#include "ai/pilot_hits.h"

#include <cstring>

#include "ai/drone_pilot.h"
#include "ai/player_pilot.h"
#include "core/session_flags.h"
#include "flight/damage.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "scene/grid.h"
#include "weapons/damage_model.h"
#include "weapons/hit_tests.h"
#include "weapons/weapons_imports.h"

namespace {

double gPlayerStrength[kStrengthParts];

bool validPart(int32_t part) { return part >= 0 && part < kStrengthParts; }

}  // namespace

double* aiPlayerStrength() { return gPlayerStrength; }

void aiRefillPlayerStrength(int32_t plane) {
  for (int i = 0; i < kStrengthParts; i++) gPlayerStrength[i] = pdPlaneTableDouble(plane, i);
}

int aiDamageParts(int32_t plane, double strength[kStrengthParts], double damage, int32_t part) {
  // Written as a negation so that a NaN damage is refused as well.
  if (!validPart(part) || !(damage > 0)) return 0;
  int reached = 0, links = 0;
  while (damage > 0) {
    while (strength[part] <= 0) {
      // Bounds the walk in case destroyed parts link in a circle; the count runs over the whole
      // hit, not per part.
      if (++links > kMaxPartLinks) return reached;
      int32_t next = pdPlaneTableLink(plane, part);
      if (!validPart(next)) return reached;
      part = next;
    }
    // Damage left over moves on along the links: 10 on a part with 4 left zeroes it, and the other
    // 6 go to the next part with strength.
    double take = damage < strength[part] ? damage : strength[part];
    strength[part] = strength[part] <= damage ? 0.0 : strength[part] - damage;
    damage -= take;
    if (strength[part] <= 0) reached = 1;
  }
  return reached;
}

uint32_t aiDestroyedMask(const double strength[kStrengthParts]) {
  uint32_t mask = 0;
  for (int i = 0; i < kStrengthParts; i++)
    if (strength[i] <= 0) mask |= 1u << i;
  return mask;
}

AiHitResult aiApplyHit(const AiHit& hit, double scale, int skipFriendly) {
  AiHitResult r{kHitIgnored, -1, -1, 0, 0, 0};
  if (!validPart(hit.part) || !hit.node) return r;
  // The shooter.
  AiPilot* shooter = nullptr;
  if (hit.flags & kShotByDrone) {
    PilotBase* p = aiFindPilot(hit.shooterId);
    if (!p || p->Kind() != kAiDronePilot) return r;
    shooter = static_cast<AiPilot*>(p);
    r.attackerId = shooter->id;
  } else if (hit.flags & kShotByPlayer) {
    r.attackerIsPlayer = 1;
    PilotBase* p = aiPlayerPilot();
    r.attackerId = p ? p->id : -1;
  } else {
    return r;
  }
  // The victim.
  const void* own = gCurrentPlane ? plShapeObject(gCurrentPlane) : nullptr;
  DronePilot* drone = nullptr;
  // hit.node is not null here, so with no current plane own stays null and cannot match.
  if (hit.node == own) {
    r.victim = kHitPlayer;
    PilotBase* p = aiPlayerPilot();
    r.victimId = p ? p->id : -1;
  } else if ((drone = aiFindDroneByNode(hit.node)) != nullptr) {
    r.victim = kHitDrone;
    r.victimId = drone->id;
  } else {
    return r;
  }
  double damage = dmWeaponDamage(hit.weapon, hit.distance, hit.speed);
  if (damage == 0) damage = 2.0;
  r.damage = damage * scale;
  if (r.victim == kHitPlayer) {
    int plane = gCurrentPlane->planeType;
    if (aiDamageParts(plane, gPlayerStrength, r.damage, hit.part)) {
      r.destroyed = aiDestroyedMask(gPlayerStrength);
      // The failures already standing are merged in, so they are passed along with the new bits.
      fmApplySystemDamageSend(r.destroyed | (uint32_t)gCurrentPlane->failedSystems.value);
    }
    return r;
  }
  // The result already holds the victim and the damage, but the strength table is untouched.
  if (skipFriendly && r.attackerIsPlayer && drone->side == gOwnCountry) return r;
  int plane = drone->VisualRecord() ? drone->VisualRecord()->planeType : -1;
  if (aiDamageParts(plane, drone->Strength(), r.damage, hit.part)) {
    r.destroyed = aiDestroyedMask(drone->Strength());
    drone->ApplyDamageBits(r.attackerId, r.destroyed);
  }
  return r;
}

int aiHitAircraft(SceneNode* node, WpHitAircraft* out) {
  if (!node) return 0;
  const PlaneRecord* record = nullptr;
  if (gCurrentPlane && plShapeObject(gCurrentPlane) == node) {
    record = gCurrentPlane;
    PilotBase* p = aiPlayerPilot();
    out->id = p ? p->id : 0;
  } else if (DronePilot* d = aiFindDroneByNode(node)) {
    record = d->VisualRecord();
    out->id = d->id;
  }
  // A drone without a visual record ends here with out->id already written, so out counts only
  // when the answer is 1.
  if (!record) return 0;
  out->previous = {record->lastPosition[0], record->lastPosition[1], record->lastPosition[2]};
  out->velocity = {record->worldVelocity[0], record->worldVelocity[1], record->worldVelocity[2]};
  out->hitGrid = pdWeaponBlock(record);
  return 1;
}

void aiShowAircraft(PlaneRecord* record) {
  SceneNode* node = record ? (SceneNode*)plShapeObject(record) : nullptr;
  if (!node) return;
  node->flags |= OB_NODE_AIRCRAFT;
  obGridMove(node, 1);
}
