// The hands of the play tests' pilot: what a player sees (the nose's
// heading, the speed, the height) and how the player answers with the keys
// and the mouse, as the manual tells it.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "flight/controls.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_input.h"
#include "flight/fm_state.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "play/play_session.h"

namespace manual {

constexpr double kDegrees = 180 / 3.14159265358979;

inline double heading() { return gOwnPlane.attitude[2] * kDegrees; }
inline double pitch() { return gOwnPlane.attitude[0] * kDegrees; }
inline double bank() { return std::remainder(gOwnPlane.attitude[1], 2 * 3.14159265358979) * kDegrees; }
inline double speedMph() { return gFmStep.airspeedMphExact; }
inline double altitudeFeet() { return gOwnPlane.position[2]; }
inline bool onGround() { return gFmStep.groundContact != 0; }
inline double offBy(double a, double b) { return std::remainder(a - b, 360.0); }
// The directory's name of the type flown ("SPIT5").
inline std::string typeName() {
  const PlaneDirEntry& e = gPlaneTypes[gOwnPlane.planeNumber];
  return std::string(e.name, strnlen(e.name, sizeof e.name));
}

// The player's eye on the nose and hand on the rudder keys: a press toward
// the side the nose swings from, early (the swing's rate counts as much as
// the angle), one press a frame at most, the rudder taken off again as the
// swing stops. The key to press now, or 0.
struct RudderHand {
  double lastHeading = 0;
  bool primed = false;
  uint32_t next(double runway) {
    double now = heading();
    double rate = primed ? offBy(now, lastHeading) / 0.04 : 0;  // degrees a second
    lastHeading = now;
    primed = true;
    double steps = -(2 * offBy(now, runway) + rate);
    int32_t want = (int32_t)std::lround(std::fmax(-10.0, std::fmin(10.0, steps))) * 100;
    if (gFlightInput.keyboardRudder < want) return kScanD;
    if (gFlightInput.keyboardRudder > want) return kScanA;
    return 0;
  }
};

}  // namespace manual
