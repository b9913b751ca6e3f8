/*
 * Keeps one ground and one sky model for the current field in gFieldModels; loading frees the old
 * pair first, and the getters hand out each model's first node, or null while its slot is empty.
 */
#include "scene/field_models.h"

#include "scene/model.h"

namespace {

struct FieldModels {
  SceneModel* ground;
  SceneModel* sky;
};
FieldModels gFieldModels;

// Unlinked instances: drawn only by the renderer, never by the draw lists.
SceneModel* load(PackFile* archive, const char* name) {
  SceneModel* m = obLoadModel(archive, nullptr, name);
  if (!m) return nullptr;
  for (SceneNode* n = obFirstNode(m); n; n = obSibling(n)) n->flags |= OB_NODE_HIDDEN;
  return m;
}

}  // namespace

int wdLoadFieldModels(PackFile* archive) {
  wdFreeFieldModels();
  gFieldModels.ground = load(archive, "GRND3D");
  gFieldModels.sky = load(archive, "SKY3D");
  // A ground model that fails to load does not change the result.
  return gFieldModels.sky != nullptr;
}

void wdFreeFieldModels() {
  if (gFieldModels.ground) obFreeObject(gFieldModels.ground);
  if (gFieldModels.sky) obFreeObject(gFieldModels.sky);
  gFieldModels = FieldModels{};
}

SceneNode* wdGetSkyModel() { return gFieldModels.sky ? obFirstNode(gFieldModels.sky) : nullptr; }
SceneNode* wdGetGroundModel() { return gFieldModels.ground ? obFirstNode(gFieldModels.ground) : nullptr; }
