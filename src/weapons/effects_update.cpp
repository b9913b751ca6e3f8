// The effect type table and each type's per-frame update and draw hook.
#include "weapons/effects.h"
#include "weapons/effect_spawn.h"
#include "weapons/effects_internal.h"
#include "weapons/sprites.h"

#include "core/clock.h"
#include "core/matab.h"
#include "core/program_vars.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/terrain_tiles.h"
#include "scene/viewer.h"
#include "scene/views.h"

#include <cmath>

// Gives every effect type its model, its per-frame update and, for some, a draw hook. This table
// holds the models, and fxInstallTypeFunctions fills in the functions from a second table, so the
// rows of both must stay in FxType order. An update returns nonzero when the effect is over, and
// the pool code then releases the record. Draw hooks receive a node and reach the record through
// the index in its hook. Bursts and showers store no single puffs: their positions are worked out
// anew from seed and age at each draw.
EffectType gEffectTypes[FX_TYPES] = {
    {0, 128, "MISLDB", "MISLOBJ", nullptr, nullptr, 0, nullptr},
    {0, 128, "EXP2", "EXP2", nullptr, nullptr, 0, nullptr},
    {0, 128, "MFLASH", "MFLASH", nullptr, nullptr, 0, nullptr},
    {0, 128, "WAKEDB", "WAKEDB", nullptr, nullptr, 0, nullptr},
    {0, 128, "FLAME1", "FLAME1", nullptr, nullptr, 0, nullptr},
    {0, 128, "TRACKER", "TRACKER", nullptr, nullptr, 0, nullptr},
    {0, 128, "MISLDB", "MISLOBJ", nullptr, nullptr, 0, nullptr},
    {0, 128, "TRACKER", "TRACKER", nullptr, nullptr, 0, nullptr},
    {0, 128, nullptr, nullptr, nullptr, nullptr, 0, nullptr},
    {0, 128, "TRACKER", "TRACKER", nullptr, nullptr, 0, nullptr},
    {0, 128, "TRACKER", "TRACKER", nullptr, nullptr, 0, nullptr},
    {0, 128, "TRACKER", "TRACKER", nullptr, nullptr, 0, nullptr},
    {1, 128, "CRTR01", "CRTR01", nullptr, nullptr, 1, nullptr},
    {1, 128, "CRTR02", "CRTR02", nullptr, nullptr, 1, nullptr},
    {1, 128, "CRTR03", "CRTR03", nullptr, nullptr, 1, nullptr},
    {1, 128, "CRTR05", "CRTR05", nullptr, nullptr, 1, nullptr},
    {0, 128, "TRACKER", "TRACKER", nullptr, nullptr, 0, nullptr},
    {0, 128, "EXP0", "EXP0", nullptr, nullptr, 0, nullptr},
    {0, 128, "EXP1", "EXP1", nullptr, nullptr, 0, nullptr},
    {0, 128, "EXP2", "EXP2", nullptr, nullptr, 0, nullptr},
    {0, 128, "EXP3", "EXP3", nullptr, nullptr, 0, nullptr},
    {0, 128, "TRACKER", "TRACKER", nullptr, nullptr, 0, nullptr},
    {0, 128, "MFLASH2", "MFLASH2", nullptr, nullptr, 0, nullptr},
    {0, 128, "PLAS1", "PLAS1", nullptr, nullptr, 2, nullptr},
    {0, 128, "PLAS2", "PLAS2", nullptr, nullptr, 0, nullptr},
    {0, 128, "COL1", "COL1", nullptr, nullptr, 0, nullptr},
    {0, 128, "COL2", "COL2", nullptr, nullptr, 0, nullptr},
    {0, 128, "ZEPDEB1", "ZEPDEB1", nullptr, nullptr, 0, nullptr},
    {0, 128, "FLAME2", "FLAME2", nullptr, nullptr, 0, nullptr},
    {0, 128, "DEB1", "DEB1", nullptr, nullptr, 1, nullptr},
    {0, 128, "BALDED1", "BALDED1", nullptr, nullptr, 0, nullptr},
};

