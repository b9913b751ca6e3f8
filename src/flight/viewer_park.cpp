// The player's aircraft parked where the tower viewer's observer stands.
#include "flight/flight.h"

#include "core/steplog.h"
#include "flight/plane_record.h"
#include "scene/viewer.h"

void vwParkPlayerAtViewer() {
  ssLogStep("vwParkPlayerAtViewer");
  if (!gObserverNode) return;
  PlaneRecord* r = gCurrentPlane;
  const WorldVector& p = gObserverNode->position;
  r->position[0] = -p.x / 120.0, r->position[1] = p.z / 120.0, r->position[2] = p.y / 120.0;
  for (int i = 0; i < 3; i++) r->bodyRates[i] = r->velocity[i] = r->acceleration[i] = 0;
}
