// The aircraft's model moved and turned with its record, and the eye points
// the cockpit and the gun positions read from the model.
#include "flight/plane_state.h"

#include <cmath>
#include <cstring>

#include "flight/plane_record.h"
#include "scene/height.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/refs.h"

namespace {

enum { kEyePart = 151, kPilotEyePart = 159, kBombsightEyePart = 178 };

SceneNode* nodeOf(int32_t handle) { return (SceneNode*)obRefGet(handle); }

SceneNode* innermost(SceneNode* shape) {
  while (shape && obChild(shape)) shape = obChild(shape);
  return shape;
}

// The first vertex of a part of the innermost node of the chain: 1 with it.
int partPoint(void* object, int32_t part, int32_t out[3]) {
  out[0] = out[1] = out[2] = 0;
  SceneNode* n = innermost((SceneNode*)object);
  if (!n) return 0;
  ModelPolygon* polygon = obFindPart(n, part);
  const int32_t* v = polygon ? obPolygonVertex(n, polygon, 0) : nullptr;
  if (!v) return 0;
  memcpy(out, v, 3 * sizeof(int32_t));
  return 1;
}

// Feet to world units, kept within what a 32-bit word holds.
int32_t units(double feet) {
  double u = std::trunc(feet * 120.0);
  if (!(u > -2.0e9)) return -2000000000;
  if (u > 2.0e9) return 2000000000;
  return (int32_t)u;
}

int16_t angleUnits(double radians) {
  double a = std::fmod(std::trunc(radians * 32768.0 / 3.14159), 65536.0);
  if (!std::isfinite(a)) return 0;
  return (int16_t)(uint16_t)(int32_t)(a < 0 ? a + 65536.0 : a);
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
  obSetOrientation(shape, angles);
  if (SceneNode* interior = nodeOf(record->interiorNode)) obSetOrientation(interior, angles);
  if (SceneNode* at = nodeOf(record->atNode)) obSetOrientation(at, angles);
}

void plSetShapeFromFlight(PlaneRecord* record, const double position[3], const double attitude[3]) {
  if (!record || !record->shape) return;
  if (!record->sinking) {
    WorldVector w = {units(-position[0]), units(position[2]), units(position[1])};
    plSetShapePosition(record, &w);
  }
  AngleTriple a = {angleUnits(attitude[1]), angleUnits(attitude[0]), angleUnits(attitude[2])};
  plSetShapeAngles(record, &a);
}

void* plShapeObject(const PlaneRecord* record) { return record ? nodeOf(record->shape) : nullptr; }

int plEyePoint(void* object, int32_t out[3]) {
  partPoint(object, kEyePart, out);
  return 0;
}

int plCockpitEyePoint(void* object, int32_t out[3]) { return partPoint(object, kPilotEyePart, out) ? 0 : 1; }
int plGunPoint(void* object, int32_t out[3]) { return partPoint(object, kBombsightEyePart, out) ? 0 : 1; }
