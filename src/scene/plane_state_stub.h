// Stand-in for the plane visual state until it is built: the state bits are
// kept in the record, no model parts are shown or hidden. The plane visual
// state replaces this file.
#pragma once
#include <cstdint>

struct PlaneRecord;

// Switches the bits (masked to 0x1FFFFF) of the record's visualState on (1)
// or off (0); a null record does nothing.
void plSetPlaneState(PlaneRecord* record, uint32_t bits, int on);
// 1 when the aircraft's model has bay doors; 1 for a record without a model.
int plHasBayDoors(const PlaneRecord* record);
