// Stand-in for the plane visual state: see plane_state.h.
#include "flight/plane_state.h"

#include <cstring>

#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "scene/model.h"
#include "scene/nodes.h"
#include "scene/place.h"

// Records the bits in one go and leaves the model's parts alone, so a bit for doors or gear is
// stored whatever the model has.
void plSetPlaneState(PlaneRecord* record, uint32_t bits, int on) {
  if (!record) return;
  bits &= 0x1FFFFF;
  if (on)
    record->visualState |= bits;
  else
    record->visualState &= ~bits;
}

int plHasBayDoors(const PlaneRecord* record) { return record->shape == 0 ? 1 : 0; }

// Binds only the instance and its main node: no shadow or interior is looked up, no geometry is
// read and no part is reset. Each failure after the release leaves the record without a model.
int plAttachShape(int32_t planeType, PlaneRecord* record) {
  if (!record) return -1;
  plDetachShape(record);
  if (planeType < 0 || planeType >= kMaxPlaneTypes || !gPlaneTypes[planeType].present) return -1;
  const PlaneDirEntry& entry = gPlaneTypes[planeType];
  char name[sizeof entry.shapeName + 1] = "";
  memcpy(name, entry.shapeName, sizeof entry.shapeName);
  SceneModel* model = obLoadObject(name);
  if (!model) model = obLoadObject(strcpy(name, "F4U"));
  if (!model) return -1;
  // name may hold the fallback's name by now, which is then the node to find.
  SceneNode* shape = obFindNodeInTree(obFirstNode(model), name);
  int32_t handle = shape && obLinkObject(model) ? obRefNew(shape) : 0;
  if (!handle) {
    obFreeObject(model);
    return -1;
  }
  record->debrisObjects = model->link;
  record->shape = handle;
  record->planeType = planeType;
  record->planeKind = entry.kind;
  return 0;
}

void plDetachShape(PlaneRecord* record) {
  if (!record) return;
  // The model must be looked up before debrisObjects is cleared below, or it could no longer be
  // freed.
  SceneModel* model = (SceneModel*)obRefGet(record->debrisObjects);
  obRefFree(record->shape);
  if (model) obFreeObject(model);
  record->debrisObjects = record->shape = 0;
  record->planeType = -1;
}
