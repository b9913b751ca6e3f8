/*
 * Keeps the projectile records and runs them from launch to expiry. The records sit in one fixed
 * array whose last entries are the heads of circular lists linked by index, so a record passes
 * between its free list, the loaded list and the flying list without allocation. The spawn
 * functions here all end in wpSpawnProjectile, which fills a record and gives it a copy of its
 * weapon's model; wpOrdnanceUpdate then takes the flying ones through their weapon's handlers each
 * frame, tests hits and ground, and queues the finished ones for wpExpire. wpInitPools has to come
 * first, since the lists read as empty until then, and wpLoadWeaponShapes too, since a weapon
 * without a model cannot be given a shape.
 */
#include "weapons/projectile_pools.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/clock.h"
#include "core/console.h"
#include "core/program_vars.h"
#include "core/session_flags.h"
#include "devices/sound.h"
#include "net/net.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/refs.h"
#include "scene/terrain_tiles.h"
#include "scene/viewer.h"
#include "weapons/hit_tests.h"
#include "weapons/ordnance_handlers.h"
#include "weapons/ordnance_physics.h"
#include "weapons/trigger.h"
#include "weapons/artillery.h"
#include "weapons/effects.h"
#include "weapons/gun_stations.h"
#include "weapons/ordnance_effects.h"
#include "weapons/weapon_table.h"
#include "weapons/weapons_imports.h"
#include "weapons/wp_messages.h"

namespace {

// Heads share the array with the records, so a list's id is also the index of its head, and an
// index of kProjectiles or more met while walking marks the end of the list.
constexpr int kRecords = kProjectiles + kListHeads;
constexpr int32_t kGroundMargin = 120;
constexpr int32_t kShakeRadii = 5;
constexpr double kShapeScale = 0.1;
constexpr int32_t kRemoteTracerColour = 4;

// The pools and the expire queue: session-long, reset by wpInitPools.
struct PoolState {
  Projectile records[kRecords];  // the last four are the list heads
  Projectile* queue[kProjectiles];
  int32_t queued;
  // Starts at 1 because wpFindBySerial takes serial 0 for no shot.
  int32_t serialBase = 1;
  int32_t reducedMuzzleSpeed;
  bool ready;  // chained by wpInitPools; the lists are empty until then
  int32_t counts[kListHeads];
};
PoolState s;

// The shapes of the table's classes: session-long, from wpLoadWeaponShapes.
struct ShapeState {
  // Weapons of the same class point to the same model, which the table owns; projectiles get
  // copies of it.
  SceneModel* byWeapon[kWeaponCount];
  SceneModel* placeholder;
};
ShapeState shapes;

Projectile* head(int list) { return &s.records[list]; }

// A cleared record has list 0, which is no list id, so the count is left alone. The record ends up
// linked to itself, so unlinking it a second time changes nothing.
void unlink(Projectile* p) {
  if (p->list >= kProjectiles && p->list < kRecords) s.counts[p->list - kProjectiles]--;
  p->list = 0;
  s.records[p->prev].next = p->next;
  s.records[p->next].prev = p->prev;
  p->next = p->prev = (int16_t)p->index;
}

// The record must be off every list first, because its old links are overwritten without repairing
// the neighbours.
void pushHead(Projectile* p, int list) {
  Projectile* h = head(list);
  p->next = h->next;
  p->prev = (int16_t)list;
  s.records[h->next].prev = (int16_t)p->index;
  h->next = (int16_t)p->index;
  p->list = (int16_t)list;
  s.counts[list - kProjectiles]++;
}

bool isLocal(const Projectile* p) { return p->home == kListLocalFree; }

void rotate(WorldVector* out, const WorldVector* in, const AngleTriple* a) { obToWorld(out, in, a); }

void freeShape(Projectile* p) {
  if (!p->shape) return;
  // The owner references set in giveShape point back at the record and are dropped before the
  // object goes.
  for (SceneNode* n = obFirstNode(p->shape); n; n = obSibling(n)) obRefReplace(&n->owner, nullptr);
  obFreeObject(p->shape);
  p->shape = nullptr;
  p->node = nullptr;
  p->auxShape = nullptr;
}

// A shape for the record: the stand-in for a plain round, else a copy of the
// weapon's model. 0 when the weapon has none.
int giveShape(Projectile* p, int plain) {
  SceneModel* model = wpWeaponShape(p->weapon->id);
  if (!model) return 0;
  SceneModel* copy = obCloneObject(nullptr, plain && shapes.placeholder ? shapes.placeholder : model);
  if (!copy) return 0;
  p->shape = copy;
  p->node = obFirstNode(copy);
  if (!p->node) {
    freeShape(p);
    return 0;
  }
  p->node->flags |= OB_NODE_PROJECTILE;
  obRefReplace(&p->node->owner, p);
  if (plain) {
    // A plain round's copy stays hidden and is not linked into the scene.
    p->node->flags |= OB_NODE_HIDDEN;
  } else {
    obLinkObject(copy);
    if (p->weapon->flags & kWfParatrooper) obGridInsert(1, p->node);
  }
  return 1;
}

}  // namespace

