// The plane visual state: the aircraft record made visible, its state bits
// shown on the model's parts and its model bound to the world. It lives
// beside the flight model, which drives it, and reads the plane directory.
// Until it is built, plane_state_stub.cpp keeps the bits in the record and
// binds and releases models without placing, hooks or effects.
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