namespace {

constexpr uint32_t kRed = 0x0000FF, kOrange = 0x0686FF;  // packed 0x00BBGGRR

int32_t age(const Tracker* t) { return gClock.nowMs - t->birth; }

// Compares axis by axis, not by distance: a shift of 59 on all three axes doesn't count, 60 on one
// axis does. The differences are taken in 64 bits so that far-apart positions can't overflow.
bool moved(const WorldVector& a, const WorldVector& b) {
  return std::abs((int64_t)a.x - b.x) >= FX_MOVED_UNITS || std::abs((int64_t)a.y - b.y) >= FX_MOVED_UNITS ||
         std::abs((int64_t)a.z - b.z) >= FX_MOVED_UNITS;
}

// No owner, or an owner without an orientation record, counts as unturned.
AngleTriple ownerAngles(SceneNode* owner) {
  OrientationRecord* o = owner ? obOrientation(owner) : nullptr;
  return o ? o->angles : AngleTriple{0, 0, 0};
}

// The owner's position plus offset turned by its orientation.
WorldVector atOwner(SceneNode* owner, const WorldVector& offset) {
  WorldVector p = offset;
  AngleTriple a = ownerAngles(owner);
  obToWorld(&p, &p, &a);
  p.x += owner->position.x, p.y += owner->position.y, p.z += owner->position.z;
  return p;
}

// The four ends of a cross of half-width w about centre c (relative to the
// node), turned by angles: vertices k..k+3.
void crossEnds(int32_t* v, int32_t k, const WorldVector& c, int32_t w, const AngleTriple& a) {
  const WorldVector ends[4] = {{-w, 0, 0}, {w, 0, 0}, {0, -w, 0}, {0, w, 0}};
  for (int32_t i = 0; i < 4; i++) {
    WorldVector e = ends[i];
    obToWorld(&e, &e, &a);
    v[3 * (k + i)] = c.x + e.x, v[3 * (k + i) + 1] = c.y + e.y, v[3 * (k + i) + 2] = c.z + e.z;
  }
}

// Vertices 0 to 3 form the far end at the node itself, 4 to 7 the near end at nearRel. The far end
// widens from birth: width 100 with growth 50 is 200 after 2,000 ms. A model with fewer than 8
// vertices is left alone.
void shapeRibbon(Tracker* t, const WorldVector& nearRel, int32_t nearWidth, const AngleTriple& nearAngles) {
  SceneNode* n = t->firstNode;
  VertexBlock* b = n ? obVertexBlock(n) : nullptr;
  if (!b || b->count < 8) return;
  int32_t farWidth = t->width + (int32_t)((int64_t)age(t) * t->growth / 1000);
  int32_t* v = obWorkVertices(n);
  crossEnds(v, 0, WorldVector{0, 0, 0}, farWidth, t->angles);
  crossEnds(v, 4, nearRel, nearWidth, nearAngles);
}

// Animated frames: the top-level node after n, or the first after the last.
SceneNode* nextFrame(Tracker* t, SceneNode* n) {
  SceneNode* s = obSibling(n);
  return s ? s : t->firstNode;
}

}  // namespace

// The state lives with the caller, so starting again from the same seed repeats the same values.
// From state 1 it becomes 2,745,024 and the value is 41.
int32_t fxSeededRand(uint32_t* x) {
  *x = *x * 214013u + 2531011u;
  return (int32_t)((*x >> 16) & 0x7FFF);
}

// Colour 0 keeps the model's own colours. The second polygon is the next in the chain, or else the
// front child, or else the back child.
void fxColourTrail(SceneNode* node, uint32_t colour) {
  if (!node || !colour) return;
  ModelPolygon* p = obPolygonTree(node);
  for (int32_t k = 0; p && k < 2; k++) {
    p->color = colour;
    ModelPolygon* next = obPolyNext(p);
    if (!next) next = obPolyFront(p) ? obPolyFront(p) : obPolyBack(p);
    p = next;
  }
}

Tracker* fxHookTracker(SceneNode* node) {
  NodeHook* h = node ? obNodeHook(node) : nullptr;
  if (!h) return nullptr;
  // The cast relies on hook being the first member of FxNodeHook. The node must belong to a
  // tracker, since a particle's hook has the same layout but its index counts in the other pool.
  const FxNodeHook* r = (const FxNodeHook*)h;
  return r->index >= 0 && r->index < FX_TRACKERS ? &gTrackers[r->index] : nullptr;
}

