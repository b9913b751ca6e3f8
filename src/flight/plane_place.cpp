// The aircraft's model moved and turned with its record, and the eye points
// the cockpit and the gun positions read from the model.
#include "flight/plane_state.h"

#include <cstring>

#include "flight/coords.h"
#include "flight/plane_record.h"
#include "scene/height.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/private_geometry.h"
#include "scene/refs.h"

namespace {

enum { kEyePart = 151, kPilotEyePart = 159, kBombsightEyePart = 178 };

SceneNode* nodeOf(int32_t handle) { return (SceneNode*)obRefGet(handle); }

SceneNode* innermost(SceneNode* shape) {
  while (shape && obChild(shape)) shape = obChild(shape);
  return shape;
}

// The model's frame node (the first top-level node named "!..."), which holds
// the eye points: searched among the top-level nodes of the own aircraft's
// model when the object is its shape, else among the object's later
// siblings.
SceneNode* frameNode(SceneNode* object) {
  SceneNode* first = object;
  if (object == nodeOf(gOwnPlane.shape))
    if (SceneModel* model = (SceneModel*)obRefGet(gOwnPlane.debrisObjects)) first = obFirstNode(model);
  for (SceneNode* n = first; n; n = obSibling(n))
    if (n->name[0] == '!') return n;
  return nullptr;
}

const int32_t* firstVertex(SceneNode* n, int32_t part) {
  ModelPolygon* polygon = n ? obFindPart(n, part) : nullptr;
  return polygon ? obPolygonVertex(n, polygon, 0) : nullptr;
}

// The first vertex of a part of the innermost node of the object's chain,
// else of the model's frame node: 1 with it.
int partPoint(void* object, int32_t part, int32_t out[3]) {
  out[0] = out[1] = out[2] = 0;
  const int32_t* v = firstVertex(innermost((SceneNode*)object), part);
  if (!v) v = firstVertex(frameNode((SceneNode*)object), part);
  if (!v) return 0;
  memcpy(out, v, 3 * sizeof(int32_t));
  return 1;
}

}  // namespace

void plSetShapePosition(PlaneRecord* record, const WorldVector* position) {
  SceneNode* shape = record ? nodeOf(record->shape) : nullptr;
  if (!shape || !position) return;
  record->lastPosition[0] = shape->position.x;
  record->lastPosition[1] = shape->position.y;
  record->lastPosition[2] = shape->position.z;
  obSetPosition(shape, position);
  if (SceneNode* shadow = nodeOf(record->shadowNode)) obSetPositionOnGround(shadow, position);
  if (SceneNode* interior = nodeOf(record->interiorNode)) obSetPosition(interior, position);
  if (SceneNode* at = nodeOf(record->atNode)) obSetPosition(at, position);
}

void plSetShapeAngles(PlaneRecord* record, const AngleTriple* angles) {
  SceneNode* shape = record ? nodeOf(record->shape) : nullptr;
  if (!shape || !angles) return;
  record->angles16[0] = angles->roll, record->angles16[1] = angles->pitch, record->angles16[2] = angles->heading;
  obSetOrientation(shape, angles);
  if (SceneNode* interior = nodeOf(record->interiorNode)) obSetOrientation(interior, angles);
  if (SceneNode* at = nodeOf(record->atNode)) obSetOrientation(at, angles);
  // The shadow lies flat on the ground below, turned with the aircraft.
  if (SceneNode* shadow = nodeOf(record->shadowNode)) obProjectShadow(shadow, angles);
}

void plSetShapeFromFlight(PlaneRecord* record, const double position[3], const double attitude[3]) {
  if (!record || !record->shape) return;
  if (!record->sinking) {
    int32_t u[3];
    fmFeetToWorld(position, u);
    WorldVector w = {u[0], u[1], u[2]};
    plSetShapePosition(record, &w);
  }
  int16_t angles[3];
  fmRadiansToAngles(attitude, angles);
  AngleTriple a = {angles[0], angles[1], angles[2]};
  plSetShapeAngles(record, &a);
}

void* plShapeObject(const PlaneRecord* record) { return record ? nodeOf(record->shape) : nullptr; }

int plEyePoint(void* object, int32_t out[3]) {
  partPoint(object, kEyePart, out);
  return 0;
}

int plCockpitEyePoint(void* object, int32_t out[3]) { return partPoint(object, kPilotEyePart, out) ? 0 : 1; }
int plGunPoint(void* object, int32_t out[3]) { return partPoint(object, kBombsightEyePart, out) ? 0 : 1; }
