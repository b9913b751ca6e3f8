/*
 * Answers ground queries from the flat world's stored values while it is on, otherwise from the
 * scene.
 */
#include "flight/surface.h"

#include "flight/coords.h"
#include "flight/fm_state.h"
#include "scene/height.h"

void fmSetFlatWorld(int on, double height, int32_t kind) {
  gFmSession.flatWorld = on;
  gFmSession.flatHeight = height;
  gFmSession.flatKind = kind;
}

int32_t fmSurfaceUnder(const double position[3], double* height) {
  if (gFmSession.flatWorld) {
    *height = gFmSession.flatHeight;
    return gFmSession.flatKind;
  }
  int32_t world[3];
  fmFeetToWorld(position, world);
  WorldVector point = {world[0], world[1], world[2]};
  // Must run before gHitState.height is read below; a height of 1200 there becomes 10.0 feet.
  uint16_t kind = obSurfaceHeightEx(&point, nullptr, 0);
  *height = gHitState.height == OB_NO_HEIGHT ? 0.0 : gHitState.height / 120.0;
  return kind;
}
