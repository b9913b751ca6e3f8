// The tracker and particle pools: set-up, taking and returning records, the
// generic starters, detaching owners and the per-frame update.
#include "weapons/effects.h"
#include "weapons/effects_internal.h"

#include "core/clock.h"
#include "core/steplog.h"
#include "core/matab.h"
#include "core/program_vars.h"
#include "scene/grid.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/place.h"
#include "scene/terrain_tiles.h"
#include "scene/viewer.h"
#include "scene/views.h"

#include <cmath>
#include <cstring>

// Keeps trackers and particles in fixed arrays threaded onto free and active lists, and runs their
// whole life cycle. fxInitPools has to come first: it installs the type functions, loads the type
// models and puts every record on a free list. A starter checks the free count, clones the type's
// model, moves a record from free to active and fills it in. fxUpdate then walks the active lists
// each frame and returns a tracker when its type's update gives nonzero, or a particle when its
// lifetime has run out. The free counters change together with the list moves, because the
// admission limits read them.
Tracker gTrackers[FX_TRACKERS];
Particle gParticles[FX_PARTICLES];
int32_t gTrackersFree, gParticlesFree;

namespace {

// Doubly linked lists by index; new entries go to the head.
struct FxList {
  int32_t head = FX_NO_LINK;
};
FxList gTrackerFree, gTrackerActive, gParticleFree, gParticleActive;
bool gPoolsUp = false;

// The record must be on the list passed in: when it has no predecessor it is taken for the head,
// and that list's head is rewritten.
template <typename R>
void unlink(R* pool, FxList* list, int32_t i) {
  R& r = pool[i];
  if (r.prev != FX_NO_LINK) pool[r.prev].next = r.next;
  else list->head = r.next;
  if (r.next != FX_NO_LINK) pool[r.next].prev = r.prev;
  r.next = r.prev = FX_NO_LINK;
}

template <typename R>
void pushHead(R* pool, FxList* list, int32_t i) {
  R& r = pool[i];
  r.prev = FX_NO_LINK;
  r.next = list->head;
  if (list->head != FX_NO_LINK) pool[list->head].prev = i;
  list->head = i;
}

// Because each record is pushed to the head, the highest index is handed out first, 511 for the
// trackers. Old contents are wiped without freeing clones, so those must be gone beforehand.
template <typename R, int N>
void chainAll(R (&pool)[N], FxList* freeList, FxList* active) {
  freeList->head = active->head = FX_NO_LINK;
  for (int32_t i = 0; i < N; i++) {
    pool[i] = R{};
    pool[i].next = pool[i].prev = FX_NO_LINK;
    pushHead(pool, freeList, i);
  }
}

// Null means either no model or a failed clone. Callers that must tell the two apart test the
// model first.
SceneModel* cloneLinked(SceneModel* model) {
  if (!model) return nullptr;
  SceneModel* c = obCloneObject(nullptr, model);
  if (!c) return nullptr;
  obLinkObject(c);
  return c;
}

void freeClone(SceneModel** object) {
  if (*object) obFreeObject(*object);
  *object = nullptr;
}

// Bit 1 shrinks the first top-level node to a tenth, bit 2 all its siblings. With flags 2,
// therefore, the first node keeps its size and the rest shrink.
void scaleTopNodes(SceneModel* model, int32_t flags) {
  SceneNode* n = obFirstNode(model);
  if (!n) return;
  if (flags & 1) obScaleVertices(n, 0.1);
  if (flags & 2)
    for (SceneNode* s = obSibling(n); s; s = obSibling(s)) obScaleVertices(s, 0.1);
}

}  // namespace

int32_t fxActiveTrackerHead() { return gTrackerActive.head; }
int32_t fxActiveParticleHead() { return gParticleActive.head; }
int32_t fxTrackerIndex(const Tracker* t) { return (int32_t)(t - gTrackers); }

void fxShowNode(SceneNode* node) {
  if (!node) return;
  node->flags &= ~OB_NODE_HIDDEN;
  trAddObject(node);
}

void fxHideNode(SceneNode* node) {
  if (!node) return;
  trRemoveObject(node);
  node->flags |= OB_NODE_HIDDEN;
}