// A trail is a chain of segments. While owned, a segment stretches from its birth point to the
// owner. Once older than duration it starts a successor at the owner, freezes its near end and
// lets the owner go. It then widens and fades until duration x count has passed: 500 ms and 8 give
// a life of 4,000 ms, with fade 0.75 at 1,000.
int fxUpdateRibbon(Tracker* t) {
  int32_t a = age(t);
  int64_t life = (int64_t)t->duration * t->count;
  t->fade = life > 0 ? (float)((double)(life - a) / (double)life) : 0.0f;
  if (t->owner) {
    AngleTriple oa = ownerAngles(t->owner);
    WorldVector nearPoint = atOwner(t->owner, t->offset);
    WorldVector rel = {nearPoint.x - t->position.x, nearPoint.y - t->position.y, nearPoint.z - t->position.z};
    shapeRibbon(t, rel, t->width, oa);
    if (a > t->duration) {
      Tracker* n = fxStartTracker(t->type, t->owner, t->key, &t->offset, t->duration, t->count, t->width, t->growth,
                                  t->colour, t->priority);
      // If no successor can be had, this segment is frozen all the same and the trail grows no
      // further.
      if (n) {
        if (n->firstNode && t->firstNode) n->firstNode->kind = t->firstNode->kind;
        // A new record starts with its own idle time and a zero ownerLast. Without these copies,
        // each new segment would restart the idle count and take the owner as having moved.
        n->lastMoved = t->lastMoved;
        n->ownerLast = t->ownerLast;
      }
      t->savedAngles = oa;
      t->anchor = rel;
      t->owner = nullptr;
    }
    return 0;
  }
  // The near end widens only from the moment it was frozen, in step with the far end of the
  // successor that meets it. With width 100, growth 50 and duration 500, at age 1,500 the near end
  // is 150 and the far end 175.
  int32_t w = t->width + (int32_t)((int64_t)(a - t->duration) * t->growth / 1000);
  shapeRibbon(t, t->anchor, w, t->savedAngles);
  return a > life;
}

// Ends a trail whose owner has stood still for more than 5,000 ms; a missile trail leaves a smoke
// cloud in its place. ownerLast is renewed at each update, so movement is measured from one update
// to the next. Frozen segments have no owner and skip the test.
static int updateTrail(Tracker* t) {
  if (t->owner) {
    if (moved(t->owner->position, t->ownerLast)) {
      t->lastMoved = gClock.nowMs;
    } else if (gClock.nowMs - t->lastMoved > FX_TRAIL_IDLE_MS) {
      if (t->type == FX_MISSILE_TRAIL) {
        fxSpawnSmokeCloud(t->owner, t->key, &t->offset, 4000, 15, 500);
        t->owner = nullptr;
      }
      return 1;
    }
  }
  int done = fxUpdateRibbon(t);
  // The owner is tested again because fxUpdateRibbon may just have passed it on to a new segment.
  if (t->owner) t->ownerLast = t->owner->position;
  return done;
}

// Plays the model's top-level nodes as frames. Here duration is the time of one frame and count
// the number of loops: 4 frames of 100 ms with count 2 end after about 800 ms. A count of 0 or
// less loops for as long as there is an owner.
int fxUpdateAnimated(Tracker* t) {
  SceneNode* n = t->currentNode;
  if (!n) return 1;
  // Zero marks an effect not yet started: the first frame is shown and its time set.
  if (t->nextStep == 0) {
    t->nextStep = gClock.nowMs + t->duration;
    fxShowNode(n);
    return 0;
  }
  if (gClock.nowMs < t->nextStep) return 0;
  // Counted from now and not from the missed deadline, so a long pause advances one frame instead
  // of racing through several.
  t->nextStep = gClock.nowMs + t->duration;
  // A loop is complete when the time of the last frame is up, not when that frame appears.
  if (!obSibling(n) && t->count > 0) {
    if (--t->count == 0) return 1;
  }
  // A loop without end is ended once its owner is gone (detached or freed):
  // else nothing would ever return it to the pool.
  if (t->count <= 0 && !t->owner) return 1;
  SceneNode* f = nextFrame(t, n);
  // Callers move only the current node, so the next frame must take over its position and angles.
  // A model with a single node just stays shown while the loops are counted.
  if (f != n) {
    fxHideNode(n);
    obSetPosition(f, &n->position);
    OrientationRecord* o = obOrientation(n);
    if (o) obSetOrientation(f, &o->angles);
    fxShowNode(f);
    t->currentNode = f;
  }
  return 0;
}

// Turns the node along the line from the camera to it. With upright set only the heading is kept,
// so the effect turns about the vertical and doesn't tip when seen from above.
static void faceCamera(Tracker* t, bool upright) {
  Camera* c = vwGetCamera(0);
  SceneNode* n = t->currentNode;
  if (!c || !n) return;
  WorldVector v = {n->position.x - c->position.x, n->position.y - c->position.y, n->position.z - c->position.z};
  AngleTriple a;
  obAnglesFromVector(&a, &v);
  if (upright) a.roll = a.pitch = 0;
  obSetOrientation(n, &a);
}

