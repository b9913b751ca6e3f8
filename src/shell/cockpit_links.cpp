// What the cockpit reads of the floors above it: the main view's port, the
// own aircraft's attitude, velocity and model, the camera controllers of the
// views, the gauge values, the frame clock and whether the console is
// enlarged over the panel.
#include "core/clock.h"
#include "flight/fly_step.h"
#include "flight/gauges.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "render/cockpit.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/scene.h"
#include "scene/transform.h"
#include "scene/viewer.h"
#include "scene/views.h"
#include "shell/session.h"
#include "ui/console_lines.h"

namespace {

void planeAngles(int32_t* roll, int32_t* pitch) {
  *roll = gOwnPlane.angles16[0];
  *pitch = gOwnPlane.angles16[1];
}

// The velocity in the aircraft's own frame is not published by the flight
// model yet: the landing view looks along the nose until it is.
void planeVelocity(int32_t world[3], int32_t body[3]) {
  for (int k = 0; k < 3; k++) world[k] = gOwnPlane.worldVelocity[k], body[k] = 0;
}

int32_t ticks50() { return gClock.ticks50; }

int32_t slowAndOnGround() { return fmSlowAndOnGround(); }
int32_t mapShown() { return gMapShown; }

WorldVector vector(const int32_t v[3]) { return WorldVector{v[0], v[1], v[2]}; }
AngleTriple angles(const int32_t a[3]) { return AngleTriple{(int16_t)a[0], (int16_t)a[1], (int16_t)a[2]}; }

void fixedCamera(int32_t view, void* object, const int32_t offset[3], const int32_t look[3]) {
  WorldVector o = vector(offset);
  AngleTriple a = angles(look);
  vwSetFixedCamera(view, (SceneNode*)object, &o, &a);
}

void chaseCamera(int32_t view, void* object, const int32_t offset[3], const int32_t look[3]) {
  WorldVector o = vector(offset);
  AngleTriple a = angles(look);
  vwSetChaseCamera(view, (SceneNode*)object, &o, &a);
}

int32_t eyePoint(int32_t which, int32_t out[3]) {
  void* object = plShapeObject(&gOwnPlane);
  if (!object) return 0;
  switch (which) {
    case CK_EYE_PILOT: return plCockpitEyePoint(object, out) == 0;
    case CK_EYE_BOMBSIGHT: return plGunPoint(object, out) == 0;
    default: plEyePoint(object, out); return 1;
  }
}

// The aircraft's own model is hidden from inside the cockpit.
void showExterior(void* object, int32_t shown) {
  SceneNode* n = (SceneNode*)object;
  if (!n) return;
  if (shown)
    n->flags &= ~(uint32_t)OB_NODE_HIDDEN;
  else
    n->flags |= OB_NODE_HIDDEN;
}

void placeObject(void* object, const int32_t position[3], int32_t pitch, int32_t heading) {
  SceneNode* n = (SceneNode*)object;
  if (!n) return;
  WorldVector p = vector(position);
  AngleTriple a = {0, (int16_t)pitch, (int16_t)heading};
  obSetPosition(n, &p);
  obSetOrientation(n, &a);
}

int32_t objectPosition(void* object, int32_t out[3]) {
  const SceneNode* n = (const SceneNode*)object;
  if (!n) return 0;
  out[0] = n->position.x, out[1] = n->position.y, out[2] = n->position.z;
  return 1;
}

}  // namespace

void ssLinkCockpit() {
  CkLinks links{};
  links.viewport = vwGetViewport;
  links.planeAngles = planeAngles;
  links.planeVelocity = planeVelocity;
  links.slowAndOnGround = slowAndOnGround;
  links.mapShown = mapShown;
  links.fixedCamera = fixedCamera;
  links.chaseCamera = chaseCamera;
  links.eyePoint = eyePoint;
  links.showExterior = showExterior;
  links.placeObject = placeObject;
  links.objectPosition = objectPosition;
  links.ticks50 = ticks50;
  links.consoleEnlarged = apConsoleEnlarged;
  ckSetLinks(&links);
  ckSetGaugeTable(GaugeValues);
}
