// The plane visual state: the aircraft record made visible, its state bits
// shown on the model's parts and its model bound to the world. It lives
// beside the flight model, which drives it, and reads the plane directory.
// Placing, the draw hook (labels, propeller animation) and the damage
// effects come with their callers.
#pragma once
#include <cstdint>

struct PlaneRecord;
struct WorldVector;
struct AngleTriple;

// Switches the bits (masked to 0x1FFFFF) of the record's visualState on (1)
// or off (0) and shows them on the model's parts: engine k's still
// propeller (bit 1 << k; clearing it is refused while the engine is
// destroyed), gear legs (0x10, not for airships; a destroyed leg stays
// hidden), bay load (0x20), stores (0x40), bay doors (0x100; refused on a
// model without them), 0x400, the parachute's canopies (0x1000, 0x2000),
// the smoke points' exchange (0x100000). A null record prints a line.
void plSetPlaneState(PlaneRecord* record, uint32_t bits, int on);
// 1 when the aircraft's model has bay doors; 1 for a record without a model.
int plHasBayDoors(const PlaneRecord* record);
// 1 when damage part id (101..132) is destroyed.
int plPartDamaged(const PlaneRecord* record, int32_t part);
// Every part to its default: masks and state 0, gear, load and stores
// hidden, propellers animated, bay doors closed, damage parts shown.
void plResetParts(PlaneRecord* record);
// A new destroyed-part mask: newly destroyed parts hidden (a part that
// comes back shows only after plResetParts), dead engines' propellers still,
// broken legs hidden.
void plApplyDamageBits(PlaneRecord* record, uint32_t mask, int quiet);
// Binds the model of the plane type (the member named like the directory
// entry's shape, from the scene's archives; "F4U" when there is none) to the
// record: debrisObjects holds the instance (linked into the world) and shape
// its node of that name, both as scene handles; the shadow ("~"), interior
// ("+") and "@" nodes are found, the model's ground geometry read (contact
// points, engine, store and smoke points; parts 173..176 relabelled as gear
// legs) and every part put to its default. A model bound before is
// released first. 0, or -1 for a type not in the directory or when no model
// loads.
int plAttachShape(int32_t planeType, PlaneRecord* record);
// Releases the record's model; planeType -1.
void plDetachShape(PlaneRecord* record);

// Moves the record's model (shape, interior and '@' node; the shadow on the
// ground under the point), keeping the shape's position before the move in
// lastPosition. A record without a model is ignored.
void plSetShapePosition(PlaneRecord* record, const WorldVector* position);
void plSetShapeAngles(PlaneRecord* record, const AngleTriple* angles);
// Moves and turns the model to a flight-model position (feet: x east, y
// north, z up) and attitude (radians: pitch, roll, heading); a sinking
// aircraft keeps its position and only turns.
void plSetShapeFromFlight(PlaneRecord* record, const double position[3], const double attitude[3]);
// The record's scene node, or null without a model.
void* plShapeObject(const PlaneRecord* record);
// Eye points of a model in its own frame (world units): part 151's first
// vertex (zero without it; always 0), the pilot's eye (part 159) and the
// bombsight's eye (part 178), each 0 when found and 1 when missing.
int plEyePoint(void* object, int32_t out[3]);
int plCockpitEyePoint(void* object, int32_t out[3]);
int plGunPoint(void* object, int32_t out[3]);

enum { PL_SQUAD_SIZE = 36 };
// The squad highlight list: player ids shown highlighted on the labels.
extern int32_t gSquadHighlight[PL_SQUAD_SIZE];
// Entry index = id; index 0 first clears the whole list. An index outside
// 0..35 is refused with a console line.
void plSetSquadHighlight(int32_t index, int32_t playerId);
