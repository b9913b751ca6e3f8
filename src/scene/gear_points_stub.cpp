#include "scene/gear_points_stub.h"

#include <cmath>
#include <cstring>

#include "flight/plane_record.h"

// Feet (body frame: x left, y forward, z up) to model world units.
static void put(int32_t* out, double x, double y, double z) {
  out[0] = (int32_t)lround(-x * 120);
  out[1] = (int32_t)lround(z * 120);
  out[2] = (int32_t)lround(y * 120);
}

void plGearContactPoints(const PlaneRecord* p, int32_t out[40]) {
  memset(out, 0, 40 * sizeof *out);
  if (!p) return;
  bool airship = p->planeKind == 3;
  double span = airship ? 80.0 : 1.75 * cbrt(p->Wieght > 100 ? p->Wieght : 100);
  double length = airship ? 500.0 : 0.9 * span;
  double radius = p->IsJet ? 1.0 : p->PropDiameter / 2;
  // The wheels hang low enough for the propellers to clear the ground.
  double wheel = -0.12 * span;
  for (int i = 0; i < p->engineCount && i < kMaxEngines; i++)
    wheel = std::fmin(wheel, p->EngPoints[i][2] - radius - 1.5);
  double mainY = p->NoseWheel ? -1.5 : 2.0;
  if (p->NoseWheel)
    put(out, 0, 0.3 * length, wheel);
  else  // a tail wheel, high enough for the tail-down stance
    put(out, 0, -0.4 * length, wheel + (mainY + 0.4 * length) * 0.2);
  double track = airship ? 10.0 : 0.13 * span;
  put(out + 3, track, mainY, wheel);
  put(out + 6, -track, mainY, wheel);
  double height = airship ? 40.0 : 0.08 * span;
  put(out + 9, 0, 0.5 * length, 0);
  put(out + 12, 0, -0.5 * length, 0);
  put(out + 15, span / 2, 0, airship ? 0 : 0.02 * span);
  put(out + 18, -span / 2, 0, airship ? 0 : 0.02 * span);
  put(out + 21, 0, 0, height);
  put(out + 24, 0, 0, airship ? wheel + 2 : -0.06 * span);
  out[27] = (int32_t)lround(radius * 120);
  for (int i = 0; i < p->engineCount && i < kMaxEngines; i++)
    put(out + 28 + 3 * i, p->EngPoints[i][0], p->EngPoints[i][1], p->EngPoints[i][2]);
}
