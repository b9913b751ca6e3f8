// The offline game: the session's start and stop, a flight's start, the
// frame with its time limit, the mission set-up and every weapon hit while
// offline.
#include "ai/offline.h"

#include <cstring>

#include "ai/drone_manager.h"
#include "ai/offline_internal.h"
#include "ai/pilot_hits.h"
#include "ai/stats.h"
#include "core/clock.h"
#include "core/session_flags.h"
#include "core/statevar.h"
#include "core/steplog.h"
#include "flight/collide.h"
#include "flight/damage.h"
#include "flight/fly_step.h"
#include "flight/fm_state.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "scene/ground_objects.h"
#include "scene/model.h"
#include "weapons/damage_model.h"

namespace {

// The session's state between calls. managerMode is 1 while the drone manager runs the mission
// (types 1 and 3); for other types it is 0 and the slot drones fly instead. flightStartMs is the
// base ofTimeLeft counts from.
struct OfflineGame {
  int32_t started = 0;
  int32_t managerMode = 0;
  int32_t flightStartMs = 0;
  int32_t slotDrones = OF_SLOTS;
  int32_t protectPlayer = 0;
};
OfflineGame gGame;

constexpr int32_t kUnitsPerFoot = 120;
constexpr uint32_t kFlightFlagOptional = 0x10, kFlightFlagMultiCrew = 0x04, kFlightFlagOffline = 0x08;

// Slot drones by mission type.
int32_t slotDronesOf(int32_t type) {
  switch (type) {
    case 0: return 8;
    case 1: return OF_SLOTS;
    case 3: return 3;
    default: return 0;
  }
}

void setupMission(int32_t type);

// A replacement for a wiped-out flight.
void tickMission() {
  drTick();
  int32_t type = ofGetMissionType();
  if (!gFlying || (type != 1 && type != 3)) return;
  // At most one wiped-out flight is replaced a tick; another one waits for a later tick.
  int32_t dead = drFindDeadFlight();
  if (dead < 0) return;
  char name[9], plane[9];
  int32_t side = 0, members = 0;
  if (!drGetFlightInfo(dead, name, plane, &side, &members)) return;
  // The replacement takes the dead flight's side and index, so a lost friendly flight comes back
  // as a friendly one.
  if (type == 1) {
    ofSpawnEnemyFlightB(side, 1, 1, 1, dead, 0);
    return;
  }
  if (ofGetLevel() == 0) {
    ofPickOption(&gOfTuning.fightBack, 2);
    ofPickOption(&gOfTuning.evade, 1);
  }
  ofSpawnEnemyFlightA(side, 1, dead, 1);
}

// The enemy is the next country round: 2 gives 3, 4 gives 1, and a value outside 1..4 also gives
// 1.
int32_t enemyOf(int32_t country) { return country >= 4 || country < 1 ? 1 : country + 1; }

// Settles managerMode, which ofEnterFlight, ofTick and ofApplyHit go by afterwards. The tuning is
// filled before the first group is spawned, because the builders read gOfTuning.
void setupMission(int32_t type) {
  ofSetMissionType(type);
  if (type != 1 && type != 3) {
    gGame.managerMode = 0;
    return;
  }
  gGame.managerMode = 1;
  ofFreeSlots();
  ofAllocSlots(OF_SLOTS);
  stReset();
  int32_t level = ofGetLevel();
  // Every mission hands out the pilots' handles from the first.
  gOfTuning.nextHandle = 0;
  ofSetupGroupSizes(type, level);
  ofSetupTactics(type, level);
  drSetPlayerDamageScale(1.0);
  drSetDroneDamageScale(1.0);
  drSetFireMode(level + 1);
  drSetSpawnRange(3000.0);
  drSetTuning(3.0f, 3.0f, 0.1f, 0.4f, 0.0261798f, 0.0523596f, 0.00349064f, 0.0523596f);
  // Both missions start in the air, between 8,000 and 24,000 feet.
  double start[3];
  fmLoadTrimState(start, nullptr);
  // A height of 5,000 becomes 8,000, 30,000 becomes 24,000 and 15,000 stays.
  double height = start[2] < gOfTuning.airStart[0] ? gOfTuning.airStart[0]
                  : start[2] > gOfTuning.airStart[1] ? gOfTuning.airStart[1] : start[2];
  fmSetAirStartAltitude((int32_t)height);
  drStart();
  int32_t own = gOwnCountry, enemy = enemyOf(own);
  if (type == 1) {
    ofSpawnPlayerFlight();
    int32_t friendly = drRandomInt(gOfTuning.friendly.groupsMin, gOfTuning.friendly.groupsMax);
    int32_t enemies = drRandomInt(gOfTuning.enemy.groupsMin, gOfTuning.enemy.groupsMax);
    // The extra group counts as one of the enemies drawn: 3 drawn gives the extra one and 2 more.
    // With 1 drawn the count is held at 1, so two enemy groups fly.
    if (ofReadOption(gOfTuning.extraGroup)) {
      ofSpawnEnemyFlightB(enemy, 3, 1, 0, 0, 0);
      if (--enemies < 1) enemies = 1;
    }
    // The sides take turns until each has its number. With 2 friendly and 3 enemy groups and the
    // friendly side first, the order is friendly, enemy, friendly, enemy, enemy.
    int passes = friendly > enemies ? friendly : enemies;
    int friendlyFirst = drCoin();
    int addedFriendly = 0, addedEnemy = 0;
    for (int pass = 0; pass < passes; pass++) {
      for (int turn = 0; turn < 2; turn++) {
        bool friendlyTurn = (turn == 0) == (friendlyFirst != 0);
        if (friendlyTurn && addedFriendly < friendly) {
          ofSpawnEnemyFlightB(own, 1, 1, 0, 0, 0);
          addedFriendly++;
        } else if (!friendlyTurn && addedEnemy < enemies) {
          ofSpawnEnemyFlightB(enemy, 1, 1, 0, 0, 0);
          addedEnemy++;
        }
      }
    }
  } else {
    // Fighting back outranks evading: reaction is 2, else 1, else 0. This comes before the spawns
    // because ofSpawnEnemyFlightA copies reaction into its route and ofSpawnPlayerFlight reads
    // playerTimer.
    if (ofReadOption(gOfTuning.fightBack)) {
      gOfTuning.reaction = 2;
      ofPickOption(&gOfTuning.playerTimer, 2);
    } else {
      gOfTuning.reaction = ofReadOption(gOfTuning.evade) ? 1 : 0;
    }
    ofSpawnPlayerFlight();
    int32_t groups = drRandomInt(gOfTuning.enemy.groupsMin, gOfTuning.enemy.groupsMax);
    for (int i = 0; i < groups; i++) ofSpawnEnemyFlightA(enemy, 0, 0, 1);
  }
  // Both branches write the bit, so the choice of an earlier mission does not linger.
  if (ofReadOption(gOfTuning.flightFlag))
    gFlightFlags |= kFlightFlagOptional;
  else
    gFlightFlags &= ~kFlightFlagOptional;
  gFlightFlags &= ~kFlightFlagMultiCrew;
  gFlightFlags |= kFlightFlagOffline;
}

// Damage spread over a table of part strengths from the hit part on: the
// mask of every part at 0 when one reached 0 this hit, else 0.
uint32_t spreadDamage(int32_t plane, double strength[kStrengthParts], double damage, int32_t part) {
  return aiDamageParts(plane, strength, damage, part) ? aiDestroyedMask(strength) : 0;
}

}  // namespace

