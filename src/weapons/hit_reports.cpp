// Hits turned into reports: in a network game the shooter's client tells the
// server what it hit (gun rounds in batches of up to 16 on one target,
// explosive weapons singly with their distance); offline the hit goes to the
// offline game's damage and the mission statistics.
#include "weapons/hit_tests.h"

#include <cmath>
#include <initializer_list>

#include "core/clock.h"
#include "core/session_flags.h"
#include "net/net.h"
#include "scene/ground_objects.h"
#include "scene/model.h"
#include "weapons/damage_model.h"
#include "weapons/gun_stations.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/projectile.h"
#include "weapons/projectile_pools.h"
#include "weapons/trigger.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons_imports.h"

namespace {

constexpr double kUnitsPerFoot = 120.0;
constexpr int32_t kBlastSpread = 120;
constexpr double kMuzzleShare = 0.75;

// kOwnerNone never reaches networkHit or offlineHit, because wpApplyHit returns first; their last
// else branch therefore means a projectile.
enum OwnerKind : int32_t { kOwnerNone = -1, kOwnerAircraft = 1, kOwnerObject = 2, kOwnerProjectile = 3 };

// The session's batches and the running total.
struct HitReports {
  // The kinds are set here once: a flush clears count, target and startTime but leaves kind, which
  // decides the message to send.
  HitBatch batches[2] = {{kHitBatchAircraft, 0, 0, 0, {}}, {kHitBatchObjects, 0, 0, 0, {}}};
  int32_t total = 0;
};
HitReports reports;

HitBatch& batchOf(int32_t kind) { return reports.batches[kind == kHitBatchObjects ? 1 : 0]; }

// Clamps before the cast, since converting an out-of-range double to int32_t is undefined. The
// negated comparisons also catch NaN, which ends as INT32_MIN.
int32_t held(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (!(v < 2147483647.0)) return INT32_MAX;
  return (int32_t)v;
}

SceneNode* ownObject() { return gFlying ? gWeaponsImports.ownObject() : nullptr; }
int32_t ownPlayerId() { return (int32_t)arGetOwnPlayerId(); }

// What owns an object: an aircraft (the id of the player flying it), a ground
// object (its index) or a flying projectile (its serial); none for the rest.
int32_t ownerOf(SceneNode* node, int32_t* id, WpHitAircraft* aircraft, bool* hasRecord) {
  *id = 0;
  *hasRecord = false;
  if (!node) return kOwnerNone;
  if (node->flags & OB_NODE_AIRCRAFT) {
    *aircraft = WpHitAircraft{};
    // Set before the import is asked, so an aircraft whose record leaves this field alone counts
    // as not having moved.
    aircraft->previous = node->position;
    *hasRecord = gWeaponsImports.hitAircraft(node, aircraft);
    if (node == ownObject()) {
      *id = ownPlayerId();
      // The player's own velocity still allows a relative speed, so hasRecord becomes true
      // although the import gave no record.
      if (!*hasRecord) gWeaponsImports.ownVelocity(&aircraft->velocity), *hasRecord = true;
    } else {
      *id = *hasRecord ? aircraft->id : 0;
    }
    return kOwnerAircraft;
  }
  if (node->flags & OB_NODE_PROJECTILE) {
    // A node whose projectile has left the flying list has no serial to report and counts as
    // unowned.
    Projectile* q = wpFlyingOfNode(node);
    if (!q) return kOwnerNone;
    *id = q->serial;
    return kOwnerProjectile;
  }
  int32_t index = wdGroundObjectIndex(node);
  if (index < 0) return kOwnerNone;
  *id = index;
  return kOwnerObject;
}

double length(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// Feet a second of the projectile, or relative to an aircraft's velocity.
int32_t feetPerSecond(const Projectile* p, const WorldVector* against) {
  // Such weapons report a fixed speed, whatever the flight or the target's motion: a muzzle speed
  // of 120000 units a second gives 0.75 * 120000 / 120 = 750 feet.
  if (p->flags & kLaunchMuzzleSpeedHits) return held(kMuzzleShare * p->weapon->muzzleSpeed / kUnitsPerFoot);
  double x = p->velocity.x, y = p->velocity.y, z = p->velocity.z;
  if (against) x -= against->x, y -= against->y, z -= against->z;
  return held(length(x, y, z) / kUnitsPerFoot);
}

// The part an explosive burst reaches: a walk from the projectile's side
// through the aircraft's centre.
int32_t blastPart(const Projectile* p, SceneNode* aircraft, const WpHitAircraft& info, bool hasRecord) {
  if (!hasRecord) return 0;
  const WorldVector zero = {0, 0, 0};
  // With the zero offset the walk passes through the centre, and this direction starts it on the
  // projectile's side. Its length does not matter, because wpNearestPart normalises it.
  const WorldVector toward = {held((double)aircraft->position.x - p->position.x),
                              held((double)aircraft->position.y - p->position.y),
                              held((double)aircraft->position.z - p->position.z)};
  OrientationRecord* o = obOrientation(aircraft);
  int32_t found =
      wpNearestPart(info.hitGrid, aircraft->radius, &zero, o ? &o->angles : nullptr, &toward, kBlastSpread);
  // wpNearestPart numbers parts from 1 and gives 0 for none, while reports number them from 0: a
  // found 3 becomes 2, and finding nothing becomes part 0 as well.
  return found > 0 && found <= WP_PARTS ? found - 1 : 0;
}

void addToBatch(int32_t kind, int32_t target, const WpHitEntry& entry) {
  HitBatch& b = batchOf(kind);
  // A batch holds one target, so a hit on another sends the old entries first. That flush empties
  // the batch, which makes the next line start a new age.
  if (b.count > 0 && b.target != target) wpFlushHitBatch(kind);
  if (b.count == 0) b.startTime = gClock.nowMs;
  b.target = target;
  b.entries[b.count++] = entry;
  // Flushing as soon as the batch is full keeps count below the array size whenever an entry is
  // stored.
  if (b.count >= kHitBatchEntries) wpFlushHitBatch(kind);
}

bool scores(int32_t objectIndex) { return wdKindScores(wdGroundObjectKind(objectIndex)) != 0; }

void expireTarget(int32_t serial) {
  Projectile* q = wpFindBySerial(serial);
  if (q) wpQueueExpire(q);
}

void countLocalHit(const Projectile* p) {
  if ((p->flags & kLaunchLocal) && (p->weapon->flags & kWfCounted)) wpCountHitScored();
}

void networkHit(Projectile* p, SceneNode* object, int32_t kind, int32_t id, int32_t part, int32_t distance,
                const WpHitAircraft& info, bool hasRecord) {
  const WeaponRecord* w = p->weapon;
  const int32_t connection = gGameConnection;
  const WorldVector* against = kind == kOwnerAircraft && hasRecord ? &info.velocity : nullptr;
  // Explosives come first: a weapon with both flags is reported singly and never enters a batch.
  if (w->flags & kWfExplosive) {
    if (kind == kOwnerAircraft) {
      // Integer division drops the rest: 250 units become 2 feet and 119 become 0. The part comes
      // from blastPart; the one passed in is ignored.
      send_wpWEAPON_HIT_BADGUY(connection, w->id, (uint32_t)id, distance / 120, blastPart(p, object, info, hasRecord),
                               p->serial, feetPerSecond(p, against));
    } else if (kind == kOwnerObject) {
      if (scores(id)) send_wpWEAPON_HIT_OBJECT(connection, w->id, id, distance / 120, p->serial, feetPerSecond(p, nullptr));
    } else {
      send_wpWEAPON_DESTROYED(connection, id);
      // The target is queued to expire here at once, without waiting for an answer to the message.
      expireTarget(id);
    }
    return;
  }
  if (!(w->flags & kWfGunRound)) return;
  if (kind == kOwnerAircraft) {
    countLocalHit(p);
    addToBatch(kHitBatchAircraft, id, {w->id, part, feetPerSecond(p, against)});
  } else if (kind == kOwnerObject) {
    // Objects whose kind does not score cost no message, and unlike the other two cases no local
    // hit is counted.
    if (scores(id)) addToBatch(kHitBatchObjects, id, {w->id, part, feetPerSecond(p, nullptr)});
  } else {
    countLocalHit(p);
    send_wpWEAPON_DESTROYED(connection, id);
    expireTarget(id);
  }
}

void offlineHit(Projectile* p, SceneNode* object, int32_t kind, int32_t id, int32_t part, int32_t distance,
                const WpHitAircraft& info, bool hasRecord) {
  const WeaponRecord* w = p->weapon;
  SceneNode* own = ownObject();
  // Not built yet: the gunner's view object.
  SceneNode* gunner = gWeaponsImports.gunPositionObject ? gWeaponsImports.gunPositionObject() : nullptr;
  const bool atPlayer = kind == kOwnerAircraft && object == own;
  // The launcher is tested for null first, because own and gunner may both be null and would then
  // match it.
  const bool byPlayer = p->launcher && (p->launcher == own || p->launcher == gunner);
  const WorldVector* against = kind == kOwnerAircraft && hasRecord ? &info.velocity : nullptr;
  const int32_t speed = feetPerSecond(p, against);
  if (kind == kOwnerAircraft && (w->flags & kWfExplosive)) part = blastPart(p, object, info, hasRecord);
  // Not built yet: the offline game's damage and statistics (null entries
  // of the imports until it is); a ground object meanwhile takes the damage
  // model's splash directly.
  const WeaponsImports& offline = gWeaponsImports;
  // A player hit by his own weapon counts as hit, not as hitting.
  if (atPlayer) {
    if (offline.countHitTaken) offline.countHitTaken();
  } else if (byPlayer) {
    if (offline.countHit) offline.countHit(w->ordnanceKind);
  }
  if (kind == kOwnerAircraft) {
    if (atPlayer && (w->flags & (kWfExplosive | kWfGunRound))) wpQueueHitSound(w->id, 1);
    // With the drone manager active, hits on any aircraft are passed on; otherwise only those at
    // or by the player get past the check below.
    if (offline.droneManagerActive && offline.droneManagerActive()) {
      if (offline.offlineHit) offline.offlineHit(w->id, p->flags, object, part, p->offlineWord, speed, distance);
      return;
    }
    if (!atPlayer && !byPlayer) return;
    if (offline.offlineHit) offline.offlineHit(w->id, p->flags, object, part, p->offlineWord, speed, distance);
    if (!atPlayer && offline.countPlayerHit) offline.countPlayerHit(w->ordnanceKind, 0, 0);
  } else if (kind == kOwnerObject) {
    if (offline.offlineHit) {
      // For a ground object the fourth argument carries the distance in feet, where an aircraft's
      // carries the part.
      offline.offlineHit(w->id, p->flags, object, distance / 120, p->offlineWord, speed, distance);
    } else {
      dmSplashDamage(id, w->id, distance / 120, speed);
    }
  } else {
    expireTarget(id);
  }
}

}  // namespace

int wpApplyHit(Projectile* p, SceneNode* object, int32_t part, int32_t distance) {
  if (!p || !p->weapon || !object) return 0;
  // Shots of other players are drawn, never reported.
  if (p->flags & kLaunchRemote) return 0;
  const WeaponRecord* w = p->weapon;
  // Sent before the owner is looked up, so the burst is announced even when the object turns out
  // to have none.
  if (gNetworkActive && (w->flags & kWfExplosive)) send_wpWEAPON_DESTROYED(gGameConnection, p->serial);
  int32_t id = 0;
  WpHitAircraft info{};
  bool hasRecord = false;
  int32_t kind = ownerOf(object, &id, &info, &hasRecord);
  if (kind == kOwnerNone) return 0;
  if (distance < 0) distance = 0;
  if ((object->flags & OB_NODE_GUN_STATION) && kind != kOwnerAircraft) wpStationSuppress(object);
  wpPlayExplosionSound(w, object);
  if (gNetworkActive) {
    networkHit(p, object, kind, id, part, distance, info, hasRecord);
  } else {
    offlineHit(p, object, kind, id, part, distance, info, hasRecord);
  }
  return 0;
}

const HitBatch* wpHitBatch(int32_t kind) { return &batchOf(kind); }

void wpFlushHitBatch(int32_t kind) {
  HitBatch& b = batchOf(kind);
  if (b.count <= 0) return;
  // Offline nothing is sent, yet the entries still count toward the total and the batch is
  // emptied.
  if (gNetworkActive) {
    if (b.kind == kHitBatchAircraft) {
      send_wpHIT_SCORED_ON_BADGUY(gGameConnection, (uint32_t)b.target, b.count, b.entries);
    } else {
      send_wpHIT_SCORED_ON_OBJECT(gGameConnection, b.target, b.count, b.entries);
    }
  }
  reports.total += b.count;
  b.count = b.target = b.startTime = 0;
}

void wpFlushDueHitBatches() {
  for (int32_t kind : {kHitBatchAircraft, kHitBatchObjects}) {
    const HitBatch& b = batchOf(kind);
    // The age runs from the first entry, so steady fire at one target cannot hold a batch back.
    // The test is strict: an age of exactly kHitBatchAgeMs waits for a later call.
    if (b.count > 0 && gClock.nowMs - b.startTime > kHitBatchAgeMs) wpFlushHitBatch(kind);
  }
}

void wpResetHitBatches() {
  // Drops unsent entries without reporting them; the default initialisers restore the two kinds.
  reports = HitReports{};
}

int32_t wpHitTotal() { return reports.total; }
void wpResetHitTotal() { reports.total = 0; }
