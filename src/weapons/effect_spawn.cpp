// The named spawners: trails, wakes, smoke, clouds, bursts, showers,
// craters, the break-up of an aircraft, burning ships and destroyed objects.
#include "weapons/effect_spawn.h"
#include "weapons/effects_internal.h"

#include "core/clock.h"
#include "core/matab.h"
#include "core/program_vars.h"
#include "devices/sound.h"
#include "platform/os/pf_rand.h"
#include "scene/height.h"
#include "scene/nodes.h"

namespace {

// Borrowed, not owned: it is read at each positioned explosion sound, so it must be replaced or
// set to null before the node goes away.
SceneNode* gListener;

int32_t rnd(int32_t a, int32_t b) { return maRandRange(a, b); }

// Two draws are combined, one shifted up by 15 bits, to fill more of the seed than a single draw
// might. The cast to unsigned comes before the shift, which keeps it well defined.
uint32_t newSeed() { return (uint32_t)pfRand() << 15 ^ (uint32_t)pfRand(); }

// The flashes of explosions are models the 2D client does not show.
void flash(int32_t type, const WorldVector* p) {
  if (!gClient2D) fxSpawnEffect(type, nullptr, 0, p, 100, 1);
}

// Smoke puffs over a wreck: 15, or 7 in the 2D client.
int32_t smokePuffs() { return gClient2D ? 7 : 15; }

// The sound is given relative to the listener, as a plain difference on the world axes. Without a
// listener or a position the fixed offset stands.
void explosionSound(const WorldVector* p) {
  int32_t rel[3] = {0, 100, 0};
  if (gListener && p) {
    rel[0] = p->x - gListener->position.x;
    rel[1] = p->y - gListener->position.y;
    rel[2] = p->z - gListener->position.z;
  }
  sdPlayExplosionAt(rel);
}

// A burst tracker of type 9, 10 or 16 at the position.
Tracker* burst(int32_t type, const WorldVector* position, int32_t spread, int32_t puffs, int32_t rate, int32_t stage,
               int32_t priority) {
  // Shared set-up of explosions, ground fires and small bursts. It returns null when no tracker is
  // to be had, and the position must not be null.
  Tracker* t = fxNewTracker(type, 0, priority);
  if (!t) return nullptr;
  t->position = *position;
  int32_t ground = obGroundHeight(position);
  // A burst below the terrain is lifted to ground height. The ground is also stored in the
  // tracker, and fxSpawnExplosion reads it from there.
  if (t->position.y < ground) t->position.y = ground;
  t->birth = gClock.nowMs, t->growth = spread, t->count = puffs, t->duration = rate, t->nextStep = stage;
  t->typeData[FX_TD_SEED] = (int32_t)newSeed();
  t->typeData[FX_TD_GROUND] = ground;
  if (t->firstNode) {
    // Only the node is placed 3600 units higher; the tracker keeps the real position. The radius
    // follows the spread, so 4800 gives 9600.
    WorldVector above = {t->position.x, t->position.y + 3600, t->position.z};
    t->firstNode->radius = spread * 2;
    obSetPosition(t->firstNode, &above);
    fxShowNode(t->firstNode);
  }
  return t;
}

WorldVector offsetBy(const WorldVector& p, int32_t x, int32_t y, int32_t z) { return {p.x + x, p.y + y, p.z + z}; }

}  // namespace

void fxSetListener(SceneNode* node) { gListener = node; }

// Trails and wakes are left out of the 2D client, so null is an ordinary result there and not just
// a sign of a refused tracker.
Tracker* fxSpawnTrail(SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration, int32_t count,
                      int32_t width, int32_t colour) {
  if (gClient2D) return nullptr;
  Tracker* t = fxStartTracker(FX_TRAIL, owner, key, offset, duration, count, width, 480, colour, 1);
  if (t && t->firstNode) t->firstNode->kind = 7;
  return t;
}

// Differs from fxSpawnTrail in the tracker type and in letting the caller choose the priority,
// which is fixed at 1 there.
Tracker* fxSpawnMissileTrail(SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration,
                             int32_t count, int32_t width, int32_t colour, int32_t priority) {
  if (gClient2D) return nullptr;
  Tracker* t = fxStartTracker(FX_MISSILE_TRAIL, owner, key, offset, duration, count, width, 480, colour, priority);
  if (t && t->firstNode) t->firstNode->kind = 7;
  return t;
}

