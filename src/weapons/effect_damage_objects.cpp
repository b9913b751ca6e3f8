// Damage objects: a pool of 100 flying pieces of broken models that fall,
// spin, bounce and vanish.
#include "weapons/effect_spawn.h"
#include "weapons/effects_internal.h"
#include "weapons/sprites.h"

#include "core/clock.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/steplog.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/terrain_tiles.h"

#include <cmath>

// Once the pool is up, a slot sits in either the free or the active list, chained by index through
// its own next and prev.
DamageObject gDamageObjects[FX_DAMAGE_OBJECTS];

namespace {

int32_t gFree = FX_NO_LINK, gActive = FX_NO_LINK, gActiveCount = 0;
bool gPoolUp = false;

// The head passed in must be that of the list holding the slot: for a first entry it is the head
// that gets moved on.
void unlink(int32_t* head, int32_t i) {
  DamageObject& d = gDamageObjects[i];
  if (d.prev != FX_NO_LINK) gDamageObjects[d.prev].next = d.next;
  else *head = d.next;
  if (d.next != FX_NO_LINK) gDamageObjects[d.next].prev = d.prev;
  d.next = d.prev = FX_NO_LINK;
}

void push(int32_t* head, int32_t i) {
  DamageObject& d = gDamageObjects[i];
  d.prev = FX_NO_LINK;
  d.next = *head;
  if (*head != FX_NO_LINK) gDamageObjects[*head].prev = i;
  *head = i;
}

// Frees the cloned model and moves the slot to the free list. This overwrites d.next, so a caller
// walking the active list must read the next index first.
void release(int32_t i) {
  DamageObject& d = gDamageObjects[i];
  if (d.object) obFreeObject(d.object);
  d.object = nullptr, d.node = nullptr;
  unlink(&gActive, i);
  push(&gFree, i);
  gActiveCount--;
}

void randomSpin(DamageObject& d) {
  for (int16_t& s : d.spin) s = maRandRange(-16380, 16380);
}

}  // namespace

int32_t fxDamageObjectsActive() { return gActiveCount; }

// Resets the slots without freeing their models, so freePool has to run before it. Slots are
// pushed at the head, so slot 99 is the first one handed out.
static void initPool() {
  gFree = gActive = FX_NO_LINK;
  for (int32_t i = 0; i < FX_DAMAGE_OBJECTS; i++) {
    gDamageObjects[i] = DamageObject{};
    gDamageObjects[i].next = gDamageObjects[i].prev = FX_NO_LINK;
    push(&gFree, i);
  }
  gActiveCount = 0;
  gPoolUp = true;
}

static void freePool() {
  if (!gPoolUp) return;
  while (gActive != FX_NO_LINK) release(gActive);
  gPoolUp = false;
}

void fxInitDamageObjects() {
  ssLogStep("fxInitDamageObjects");
  freePool();
  initPool();
  fxLoadSpritesForFlight();
  fxResetBlackoutRequest();
}

void fxUpdateDamageObjects() {
  ssLogStep("fxUpdateDamageObjects");
  fxMoveDamageObjects();
}

void fxFreeDamageObjects() {
  ssLogStep("fxFreeDamageObjects");
  freePool();
  fxFreeSprites();
}

// Clones the debris model, hides the whole clone and shows just the node that bears the model's
// name. The slot is taken last, so a failure leaves both lists as they were. Apart from object and
// node the slot keeps its former values; fxSpawnDamageObject fills in the rest.
DamageObject* fxGetNewDamageObject(SceneModel* debris) {
  if (!gPoolUp || gFree == FX_NO_LINK || !debris) return nullptr;
  SceneModel* clone = obCloneObject(nullptr, debris);
  if (!clone) return nullptr;
  obHideObject(clone);
  obLinkObject(clone);
  // One byte longer than the name field and zero-filled, so a name that uses the whole field still
  // ends in a zero.
  char name[OB_MODEL_NAME_SIZE + 1] = {};
  for (int32_t k = 0; k < OB_MODEL_NAME_SIZE && debris->name[k]; k++) name[k] = debris->name[k];
  SceneNode* node = obFindNodeInTree(obFirstNode(clone), name);
  if (!node) {
    obFreeObject(clone);
    apPrint(2, "\nDamage Object DBase Not Found");
    return nullptr;
  }
  fxShowNode(node);
  int32_t i = gFree;
  unlink(&gFree, i);
  push(&gActive, i);
  gActiveCount++;
  DamageObject& d = gDamageObjects[i];
  d.object = clone, d.node = node;
  return &d;
}

// Every polygon of the part gets a positive size, every other a negative one.
static void showPartOnly(ModelPolygon* p, int32_t part) {
  // The loop follows the next links and recursion takes the front and back branches. The magnitude
  // of a size survives and its sign is the mark: -5 becomes 5 in the chosen part, and 0 becomes 1
  // or -1 because zero cannot carry a sign.
  for (int32_t depth = 0; p && depth < OB_MAX_TREE_DEPTH; p = obPolyNext(p), depth++) {
    int32_t size = p->size < 0 ? -p->size : p->size;
    if (size == 0) size = 1;
    p->size = p->part == part ? size : -size;
    showPartOnly(obPolyFront(p), part);
    showPartOnly(obPolyBack(p), part);
  }
}