// A step set to fail answers -1 before anything has changed. A second start while running does
// nothing and answers 0.
int ofStart() {
  if (ssLogStep("ofStart")) return -1;
  if (gGame.started) return 0;
  ofAllocSlots(OF_SLOTS);
  ofResetAllSlots();
  drInit();
  gGame.started = 1;
  return 0;
}

// Takes down what ofStart set up, with the slots freed last, after the drones are removed. The
// step's answer is ignored, so a stop goes through even when its step is set to fail.
int ofStop() {
  ssLogStep("ofStop");
  if (!gGame.started) return 0;
  ofRemoveAllDrones();
  drStop();
  ofFreeSlots();
  gGame.managerMode = 0;
  gGame.started = 0;
  return 0;
}

int ofStarted() { return gGame.started; }

int ofEnterFlight() {
  if (!gGame.started) return 0;
  stReset();
  // The touchdown and landing texts belong to the missions that score landings.
  gFmSession.landingTexts = stWantsLandingTexts();
  int32_t plane = fmGetPlaneNumber();
  aiRefillPlayerStrength(plane);
  // ofApplyHit merges new damage with this value, so failures left from the last flight would come
  // back with the first hit.
  svSet(&gCurrentPlane->failedSystems, 0);
  setupMission(ofGetMissionType());
  // managerMode is fresh only after setupMission, so the slot count has to be chosen here and not
  // earlier.
  gGame.slotDrones = gGame.managerMode ? 0 : slotDronesOf(ofGetMissionType());
  ofSetSlotDroneCount(gGame.slotDrones);
  gGame.flightStartMs = gClock.nowMs;
  ofStartWaves();
  if (!gGame.managerMode) ofResetDrones();
  return 0;
}