// Width is fixed at 3600 and the priority is 0, below the 1 that fxSpawnTrail passes.
Tracker* fxSpawnWake(SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration, int32_t count,
                     int32_t colour) {
  if (gClient2D) return nullptr;
  Tracker* t = fxStartTracker(FX_WAKE, owner, key, offset, duration, count, 3600, 480, colour, 0);
  if (t && t->firstNode) t->firstNode->kind = 5;
  return t;
}

int fxSpawnSmoke(const WorldVector* position, int32_t kind, int32_t duration, uint32_t flags, SceneNode* owner) {
  return fxSpawnSmokeScaled(position, kind, duration, flags, owner, 1.0f);
}

int fxSpawnSmokeScaled(const WorldVector* position, int32_t kind, int32_t duration, uint32_t flags,
                       SceneNode* owner, float scale) {
  // The kind sets the priority: 0 to 2 get 2, then 9, 10 and 13 get 1, and the others 0. Kind 10
  // smoke, which damage objects leave each step, thus gets 1.
  int32_t priority = kind >= 0 && kind <= 2 ? 2 : (kind == 9 || kind == 10 || kind == 13) ? 1 : 0;
  // An owner selects the attached tracker type, null the free one.
  Tracker* t = fxNewTracker(owner ? FX_SMOKE : FX_SMOKE_FREE, kind, priority);
  if (!t) return -1;
  t->duration = duration, t->birth = gClock.nowMs, t->count = t->width = t->growth = 1, t->owner = owner;
  t->position = position ? *position : WorldVector{0, 0, 0};
  if (owner) t->ownerLast = owner->position;
  t->flags = (int32_t)flags;
  // The order of these flag tests matters. Slow scatter replaces full scatter when both are set,
  // and the hold flag then redraws x and z but leaves y. Upward and flat work on the result: with
  // both set, a velocity of (5000, -3000, 1000) ends as (2000, 3000, 400).
  if (flags & FX_S_SCATTER) t->velocity = {rnd(-1000, 1000) * 10, rnd(-1000, 1000) * 10, rnd(-1000, 1000) * 10};
  if (flags & FX_S_SCATTER_SLOW) t->velocity = {rnd(-1000, 1000) * 3, rnd(-1000, 1000) * 3, rnd(-1000, 1000) * 3};
  if (flags & FX_S_HOLD_ABOVE_GROUND) t->velocity.x = rnd(-1000, 1000) * 10, t->velocity.z = rnd(-1000, 1000) * 10;
  if ((flags & FX_S_UPWARD) && t->velocity.y < 0) t->velocity.y = -t->velocity.y;
  if (flags & FX_S_FLAT) t->velocity.x = t->velocity.x * 4 / 10, t->velocity.z = t->velocity.z * 4 / 10;
  if (flags & FX_S_JITTER) t->position = offsetBy(t->position, rnd(-400, 400), rnd(-500, 500), rnd(-400, 400));
  // Fire swaps the key for 14 outside the 2D client, so the requested kind is kept separately in
  // the type data.
  t->key = (flags & FX_S_FIRE) && !gClient2D ? 14 : kind;
  t->typeData[FX_TD_KIND] = kind;
  // The 2D client shows fire by colour: red first, not the fire sprites.
  t->colour = (flags & FX_S_FIRE) && gClient2D ? 0x0000FF : 0;
  // Size is held as an integer in thousandths: a scale of 1.0 is stored as 1000 and 0.5 as 500.
  t->typeData[FX_TD_SIZE] = fxClampToInt(scale * 1000.0);
  if (t->firstNode) {
    t->firstNode->radius = 1200000;
    obSetPosition(t->firstNode, &t->position);
    fxShowNode(t->firstNode);
  }
  return 0;
}

