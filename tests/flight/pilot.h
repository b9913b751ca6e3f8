// A pilot for the end-to-end flights: reads the flight record each frame and
// works the controls through an input device the test gives it (keys or a
// stick). One flight: parked on the runway, run up, take off, climb to
// 1,000 ft, turn back, land and brake to a stop.
#pragma once
#include <cmath>
#include <functional>
#include <string>

#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/plane_record.h"

struct PilotDemand {
  double pitch = 0;      // degrees, nose up
  double roll = 0;       // degrees, right wing down
  double heading = 0;    // degrees: the rudder keeps it on the ground
  int32_t throttle = 0;  // 0..1000
  bool brakes = false;
  bool gearDown = true;
  int32_t flaps = 0;
  bool engineOn = true;
};

enum class Phase { Parked, RunUp, Roll, Climb, Turn, Back, Approach, Rollout, Stopped };

inline const char* phaseName(Phase p) {
  static const char* const names[] = {"parked", "run up", "take-off roll", "climb", "turn",
                                      "back", "approach", "roll-out", "stopped"};
  return names[(int)p];
}

struct FlightRecordView {
  double altitude, ias, climbFpm, pitch, roll, heading;
  bool ground;
};

inline FlightRecordView viewRecord() {
  const PlaneRecord& p = gOwnPlane;
  const double deg = 180 / 3.14159265358979;
  FlightRecordView v;
  v.altitude = p.position[2];
  v.ias = gFmStep.airspeedMphExact * gFmStep.densityRoot;
  v.climbFpm = p.velocity[2] * 60;
  v.pitch = p.attitude[0] * deg;
  v.roll = std::remainder(p.attitude[1], 2 * 3.14159265358979) * deg;
  double h = std::fmod(p.attitude[2] * deg, 360.0);
  v.heading = h < 0 ? h + 360 : h;
  v.ground = gFmStep.groundContact != 0;
  return v;
}

// The angle from a to b, -180..180 degrees.
inline double turnTo(double a, double b) { return std::remainder(b - a, 360.0); }

// Pitch, roll and heading rates (degrees a second) from frame to frame.
struct PilotRates {
  double pitch = 0, roll = 0, heading = 0;
};
struct RateMeter {
  FlightRecordView last{};
  bool primed = false;
  PilotRates update(const FlightRecordView& v, double seconds = 0.04) {
    PilotRates r;
    if (primed) {
      r.pitch = (v.pitch - last.pitch) / seconds;
      r.roll = turnTo(last.roll, v.roll) / seconds;
      r.heading = turnTo(last.heading, v.heading) / seconds;
    }
    last = v;
    primed = true;
    return r;
  }
};

// The pitch that gives a climb rate (ft/min), from the present pitch.
inline double pitchForClimb(const FlightRecordView& v, double climbFpm, double lo = -6, double hi = 12) {
  double p = v.pitch + (climbFpm - v.climbFpm) * 0.004;
  return std::fmax(lo, std::fmin(hi, p));
}