void fxInitPools() {
  ssLogStep("fxInitPools");
  // A second set-up frees the clones and type models of the first, whose pointers would otherwise
  // be overwritten below.
  if (gPoolsUp) fxFreePools();
  fxInstallTypeFunctions();
  chainAll(gTrackers, &gTrackerFree, &gTrackerActive);
  for (EffectType& type : gEffectTypes) {
    type.model = nullptr;
    // A type without a model name keeps a null model, and its trackers then have no clone, no node
    // and no draw hook.
    if (!type.modelName) continue;
    // The 2D client shows the first column as a ground flash.
    const char* name = gClient2D && &type == &gEffectTypes[FX_COLUMN1] ? "EXP3" : type.modelName;
    type.model = obLoadObject(name);
    // Scaling applies only to the type's own model. The fallback model is used at its loaded size.
    if (type.model) scaleTopNodes(type.model, type.scaleFlags);
    else type.model = obLoadObject("TRACKER");
  }
  gTrackersFree = FX_TRACKERS;
  chainAll(gParticles, &gParticleFree, &gParticleActive);
  gParticlesFree = FX_PARTICLES;
  gPoolsUp = true;
}

void fxFreePools() {
  ssLogStep("fxFreePools");
  if (!gPoolsUp) return;
  // Walking the active lists is enough, since a record gives up its clone before it goes back to a
  // free list.
  for (int32_t i = gTrackerActive.head; i != FX_NO_LINK; i = gTrackers[i].next) freeClone(&gTrackers[i].object);
  for (int32_t i = gParticleActive.head; i != FX_NO_LINK; i = gParticles[i].next) freeClone(&gParticles[i].object);
  for (EffectType& type : gEffectTypes) freeClone(&type.model);
  // With the free heads empty, every starter refuses until the pools are set up again.
  gTrackerFree.head = gTrackerActive.head = gParticleFree.head = gParticleActive.head = FX_NO_LINK;
  gTrackersFree = gParticlesFree = 0;
  gPoolsUp = false;
}

// Priorities 3 and 0 have to leave a reserve, while other values need just one free record. With
// 350 trackers free, priority 3 is refused and priority 0 still gets in; at 150, priority 0 is
// refused too.
Tracker* fxNewTracker(int32_t type, int32_t key, int32_t priority) {
  if (type < 0 || type >= FX_TYPES || gTrackerFree.head == FX_NO_LINK) return nullptr;
  if (priority == 3 && gTrackersFree <= FX_PRIORITY3_FLOOR) return nullptr;
  if (priority == 0 && gTrackersFree <= FX_PRIORITY0_FLOOR) return nullptr;
  SceneModel* clone = nullptr;
  // The clone is made before a record is taken, so a failed clone leaves lists and counter as they
  // were.
  if (gEffectTypes[type].model) {
    clone = cloneLinked(gEffectTypes[type].model);
    if (!clone) return nullptr;
  }
  int32_t i = gTrackerFree.head;
  unlink(gTrackers, &gTrackerFree, i);
  Tracker& t = gTrackers[i];
  t = Tracker{};
  // Clearing the record set both links to 0, which is a valid index, so they must become
  // FX_NO_LINK before the record is linked again.
  t.next = t.prev = FX_NO_LINK;
  pushHead(gTrackers, &gTrackerActive, i);
  t.type = type;
  t.key = key;
  t.priority = priority;
  t.object = clone;
  t.firstNode = clone ? obFirstNode(clone) : nullptr;
  t.currentNode = t.firstNode;
  // The idle time of a trail is counted from here until its owner is first seen to move.
  t.lastMoved = gClock.nowMs;
  // Draw hooks get only a node, and this index leads them back to the record. The node keeps a
  // pointer into the pool record, which works because records never change address.
  t.hook.index = i;
  if (t.firstNode && gEffectTypes[type].drawHook) {
    t.hook.hook.draw = gEffectTypes[type].drawHook;
    obSetNodeHook(t.firstNode, &t.hook.hook);
  }
  gTrackersFree--;
  return &t;
}

// The tracker must be on the active list, as it is unlinked from there. The pointer must not be
// used afterwards, since the next starter may hand out the same record.
void fxReleaseTracker(Tracker* t) {
  int32_t i = fxTrackerIndex(t);
  if (i < 0 || i >= FX_TRACKERS) return;
  freeClone(&t->object);
  t->firstNode = t->currentNode = nullptr;
  t->owner = nullptr;
  unlink(gTrackers, &gTrackerActive, i);
  pushHead(gTrackers, &gTrackerFree, i);
  gTrackersFree++;
}