static int updateFacing(Tracker* t) {
  // Turned before the frame step, because a newly shown frame copies the angles of the old one.
  faceCamera(t, false);
  return fxUpdateAnimated(t);
}

static int updateUpright(Tracker* t) {
  faceCamera(t, true);
  return fxUpdateAnimated(t);
}

// Keeps the flash fixed to its owner, offset included, and ends it at the first update after the
// owner is detached.
static int updateFlash(Tracker* t) {
  if (!t->owner) return 1;
  if (t->currentNode) {
    WorldVector p = atOwner(t->owner, t->offset);
    AngleTriple a = ownerAngles(t->owner);
    obSetPosition(t->currentNode, &p);
    obSetOrientation(t->currentNode, &a);
  }
  return fxUpdateAnimated(t);
}

static int updateFlame(Tracker* t) {
  if (updateFlash(t)) return 1;
  if (!t->owner || !t->currentNode) return 0;
  WorldVector d = {t->owner->position.x - t->ownerLast.x, t->owner->position.y - t->ownerLast.y,
                   t->owner->position.z - t->ownerLast.z};
  // The flame lies along the owner's movement since the last update. These fixed angles serve when
  // the owner has moved less than the threshold, and either way they replace the ones updateFlash
  // set.
  AngleTriple a = {0, -16384, 0};
  if (moved(t->owner->position, t->ownerLast)) obAnglesFromVector(&a, &d);
  obSetOrientation(t->currentNode, &a);
  t->ownerLast = t->owner->position;
  return 0;
}

static int updatePlasma(Tracker* t) {
  if (!t->owner) return 1;
  if (t->currentNode) {
    AngleTriple a = ownerAngles(t->owner);
    // Sits at the owner's own position; the offset is not used.
    obSetPosition(t->currentNode, &t->owner->position);
    obSetOrientation(t->currentNode, &a);
  }
  return fxUpdateAnimated(t);
}

// The spreading gas fire grows to a fifth of its owner's size.
static int updatePlasma2(Tracker* t) {
  if (!t->owner) return 1;
  SceneNode* n = t->currentNode;
  if (n && n->radius > 0 && t->owner->radius > 0) {
    // A node radius of 1,000 with an owner radius of 10,000 gives a factor of 2. The radius is
    // scaled along with the vertices, so at the next update the factor is close to 1 and the
    // tolerance stops further scaling.
    double f = 0.2 * t->owner->radius / n->radius;
    if (f < 0.999 || f > 1.001)
      for (SceneNode* s = n; s; s = obSibling(s)) {
        obScaleVertices(s, f);
        s->radius = fxClampToInt(s->radius * f);
      }
  }
  return updatePlasma(t);
}

// The effect has no time limit of its own and ends when its owner is cleared.
static int updateWhileOwned(Tracker* t) { return t->owner ? 0 : 1; }

void fxCloudDrift(int32_t heightAbove, WorldVector* out) {
  static const int16_t kDrift[20][3] = {
      {0, 720, 0},       {0, 960, 600},     {600, 1440, 0},    {0, 1800, -600},  {0, 2400, 120},
      {0, 2400, 480},    {0, 2400, 720},    {0, 2400, 960},    {0, 2400, 960},   {0, 2160, 2400},
      {600, 1800, 2640}, {0, 1440, 2640},   {600, 1200, 2400}, {0, 1200, 2400},  {600, 1200, 1200},
      {0, 240, 1200},    {0, 240, 1200},    {0, 240, 0},       {0, 240, 0},      {0, 0, 0}};
  // One row for every 6,000 units of height: 13,000 falls in band 2, a drift of 600, 1,440, 0.
  // Below the start band 0 applies. From 114,000 up the last row is zero, so the cloud stops.
  int32_t band = heightAbove / 6000;
  if (band < 0) band = 0;
  if (band > 19) band = 19;
  *out = WorldVector{kDrift[band][0], kDrift[band][1], kDrift[band][2]};
}

// While owned, a cloud stays in place. After duration it starts a fresh cloud at the owner and
// lets go, then drifts by its height above ownerLast.y. Its life is count x duration, and it can
// end only once it has no owner.
static int updateCloud(Tracker* t) {
  int32_t a = age(t);
  int64_t life = (int64_t)t->count * t->duration;
  t->fade = life > 0 ? (float)((double)(life - a) / (double)life) : 0.0f;
  if (!t->owner) {
    WorldVector d;
    fxCloudDrift(t->position.y - t->ownerLast.y, &d);
    t->position.x += d.x * gClock.frameMs / 1000;
    t->position.y += d.y * gClock.frameMs / 1000;
    t->position.z += d.z * gClock.frameMs / 1000;
    if (t->firstNode) obSetPosition(t->firstNode, &t->position);
    return a > life;
  }
  if (a > t->duration) {
    fxSpawnSmokeCloud(t->owner, t->key, &t->offset, t->duration, t->count, t->width);
    t->owner = nullptr;
  }
  return 0;
}

