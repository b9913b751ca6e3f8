// The enabled-planes table the arena's answer fills; the Plane page shows
// switched-off aircraft in another colour.
#include "ui/selector.h"

namespace {
// Kept inverted, so that a table never written enables every type.
int32_t gPlaneDisabled[FE_PLANE_TYPES];
}  // namespace

void feSetPlaneEnabled(int32_t index, int32_t flag) {
  if (index >= 0 && index < FE_PLANE_TYPES) gPlaneDisabled[index] = flag == 0;
}

int feIsPlaneEnabled(int32_t index) { return index < 0 || index >= FE_PLANE_TYPES || !gPlaneDisabled[index]; }
