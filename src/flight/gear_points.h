// The contact geometry the flight model reads from an aircraft's model: the
// wheels (the three corners of the ground contact part 157), the hull's
// extremes (the vertices of the model's '!' node), the propeller radius and
// the engine centres (the boxes around the spinning propeller parts).
#pragma once
#include <cstdint>

struct PlaneRecord;

// Fills 40 words in model units (x to the right, y up, z forward), from the
// innermost node of the record's shape and the model's '!' node:
// 0..2 the contact vertex with the middle x (the third wheel), 3..5 the one
// with the least x (left main wheel), 6..8 the greatest x (right main wheel);
// 9..26 the '!' node's vertices with the greatest z, least z, least x,
// greatest x, greatest y and least y, each compared starting from 0 (a
// vertex only wins by lying beyond 0); 27 half the x extent of the parts 137
// and 141 (engine 0's propeller; 0 unless both exist); 28..39 per engine 0..3
// the centre of the box around its parts 137 + k and 141 + k (0 when
// missing). Every word is 0 for a record without a model.
void plGearContactPoints(const PlaneRecord* record, int32_t out[40]);