static void cloudDraw(SceneNode* node, Camera* camera) {
  Tracker* t = fxHookTracker(node);
  if (!t || !camera) return;
  // Only the sprite radius grows with age. The spread of the four puffs keeps using the starting
  // width W.
  int32_t W = t->width, r = t->width + (int32_t)((int64_t)age(t) * t->growth / 1000);
  if (gClient2D) {
    fxDrawSprite3D(camera, 12, 0, &node->position, 0, camera->focal > 0 ? (float)r / (float)camera->focal : 1.0f);
    return;
  }
  // Turns a 6-second cycle into a rise from 0 to 3,000 and back, which moves each puff out along a
  // diagonal and in again.
  auto fold = [](int32_t v) { return v > 3000 ? 6000 - v : v; };
  int32_t w = fold(gClock.nowMs % 6000), raw = gClock.nowMs % 6000;
  for (int32_t k = 0; k < 4; k++) {
    int32_t D = (int32_t)((int64_t)W * w / 3000);
    static const int32_t sx[4] = {1, -1, -1, 1}, sz[4] = {1, 1, -1, -1};
    WorldVector p = {node->position.x + sx[k] * D, node->position.y + D + W * k / 4, node->position.z + sz[k] * D};
    uint32_t alpha = (uint32_t)fxClampToInt(t->fade * 255.0f) & 0xFF;
    fxDrawSpriteWorldRadius(camera, 12, FX_SPR_CALLER_COLOUR | FX_SPR_FOG, &p, 0xFFFFFF | alpha << 24, (float)r);
    // Each puff runs 750 ms ahead of the one before. At 4,500 in the cycle the first is W/2 out,
    // and the second, at 5,250, is W/4 out.
    raw = (raw + 750) % 6000;
    w = fold(raw);
  }
}

// Moves one smoke puff by its flags, which can be combined, and ends it after duration.
static int updateSmoke(Tracker* t) {
  int32_t a = age(t), ms = gClock.frameMs;
  if (a > t->duration) return 1;
  if (t->flags & (FX_S_SCATTER | FX_S_SCATTER_SLOW)) {
    t->position.x += t->velocity.x * ms / 1000;
    t->position.y += t->velocity.y * ms / 1000;
    t->position.z += t->velocity.z * ms / 1000;
  }
  if (t->flags & FX_S_RISE) t->position.y += 250 + maRandRange(-10, 10);
  if (t->flags & FX_S_SINK) t->position.y -= 100 + maRandRange(-10, 10);
  if (t->flags & FX_S_FALL) {
    // Falling speed builds up from update to update: a frame of 50 ms adds 145 units a second
    // downward.
    t->velocity.y += ms * -14520 / 5000;
    t->position.y += t->velocity.y * ms / 1000;
  }
  if (t->flags & FX_S_HOLD_ABOVE_GROUND) {
    // Smoke is kept 60 units above the ground. A puff that had to be raised also slides sideways
    // with its velocity.
    int32_t g = obGroundHeight(&t->position) + 60;
    if (t->position.y < g) {
      t->position.y = g;
      t->position.x += t->velocity.x * ms / 1000;
      t->position.z += t->velocity.z * ms / 1000;
    }
  }
  // The fire look goes by the number of updates, not by age: the first five, then six more, then
  // plain smoke. The 2D client changes the colour. The 3D client changes key, which serves as the
  // sprite number for smoke.
  if ((t->flags & FX_S_FIRE) && gClient2D) {
    t->colour = t->stepCount < 5 ? (int32_t)kRed : t->stepCount <= 10 ? (int32_t)kOrange : 0;
  } else if (t->flags & FX_S_FIRE) {
    if (t->stepCount < 5) t->key = 14;
    else if (t->stepCount <= 10) t->key = 11;
    else t->key = t->typeData[FX_TD_KIND];
  }
  t->stepCount++;
  if (t->firstNode) obSetPosition(t->firstNode, &t->position);
  return 0;
}

void fxDrawSmokeTracker(Tracker* t, Camera* camera) {
  // Colour 0 draws the sprite in its own colours. The size is stored in thousandths, so 1,500
  // draws at scale 1.5.
  uint32_t flags = t->colour ? (uint32_t)FX_SPR_ONE_COLOUR : 0u;
  fxDrawSprite3D(camera, t->key, flags, &t->position, (uint32_t)t->colour, (float)t->typeData[FX_TD_SIZE] / 1000.0f);
}

