// Stand-in for the contact geometry of an aircraft's model until the plane
// models are built: a plain airframe sized from the record's weight, with
// the gear, hull extremes and engines where such an aircraft has them. The
// plane visual module replaces this file.
#pragma once
#include <cstdint>

struct PlaneRecord;

// Fills 40 words in model world units (x to the right, y up, z forward):
// 0..2 the third wheel, 3..5 the left and 6..8 the right main wheel;
// 9..26 the hull's front, rear, left, right, top and bottom vertices;
// 27 the propeller radius of engine 0; 28..39 the centre of each engine
// (0 when the type has fewer).
void plGearContactPoints(const PlaneRecord* record, int32_t out[40]);
