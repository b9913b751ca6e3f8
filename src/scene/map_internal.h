// The map module's working state, shared by its state, view and overlay
// files.
#pragma once
#include "core/statevar.h"
#include "scene/map.h"

#include <cstdint>

struct MapView {
  SceneNode* node;        // the camera node "MAPV%d", created on first use
  SceneModel* instance;   // its instance
  uint32_t savedFlags;    // the view's camera flags before the map
  WorldVector position;   // x, height, z
  int32_t open;
};

struct MapState {
  StateVarGroup* group;
  int32_t threshold;
  uint32_t options;
  int32_t radarRange[5];
  RadarContact* contacts;
  int32_t nextContact;
  int32_t resetRequested;
  MapView views[MP_VIEWS];
  int32_t markerX, markerY;  // the viewer marker's last port position
};

extern MapState gMap;

// The viewer: the player's aircraft node in flight, the observer otherwise.
SceneNode* mpViewerNode();
// The current map height of a view (its camera node's height).
int32_t mpViewHeight(int32_t view);
// Resets the view's map state (after mpShutdown freed the nodes).
void mpResetViews();