Projectile* wpProjectile(int index) { return index >= 0 && index < kProjectiles ? &s.records[index] : nullptr; }

Projectile* wpListFirst(int list) {
  if (!s.ready || list < kProjectiles || list >= kRecords) return nullptr;
  int16_t n = head(list)->next;
  return n < kProjectiles ? &s.records[n] : nullptr;
}

Projectile* wpListNext(const Projectile* p) { return p->next < kProjectiles ? &s.records[p->next] : nullptr; }

int wpListCount(int list) {
  if (!s.ready || list < kProjectiles || list >= kRecords) return 0;
  return s.counts[list - kProjectiles];
}

// This rewrites the record's links, so a loop that moves records has to fetch wpListNext
// beforehand.
void wpListMove(Projectile* p, int list) {
  unlink(p);
  pushHead(p, list);
}

void wpInitPools() {
  for (int i = 0; i < kRecords; i++) {
    Projectile& p = s.records[i];
    p = Projectile{};
    p.index = i;
    p.next = p.prev = (int16_t)i;
  }
  s.queued = 0;
  for (int32_t& c : s.counts) c = 0;
  // Pushing from the highest index down leaves record 0 at the head of the local free list and
  // record 512 at the head of the remote one.
  for (int i = kProjectiles - 1; i >= 0; i--) {
    Projectile& p = s.records[i];
    p.home = i < kLocalProjectiles ? kListLocalFree : kListRemoteFree;
    pushHead(&p, p.home);
  }
  wpSetSerialBase(s.serialBase);
  s.ready = true;
}

void wpFreePools() {
  for (int list : {kListFlying, kListLoaded}) {
    Projectile* p = wpListFirst(list);
    while (p) {
      // Taken before wpExpire, which puts p on its free list and so changes its next link.
      Projectile* next = wpListNext(p);
      wpExpire(p);
      p = next;
    }
  }
  s.queued = 0;
  // Cleared only now, since wpListFirst and wpExpire do nothing once the pools are not ready.
  s.ready = false;
}

void wpSetSerialBase(int32_t base) {
  s.serialBase = base;
  // A local record's serial is fixed by its index: with base 1000, record 5 has 1005. Remote
  // records get theirs from spawnRemote.
  for (int i = 0; i < kLocalProjectiles; i++) s.records[i].serial = i + base;
}

int32_t wpSerialBase() { return s.serialBase; }
void wpSetReducedMuzzleSpeed(int value) { s.reducedMuzzleSpeed = value; }
int wpReducedMuzzleSpeed() { return s.reducedMuzzleSpeed; }