// A cloud needs an owner, as its starting position is read from it. The offset is stored on its
// own and not added to that position here.
int fxSpawnSmokeCloud(SceneNode* owner, int32_t key, const WorldVector* offset, int32_t duration, int32_t count,
                      int32_t width) {
  if (!owner) return -1;
  Tracker* t = fxNewTracker(FX_CLOUD, key, 0);
  if (!t) return -1;
  t->owner = owner, t->birth = gClock.nowMs, t->duration = duration, t->count = count, t->width = width;
  t->growth = 240;
  t->offset = offset ? *offset : WorldVector{0, 0, 0};
  t->position = owner->position;
  t->ownerLast = owner->position;
  if (t->firstNode) {
    t->firstNode->radius = 60000;
    obSetPosition(t->firstNode, &t->position);
    fxShowNode(t->firstNode);
  }
  return 0;
}

// The position is read without a check, so it must not be null; fxObjectDestroyed tests it before
// calling.
int fxSpawnFallingWreck(const WorldVector* position) {
  Tracker* t = fxNewTracker(FX_FALLING_WRECK, 0, 1);
  if (!t) return -1;
  t->birth = gClock.nowMs;
  t->position = *position;
  t->spin[1] = rnd(-16380, 16380);
  if (t->firstNode) {
    obSetPosition(t->firstNode, &t->position);
    fxShowNode(t->firstNode);
  }
  return 0;
}

int fxSpawnExplosion(const WorldVector* position) {
  Tracker* t = burst(FX_EXPLOSION, position, 4800, 50, 20, 300, 1);
  if (!t) return -1;
  // The flash appears only when the burst is less than 1200 units above the ground: at 1000 it
  // shows, at 1200 it does not.
  if (position->y - t->typeData[FX_TD_GROUND] < 1200) flash(FX_FLASH_EXP0, position);
  return 0;
}

int fxSpawnGroundFire(const WorldVector* position) {
  int32_t ground = obGroundHeight(position);
  // A fire more than 6000 units up gets 100 puffs, a lower one 150. The flash below uses the
  // tracker's position, which burst may have lifted to the ground.
  int32_t puffs = position->y - ground > 6000 ? 100 : 150;
  Tracker* t = burst(FX_GROUND_FIRE, position, 4800, puffs, 20, 600, 1);
  if (!t) return -1;
  flash(FX_FLASH_EXP1, &t->position);
  return 0;
}

// The small bursts share one set-up and differ in the number of puffs. Their priority of 0 is
// lower than the 1 of explosions and ground fires.
int fxBurst10(const WorldVector* position) { return burst(FX_SMALL_BURST, position, 1200, 10, 5, 200, 0) ? 0 : -1; }
int fxBurst20(const WorldVector* position) { return burst(FX_SMALL_BURST, position, 1200, 20, 5, 200, 0) ? 0 : -1; }
int fxHitBurst(const WorldVector* position) { return fxBurst10(position); }
int fxFlakBurst(const WorldVector* position) { return fxBurst20(position); }

// Unlike burst, this keeps the position as given even when it lies below the terrain, and just
// records the ground height beside it. The node's radius is eight times the spread, 9600 for a
// spread of 1200.
int fxSpawnDebrisShower(const WorldVector* position, int32_t upward, int32_t spread, int32_t stage, int32_t count,
                        int32_t sprite) {
  Tracker* t = fxNewTracker(FX_DEBRIS_SHOWER, 0, 0);
  if (!t) return -1;
  t->position = *position;
  t->birth = gClock.nowMs, t->growth = spread, t->nextStep = stage, t->count = count;
  t->typeData[FX_TD_SEED] = (int32_t)newSeed();
  t->typeData[FX_TD_GROUND] = obGroundHeight(position);
  t->typeData[FX_TD_UPWARD] = upward;
  t->typeData[FX_TD_SPRITE] = sprite;
  if (t->firstNode) {
    t->firstNode->radius = spread * 8;
    obSetPosition(t->firstNode, &t->position);
    fxShowNode(t->firstNode);
  }
  return 0;
}

int fxDebrisShowerSmall(const WorldVector* p) { return fxSpawnDebrisShower(p, 7200, 1200, 2500, 10, 9); }
int fxDebrisShowerLarge(const WorldVector* p) { return fxSpawnDebrisShower(p, 7200, 1200, 2500, 15, 13); }

