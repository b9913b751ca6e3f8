// The hit grid of an aircraft type: which damage part fills each cell of a
// box of 8 layers x 32 rows x 32 columns around the aircraft, as the hit
// tests look it up. Cell (column, row, layer) is byte column + 32 x (row +
// 32 x layer), holding the part number + 1 (0 empty). With R the radius of
// the aircraft's top node, the offset (x, y, z) from its centre, in the
// model's axes, lies in column 16 + 16x/R, row 16 - 16z/R and layer
// 2 + 16y/R.
#pragma once
#include <cstdint>

struct SceneModel;

constexpr int kHitGridColumns = 32, kHitGridRows = 32, kHitGridLayers = 8;
constexpr int kHitGridCells = kHitGridColumns * kHitGridRows * kHitGridLayers;

// Voxelises the damage parts (ids 101 to 132) of the innermost node of the
// detail chain that starts at the model's node named shape: a cell holds the
// part with the most volume inside it. Returns the number of cells filled, or
// -1 when the model has no such node or its radius is not positive.
int mgBuildHitGrid(SceneModel* model, const char* shape, uint8_t grid[kHitGridCells]);