// A source with one round or none becomes the shot itself. One with more rounds stays where it is,
// loses a round and lends its weapon, target and station to a record from its home free list. Null
// means nothing was launched and no round was used up.
Projectile* wpSpawnProjectile(Projectile* source, const LaunchInfo* launch, int list, int32_t owner) {
  if (!source || !launch) return nullptr;
  const WeaponRecord* weapon = source->weapon;
  Projectile* p;
  if (source->rounds <= 1) {
    if (!weapon) return nullptr;
    p = source;
    if (!p->shape && !giveShape(p, launch->plainRound)) {
      apPrint(gConsoleChannel1, "\nInvalid Dbase");
      return nullptr;
    }
    wpListMove(p, list);
  } else {
    p = weapon && wpWeapon(weapon->id) ? wpListFirst(source->home) : nullptr;
    if (!p) return nullptr;
    // The last kPlayerReserve free local records go only to launches flagged kLaunchLocal: with 64
    // left another shooter gets nothing, with 65 he still gets one.
    if (source->home == kListLocalFree && !(launch->flags & kLaunchLocal) &&
        wpListCount(kListLocalFree) <= kPlayerReserve)
      return nullptr;
    p->weapon = weapon;
    if (!giveShape(p, launch->plainRound)) {
      // The record has not left the free list yet, so undoing the weapon is enough.
      p->weapon = nullptr;
      apPrint(gConsoleChannel1, "\nInvalid Dbase");
      return nullptr;
    }
    wpListMove(p, list);
    source->rounds--;
    p->target = source->target;
    p->station = source->station;
    p->rounds = 1;
  }
  p->launcher = launch->launcher;
  p->flags = launch->flags | kLaunchFirstUpdate;
  p->country = launch->country;
  p->ownerId = owner;
  p->convergence = launch->convergence;
  p->tracerColour = launch->tracerColour;
  int32_t now = gClock.nowMs;
  p->lifeLeft = (int32_t)weapon->lifetime;
  p->burnLeft = weapon->motorBurnTime;
  p->armingLeft = weapon->armingTime;
  p->expireTime = launch->lifetimeOverride ? now + launch->lifetimeOverride : 0;
  p->stepTime = now;
  p->speed = 0;
  p->acceleration = {0, 0, 0};
  int32_t muzzle = (int32_t)weapon->muzzleSpeed;
  // With a given velocity the barrel adds nothing, and carrierVelocity below is the whole
  // velocity.
  if (!(launch->flags & kLaunchGivenVelocity) && muzzle != 0) {
    // Takes the speed down to 80 percent: 360000 becomes 288000.
    if (s.reducedMuzzleSpeed) muzzle = muzzle * 8 / 10;
    WorldVector barrel = {0, 0, muzzle};
    rotate(&p->velocity, &barrel, &launch->angles);
  } else {
    p->velocity = {0, 0, 0};
  }
  p->velocity.x += launch->carrierVelocity.x;
  p->velocity.y += launch->carrierVelocity.y;
  p->velocity.z += launch->carrierVelocity.z;
  p->mount = launch->mount;
  WorldVector offset;
  // The mount is given in the launcher's axes, so it is turned by the launch angles before it is
  // added to the position.
  rotate(&offset, &launch->mount, &launch->angles);
  p->position = {launch->position.x + offset.x, launch->position.y + offset.y, launch->position.z + offset.z};
  p->previousPosition = p->position;
  p->angles = launch->angles;
  p->fireTime = launch->fireTime;
  p->hitRadius = (int32_t)weapon->hitRadius;
  if (weapon->flags & kWfGunRound) p->hitRadius = (int32_t)(weapon->hitRadius * launch->factor);
  // Without a target in the launch, the one the record already has or took from the source stays.
  if (launch->target) p->target = launch->target;
  obSetPosition(p->node, &p->position);
  if (!(launch->flags & kLaunchPlainRound)) {
    obSetOrientation(p->node, &p->angles);
    trAddObject(p->node);
    if ((weapon->flags & kWfSmokeTrail) && !gClient2D) wpSmokeTrail(p->node);
  }
  const WeaponHandlers* h = wpHandlers(weapon);
  // Runs once the fields above are filled and the node is placed, so the handler can rely on them
  // or change them.
  if (h->launch) h->launch(p, launch, list);
  if (gNetworkActive && (launch->flags & kLaunchAnnounce)) {
    if (weapon->flags & (kWfAnnounceFired | kWfAnnounceGuided)) {
      wpAnnounceLaunch(p);
    } else if (weapon->flags & kWfFiringMask) {
      wpMarkFiringStation(launch->station);
    }
  }
  return p;
}

namespace {

Projectile* spawnRemote(int weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                        uint32_t flags, int32_t owner, int32_t country, int32_t tracerColour, SceneNode* launcher,
                        SceneNode* target = nullptr) {
  const WeaponRecord* w = wpWeapon(weapon);
  Projectile* source = wpListFirst(kListRemoteFree);
  if (!w || !source || !position || !velocity) return nullptr;
  source->weapon = w;
  // One round makes wpSpawnProjectile use this very record instead of taking another from the
  // list.
  source->rounds = 1;
  LaunchInfo launch{};
  launch.launcher = launcher;
  launch.flags = flags | kLaunchGivenVelocity;
  launch.position = *position;
  launch.carrierVelocity = *velocity;
  obAnglesFromVectorFast(&launch.angles, velocity);
  launch.country = country;
  launch.fireTime = gClock.nowMs;
  launch.factor = 1.0;
  launch.tracerColour = tracerColour;
  launch.target = target;
  Projectile* p = wpSpawnProjectile(source, &launch, kListFlying, owner);
  if (!p) {
    // A failed spawn leaves the record on the free list, so it is made blank again.
    source->weapon = nullptr;
    source->rounds = 0;
    return nullptr;
  }
  // Set after the spawn, so the launch handler still sees the record's old serial, which is 0 for
  // a remote record.
  p->serial = serial;
  return p;
}

}  // namespace

