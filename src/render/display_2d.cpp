/*
 * Holds the display table by value, so the caller's own need not outlive the call.
 */
#include "render/display_2d.h"

namespace {
RnDisplay2D gTable;
bool gSet;
}  // namespace

void rnSetDisplay2D(const RnDisplay2D* table) {
  gSet = table != nullptr;
  gTable = table ? *table : RnDisplay2D{};
}

const RnDisplay2D* rnDisplay2D() { return gSet ? &gTable : nullptr; }
