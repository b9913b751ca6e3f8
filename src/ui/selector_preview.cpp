// The Plane page's preview: the chosen aircraft's model turning and nodding
// in view 1, seen by a chase camera that stays put while the model turns.
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "scene/nodes.h"
#include "scene/views.h"
#include "ui/selector_plane.h"
#include "ui/selector_view.h"

namespace {

enum {
  PREVIEW_VIEW = 1,
  PREVIEW_HEIGHT = 1000000,  // high above anything, where no terrain limit reaches the camera
  SETTLE_STEPS = 200,        // chase steps that bring the camera to its place
  LOOK_PITCH = 0x0600,       // the camera a little above the aircraft
  LOOK_SIDE = 0x2800,        // and ahead of its beam
};

struct Preview {
  int32_t open;
  PlaneRecord record;
  FePreviewAngles angles;
};
Preview gPreview = {0, PlaneRecord{}, FePreviewAngles{0, 0, FE_PREVIEW_NOD}};

SceneNode* shape() { return (SceneNode*)plShapeObject(&gPreview.record); }

// The camera's heading follows the node's: given the node's heading back,
// the camera keeps one place while the aircraft turns under it.
void aim(int32_t steps) {
  SceneNode* node = shape();
  if (!node) return;
  const WorldVector offset = {0, 0, FE_PREVIEW_DISTANCE};
  const AngleTriple look = {0, LOOK_PITCH, (int16_t)(uint16_t)((uint16_t)gPreview.angles.heading + LOOK_SIDE)};
  for (int32_t i = 0; i < steps; i++) vwSetChaseCamera(PREVIEW_VIEW, node, &offset, &look);
}

void turnModel() {
  SceneNode* node = shape();
  if (!node) return;
  const AngleTriple angles = {0, gPreview.angles.pitch, gPreview.angles.heading};
  obSetOrientation(node, &angles);
}

int placeModel(int32_t plane) {
  if (plAttachShape(plane, &gPreview.record) != 0) return 0;
  SceneNode* node = shape();
  if (!node) return 0;
  node->position = WorldVector{0, PREVIEW_HEIGHT, 0};
  turnModel();
  aim(SETTLE_STEPS);
  return 1;
}

}  // namespace

int fePreviewOpen(int32_t plane, int32_t width, int32_t height) {
  fePreviewClose();
  gPreview.record.planeType = -1;
  gPreview.angles = fePreviewStart();
  if (!feViewOpen(width, height)) return 0;
  // The Field page's map leaves view 1 at its own field of view.
  vwSetViewFov(PREVIEW_VIEW, VW_START_FOV);
  gPreview.open = 1;
  if (!placeModel(plane)) {
    fePreviewClose();
    return 0;
  }
  feViewDraw();
  return 1;
}

int fePreviewSetPlane(int32_t plane) {
  if (!gPreview.open) return 0;
  if (plane == gPreview.record.planeType) return 1;
  if (!placeModel(plane)) {
    fePreviewClose();
    return 0;
  }
  feViewDraw();
  return 1;
}

int fePreviewTick() {
  if (!gPreview.open) return 0;
  fePreviewStep(&gPreview.angles);
  turnModel();
  aim(1);
  return feViewDraw();
}

void fePreviewClose() {
  if (gPreview.record.shape || gPreview.record.debrisObjects) plDetachShape(&gPreview.record);
  if (gPreview.open) feViewClose();
  gPreview.open = 0;
}

int fePreviewIsOpen() { return gPreview.open; }

FePreviewAngles fePreviewAngles() { return gPreview.angles; }