Projectile* wpSpawnRemoteShot(int weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                              int32_t flagsWord, int32_t owner) {
  // Bits 5 to 7 of flagsWord hold the country: 0x61 gives 3. No hit flags are set for this shot.
  return spawnRemote(weapon, serial, position, velocity, kLaunchRemote | kLaunchGivenVelocity, owner,
                     (flagsWord >> 5) & 7, kRemoteTracerColour, nullptr);
}

Projectile* wpSpawnRemoteGuided(int weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                                int32_t flagsWord, uint32_t target, int32_t owner) {
  uint32_t flags = kLaunchRemote | kLaunchGivenVelocity;
  SceneNode* aimedAt = nullptr;
  if ((flagsWord & 0x1F) == 1) {  // a player: the player himself, or another's aircraft
    // Only a shot aimed at the player of this machine, while he flies, gets the hit-test flags;
    // one aimed at another player just gets its target.
    if (target == arGetOwnPlayerId() && gFlying) {
      aimedAt = gWeaponsImports.ownObject();
      flags |= kLaunchGuidedAtPlayer | kLaunchHitsPlayer | kLaunchHitsObjects | kLaunchHitTest;
    } else {
      aimedAt = arFindPlayerObject(target);
    }
  }
  return spawnRemote(weapon, serial, position, velocity, flags, owner, (flagsWord >> 5) & 7, kRemoteTracerColour,
                     nullptr, aimedAt);
}

Projectile* wpSpawnAiShot(int weapon, int32_t serial, const WorldVector* position, const WorldVector* velocity,
                          uint32_t launchFlags, int32_t owner, int32_t hitRadius, int32_t country,
                          int32_t offlineWord, int32_t tracerColour) {
  Projectile* p =
      spawnRemote(weapon, serial, position, velocity, launchFlags, owner, country, tracerColour, nullptr);
  if (p) {
    // Replaces the weapon's own radius, which was in force while the launch handler ran.
    p->hitRadius = hitRadius;
    p->offlineWord = offlineWord;
  }
  return p;
}

Projectile* wpSpawnArtilleryShell(int weapon, int32_t serial, const WorldVector* position,
                                  const WorldVector* velocity, uint32_t flags, int32_t owner, SceneNode* battery,
                                  int32_t country) {
  return spawnRemote(weapon, serial, position, velocity, flags, owner, country, kRemoteTracerColour, battery);
}

void wpForgetObject(SceneNode* object) {
  if (!object) return;
  for (int list : {kListLoaded, kListFlying})
    for (Projectile* p = wpListFirst(list); p; p = wpListNext(p))
      if (p->target == object) p->target = nullptr;
  wpForgetTarget(object);
}

// Ends a shot at once and returns its record to its home list. The order matters: the expire
// handler still needs the weapon and node, targets pointing at the node must go before the shape
// is freed, and unlink needs the links that clearing the record wipes. Index and home survive, and
// so does a local record's serial.
void wpExpire(Projectile* p) {
  if (!s.ready || !p || p->index < 0 || p->index >= kProjectiles) return;
  if (p->node) fxDetachObject(p->node);
  if (p->weapon) {
    const WeaponHandlers* h = wpHandlers(p->weapon);
    if (h->expire) h->expire(p);
  }
  if (p->node) wpForgetObject(p->node);
  freeShape(p);
  int32_t index = p->index, serial = p->serial;
  int16_t home = p->home;
  bool local = isLocal(p);
  unlink(p);
  *p = Projectile{};
  p->index = index;
  p->home = home;
  if (local) p->serial = serial;
  pushHead(p, home);
}

void wpQueueExpire(Projectile* p) {
  // The flag keeps a record from being queued twice, so the queue cannot outgrow its one slot per
  // record. It disappears when wpExpire clears the record.
  if (!p || (p->flags & kLaunchQueued)) return;
  p->flags |= kLaunchQueued;
  if (s.queued < kProjectiles) s.queue[s.queued++] = p;
}

void wpDrainExpireQueue() {
  for (int i = 0; i < s.queued; i++) wpExpire(s.queue[i]);
  s.queued = 0;
}

