#include "flight/map_feed.h"

#include "flight/plane_record.h"
#include "scene/map.h"
#include "scene/refs.h"

namespace {

SceneNode* playerNode() { return (SceneNode*)obRefGet(gOwnPlane.shape); }

void hideInterior() {
  if (SceneNode* node = (SceneNode*)obRefGet(gOwnPlane.interiorNode)) node->flags |= OB_NODE_HIDDEN;
}

const MapFlightLink kLink = {playerNode, hideInterior};

}  // namespace

const MapFlightLink* fmMapFlightLink() { return &kLink; }