int fxSpawnDamageObject(SceneModel* debris, const WorldVector* position, const AngleTriple* angles,
                        const WorldVector* velocity, int32_t part, int32_t lifetime, uint32_t flags) {
  DamageObject* d = fxGetNewDamageObject(debris);
  if (!d) {
    apPrint(1, "\nGetNewDamageObject Returned Null");
    return -1;
  }
  d->flags = flags;
  // A null position, velocity or angles means zeros, which also clears what the slot's last user
  // left.
  d->position = position ? *position : WorldVector{0, 0, 0};
  d->velocity = velocity ? *velocity : WorldVector{0, 0, 0};
  d->angles = angles ? *angles : AngleTriple{0, 0, 0};
  d->endTime = gClock.nowMs + lifetime;
  obSetPosition(d->node, &d->position);
  obSetOrientation(d->node, &d->angles);
  fxShowNode(d->node);
  showPartOnly(obPolygonTree(d->node), part);
  for (SceneNode* c = obChild(d->node); c; c = obChild(c)) showPartOnly(obPolygonTree(c), part);
  d->node->flags &= ~(uint32_t)(OB_NODE_AIRCRAFT | OB_NODE_GUN_STATION | OB_NODE_GROUND_OBJECT);
  if (flags & FX_D_SPIN) randomSpin(*d);
  if (flags & FX_D_SCATTER) {
    // Scatter comes on top of the given velocity, up to 12,000 units a second either way on each
    // axis.
    d->velocity.x += maRandRange(-1000, 1000) * 12;
    d->velocity.y += maRandRange(-1000, 1000) * 12;
    d->velocity.z += maRandRange(-1000, 1000) * 12;
  }
  return 0;
}

void fxMoveDamageObjects() {
  if (!gPoolUp) return;
  int32_t t = gClock.frameMs;
  for (int32_t i = gActive; i != FX_NO_LINK;) {
    DamageObject& d = gDamageObjects[i];
    // Read before any release, which relinks the slot into the free list.
    int32_t next = d.next;
    if (d.endTime < gClock.nowMs) {
      release(i);
      i = next;
      continue;
    }
    int32_t ground = obGroundHeight(&d.position);
    // A 50 ms frame adds -192 to the vertical speed. A piece lying exactly at ground height gets
    // no pull, so it stays at rest.
    if ((d.flags & FX_D_GRAVITY) && d.position.y > ground) d.velocity.y += t * -3840 / 1000;
    if ((d.flags & FX_D_SPIN) && d.node) {
      // Spin is counted per 250 ms: a spin of 1000 turns the angle by 200 in a 50 ms frame. The
      // cast wraps the sum into 16 bits.
      d.angles.roll = (int16_t)(d.angles.roll + d.spin[0] * t / 250);
      d.angles.pitch = (int16_t)(d.angles.pitch + d.spin[1] * t / 250);
      d.angles.heading = (int16_t)(d.angles.heading + d.spin[2] * t / 250);
      obSetOrientation(d.node, &d.angles);
    }
    if ((d.flags & FX_D_SMOKE) && d.node) fxSpawnSmoke(&d.position, 10, 1000, 0x23, d.node);
    if (d.flags & FX_D_DRAG) {
      double vx = d.velocity.x, vy = d.velocity.y, vz = d.velocity.z;
      double s = std::sqrt(vx * vx + vy * vy + vz * vz);
      if (s > 0) {
        // Drag grows with the square of the speed: at 10,000 units a second a 50 ms frame takes
        // off 100, shared out along the direction of flight. The cap at s keeps a long frame from
        // reversing the motion.
        double dv = s * s * 0.00002 * t / 1000.0;
        if (dv > s) dv = s;
        d.velocity.x -= fxClampToInt(vx / s * dv);
        d.velocity.y -= fxClampToInt(vy / s * dv);
        d.velocity.z -= fxClampToInt(vz / s * dv);
      }
    }
    // Tests the position reached in the previous step, before this step's movement. Pieces without
    // the bounce flag vanish here.
    if (d.position.y < ground) {
      if (!(d.flags & FX_D_BOUNCE)) {
        release(i);
        i = next;
        continue;
      }
      // A tenth of the fall speed comes back as rise: -3000 gives 300 and the piece hops on, while
      // -1000 gives 100, which is under the limit of 120 below, so it settles.
      d.velocity.y = -d.velocity.y / 10;
      d.position.y = ground + 120;
      d.velocity.x = d.velocity.x * 9 / 10, d.velocity.z = d.velocity.z * 9 / 10;
      if (d.flags & FX_D_SPIN) randomSpin(d);
      if (d.velocity.y < 120) {
        d.velocity.y = 0, d.position.y = ground;
        // The spin flag stays set, but with zero spin the block above merely passes the levelled
        // angles to the node in the next step.
        d.spin[0] = d.spin[1] = d.spin[2] = 0;
        d.angles.roll = d.angles.pitch = 0;
      }
    }
    // The product is formed in 64 bits so that high speed and a long frame cannot overflow it. The
    // division drops fractions: speed 12 over 50 ms moves nothing.
    d.position.x += (int32_t)((int64_t)d.velocity.x * t / 1000);
    d.position.y += (int32_t)((int64_t)d.velocity.y * t / 1000);
    d.position.z += (int32_t)((int64_t)d.velocity.z * t / 1000);
    if (d.node) obSetPosition(d.node, &d.position);
    i = next;
  }
}