int wpExpireAllShots() {
  // Queueing leaves the links intact, so the walk can go on; the shots end when the queue is next
  // drained.
  for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p)) wpQueueExpire(p);
  return 0;
}

int wpExpireLoaded() {
  for (Projectile* p = wpListFirst(kListLoaded); p; p = wpListNext(p)) wpQueueExpire(p);
  return 0;
}

Projectile* wpFindBySerial(int32_t serial) {
  if (serial == 0) return nullptr;
  // Only flying shots are searched, so a loaded record is not found by its serial.
  for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p))
    if (p->serial == serial) return p;
  return nullptr;
}

void wpDestroyBySerial(int32_t serial) {
  Projectile* p = wpFindBySerial(serial);
  if (!p) return;
  // Played first, as wpExpire clears the weapon and the node.
  if (gFlying) wpPlayExplosionSound(p->weapon, p->node);
  wpExpire(p);
}

int32_t wpStepMs(const Projectile* p) {
  // The first update covers the time since the shot was due rather than a whole frame: due at
  // 10000 and updated at 10015, it moves 15 ms.
  if (p->flags & kLaunchFirstUpdate) return gClock.nowMs - p->fireTime;
  return gClock.frameMs;
}

// Contact counts from 120 units above the ground downwards. On land the point is where the last
// move crossed the terrain; over water, or when no crossing is found, it is the ground height
// below the present position.
int wpGroundTest(Projectile* p, WorldVector* out) {
  int32_t ground = obGroundHeight(&p->position);
  if (ground == OB_NO_HEIGHT || p->position.y > ground + kGroundMargin) return 0;
  WorldVector hit;
  bool onLand = false;
  if (obSegmentHitTerrain(&hit, &p->previousPosition, &p->position)) {
    onLand = obSurfaceHeightEx(&p->position, p->node, 0) != OB_SURFACE_WATER;
  }
  if (onLand) {
    *out = hit;
  } else {
    *out = {p->position.x, ground, p->position.z};
  }
  return 1;
}

void wpImpactObject(Projectile* p, SceneNode* object, int32_t part, const WorldVector* point, int how) {
  const WeaponHandlers* h = wpHandlers(p->weapon);
  if (h->impact) h->impact(p, object, part, point, how);
}

int wpImpactIfArmed(Projectile* p, SceneNode* object, int32_t part, const WorldVector* point) {
  // An unarmed projectile causes neither damage nor an impact.
  if (p->armingLeft > 0) return 0;
  wpApplyHit(p, object, part, 0);
  wpImpactObject(p, object, part, point, kImpactObject);
  return 0;
}

namespace {

int32_t distanceBetween(const WorldVector& a, const WorldVector& b) {
  double dx = (double)a.x - b.x, dy = (double)a.y - b.y, dz = (double)a.z - b.z;
  double d = __builtin_sqrt(dx * dx + dy * dy + dz * dz);
  // Coordinates at opposite ends of the int32_t range lie further apart than an int32_t can hold,
  // so the distance is capped.
  return d < 2.0e9 ? (int32_t)d : 2000000000;
}

}  // namespace

// Bursts the projectile at point and hits what lies within its blast radius, passing the distance
// on to wpApplyHit. The caller expires it afterwards. An impact handler must not do so itself,
// because p->weapon is read after it returns.
int wpGroundImpact(Projectile* p, const WorldVector* point) {
  if (p->armingLeft > 0) return 0;
  p->position = *point;
  if (p->node) obSetPosition(p->node, &p->position);
  wpImpactObject(p, nullptr, 0, point, kImpactGround);
  int32_t blast = (int32_t)p->weapon->blastRadius;
  SceneNode* own = gFlying ? gWeaponsImports.ownObject() : nullptr;
  SceneNode* candidates[kHitCandidates];
  int n = wpGatherBlastCandidates(p, candidates, kHitCandidates);
  for (int i = 0; i < n; i++) {
    if (candidates[i] == own) continue;  // taken once below
    int32_t d = distanceBetween(candidates[i]->position, *point);
    if (d < blast) wpApplyHit(p, candidates[i], 0, d);
  }
  if (own) {
    int32_t d = distanceBetween(own->position, *point);
    if (d < blast) wpApplyHit(p, own, 0, d);
    // The shake reaches five radii, beyond the damage: a blast of 12000 is felt up to 60000. The
    // product is 64 bits wide so that a large radius cannot overflow.
    if ((int64_t)d < (int64_t)kShakeRadii * blast) {
      gWeaponsImports.shake(600, 100, 100.0);
      sdQueueHit(0);
    }
  }
  return 0;
}