// The spawner's result is dropped: the sound plays and 0 is returned even when no tracker was
// free.
int fxExplosionWithSound(const WorldVector* position) {
  fxSpawnExplosion(position);
  explosionSound(position);
  return 0;
}

int fxGroundFireWithSound(const WorldVector* position) {
  fxSpawnGroundFire(position);
  explosionSound(position);
  return 0;
}

int fxGroundExplosion(const WorldVector* position) {
  // Works on a copy so that a negative height can be raised to 0 without touching the caller's
  // vector. The crater, flash, shower and sound then share that point.
  WorldVector p = *position;
  if (p.y < 0) p.y = 0;
  fxSpawnEffectOnGround(FX_CRATER5, nullptr, 0, &p, 7100, 1);
  flash(FX_FLASH_EXP2, &p);
  fxSpawnDebrisShower(&p, 14400, 1200, 5000, 30, 13);
  explosionSound(&p);
  return 0;
}

int fxSpawnCrater1(const WorldVector* p, int32_t d) { return fxSpawnEffectOnGround(FX_CRATER1, nullptr, 0, p, d, 1); }
int fxSpawnCrater2(const WorldVector* p, int32_t d) { return fxSpawnEffectOnGround(FX_CRATER2, nullptr, 0, p, d, 1); }
int fxSpawnCrater(const WorldVector* p, int32_t d) { return fxSpawnEffectOnGround(FX_CRATER3, nullptr, 0, p, d, 1); }
int fxSpawnCrater5(const WorldVector* p, int32_t d) { return fxSpawnEffectOnGround(FX_CRATER5, nullptr, 0, p, d, 1); }

int fxGroundFlashWithSound(const WorldVector* position) {
  explosionSound(position);
  // The flash is a model the 2D client does not show, so a burst of 20 puffs stands in for it. The
  // sound has been played by then either way.
  if (gClient2D) return fxBurst20(position);
  return fxSpawnEffectOnGround(FX_FLASH_EXP3, nullptr, 0, position, 100, 1);
}

// Puts the arguments in the order fxSpawnParticle wants and passes no spin, unlike debrisParticle.
// A null velocity is passed on as it is.
static void smokeParticle(const WorldVector& p, const WorldVector* v, double size, int32_t life, double drag,
                          uint32_t flags) {
  fxSpawnParticle(&p, v, nullptr, flags, 10, drag, size, life, 0);
}

static void debrisParticle(const WorldVector& p, const WorldVector* v, int32_t life) {
  int16_t spin[3] = {maRandRange(-3000, 3000), maRandRange(-3000, 3000), maRandRange(-3000, 3000)};
  fxSpawnParticle(&p, v, spin, 0x0D, FX_DEBRIS, 1.0, 0.4, life, 0);
}

// Throws out some of the parts still on the aircraft, then debris and smoke. The pieces start from
// the aircraft's own velocity plus a random share, so the cloud goes on along the flight path.
// Nothing happens without a shape.
int fxPlaneBreakUp(const FxBreakUp* plane) {
  if (!plane || !plane->shape) return 0;
  SceneNode* s = plane->shape;
  // The sound gets this fixed offset whatever the distance of the aircraft; the listener is not
  // consulted.
  int32_t rel[3] = {0, 100, 0};
  sdPlayExplosionAt(rel);
  flash(FX_FLASH_EXP1, &s->position);
  OrientationRecord* o = obOrientation(s);
  AngleTriple a = o ? o->angles : AngleTriple{0, 0, 0};
  const WorldVector& v = plane->velocity;
  for (int32_t part = 0; part < 32; part++) {
    // A set bit means the part has already gone, so no piece is made of it. Of the remaining parts
    // only those that draw a 1 fly off.
    if (plane->destroyedParts >> part & 1u) continue;
    if (rnd(0, 3) != 1) continue;
    WorldVector pv = offsetBy(v, rnd(-4800, 4800), rnd(-4800, 4800), rnd(-4800, 4800));
    // The debris model numbers its parts from 101, so part 0 is 101 and part 31 is 132. Flags 0x1B
    // are gravity, spin, drag and bounce; scatter is left out because pv already holds the random
    // share. The lifetime is about 4.5 to 5.5 seconds.
    fxSpawnDamageObject(plane->debrisModel, &s->position, &a, &pv, 101 + part, 5000 + rnd(-500, 500), 0x1B);
  }
  for (int32_t k = 0; k < 30; k++) {
    WorldVector dv = offsetBy(v, rnd(-12000, 12000), rnd(-12000, 12000), rnd(-12000, 12000));
    debrisParticle(s->position, &dv, 3000 + rnd(-500, 500));
    WorldVector sv = offsetBy(v, rnd(-9600, 9600), rnd(-9600, 9600), rnd(-9600, 9600));
    smokeParticle(s->position, &sv, 0.5 + 0.25 * (rnd(-100, 100) / 100), 3000 + rnd(-500, 500), 1.3, 0x36);
  }
  for (int32_t k = 0; k < 10; k++) {
    WorldVector sv = offsetBy(v, rnd(-3600, 3600), rnd(-3600, 3600), rnd(-3600, 3600));
    smokeParticle(s->position, &sv, 1.0 + 0.5 * (rnd(-100, 100) / 100), 1500 + rnd(-500, 500), 1.3, 0x36);
  }
  return 0;
}

