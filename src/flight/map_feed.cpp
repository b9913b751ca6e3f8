/*
 * Resolves the references in the player's plane record afresh on each call, so no node pointer is
 * kept.
 */
#include "flight/map_feed.h"

#include "core/session_flags.h"
#include "flight/plane_record.h"
#include "net/net.h"
#include "scene/refs.h"
#include "scene/scene.h"

SceneNode* fmPlayerNode() { return (SceneNode*)obRefGet(gOwnPlane.shape); }

void fmHidePlayerInterior() {
  if (SceneNode* node = (SceneNode*)obRefGet(gOwnPlane.interiorNode)) node->flags |= OB_NODE_HIDDEN;
}

int32_t fmAircraftCountry(const SceneNode* node) {
  // Without the null test, a null node would match a missing player aircraft.
  if (node && node == fmPlayerNode()) return gOwnCountry;
  return arGetObjectCountry(node);
}
