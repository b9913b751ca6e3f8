// The map in a view: switching a view into and out of map mode, its camera
// node looking straight down, following the viewer, and picking a field on
// the map with the mouse.
#include "core/console.h"
#include "core/session_flags.h"
#include "core/steplog.h"
#include "render/cockpit.h"
#include "render/render_port.h"
#include "scene/map_internal.h"
#include "scene/nodes.h"
#include "scene/scene.h"
#include "scene/scene_imports.h"
#include "scene/terrain_tiles.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

namespace {

// As a signed 16-bit angle 0xC000 is -16,384, a quarter turn below level at 65,536 to the turn;
// the cast keeps it a legal initialiser.
constexpr AngleTriple kStraightDown = {0, (int16_t)0xC000, 0};

MapView* viewState(int32_t view) { return view >= 0 && view < MP_VIEWS ? &gMap.views[view] : nullptr; }

void placeNode(MapView* m) {
  m->node->position = m->position;
  obSetOrientation(m->node, &kStraightDown);
}

// Made on first use and kept when the map closes, so later openings reuse it. A failed attempt
// clears instance, leaving nothing for mpResetViews to free.
SceneNode* cameraNode(int32_t view, MapView* m) {
  if (!m->node) {
    char name[16];
    snprintf(name, sizeof name, "MAPV%d", (int)view);
    m->node = vwNewTracker(name, &m->instance);
    if (!m->node) m->instance = nullptr;
  }
  return m->node;
}

int switchOn(int32_t view, const WorldVector* position) {
  MapView* m = viewState(view);
  if (!m || !vwGetCamera(view)) return -1;
  m->position = *position;
  if (!cameraNode(view, m)) return -1;
  placeNode(m);
  mpRefreshView(view);
  // Flags are saved on the first opening only. Saving them again on an open map would store the
  // map's own flags, and mpCloseInView could no longer leave map mode.
  if (!m->open) m->savedFlags = vwSwapViewFlags(view, CAM_MAP_FLAGS);
  else vwSwapViewFlags(view, CAM_MAP_FLAGS);
  m->open = 1;
  if (view == 0) {
    const int32_t zero[3] = {0, 0, 0};
    ckSetCameraObject(m->node);
    ckSetLookAngles(zero);
    ckHidePanel();
    gSceneImports.hideInterior();
  } else {
    // The node itself looks straight down: the camera takes its angles as
    // they are (turning it down once more would look up).
    const WorldVector none = {0, 0, 0};
    const AngleTriple level = {0, 0, 0};
    vwSetFixedCamera(view, m->node, &none, &level);
  }
  return 0;
}

}  // namespace

// Falls back to gObserverNode when flying without a player node; the result can still be null, and
// callers check it.
SceneNode* mpViewerNode() {
  if (gFlying)
    if (SceneNode* n = gSceneImports.playerNode()) return n;
  return gObserverNode;
}

SceneNode* mpViewNode(int32_t view) {
  const MapView* m = viewState(view);
  return m ? m->node : nullptr;
}

int32_t mpViewHeight(int32_t view) {
  const MapView* m = viewState(view);
  return m && m->node ? m->node->position.y : gMapHeight;
}

void mpResetViews() {
  for (MapView& m : gMap.views) {
    if (m.instance) obFreeObject(m.instance);
    m = MapView{};
  }
}

int mpToggle() {
  gMapShown = !gMapShown;
  if (gMapShown) {
    WorldVector p = {0, gMapHeight, 0};
    if (SceneNode* viewer = mpViewerNode()) {
      if (gFlying) trAddObject(viewer);  // the own aircraft is drawn on the map
      p.x = viewer->position.x, p.z = viewer->position.z;
    }
    // If the view cannot be switched, the shown flag goes back to 0, so mpFollowViewer stays idle
    // and the next toggle tries to open again.
    if (switchOn(0, &p) != 0) gMapShown = 0;
  } else {
    mpCloseInView(0);
  }
  vwUpdateViews();
  return 0;
}

