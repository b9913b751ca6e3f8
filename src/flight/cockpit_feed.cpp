/*
 * Translates between the cockpit's plain arguments (int32_t triples and void pointers) and the
 * flight's record and scene types, then hands the work to the viewer, shape and weapon modules.
 * Most functions keep nothing between calls and read gOwnPlane afresh. The exception is gTrackers,
 * which remembers the camera objects handed out, so that fmCkFreeTracker can find the instance
 * belonging to a node.
 */
#include "flight/cockpit_feed.h"

#include "devices/input.h"
#include "flight/fly_step.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/plane_state.h"
#include "render/cockpit.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/scene.h"
#include "scene/transform.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "weapons/ordnance_physics.h"

namespace {

WorldVector vector(const int32_t v[3]) { return WorldVector{v[0], v[1], v[2]}; }
// The order is roll, pitch, heading. Each value is cut to 16 bits, so 40000 becomes -25536, the
// same direction on a full circle of 65536.
AngleTriple angles(const int32_t a[3]) { return AngleTriple{(int16_t)a[0], (int16_t)a[1], (int16_t)a[2]}; }

// The camera objects the cockpit asked for, with the instances they free.
constexpr int kTrackers = 4;
struct TrackerSlot {
  SceneNode* node;
  SceneModel* instance;
};
// A null node marks a free slot, and static storage starts all of them free.
TrackerSlot gTrackers[kTrackers];

}  // namespace

void fmCkPlaneAngles(int32_t* roll, int32_t* pitch) {
  *roll = gOwnPlane.angles16[0];
  *pitch = gOwnPlane.angles16[1];
}

// The velocity in the aircraft's own frame is not published by the flight
// model yet: the landing view looks along the nose until it is.
void fmCkPlaneVelocity(int32_t world[3], int32_t body[3]) {
  for (int k = 0; k < 3; k++) world[k] = gOwnPlane.worldVelocity[k], body[k] = 0;
}

int32_t fmCkSlowAndOnGround() { return fmSlowAndOnGround(); }
int32_t fmCkMapShown() { return gMapShown; }

void fmCkFixedCamera(int32_t view, void* object, const int32_t offset[3], const int32_t look[3]) {
  WorldVector o = vector(offset);
  AngleTriple a = angles(look);
  vwSetFixedCamera(view, (SceneNode*)object, &o, &a);
}

void fmCkChaseCamera(int32_t view, void* object, const int32_t offset[3], const int32_t look[3]) {
  WorldVector o = vector(offset);
  AngleTriple a = angles(look);
  vwSetChaseCamera(view, (SceneNode*)object, &o, &a);
}

int32_t fmCkEyePoint(int32_t which, int32_t out[3]) {
  void* object = plShapeObject(&gOwnPlane);
  if (!object) return 0;
  switch (which) {
    // The two point functions return 0 on success, so the comparison turns that into the 1 the
    // cockpit expects. The default case has no result to test and reports 1 whenever there is a
    // model.
    case CK_EYE_PILOT: return plCockpitEyePoint(object, out) == 0;
    case CK_EYE_BOMBSIGHT: return plGunPoint(object, out) == 0;
    default: plEyePoint(object, out); return 1;
  }
}

// The aircraft's own model is hidden from inside the cockpit.
void fmCkShowExterior(void* object, int32_t shown) {
  SceneNode* n = (SceneNode*)object;
  if (!n) return;
  if (shown)
    n->flags &= ~(uint32_t)OB_NODE_HIDDEN;
  else
    n->flags |= OB_NODE_HIDDEN;
}

void fmCkShowInterior(int32_t shown) { shown ? plShowInterior(&gOwnPlane) : plHideInterior(&gOwnPlane); }

void* fmCkNewTracker(const char* name) {
  for (TrackerSlot& t : gTrackers) {
    if (t.node) continue;
    // If no tracker comes back, node stays null and the slot remains free. With all four slots
    // taken the loop falls through and the caller gets null.
    t.node = vwNewTracker(name, &t.instance);
    return t.node;
  }
  return nullptr;
}

void fmCkFreeTracker(void* object) {
  for (TrackerSlot& t : gTrackers) {
    if (!object || t.node != object) continue;
    // The instance is freed, not the node the caller holds. Clearing the slot afterwards makes a
    // second call with the same pointer do nothing, as does a pointer that is not in the table.
    obFreeObject(t.instance);
    t = TrackerSlot{};
  }
}

void fmCkPlaceObject(void* object, const int32_t position[3], int32_t pitch, int32_t heading) {
  SceneNode* n = (SceneNode*)object;
  if (!n) return;
  WorldVector p = vector(position);
  AngleTriple a = {0, (int16_t)pitch, (int16_t)heading};
  obSetPosition(n, &p);
  obSetOrientation(n, &a);
}

int32_t fmCkObjectPosition(void* object, int32_t out[3]) {
  const SceneNode* n = (const SceneNode*)object;
  if (!n) return 0;
  out[0] = n->position.x, out[1] = n->position.y, out[2] = n->position.z;
  return 1;
}

// From the aircraft's model position and the record's velocity.
int32_t fmCkBombImpact(int32_t out[3]) {
  // Without a model there is no release position: the result is 0 and out stays unwritten.
  const SceneNode* n = (const SceneNode*)plShapeObject(&gOwnPlane);
  if (!n) return 0;
  WorldVector v = {gOwnPlane.worldVelocity[0], gOwnPlane.worldVelocity[1], gOwnPlane.worldVelocity[2]}, at;
  wpBombImpactPoint(&n->position, &v, &at);
  out[0] = at.x, out[1] = at.y, out[2] = at.z;
  return 1;
}

void fmCkWidenDeadband(int32_t wide) { wide ? inWidenDeadband() : inRestoreDeadband(); }
