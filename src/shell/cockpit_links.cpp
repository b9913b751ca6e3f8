// What the cockpit reads of the floors above it: the main view's port, the
// own aircraft's attitude and velocity, the gauge values and the frame clock.
#include "core/clock.h"
#include "flight/gauges.h"
#include "flight/plane_record.h"
#include "render/cockpit.h"
#include "scene/scene.h"
#include "shell/session.h"

namespace {

void planeAngles(int32_t* roll, int32_t* pitch) {
  *roll = gOwnPlane.angles16[0];
  *pitch = gOwnPlane.angles16[1];
}

// The velocity in the aircraft's own frame is not published by the flight
// model yet: the landing view looks along the nose until it is.
void planeVelocity(int32_t world[3], int32_t body[3]) {
  for (int k = 0; k < 3; k++) world[k] = gOwnPlane.worldVelocity[k], body[k] = 0;
}

int32_t ticks50() { return gClock.ticks50; }

}  // namespace

void ssLinkCockpit() {
  CkLinks links{};
  links.viewport = vwGetViewport;
  links.planeAngles = planeAngles;
  links.planeVelocity = planeVelocity;
  links.ticks50 = ticks50;
  ckSetLinks(&links);
  ckSetGaugeTable(GaugeValues);
}