int mpOpenInView(int32_t view, const WorldVector* position) {
  if (!position) return -1;
  return switchOn(view, position);
}

void mpCloseInView(int32_t view) {
  MapView* m = viewState(view);
  // The map-mode test keeps a repeated close from writing old savedFlags over flags set since.
  if (!m || !vwGetCamera(view) || !(vwGetViewFlags(view) & CAM_MAP_MODE)) return;
  vwSwapViewFlags(view, m->savedFlags);
  if (RenderPort* port = vwGetViewport(view)) rnFreePortBuffer(port);
  m->open = 0;
  if (view == 0) ckShowPanel();
}

void mpRefreshView(int32_t view) {
  if (!vwGetCamera(view)) return;
  vwSetViewFlag(view, CAM_MAP_REDRAW, 1);
  if (RenderPort* port = vwGetViewport(view)) rnResetPortSpans(port, 0);
  trRefreshTiles();
}

// For view 0 the height lasts only until mpFollowViewer next copies gMapHeight over it, so a
// lasting change there belongs in gMapHeight.
void mpSetViewHeight(int32_t view, int32_t height) {
  MapView* m = viewState(view);
  if (!m || !m->node) return;
  m->position.y = height;
  placeNode(m);
  mpRefreshView(view);
}

void mpMoveView(int32_t view, const WorldVector* position) {
  MapView* m = viewState(view);
  if (!m || !m->node || !position) return;
  m->position = *position;
  placeNode(m);
  mpRefreshView(view);
}

// Moves view 0's node without the redraw request mpMoveView makes. With no viewer the map keeps
// its last x and z.
void mpFollowViewer() {
  ssLogStep("mpFollowViewer");
  MapView& m = gMap.views[0];
  if (!gMapShown || !m.node) return;
  if (SceneNode* viewer = mpViewerNode()) m.position.x = viewer->position.x, m.position.z = viewer->position.z;
  m.position.y = gMapHeight;
  placeNode(&m);
}

// Returns the field's index from 0, so node "F03E000" gives 2; -1 means no field was in view, or
// the view has no camera or port.
int32_t mpPickField(int32_t view, int32_t screenX, int32_t screenY) {
  Camera* camera = vwGetCamera(view);
  RenderPort* port = vwGetViewport(view);
  if (!camera || !port) {
    apPrint(1, "\n Null port for selector %d", (int)view);
    return -1;
  }
  const int32_t px = screenX - port->x, py = screenY - port->y;
  int32_t best = -1;
  int64_t bestDistance = 0;
  for (int32_t n = 1; n <= gFieldCount; n++) {
    char name[16];
    snprintf(name, sizeof name, "F%02dE000", (int)n);
    SceneNode* node = obFindNode(name);
    if (!node) continue;
    WorldVector rel = {(int32_t)((int64_t)node->position.x - camera->position.x),
                       (int32_t)((int64_t)node->position.y - camera->position.y),
                       (int32_t)((int64_t)node->position.z - camera->position.z)};
    WorldVector out;
    if (!obProjectPoint(&out, &rel, camera->matrix, camera->focal)) continue;
    // Projected points are centred on the port, hence the half sizes; rnPortToScreen then converts
    // them for comparison with px and py.
    if (std::abs(out.x) > port->width / 2 || std::abs(out.y) > port->height / 2) continue;
    int32_t x = out.x, y = out.y;
    rnPortToScreen(port, &x, &y);
    const double dx = x - px, dy = y - py;
    const int64_t d = (int64_t)std::sqrt(dx * dx + dy * dy);
    // Distances are cut to whole pixels and a tie keeps the lower field number: 3.2 and 3.9 both
    // count as 3. No distance limit applies, so a far click still picks the nearest visible field.
    if (best < 0 || d < bestDistance) best = n - 1, bestDistance = d;
  }
  return best;
}