void wpOrdnanceUpdate() {
  wpDrainExpireQueue();
  wpUpdateGunStations();  // the AI gun stations move before the projectiles
  int32_t now = gClock.nowMs;
  // Shots are only queued inside this loop, so the links stay good while walking. A shot launched
  // meanwhile goes to the head of the list, behind the walk, and first moves in the next frame.
  for (Projectile* p = wpListFirst(kListFlying); p; p = wpListNext(p)) {
    if (p->flags & kLaunchQueued) continue;
    const WeaponRecord* w = p->weapon;
    const WeaponHandlers* h = wpHandlers(w);
    if (h->update) {
      if (h->update(p)) {
        wpQueueExpire(p);
      } else {
        bool ended = false;
        // The tests run in order, object, ground, then time limit, and the first that ends the
        // shot skips the rest.
        if (!(w->flags & kWfNoHitTest)) {
          SceneNode* candidates[kHitCandidates];
          int n = wpGatherCandidates(p, candidates, kHitCandidates);
          int32_t part = 0;
          WorldVector point{};
          SceneNode* hit = n > 0 ? wpHitTest(p, candidates, n, &part, &point) : nullptr;
          if (hit) {
            // A shot that hits before it is armed does no damage, but is removed all the same.
            if (p->armingLeft <= 0) {
              wpApplyHit(p, hit, part, 0);
              wpImpactObject(p, hit, part, &point, kImpactObject);
            }
            wpQueueExpire(p);
            ended = true;
          }
        }
        WorldVector contact;
        if (!ended && !(w->flags & kWfNoGroundTest) && wpGroundTest(p, &contact)) {
          // A skip leaves ended false, so the bomb flies on with the velocity wpSkipOffWater gave
          // it.
          if ((w->flags & kWfWaterSkip) && wpSkipOffWater(p, &contact) == 0) {
            wpDebrisShower(&contact, 1);
          } else {
            wpGroundImpact(p, &contact);
            wpQueueExpire(p);
            ended = true;
          }
        }
        if (!ended && p->expireTime != 0 && p->expireTime < now) {
          wpGroundImpact(p, &p->position);
          wpQueueExpire(p);
          ended = true;
        }
        // The 2D client draws no trails: a rocket leaves a puff every 100 ms.
        if (!ended && gClient2D && (w->flags & kWfSmokeTrail) && gClock.ticks100 > 0)
          wpSmokePuff(&p->position);
      }
    }
    // Cleared after the handler has run, since wpStepMs reads it during the first update.
    p->flags &= ~kLaunchFirstUpdate;
  }
  wpFlushDueHitBatches();
  // Shots finished in this frame are released here, before the batteries fire.
  wpDrainExpireQueue();
  wpSendStationMask();
  wpArtilleryFire();  // the batteries fire after them
  wpPlayQueuedHitSound();
}

int wpLoadWeaponShapes() {
  wpFreeWeaponShapes();
  for (int i = 0; i < kWeaponCount; i++) {
    const WeaponRecord& w = kWeaponTable[i];
    if (!w.className[0] || shapes.byWeapon[i]) continue;
    SceneModel* m = obLoadObject(w.className);
    if (!m) continue;
    for (SceneNode* n = obFirstNode(m); n; n = obSibling(n)) obScaleVertices(n, kShapeScale);
    // Fills in every later weapon of the same class, so each model is loaded and scaled once. A
    // class that fails to load leaves null, and giveShape then refuses its weapons.
    for (int j = i; j < kWeaponCount; j++)
      if (strcmp(kWeaponTable[j].className, w.className) == 0) shapes.byWeapon[j] = m;
  }
  shapes.placeholder = obLoadObject("BLWEP");
  return 0;
}

void wpFreeWeaponShapes() {
  for (int i = 0; i < kWeaponCount; i++) {
    SceneModel* m = shapes.byWeapon[i];
    if (!m) continue;
    // Clears all entries sharing the model before it is freed, so that it is not freed twice.
    for (int j = i; j < kWeaponCount; j++)
      if (shapes.byWeapon[j] == m) shapes.byWeapon[j] = nullptr;
    obFreeObject(m);
  }
  if (shapes.placeholder) obFreeObject(shapes.placeholder);
  shapes.placeholder = nullptr;
}

SceneModel* wpWeaponShape(int weapon) {
  return weapon >= 0 && weapon < kWeaponCount ? shapes.byWeapon[weapon] : nullptr;
}