// Starts one ribbon segment at the owner's position plus the offset turned by the owner's angles.
// An owner is required. Trails are forced to priority 1, so the reserve floors don't stop them:
// one still starts with 100 records free.
Tracker* fxStartTracker(int32_t type, SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration,
                        int32_t count, int32_t width, int32_t growth, int32_t colour, int32_t priority) {
  if (type == FX_TRAIL) priority = 1;
  if (!owner) return nullptr;
  Tracker* t = fxNewTracker(type, key, priority);
  if (!t) return nullptr;
  t->duration = duration, t->count = count, t->width = width, t->growth = growth;
  t->owner = owner, t->colour = colour, t->birth = gClock.nowMs;
  OrientationRecord* o = obOrientation(owner);
  t->angles = o ? o->angles : AngleTriple{0, 0, 0};
  t->offset = offset ? *offset : WorldVector{0, 0, 0};
  WorldVector p = t->offset;
  obToWorld(&p, &p, &t->angles);
  p.x += owner->position.x, p.y += owner->position.y, p.z += owner->position.z;
  t->position = p;
  if (t->firstNode) {
    t->firstNode->radius = 1200000;
    obSetPosition(t->firstNode, &p);
    fxShowNode(t->firstNode);
    fxColourTrail(t->firstNode, (uint32_t)colour);
  }
  // Shapes the vertices at once, so that the segment doesn't show the model's own form until the
  // next frame.
  fxUpdateRibbon(t);
  return t;
}

// Returns -1 only when no tracker could be had. An effect whose first update already ends it is
// released here and still counts as started.
static int spawnEffect(int32_t type, SceneNode* owner, int32_t key, const WorldVector* position, int32_t duration,
                       int32_t count, int32_t priority) {
  Tracker* t = fxNewTracker(type, key, priority);
  if (!t) return -1;
  t->owner = owner, t->duration = duration, t->birth = gClock.nowMs, t->count = count, t->nextStep = 0;
  t->offset = position ? *position : WorldVector{0, 0, 0};
  t->position = t->offset;
  // All frames start hidden. For animated types, nextStep 0 tells the first update to show the
  // current one.
  if (t->object) obHideObject(t->object);
  t->currentNode = t->firstNode;
  if (t->currentNode) {
    obSetPosition(t->currentNode, &t->position);
    // In the type table this bit is set for the four crater types.
    if (gEffectTypes[type].gridFlag & 1) obGridInsert(0, t->currentNode);
  }
  FxUpdate update = gEffectTypes[type].update;
  if (update && update(t)) fxReleaseTracker(t);
  return 0;
}

int fxSpawnEffect(int32_t type, SceneNode* owner, int32_t key, const WorldVector* position, int32_t duration,
                  int32_t count) {
  return spawnEffect(type, owner, key, position, duration, count, 0);
}

int fxSpawnEffectPri3(int32_t type, SceneNode* owner, int32_t key, const WorldVector* position, int32_t duration,
                      int32_t count) {
  return spawnEffect(type, owner, key, position, duration, count, 3);
}

int fxSpawnEffectOnGround(int32_t type, SceneNode* owner, int32_t key, const WorldVector* position,
                          int32_t duration, int32_t count) {
  WorldVector p = position ? *position : WorldVector{0, 0, 0};
  int32_t ground = obGroundHeight(&p);
  // Only raises the point: with the ground at 500, a height of 300 becomes 500 and a height of 900
  // stays.
  if (p.y < ground) p.y = ground;
  return fxSpawnEffect(type, owner, key, &p, duration, count);
}

int fxSpawnColumn(SceneNode* owner, int32_t key, const WorldVector* position, int32_t total, int32_t rate,
                  int32_t count) {
  // A rate or count of 0 would divide by zero: such a column is not started.
  if (rate <= 0 || count <= 0 || total <= 0) return -1;
  Tracker* t = fxNewTracker(FX_COLUMN, key, 3);
  if (!t) return -1;
  t->birth = gClock.nowMs, t->count = count, t->owner = owner;
  t->typeData[0] = total, t->typeData[1] = rate;
  t->width = 0;
  // Time in ms to climb the gap between two puffs. A total of 12,000 with 10 puffs at rate 600
  // gives gaps of 1,200 and a duration of 2,000.
  t->duration = (int32_t)((int64_t)total / count * 1000 / rate);
  // A total smaller than the count makes the gap 0, and columnDraw draws nothing for a duration of
  // 0.
  if (t->duration <= 0) t->duration = 1;
  t->offset = position ? *position : WorldVector{0, 0, 0};
  t->position = t->offset;
  FxUpdate update = gEffectTypes[FX_COLUMN].update;
  // The column's update ends it when it has no owner, so an ownerless column is released here
  // before it is shown.
  if (update && update(t)) {
    fxReleaseTracker(t);
    return 0;
  }
  if (t->firstNode) {
    t->firstNode->radius = total;
    obSetPosition(t->firstNode, &t->position);
    fxShowNode(t->firstNode);
  }
  return 0;
}

