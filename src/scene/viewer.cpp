/*
 * Places an observer node at view points taken from the scene's models, mainly control towers, and
 * looks up fields by node name. A view point comes from the first two vertices of a polygon: the
 * first is the eye, the second the direction. vwInitViewer creates the observer, vwPlaceTowerView
 * picks the tower, and vwUpdateTowerView then moves the observer on each call; without either it
 * does nothing. vwCountFields sets the count that vwNearestFieldCenter searches.
 */
#include "scene/viewer.h"

#include "net/net.h"
#include "scene/height.h"
#include "scene/nodes.h"
#include "scene/parts.h"
#include "scene/place.h"
#include "scene/views.h"
#include "core/steplog.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Belongs to the gTrackerObject instance and is invalid once that is freed.
SceneNode* gObserverNode;
SceneModel* gTrackerObject;
SceneNode* gTowerObject;
WorldVector gEyePos;
// Nonzero makes vwUpdateTowerView stand the observer at the stored offset from the tower instead
// of at the tower's eye.
int32_t gObserverCamera;
int32_t gMapShown;
int32_t gFieldCount;

namespace {

struct TowerState {
  int32_t kind, number;
  WorldVector offset;
  AngleTriple angles;
};
TowerState gTower;

// The name must be shorter than OB_MODEL_NAME_SIZE for model->name to end in a zero; strncpy adds
// none when the name fills the field.
void rename(SceneModel* model, SceneNode* node, const char* name) {
  snprintf(node->name, OB_NODE_NAME_SIZE, "%s", name);
  memset(model->name, 0, OB_MODEL_NAME_SIZE);
  strncpy(model->name, name, OB_MODEL_NAME_SIZE);
}

}  // namespace

// Loads a fresh TRACKER instance, renames it and then links it. The caller gets the instance
// through the second argument and has to free it; on failure that argument is left untouched.
SceneNode* vwNewTracker(const char* name, SceneModel** instance) {
  SceneModel* m = obLoadObject("TRACKER");
  SceneNode* n = m ? obFirstNode(m) : nullptr;
  if (!n) {
    if (m) obFreeObject(m);
    return nullptr;
  }
  // The instance keeps the texture-set use it took as TRACKER under its new
  // name: freeing it gives that same use back (by handle, not by name).
  rename(m, n, name);
  obLinkObject(m);
  if (instance) *instance = m;
  return n;
}

namespace {

// Frees the instance and drops the node pointer that went with it. The tower is a node found in
// the scene, so its pointer is just cleared.
void releaseViewer() {
  if (gTrackerObject) obFreeObject(gTrackerObject);
  gTrackerObject = nullptr;
  gObserverNode = nullptr;
  gTowerObject = nullptr;
}

}  // namespace

int vwInitViewer() {
  ssLogStep("vwInitViewer");
  // Makes a repeated call possible: the previous observer is freed first, and the tower choice
  // must be placed again.
  releaseViewer();
  gObserverNode = vwNewTracker("BASEVEW", &gTrackerObject);
  if (!gObserverNode) gTrackerObject = nullptr;
  return gObserverNode != nullptr;
}

void vwFreeViewer() {
  ssLogStep("vwFreeViewer");
  releaseViewer();
}

// Works in the node's own axes, ignoring its position and orientation. With fewer than two
// vertices it returns -1 and leaves the outputs as they were.
int vwLocalViewPointFromPart(SceneNode* node, ModelPolygon* p, WorldVector* position, AngleTriple* angles) {
  if (!p || p->count < 2) return -1;
  const int32_t* v0 = obPolygonVertex(node, p, 0);
  const int32_t* v1 = obPolygonVertex(node, p, 1);
  if (!v0 || !v1) return -1;
  *position = WorldVector{v0[0], v0[1], v0[2]};
  WorldVector d = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
  obAnglesFromVector(angles, &d);
  return 0;
}

int vwViewPointFromPart(SceneNode* node, ModelPolygon* p, WorldVector* position, AngleTriple* angles) {
  if (!p || p->count < 2) return -1;
  const int32_t* v0 = obPolygonVertex(node, p, 0);
  const int32_t* v1 = obPolygonVertex(node, p, 1);
  if (!v0 || !v1) return -1;
  WorldVector a = {v0[0], v0[1], v0[2]}, b = {v1[0], v1[1], v1[2]};
  // Both vertices are turned, so their difference is a world direction; a node without an
  // orientation record is just offset by its position.
  if (const OrientationRecord* o = obOrientation(node)) {
    obToWorld(&a, &a, &o->angles);
    obToWorld(&b, &b, &o->angles);
  }
  *position = WorldVector{node->position.x + a.x, node->position.y + a.y, node->position.z + a.z};
  WorldVector d = {b.x - a.x, b.y - a.y, b.z - a.z};
  obAnglesFromVector(angles, &d);
  return 0;
}

