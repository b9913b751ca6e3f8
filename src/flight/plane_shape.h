// The aircraft's model in the world: placing and moving it with its shadow,
// interior and '@' node, its draw hook (propeller animation, sinking), the
// stores shown, the eye and gun points read from the model, and the label
// settings.
#pragma once
#include "flight/plane_state.h"
#include "scene/model.h"

#include <cstdint>

struct PlaneRecord;

// Keeps lastPosition; places shape, shadow (on the ground below), interior
// and '@' node; hides the interior and its part 160; a remote copy's shape
// is filed in the spatial grid; shape and shadow are registered for drawing
// and the draw hook is installed. Nothing without a model.
void plPlaceShape(const WorldVector* position, PlaneRecord* record);
// (Moving and turning it: plSetShapePosition, plSetShapeAngles and
// plSetShapeFromFlight in plane_state.h.)
void plHideShape(PlaneRecord* record);
void plShowInterior(PlaneRecord* record);
void plHideInterior(PlaneRecord* record);
void plShowInteriorPart(PlaneRecord* record);
// Once: hides the shadow and starts sinking.
void plStartSinking(PlaneRecord* record);
// Lowers every node of the aircraft by 120 units a second of this frame and
// clips the innermost node at sea level.
void plSinkShape(PlaneRecord* record);
// The record whose draw hook the node carries, or null.
PlaneRecord* plNodeOwner(const SceneNode* node);
// Gives the record's hook back (the model is being released).
void plFreeShapeHook(PlaneRecord* record);

// Stores: counts[6] stores (up to 4), counts[2] bay loads (2), counts[8]
// the 167/168 pair (2); the state bits follow and the first parts show.
void plShowStores(PlaneRecord* record, const int32_t counts[9]);

enum { PL_ICONS_OFF, PL_ICONS_DEFAULT, PL_ICONS_RANGE, PL_ICONS_TYPE, PL_ICONS_NAMES };
extern int32_t gIconMode;
extern int32_t gAircraftDebris;
void plCycleIconMode();
void plToggleDebris();

// The smoke trail's puff interval of the own aircraft, and the player whose
// aircraft is marked ("XXXXXX" marks nobody): kept for the aircraft's draw
// hook, which shows both.
void plSetSmokeInterval(int32_t interval);
int32_t plSmokeInterval();
void plSetMarkedPlayer(const char* handle);
uint32_t plMarkedPlayer();  // 0 for nobody