// Without force, more than 512 records must be free. The meaning of index depends on the flags: an
// effect type with FX_P_TYPE_MODEL, a sprite number with FX_P_SPRITE.
int fxSpawnParticle(const WorldVector* position, const WorldVector* velocity, const int16_t spin[3], uint32_t flags,
                    int32_t index, double drag, double size, int32_t lifetime, int32_t force) {
  if (gParticleFree.head == FX_NO_LINK) return -1;
  if (gParticlesFree <= FX_PARTICLE_RESERVE && !force) return -1;
  int32_t type = (flags & FX_P_TYPE_MODEL) ? index : FX_SMOKE;
  if (type < 0 || type >= FX_TYPES) return -1;
  SceneModel* clone = nullptr;
  if (gEffectTypes[type].model) {
    clone = cloneLinked(gEffectTypes[type].model);
    if (!clone) return -1;
  }
  int32_t i = gParticleFree.head;
  unlink(gParticles, &gParticleFree, i);
  Particle& p = gParticles[i];
  p = Particle{};
  p.next = p.prev = FX_NO_LINK;
  pushHead(gParticles, &gParticleActive, i);
  // The sprite pass hides the node, which would make a particle shown by its type's model
  // invisible.
  if ((flags & FX_P_TYPE_MODEL) && (flags & FX_P_SPRITE_PASS)) flags &= ~FX_P_SPRITE_PASS;
  p.flags = flags;
  if (flags & FX_P_SPRITE) p.sprite = index;
  p.birth = gClock.nowMs;
  p.object = clone;
  p.firstNode = clone ? obFirstNode(clone) : nullptr;
  p.hook.index = i;
  if ((flags & FX_P_SPRITE) && p.firstNode) {
    p.hook.hook.draw = fxParticleDrawHook;
    obSetNodeHook(p.firstNode, &p.hook.hook);
  }
  gParticlesFree--;
  if (position) p.position = *position;
  if (velocity) p.velocity = *velocity;
  if (spin) p.spin[0] = spin[0], p.spin[1] = spin[1], p.spin[2] = spin[2];
  p.drag = drag;
  p.sizeMs = fxClampToInt(size * 1000.0);
  p.lifetime = lifetime;
  if (p.firstNode) {
    // The radius of an ordinary sprite follows its size: 1.5 gives 180 x 10 = 1,800.
    if (!(flags & FX_P_SPRITE)) p.firstNode->radius = 600000;
    else if (flags & FX_P_WIDE) p.firstNode->radius = 1200000;
    else p.firstNode->radius = fxClampToInt(std::trunc(size * 120.0) * 10.0);
    obSetPosition(p.firstNode, &p.position);
    fxShowNode(p.firstNode);
    // Passing a spin, even one of zeros, gives the particle a random starting attitude.
    if (spin) {
      p.angles = AngleTriple{maRandRange(-32767, 32767), maRandRange(-32767, 32767), maRandRange(-32767, 32767)};
      obSetOrientation(p.firstNode, &p.angles);
    }
    if (flags & FX_P_SPRITE_PASS) fxHideNode(p.firstNode);
  }
  // The first fire stage lasts about a tenth of the lifetime, varied by a twentieth: 600 ms give
  // or take 300 for a lifetime of 6,000. fxDrawParticle counts the stages down.
  if ((flags & FX_P_SPRITE) && (flags & FX_P_FIRE_STAGES)) {
    p.fireStage = 2;
    p.nextStage = gClock.nowMs + lifetime / 10 + maRandRange(-lifetime / 20, lifetime / 20);
  }
  return 0;
}

// Only the owner link is cleared and the tracker stays active. What follows is up to its type's
// update: a flash ends, a cloud begins to drift.
void fxDetachObject(SceneNode* node) {
  if (!node) return;
  for (int32_t i = gTrackerActive.head; i != FX_NO_LINK; i = gTrackers[i].next)
    if (gTrackers[i].owner == node) gTrackers[i].owner = nullptr;
}

