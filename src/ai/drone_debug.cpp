// The drone pilot's debug drawing over the main view: in slew mode where it
// stands and how its controls lie; otherwise its attitude, and in a fight or
// in formation boxes round its target and the point it works on.
#include "ai/ai_debug.h"
#include "ai/drone_pilot.h"
#include "flight/coords.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "render/render_port.h"
#include "scene/model.h"

namespace {

// A point in feet as world units.
WorldVector world(const Attitude3& feet) {
  const double f[3] = {feet.x, feet.y, feet.z};
  int32_t w[3];
  fmFeetToWorld(f, w);
  return WorldVector{w[0], w[1], w[2]};
}

}  // namespace

void DronePilot::DrawDebug() {
  const AiDebugMetrics& m = aiDebugMetrics();
  if (!m.port || !visual || !flight) return;
  aiDebugCross();
  if (model->slew) {
    const int32_t x = -m.port->width / 2 + 12, top = m.port->height / 2;
    aiDebugText(x, top - 40, "%s %s Slew Mode", Name(), TypeName());
    aiDebugText(x, top - 50, "x: %5.1f y: %5.1f  z: %5.1f", flight->position[0], flight->position[1],
                flight->position[2]);
    aiDebugText(x, top - 60, "pitch: %5.1f roll: %5.1f yaw: %5.1f", flight->attitude[0], flight->attitude[1],
                flight->attitude[2]);
    aiDebugText(x, top - 70, "%2.3f %2.3f %2.3f  %1.3f", model->GetElevator(), model->GetAileron(),
                model->GetRudder(), model->GetThrottle());
    return;
  }
  aiDebugPitchLadder(visual->angles16[1], visual->angles16[0]);
  if (mode != kModeEngage && mode != kModeFormation) return;
  AiPilot* target = aiFindAiPilot(current->targetId);
  if (!target || (target->Kind() != kAiDronePilot && !target->IsPlayer())) return;
  Attitude3 at;
  Point3 attitude;
  target->GetPositionAttitude(&at, &attitude);
  aiDebugBox(world(at), m.colour1);
  const TargetGeometry& g = current->geometry;
  const Attitude3* marker = nullptr;
  if (mode == kModeFormation) {
    marker = &g.formationPoint;
  } else if (g.range >= gun.minDistance && g.range <= gun.range) {
    marker = &g.leadPoint;
  } else if (fight.debugMarker == 0) {
    marker = &g.pointBehind;
  } else if (fight.debugMarker == 1) {
    marker = &g.pointAhead;
  }
  if (marker) aiDebugBox(world(*marker), m.colour2);
}