static void smokeDraw(SceneNode* node, Camera* camera) {
  Tracker* t = fxHookTracker(node);
  if (t) fxDrawSmokeTracker(t, camera);
}

// For bursts, duration is the number of puffs lost a second, not a time. A count of 40 with
// duration 20 ends at 2,000 ms.
static int updateBurst(Tracker* t) {
  return t->count - (int64_t)age(t) * t->duration / 1000 <= 0;
}

// Rebuilds the burst from its seed at every call. Each puff takes exactly five random values in a
// fixed order; taking more or fewer would shift all the puffs after it. As the count falls, puffs
// vanish from the end and the others keep their paths.
int32_t fxBurstPuffs(const Tracker* t, WorldVector* out, int32_t* sprites, int32_t max) {
  int32_t a = gClock.nowMs - t->birth;
  int64_t n = t->count - (int64_t)t->duration * a / 1000;
  if (n < 1) return 0;
  if (n > max) n = max;
  uint32_t x = (uint32_t)t->typeData[FX_TD_SEED];
  int64_t reach = (int64_t)a * t->growth / 1000;
  for (int32_t i = 0; i < n; i++) {
    double d[3];
    for (double& c : d) c = fxSeededRand(&x) % 2001 - 1000;
    double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The distance can be negative, so a puff may fly either way along its direction, up to reach.
    int64_t dist = (int64_t)(fxSeededRand(&x) % 2001 - 1000) * reach / 1000;
    int32_t jitter = fxSeededRand(&x) % 301;
    WorldVector p = t->position;
    // Three zero components give no direction. Such a puff stays at the centre, and the division
    // by zero is avoided.
    if (len > 0) {
      p.x += fxClampToInt(std::trunc(d[0] / len * 1000) * dist / 1000);
      p.y += fxClampToInt(std::trunc(d[1] / len * 1000) * dist / 1000);
      p.z += fxClampToInt(std::trunc(d[2] / len * 1000) * dist / 1000);
    }
    out[i] = p;
    if (sprites) {
      // nextStep is the length of one fire stage, and jitter holds single puffs back by up to 300
      // ms. With a stage of 400 at age 500, a jitter of 200 still gives sprite 14, while a jitter
      // of 0 gives 11.
      int32_t s = a - jitter;
      sprites[i] = s < t->nextStep ? 14 : s < 2 * t->nextStep ? 11 : 10;
    }
  }
  return (int32_t)n;
}

static void burstDraw(SceneNode* node, Camera* camera) {
  Tracker* t = fxHookTracker(node);
  if (!t) return;
  // Shared by all bursts and overwritten at each draw. A burst shows at most 256 puffs.
  static WorldVector puffs[256];
  static int32_t sprites[256];
  int32_t n = fxBurstPuffs(t, puffs, sprites, 256);
  for (int32_t i = 0; i < n; i++) {
    WorldVector p = puffs[i];
    // Random at every draw, so the puffs flicker about their computed places. The ground test
    // follows because the shift may push a puff under.
    p.x += maRandRange(-120, 120), p.y += maRandRange(-120, 120), p.z += maRandRange(-120, 120);
    if (p.y < t->typeData[FX_TD_GROUND]) p.y = t->typeData[FX_TD_GROUND];
    if (gClient2D && sprites[i] != 10) {
      // The 2D client draws every puff as sprite 10, the fire stages by colour.
      fxDrawSprite3D(camera, 10, FX_SPR_ONE_COLOUR, &p, sprites[i] == 14 ? kRed : kOrange, 1.0f);
      continue;
    }
    fxDrawSprite3D(camera, sprites[i], 0, &p, 0, 1.0f);
  }
}

static int updateShower(Tracker* t) {
  int64_t v = t->typeData[FX_TD_UPWARD];
  // Over once the pieces fall faster than they were thrown up. An upward speed of 3,864 lasts
  // until just after 2,000 ms.
  return v - 3864LL * age(t) / 1000 < -v;
}

