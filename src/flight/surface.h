// The ground under the aircraft, as the flight model sees it: the scene's
// surface query, or a flat test world (a level plain of one height and
// surface kind) for the flight laboratory and the tests, which have no
// terrain loaded.
#pragma once
#include <cstdint>

// Surface kinds the flight code tells apart (the friction of every kind is
// in contact.cpp).
constexpr int32_t kSurfaceWater = 2;
constexpr int32_t kSurfaceRunway = 3;
constexpr int32_t kSurfaceCarrierDeck = 179;
constexpr int32_t kSurfaceCarrierWires = 180;  // the part of the deck where the arrester wires lie

// The surface under a flight-model position: its kind, and its height in
// feet in *height. Without terrain (and outside the flat world) the ground
// is sea level.
int32_t fmSurfaceUnder(const double position[3], double* height);
// Replaces the scene's ground by a flat world of that height (feet) and
// surface kind while on is non-zero.
void fmSetFlatWorld(int on, double height, int32_t kind);