void ofTick() {
  ssLogStep("ofTick");
  if (!gGame.started) return;
  // The mission does not tick in the frame that ends the flight. With the switch on, a limit of 0
  // minutes ends it at the first tick in the air.
  if (ofTimeLimitOn() && gFlying && ofTimeLeft() <= 0) {
    fmEndFlight(OF_TIME_UP_REASON);
    return;
  }
  if (gGame.managerMode)
    tickMission();
  else
    ofWaveTick();
}

// Milliseconds left, below 0 once the limit has passed: 10 minutes, started at 5,000 and now
// 65,000, leaves 540,000. The sum is 64-bit because a limit from 35,792 minutes up no longer fits
// 32 bits in milliseconds.
int32_t ofTimeLeft() {
  int64_t left = (int64_t)ofGetTimeLimit() * 60000 + gGame.flightStartMs - gClock.nowMs;
  return left < INT32_MIN ? INT32_MIN : left > INT32_MAX ? INT32_MAX : (int32_t)left;
}

int ofDroneManagerActive() { return gGame.managerMode; }
void ofProtectPlayer(int on) { gGame.protectPlayer = on ? 1 : 0; }
int32_t ofSlotDroneCount() { return gGame.slotDrones; }

// Sends a hit to the ground objects, the drone manager, the player or a slot drone, in that order
// of tests. The answer is 1 only when the drone manager accepts the hit; the other paths answer 0
// even when they do damage.
int ofApplyHit(int32_t weapon, uint32_t flags, SceneNode* target, int32_t partOrFeet, int32_t shooterId,
               int32_t speed, int32_t distance) {
  if (!target) return 0;
  int32_t feet = distance / kUnitsPerFoot;
  int32_t object = wdGroundObjectIndex(target);
  if (object >= 0) {
    // For a ground object partOrFeet is the distance in feet; for an aircraft it is the part that
    // was hit.
    double damage = dmWeaponDamage(weapon, partOrFeet, speed);
    wdDamageGroundObject(object, weapon, damage, (int32_t)damage);
    return 0;
  }
  if (!(target->flags & OB_NODE_AIRCRAFT)) return 0;
  const bool atPlayer = target == plShapeObject(gCurrentPlane);
  if (atPlayer && gGame.protectPlayer) return 0;
  // A shot flagged kShotUnmanaged skips the manager and is worked out below, even in a manager
  // mission.
  if (gGame.managerMode && !(flags & kShotUnmanaged)) {
    AiHitResult r = drDamagePlane(weapon, flags, target, partOrFeet, shooterId, speed, feet);
    return r.victim != kHitIgnored ? 1 : 0;
  }
  // The part indexes the strength tables, so one outside them is dropped here.
  if (partOrFeet < 0 || partOrFeet >= kStrengthParts) return 0;
  double damage = dmWeaponDamage(weapon, feet, speed);
  if (!(damage > 0)) return 0;
  if (atPlayer) {
    uint32_t mask = spreadDamage(gCurrentPlane->planeType, aiPlayerStrength(), damage, partOrFeet);
    // Systems that have already failed are sent along, so the new mask does not undo them.
    if (mask) fmApplySystemDamageSend(mask | (uint32_t)gCurrentPlane->failedSystems.value);
    return 0;
  }
  int32_t slot = ofSlotOfNode(target);
  OfflineSlot* s = ofSlot(slot);
  if (!s) return 0;
  uint32_t mask = spreadDamage(s->planeType, ofSlotStrength(slot), damage, partOrFeet);
  if (mask) ofApplyDroneDamage(slot, mask);
  return 0;
}

int32_t ofNearestDroneSlot(const int32_t position[3]) {
  // In the bomber mission the first slot is the one asked for, once it is there.
  if (ofGetMissionType() == 3) return ofSlotHasPlane(ofSlot(0)) ? 0 : -1;
  int32_t best = -1;
  int64_t bestDistance = 0;
  for (int32_t i = 0; i < gGame.slotDrones && i < ofSlotCount(); i++) {
    OfflineSlot* s = ofSlot(i);
    const SceneNode* n = s && s->bound ? (const SceneNode*)plShapeObject(&s->record) : nullptr;
    if (!n) continue;
    const int32_t at[3] = {n->position.x, n->position.y, n->position.z};
    int64_t d = aiWorldDistanceSquared(at, position);
    // On equal distances the lower slot stays; with no drone present the answer remains -1.
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

// Points into the slot itself, so the record must not be used after the slots are freed.
PlaneRecord* ofNearestDronePlane(const int32_t position[3]) {
  OfflineSlot* s = ofSlot(ofNearestDroneSlot(position));
  return s && s->bound ? &s->record : nullptr;
}