int32_t fxShowerPieces(const Tracker* t, WorldVector* out, int32_t max) {
  int32_t a = gClock.nowMs - t->birth;
  double sec = a / 1000.0, v = t->typeData[FX_TD_UPWARD];
  int64_t S = (int64_t)a * t->growth / 1000;
  double h = std::trunc(sec * (v - 1920 * sec)), H = h, drop = 0;
  // Past the peak, the spread in height H stays at its peak value and all pieces sink together by
  // drop. With v 3,852, H is 1,932; at 2 seconds h is 24 and drop 1,908, so a piece at half height
  // lies 942 below the start.
  if (v < (double)a * 3840 / 1000) {
    double T = v / 3852;
    H = T * (v - 1920 * T);
    drop = H - h;
  }
  int32_t n = t->count < max ? t->count : max, k = 0;
  uint32_t x = (uint32_t)t->typeData[FX_TD_SEED];
  for (int32_t i = 0; i < n; i++) {
    int64_t dx = (int64_t)(fxSeededRand(&x) % 2001 - 1000) * S / 1000;
    double dy = (fxSeededRand(&x) % 1001) * H / 1000;
    int64_t dz = (int64_t)(fxSeededRand(&x) % 2001 - 1000) * S / 1000;
    WorldVector p = {fxClampToInt((double)t->position.x + (double)dx), fxClampToInt(t->position.y + dy - drop),
                     fxClampToInt((double)t->position.z + (double)dz)};
    int64_t g = t->typeData[FX_TD_GROUND];
    // Pieces a little under the ground are raised to it, deeper ones left out. The random values
    // have been taken by then, so leaving a piece out doesn't move the others.
    if (p.y < g - 2400) continue;
    if (p.y < g) p.y = (int32_t)g;
    out[k++] = p;
  }
  return k;
}

static void showerDraw(SceneNode* node, Camera* camera) {
  Tracker* t = fxHookTracker(node);
  if (!t) return;
  static WorldVector pieces[256];
  int32_t n = fxShowerPieces(t, pieces, 256);
  for (int32_t i = 0; i < n; i++) {
    WorldVector p = pieces[i];
    p.x += maRandRange(-120, 120), p.y += maRandRange(-120, 120), p.z += maRandRange(-120, 120);
    fxDrawSprite3D(camera, t->typeData[FX_TD_SPRITE], 0, &p, 0, 1.0f);
  }
}

// One more puff joins at the foot after each duration, up to count, while all rise by one gap and
// start over. With a gap of 1,200 and a duration of 2,000, age 5,000 shows two puffs, 600 and
// 1,800 above the base before the random shift. Nothing is drawn during the first duration.
static void columnDraw(SceneNode* node, Camera* camera) {
  Tracker* t = fxHookTracker(node);
  if (!t || t->count <= 0 || t->duration <= 0) return;
  int32_t a = age(t), d = t->duration, s = t->typeData[0] / t->count;
  int32_t n = a / d;
  if (n > t->count) n = t->count;
  int32_t rise = (int32_t)((int64_t)(a % d) * s / d);
  for (int32_t i = 0; i < n; i++) {
    WorldVector p = {node->position.x + maRandRange(-120, 120),
                     node->position.y + rise + i * s + maRandRange(-s / 2, s / 2),
                     node->position.z + maRandRange(-120, 120)};
    // With a count of 10, puffs 0 and 1 are red, puff 2 is orange and the rest have colour 0.
    uint32_t colour = i <= t->count / 8 ? kRed : i <= t->count / 4 ? kOrange : 0;
    // By the end of a cycle a puff has grown to the size of the next one up, so the size doesn't
    // jump when the positions start over.
    float scale = 1.0f + 0.4f * (float)i + 0.4f * (float)(a % d) / (float)d;
    fxDrawSprite3D(camera, 10, FX_SPR_ONE_COLOUR, &p, colour, scale);
  }
}

static int updateFallingWreck(Tracker* t) {
  int32_t ms = gClock.frameMs;
  t->velocity.y += ms * -3864 / 1000;
  // Takes off half the speed per second, which levels the fall out near 7,728 units a second.
  t->velocity.y -= fxClampToInt(ms * t->velocity.y * 0.5 / 1000);
  t->position.y += t->velocity.y * ms / 1000;
  t->savedAngles.heading = (int16_t)(t->savedAngles.heading + t->spin[1] * ms / 400);
  if (gClock.ticks10)
    for (int32_t k = 0; k < 2; k++) {
      WorldVector p = {t->position.x + maRandRange(-3000, 3000), t->position.y + maRandRange(-3000, 3000),
                       t->position.z + maRandRange(-3000, 3000)};
      // The flags 0x36 combine sprite, drag, lift and fire stages, so 10 is a sprite number here.
      // Without force, these particles are skipped once the pool is down to its reserve.
      fxSpawnParticle(&p, nullptr, nullptr, 0x36, 10, 1.0, 1.0, 6000 + maRandRange(-1500, 1500), 0);
    }
  if (t->firstNode) {
    obSetPosition(t->firstNode, &t->position);
    obSetOrientation(t->firstNode, &t->savedAngles);
  }
  // The impact leaves a fire and a crater, and the return value then releases the wreck.
  if (t->position.y < obGroundHeight(&t->position)) {
    fxSpawnGroundFire(&t->position);
    fxSpawnCrater(&t->position, 180000);
    return 1;
  }
  return 0;
}

