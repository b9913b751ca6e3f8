#include "flight/surface.h"

#include "flight/coords.h"
#include "scene/height.h"

static int gFlatWorld;
static double gFlatHeight;
static int32_t gFlatKind;

void fmSetFlatWorld(int on, double height, int32_t kind) {
  gFlatWorld = on;
  gFlatHeight = height;
  gFlatKind = kind;
}

int32_t fmSurfaceUnder(const double position[3], double* height) {
  if (gFlatWorld) {
    *height = gFlatHeight;
    return gFlatKind;
  }
  int32_t world[3];
  fmFeetToWorld(position, world);
  WorldVector point = {world[0], world[1], world[2]};
  uint16_t kind = obSurfaceHeightEx(&point, nullptr, 0);
  *height = gHitState.height == OB_NO_HEIGHT ? 0.0 : gHitState.height / 120.0;
  return kind;
}