// Sets one fire for each full 12,000 units of length, so a shorter ship gets none and the function
// returns at once.
int fxShipBurning(const WorldVector* position, const AngleTriple* angles, int32_t length) {
  int32_t n = length / 12000;
  if (n <= 0 || !position) return 0;
  // Moves the row of fires back towards the middle of the ship. With a length of 36,000 there are
  // three fires and first is 12,000, which puts them at -12,000, 0 and 12,000 along z.
  int32_t first = length / 24000 * 12000;
  // Turns an offset from the ship's axes into the world and adds the ship's position. Without
  // angles the offset is taken as already in world axes.
  auto turned = [&](int32_t x, int32_t y, int32_t z) {
    WorldVector o = {x, y, z};
    if (angles) obToWorld(&o, &o, angles);
    return offsetBy(*position, o.x, o.y, o.z);
  };
  for (int32_t k = 0; k < n; k++) {
    int32_t c = k * 12000 - first;
    WorldVector centre = turned(0, 0, c);
    // The fire is lifted if it lies below the terrain, but the smoke and debris around it still
    // start from the unlifted centre line.
    fxSpawnGroundFire(&centre);
    for (int32_t i = 0; i < smokePuffs(); i++)
      smokeParticle(turned(rnd(-3600, 3600), rnd(0, 2400), c + rnd(-6000, 6000)), nullptr, 10.0,
                    3000 + rnd(-500, 500), 0.1, 0x26);
    for (int32_t i = 0; i < 20; i++) {
      // The vertical speed is drawn from 0 upwards, so no piece starts off downwards.
      WorldVector v = {rnd(-18000, 18000), rnd(0, 18000), rnd(-18000, 18000)};
      debrisParticle(turned(rnd(0, 2400), rnd(-2400, 2400), c + rnd(-2400, 2400)), &v, 8000 + rnd(-500, 500));
    }
  }
  return 0;
}

// Combines a falling wreck, a ground fire, smoke and 40 pieces of debris, and plays no sound
// itself. The null test has to come first, because the spawners it calls read the position
// unchecked. Their results are ignored, so a refused wreck does not stop the fire.
int fxObjectDestroyed(const WorldVector* position) {
  if (!position) return 0;
  fxSpawnFallingWreck(position);
  fxSpawnGroundFire(position);
  for (int32_t i = 0; i < smokePuffs(); i++)
    smokeParticle(offsetBy(*position, rnd(-9600, 9600), rnd(-2400, 2400), rnd(-2400, 2400)), nullptr, 10.0,
                  8000 + rnd(-500, 500), 0.1, 0x36);
  for (int32_t i = 0; i < 40; i++)
    debrisParticle(offsetBy(*position, rnd(-9600, 9600), rnd(-2400, 2400), rnd(-2400, 2400)), nullptr,
                   3000 + rnd(-500, 500));
  return 0;
}

// Fits the hook's signature; node and kind are not used, and a null position is caught in
// fxObjectDestroyed.
void fxGroundObjectDestroyed(SceneNode*, int32_t, const WorldVector* position) { fxObjectDestroyed(position); }