void fxParticleDrawHook(SceneNode* node, Camera* camera) {
  NodeHook* h = node ? obNodeHook(node) : nullptr;
  if (!h) return;
  // The index counts in the particle pool here, so this hook must be set on particle nodes only.
  int32_t i = ((const FxNodeHook*)h)->index;
  if (i < 0 || i >= FX_PARTICLES) return;
  fxDrawParticle(&gParticles[i], camera);
}

void fxDrawParticle(Particle* p, Camera* camera) {
  float scale = (float)p->sizeMs / 1000.0f;
  if (gClient2D && p->fireStage > 0) {
    fxDrawSprite3D(camera, p->sprite, FX_SPR_ONE_COLOUR, &p->position, p->fireStage == 2 ? kRed : kOrange, scale);
  } else {
    int32_t sprite = p->fireStage == 2 ? 14 : p->fireStage == 1 ? 11 : p->sprite;
    fxDrawSprite3D(camera, sprite, 0, &p->position, 0, scale);
  }
  // Stages advance only when the particle is drawn. With a lifetime of 6,000 the second stage
  // lasts about 1,200 ms, give or take 300.
  if (p->fireStage > 0 && gClock.nowMs > p->nextStage) {
    p->fireStage--;
    p->nextStage = gClock.nowMs + p->lifetime / 5 + maRandRange(-p->lifetime / 20, p->lifetime / 20);
  }
}

// FX_P_SPRITE_PASS is the highest particle flag, so the comparison finds exactly the particles
// that carry it. A new flag with a higher value would be caught as well. Their nodes are hidden,
// which leaves the drawing to this pass.
void fxDrawSpriteParticles(Camera* camera) {
  for (int32_t i = fxActiveParticleHead(); i != FX_NO_LINK; i = gParticles[i].next)
    if (gParticles[i].flags >= FX_P_SPRITE_PASS) fxDrawParticle(&gParticles[i], camera);
}

// FX_SMOKE_FREE has no model and so no node to hook; its trackers are drawn from this walk, and
// only those without an owner.
void fxDrawSpriteTrackers(Camera* camera) {
  for (int32_t i = fxActiveTrackerHead(); i != FX_NO_LINK; i = gTrackers[i].next)
    if (gTrackers[i].type == FX_SMOKE_FREE && !gTrackers[i].owner) fxDrawSmokeTracker(&gTrackers[i], camera);
}

void fxInstallTypeFunctions() {
  struct Row {
    FxUpdate update;
    FxDrawHook draw;
  };
  // Three rows to a line, in FxType order. A type without a draw hook shows its model's nodes,
  // except FX_SMOKE_FREE, which is drawn by fxDrawSpriteTrackers.
  static const Row kRows[FX_TYPES] = {
      {updateTrail, nullptr},          {fxUpdateAnimated, nullptr}, {updateFlash, nullptr},
      {fxUpdateRibbon, nullptr},       {updateFlame, nullptr},      {updateCloud, cloudDraw},
      {updateTrail, nullptr},          {updateSmoke, smokeDraw},    {updateSmoke, nullptr},
      {updateBurst, burstDraw},        {updateBurst, burstDraw},    {updateShower, showerDraw},
      {fxUpdateAnimated, nullptr},     {fxUpdateAnimated, nullptr}, {fxUpdateAnimated, nullptr},
      {fxUpdateAnimated, nullptr},     {updateBurst, burstDraw},    {updateUpright, nullptr},
      {updateFacing, nullptr},         {updateUpright, nullptr},    {updateUpright, nullptr},
      {updateWhileOwned, columnDraw},  {updateFlash, nullptr},      {updatePlasma, nullptr},
      {updatePlasma2, nullptr},        {updateUpright, nullptr},    {updateFacing, nullptr},
      {fxUpdateAnimated, nullptr},     {updateFlame, nullptr},      {fxUpdateAnimated, nullptr},
      {updateFallingWreck, nullptr},
  };
  for (int32_t i = 0; i < FX_TYPES; i++) {
    gEffectTypes[i].update = kRows[i].update;
    gEffectTypes[i].drawHook = kRows[i].draw;
  }
}
