// The hit grid made from a model's damage parts, on a small aircraft whose
// cells are 100 units (radius 1,600).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "hit_grid.h"
#include "scene/model_support.h"

namespace {

const char* kAircraft =
    "node GRID kind 7 radius 1600\n"
    "  box -100 -100 -1500 100 100 1000 part 119\n"
    "  node GRID kind 7\n"
    "    box -100 -100 -1500 100 100 1000 part 119\n"  // fuselage
    "    box 100 -30 -200 1500 0 200 part 129\n"       // right wing, thinner than a cell
    "    box 1500 -30 -200 1580 0 200 part 114\n"      // its tip
    "    box -10 100 -1500 10 500 -1200 part 111\n"    // fin, 20 units thick
    "    box -2 100 -1100 2 300 -1000 part 112\n"     // a sheet no ray passes through
    "    box -80 -80 1000 80 80 1300 part 101\n"       // engine
    "    box 0 100 0 100 120 100 part 120\n"           // a fifth of a cell...
    "    box 0 120 0 100 200 100 part 121\n"           // ...under four fifths
    "    box -100 -600 -100 100 -300 100 part 130\n"   // below the grid
    "    box 300 -600 300 400 -500 400 part 146\n"     // not a damage part
    "  end\n"
    "end\n";

// The byte of the cell holding the offset (x, y, z), as the hit tests find it.
int cellAt(const std::vector<uint8_t>& grid, double x, double y, double z) {
  int column = (int)(16 + 16 * x / 1600), row = (int)(16 - 16 * z / 1600), layer = (int)(2 + 16 * y / 1600);
  return grid[column + 32 * (row + 32 * layer)];
}

class HitGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    model = convertText(kAircraft, "GRID");
    ASSERT_NE(model, nullptr);
    filled = mgBuildHitGrid(model, "GRID", grid.data());
  }
  void TearDown() override {
    if (model) obFreeObject(model);
  }
  SceneModel* model = nullptr;
  std::vector<uint8_t> grid = std::vector<uint8_t>(kHitGridCells, 0xEE);
  int filled = 0;
};

TEST_F(HitGrid, CellsHoldThePartNumberPlusOne) {
  struct Probe {
    const char* where;
    double x, y, z;
    int byte;
  } probes[] = {
      {"fuselage", 50, 50, -500, 19},
      {"wing root, beside the fuselage", 150, -15, 0, 29},
      {"mid wing", 800, -15, 0, 29},
      {"wing tip", 1540, -15, 0, 14},
      {"no left wing", -800, -15, 0, 0},
      {"above the wing", 800, 50, 0, 0},
      {"fin, right half", 5, 300, -1350, 11},
      {"fin, left half", -5, 300, -1350, 11},
      {"sheet, right half", 1, 200, -1050, 12},
      {"sheet, left half", -1, 200, -1050, 12},
      {"engine", 0, 0, 1150, 1},
      {"ahead of the engine", 0, 0, 1350, 0},
      {"the larger share of a cell", 50, 150, 50, 21},
  };
  for (const Probe& p : probes) EXPECT_EQ(cellAt(grid, p.x, p.y, p.z), p.byte) << p.where;
}

TEST_F(HitGrid, OnlyDamagePartsInsideTheBoxAreFilled) {
  int count = 0;
  for (uint8_t b : grid) {
    EXPECT_LE(b, 32);
    EXPECT_NE(b, 130 - 100);  // under the lowest layer
    count += b != 0;
  }
  EXPECT_EQ(filled, count);
  EXPECT_GT(filled, 0);
}

TEST(HitGridShape, AModelWithoutTheNamedNodeIsRefused) {
  SceneModel* model = convertText(kAircraft, "GRID");
  ASSERT_NE(model, nullptr);
  std::vector<uint8_t> grid(kHitGridCells, 0xEE);
  EXPECT_EQ(mgBuildHitGrid(model, "OTHER", grid.data()), -1);
  EXPECT_EQ(std::count(grid.begin(), grid.end(), 0), kHitGridCells);
  obFreeObject(model);
}

}  // namespace