void fxDetachObjectKey(SceneNode* node, int32_t key) {
  if (!node) return;
  for (int32_t i = gTrackerActive.head; i != FX_NO_LINK; i = gTrackers[i].next)
    if (gTrackers[i].owner == node && gTrackers[i].key == key) gTrackers[i].owner = nullptr;
}

// Advances one particle by t milliseconds.
static void moveParticle(Particle& p, int32_t t) {
  if (p.spin[0] || p.spin[1] || p.spin[2]) {
    // Spin is in angle units per 100 ms, so 200 over 50 ms turns by 100. A forward vector is
    // turned by the old angles and then by the step, and pitch and heading are read back from it.
    // A vector carries no roll, so roll is added up separately.
    WorldVector f = {0, 0, 1000};
    obToWorld(&f, &f, &p.angles);
    AngleTriple turn = {(int16_t)(p.spin[0] * t / 100), (int16_t)(p.spin[1] * t / 100),
                        (int16_t)(p.spin[2] * t / 100)};
    obToWorld(&f, &f, &turn);
    AngleTriple a;
    obAnglesFromVectorFast(&a, &f);
    p.angles.pitch = a.pitch, p.angles.heading = a.heading;
    p.angles.roll = (int16_t)(p.angles.roll + turn.roll);
  }
  // The node is placed before the move below, so it shows the position reached at the previous
  // update.
  if (p.firstNode) {
    obSetPosition(p.firstNode, &p.position);
    if (p.spin[0] || p.spin[1] || p.spin[2]) obSetOrientation(p.firstNode, &p.angles);
  }
  // Lift adds 1,200 units a second to the upward speed each second and gravity takes off 3,864.
  // Over 50 ms that is +60 and -193, and both apply when both flags are set.
  if (p.flags & FX_P_LIFT) p.velocity.y += t * 1200 / 1000;
  if (p.flags & FX_P_GRAVITY) p.velocity.y += t * -3864 / 1000;
  if (p.flags & FX_P_DRAG) {
    double vx = p.velocity.x, vy = p.velocity.y, vz = p.velocity.z;
    double s = std::trunc(std::sqrt(vx * vx + vy * vy + vz * vz));
    if (s > 0) {
      // Each component loses the same fraction, so drag slows without turning. Drag 1.0 over 50 ms
      // takes 5 percent, bringing 1,000 down to 950.
      double k = p.drag * t / 1000.0;  // drag x s along the unit velocity, over t ms
      p.velocity.x -= fxClampToInt(vx * k);
      p.velocity.y -= fxClampToInt(vy * k);
      p.velocity.z -= fxClampToInt(vz * k);
    }
  }
  p.position.x += (int32_t)((int64_t)p.velocity.x * t / 1000);
  p.position.y += (int32_t)((int64_t)p.velocity.y * t / 1000);
  p.position.z += (int32_t)((int64_t)p.velocity.z * t / 1000);
  int32_t ground = obGroundHeight(&p.position);
  // Only the position is held at the ground. The velocity is kept, so the particle can still slide
  // along.
  if (p.position.y < ground) p.position.y = ground;
}

void fxUpdate() {
  ssLogStep("fxUpdate");
  if (!gPoolsUp) return;
  for (int32_t i = gTrackerActive.head; i != FX_NO_LINK;) {
    Tracker& t = gTrackers[i];
    // Read before the update, because a release puts this record on the free list and changes its
    // link.
    int32_t next = t.next;
    FxUpdate update = gEffectTypes[t.type].update;
    if (update && update(&t)) fxReleaseTracker(&t);
    // An update may start new trackers at the head; the walk goes on from
    // the record that followed this one.
    i = next;
  }
  // Particles come after trackers, so those spawned by a tracker's update are already moved in the
  // same frame.
  for (int32_t i = gParticleActive.head; i != FX_NO_LINK;) {
    Particle& p = gParticles[i];
    int32_t next = p.next;
    if (p.birth + p.lifetime < gClock.nowMs) {
      freeClone(&p.object);
      p.firstNode = nullptr;
      unlink(gParticles, &gParticleActive, i);
      pushHead(gParticles, &gParticleFree, i);
      gParticlesFree++;
    } else {
      moveParticle(p, gClock.frameMs);
    }
    i = next;
  }
}
