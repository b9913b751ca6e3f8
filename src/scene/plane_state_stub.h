// Stand-in for the plane visual state until it is built: the state bits are
// kept in the record, no model parts are shown or hidden; a model is bound to
// a record and released, without placing, hooks or effects. The plane visual
// state replaces this file.
#pragma once
#include <cstdint>

struct PlaneRecord;

// Switches the bits (masked to 0x1FFFFF) of the record's visualState on (1)
// or off (0); a null record does nothing.
void plSetPlaneState(PlaneRecord* record, uint32_t bits, int on);
// 1 when the aircraft's model has bay doors; 1 for a record without a model.
int plHasBayDoors(const PlaneRecord* record);
// Binds the model of the plane type (the member named like the directory
// entry's shape, from the scene's archives; "F4U" when there is none) to the
// record: debrisObjects holds the instance (linked into the world) and shape
// its node of that name, both as scene handles. A model bound before is
// released first. 0, or -1 for a type not in the directory or when no model
// loads.
int plAttachShape(int32_t planeType, PlaneRecord* record);
// Releases the record's model; planeType -1.
void plDetachShape(PlaneRecord* record);