int vwNodeViewPoint(SceneNode* node, WorldVector* position, AngleTriple* angles) {
  return node ? vwViewPointFromPart(node, obFindPart(node, VW_EYE_PART), position, angles) : -1;
}

int vwNamedViewPoint(const char* name, WorldVector* position, AngleTriple* angles) {
  SceneNode* n = obFindNode(name);
  return n ? vwNodeViewPoint(n, position, angles) : -1;
}

int vwPlaceTowerView(int32_t kind, int32_t number) {
  gTower.kind = kind, gTower.number = number;
  char name[16];
  if (kind == VW_TOWER_HQ) {
    int32_t country = number;
    // The first headquarters node found decides the country, and the number passed counts only
    // when there is none: C03HQ00 leads to the tower C03C100.
    for (int32_t c = 1; c <= 4; c++) {
      snprintf(name, sizeof name, "C%02dHQ00", c);
      if (obFindNode(name)) {
        country = c;  // ownership of headquarters comes with the arena's objects
        break;
      }
    }
    snprintf(name, sizeof name, "C%02dC%d00", country, 1);
  } else {
    // Field 7 with kind 2 gives F07C200.
    snprintf(name, sizeof name, "F%02dC%d00", number, kind);
  }
  gTowerObject = obFindNode(name);
  // The choice stays stored for vwGetTowerChoice, but the null tower makes vwUpdateTowerView do
  // nothing.
  if (!gTowerObject) return -1;
  WorldVector p;
  AngleTriple a;
  if (gObserverNode && vwNodeViewPoint(gTowerObject, &p, &a) == 0) {
    obSetPosition(gObserverNode, &p);
    obSetOrientation(gObserverNode, &a);
  }
  return 0;
}

int vwGetTowerChoice(int32_t* kind, int32_t* number) {
  *kind = gTower.kind, *number = gTower.number;
  return 0;
}

int vwSetTowerOffset(const WorldVector* offset, const AngleTriple* angles) {
  gTower.offset = *offset, gTower.angles = *angles;
  return 0;
}

int vwUpdateTowerView() {
  ssLogStep("vwUpdateTowerView");
  if (!gTowerObject || !gObserverNode) return 0;
  WorldVector p;
  AngleTriple a;
  if (vwNodeViewPoint(gTowerObject, &p, &a) != 0) return 0;
  if (gObserverCamera) {
    // While the map is shown the angles stay those of the tower's eye and camera 0 isn't touched;
    // the position still follows the offset.
    if (!gMapShown) {
      a = gTower.angles;
      vwSetFixedCamera(0, gObserverNode, nullptr, nullptr);
    }
    obSurfaceHeightEx(&gObserverNode->position, gObserverNode, 5);
    int32_t ground = gHitState.height == OB_NO_HEIGHT ? 0 : gHitState.height;
    // The height comes from the ground, not from the tower's eye: ground 3000 with offset 0 gives
    // 4200. A missing height counts as ground 0.
    p = WorldVector{p.x + gTower.offset.x, ground + gTower.offset.y + 1200, p.z + gTower.offset.z};
  }
  obSetPosition(gObserverNode, &p);
  obSetOrientation(gObserverNode, &a);
  // Swaps y and z, negates x and divides by 120: (1200, 2400, 3600) becomes (-10, 30, 20).
  gEyePos = WorldVector{-p.x / 120, p.z / 120, p.y / 120};
  return 0;
}

// Scales the work vertices in place, cutting toward zero (101 * 0.5 gives 50), so repeated calls
// compound.
void obScaleVertices(SceneNode* node, double factor) {
  VertexBlock* b = obVertexBlock(node);
  int32_t* v = obWorkVertices(node);
  if (!b || !v) return;
  for (int32_t i = 0; i < 3 * b->count; i++) v[i] = (int32_t)(v[i] * factor);
}

void vwCountFields() {
  char name[16];
  int32_t n = 0;
  for (int32_t f = 1; f <= 99; f++) {
    snprintf(name, sizeof name, "F%02dE000", f);
    // Numbering must have no gaps: with F01 to F05 and F07 present the count is 5. When not even
    // F01 is found, the old count stays.
    if (!obFindNode(name)) break;
    n = f;
  }
  if (n) gFieldCount = n;
}

// Returns an index from 0, so field F03 is 2; 0 is also the answer when no field matches. Country
// 0 accepts every field.
int32_t vwNearestFieldCenter(const WorldVector* point, int32_t country) {
  int32_t best = 0;
  double bestDistance = -1;
  char name[24];
  for (int32_t f = 0; f < gFieldCount; f++) {
    snprintf(name, sizeof name, "F%02dC000", f + 1);
    SceneNode* c = obFindNode(name);
    if (!c || (country && arGetObjectCountry(c) != country)) continue;
    double dx = (double)c->position.x - point->x, dy = (double)c->position.y - point->y,
           dz = (double)c->position.z - point->z;
    // Distances are compared as whole numbers, so 100.7 and 100.2 tie and the lower field number
    // wins.
    double d = std::trunc(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = f;
  }
  return best;
}
