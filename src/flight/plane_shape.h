// The aircraft's model in the world: placing and moving it with its shadow,
// interior and '@' node, its draw hook (propeller animation, sinking), the
// stores shown, the eye and gun points read from the model, and the label
// settings.
#pragma once
#include "scene/model.h"

#include <cstdint>

struct PlaneRecord;

// Keeps lastPosition; places shape, shadow (on the ground below), interior
// and '@' node; hides the interior and its part 160; a remote copy's shape
// is filed in the spatial grid; shape and shadow are registered for drawing
// and the draw hook is installed. Nothing without a model.
void plPlaceShape(const WorldVector* position, PlaneRecord* record);
void plSetShapePosition(PlaneRecord* record, const WorldVector* position);
// Stores angles16, orients shape, interior and '@' node and re-projects the shadow.
void plSetShapeAngles(PlaneRecord* record, const AngleTriple* angles);
// From the flight's feet (x, y, altitude) and radians (pitch, roll, heading).
void plSetShapeFromFlight(PlaneRecord* record, const double feet[3], const double radians[3]);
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

// Model points (world units, in the model's frame). plEyePoint: part 151 of
// the innermost node (zero when none), 0. plGunPoint: part 178, 0 or 1 with
// a zero point when missing. plCockpitEyePoint: part 159 of the model's first
// '!' node, 0 or 1 when missing.
int plEyePoint(SceneNode* node, int32_t out[3]);
int plGunPoint(SceneNode* node, int32_t out[3]);
int plCockpitEyePoint(SceneNode* node, int32_t out[3]);

enum { PL_ICONS_OFF, PL_ICONS_DEFAULT, PL_ICONS_RANGE, PL_ICONS_TYPE, PL_ICONS_NAMES };
extern int32_t gIconMode;
extern int32_t gAircraftDebris;
void plCycleIconMode();
void plToggleDebris();
