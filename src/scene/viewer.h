// The tower and observer viewer: an invisible node (BASEVEW, a TRACKER
// instance) standing at a field tower's or a headquarters' eye point while
// the player is not flying, and the eye-point helpers that read a position
// and a direction from part 151 of a node.
#pragma once
#include "scene/model.h"

#include <cstdint>

enum { VW_EYE_PART = 151, VW_TOWER_HQ = 1 };

extern SceneNode* gObserverNode;
extern SceneModel* gTrackerObject;
extern SceneNode* gTowerObject;
extern WorldVector gEyePos;  // the player's eye in feet: (-x, z, y) / 120
extern int32_t gObserverCamera;
extern int32_t gMapShown;
extern int32_t gFieldCount;  // fields 1..n of the loaded world

// Loads TRACKER as BASEVEW: 1, or 0 when TRACKER is missing (the viewer is
// then off: every tower call does nothing).
int vwInitViewer();
void vwFreeViewer();
// Another TRACKER named name: its first node, or null.
SceneNode* vwNewTracker(const char* name, SceneModel** instance);
// 0, or -1 when the view point does not exist.
int vwPlaceTowerView(int32_t kind, int32_t number);
int vwGetTowerChoice(int32_t* kind, int32_t* number);
int vwSetTowerOffset(const WorldVector* offset, const AngleTriple* angles);
int vwUpdateTowerView();
// vwParkPlayerAtViewer, which moves the player's aircraft to the observer, is
// the flight's (flight/flight.h).

// Position and angles of a polygon's first two vertices in the world (0),
// or -1 for a null polygon; the local form stays in the node's frame.
int vwViewPointFromPart(SceneNode* node, ModelPolygon* polygon, WorldVector* position, AngleTriple* angles);
int vwLocalViewPointFromPart(SceneNode* node, ModelPolygon* polygon, WorldVector* position, AngleTriple* angles);
int vwNodeViewPoint(SceneNode* node, WorldVector* position, AngleTriple* angles);
int vwNamedViewPoint(const char* name, WorldVector* position, AngleTriple* angles);
void obScaleVertices(SceneNode* node, double factor);
// gFieldCount = the largest n (1..99) with a spawn point "F%02dE000" for every
// field 1..n; unchanged when field 1 has none.
void vwCountFields();
// The field index (0..gFieldCount-1) whose centre "F%02dC000" is nearest to
// the point, among the country's fields (all for country 0); 0 when none.
int32_t vwNearestFieldCenter(const WorldVector* point, int32_t country);
