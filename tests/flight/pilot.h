// A pilot for the end-to-end flights: reads the flight record each frame and
// works the controls through an input device the test gives it (keys or a
// stick). One flight: parked on the runway, run up, take off, climb to
// 1,000 ft, turn back, land and brake to a stop.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "core/keys.h"
#include "flight/controls.h"
#include "flight/flight.h"
#include "flight/plane_record.h"
#include "platform/os/pf_joystick.h"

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

// Scan codes of the default key map.
enum : uint32_t {
  kKey0 = 11, kKey1 = 2, kEquals = 13, kMinus = 12, kKeyK = 37, kKeyI = 23, kComma = 51, kKeyM = 50,
  kKeyD = 32, kKeyA = 30, kKeyG = 34, kKeyQ = 16, kSpace = 57, kKeyE = 18,
};


// The pilot's hands on the keyboard: press(scan, down) gives a key event to
// the program as its keyboard would.
struct KeyboardPilot {
  std::function<void(uint32_t scan, bool down)> press;
  void down(uint32_t scan) { press(scan, true); }
  void up(uint32_t scan) { press(scan, false); }
  void tap(uint32_t scan) {
    down(scan);
    up(scan);
  }
  // Keys toward the demand: each tap steps a control (throttle 50, rudder
  // 100, a trim 0.01), a few taps a frame as a player would.
  void operator()(const PilotDemand& d, const FlightRecordView& v) {
    FlightCtrl& c = gFlightCtrl;
    if (d.throttle >= 1000 && c.throttle.value < 1000) tap(kKey0);
    else if (d.throttle <= 0 && c.throttle.value > 0) tap(kKey1);
    else if (c.throttle.value < d.throttle - 25) tap(kEquals);
    else if (c.throttle.value > d.throttle + 25) tap(kMinus);
    PilotRates r = rates_.update(v);
    double limit = gOwnPlane.MaxElevatorTrim;
    // The player's hand on the trim wheel: a proportional part on a slowly
    // moving base that takes out a lasting error.
    if (!v.ground) pitchBase_ = std::fmax(-limit, std::fmin(limit, pitchBase_ + 0.0002 * (d.pitch - v.pitch)));
    double wantTrim = std::fmax(-limit, std::fmin(limit, pitchBase_ + 0.008 * (d.pitch - v.pitch) - 0.01 * r.pitch));
    if (v.ground && v.ias < 60) wantTrim = 0;
    for (int i = 0; i < 4; i++) {
      if (fcGetElevatorTrim() < wantTrim - 0.005) tap(kKeyK);
      else if (fcGetElevatorTrim() > wantTrim + 0.005) tap(kKeyI);
    }
    double alimit = gOwnPlane.MaxAilaronTrim;
    double wantAileron = v.ground ? 0.0 : 0.01 * (d.roll - v.roll) - 0.01 * r.roll;
    wantAileron = std::fmax(-alimit, std::fmin(alimit, wantAileron));
    for (int i = 0; i < 4; i++) {
      if (fcGetAileronTrim() < wantAileron - 0.005) tap(kComma);
      else if (fcGetAileronTrim() > wantAileron + 0.005) tap(kKeyM);
    }
    // Rudder: the heading on the ground, centred in the air.
    double steer = std::fmax(-10, std::fmin(10, turnTo(v.heading, d.heading) * 2 - r.heading));
    int32_t wantRudder = v.ground ? (int32_t)std::lround(steer) * 100 : 0;
    if (gFlightInput.keyboardRudder < wantRudder) tap(kKeyD);
    else if (gFlightInput.keyboardRudder > wantRudder) tap(kKeyA);
    if (d.engineOn != (gFlightCtrl.engineRunning[0].value != 0)) tap(kKeyE);
    if (d.gearDown != (gOwnPlane.gearDown.value != 0)) tap(kKeyG);
    if (gOwnPlane.flaps.value < d.flaps) tap(kKeyQ);
    if (d.brakes != (kbIsDown(kSpace) != 0)) d.brakes ? down(kSpace) : up(kSpace);
  }
  RateMeter rates_;
  double pitchBase_ = 0;
};

// The pilot's hand on a virtual joystick (device index), the keys for the
// rest.
struct StickPilot : KeyboardPilot {
  int device_ = -1;
  // The stick toward the demand; the keys for what a stick has no axis for
  // (engine, gear, brakes).
  void operator()(const PilotDemand& d, const FlightRecordView& v) {
    PilotRates r = rates_.update(v);
    auto clamp = [](double x) { return std::fmax(-1000.0, std::fmin(1000.0, x)); };
    if (!v.ground) pitchBase_ = clamp(pitchBase_ + 0.2 * (d.pitch - v.pitch));
    double elevator = v.ground && v.ias < 60 ? 0 : clamp(pitchBase_ + 8 * (d.pitch - v.pitch) - 10 * r.pitch);
    double roll = v.ground ? 0 : clamp(10 * (d.roll - v.roll) - 10 * r.roll);  // right stick for right roll
    double rudder = v.ground ? clamp(200 * turnTo(v.heading, d.heading) - 100 * r.heading) : 0;
    auto centred = [](double value) { return (int32_t)std::lround(32767 + value * 32768 / 1000); };
    pfJoySetVirtualAxis(device_, 0, centred(roll));
    pfJoySetVirtualAxis(device_, 1, centred(elevator));
    pfJoySetVirtualAxis(device_, 2, (int32_t)std::lround(65535 - d.throttle * 65.535));
    pfJoySetVirtualAxis(device_, 3, centred(rudder));
    if (d.engineOn != (gFlightCtrl.engineRunning[0].value != 0)) tap(kKeyE);
    if (d.gearDown != (gOwnPlane.gearDown.value != 0)) tap(kKeyG);
    if (gOwnPlane.flaps.value < d.flaps) tap(kKeyQ);
    if (d.brakes != (kbIsDown(kSpace) != 0)) d.brakes ? down(kSpace) : up(kSpace);
  }
};

// The flight, a frame of 40 ms at a time, with the pilot's device given.
struct Mission {
  Phase phase = Phase::Parked;
  double startHeading = 0, startX = 0, startY = 0;
  double maxAltitude = 0;
  int32_t phaseFrames = 0;
  int32_t frame = 0;
  std::string log;  // the stages reached, for a failure's message
};

template <typename Fly>
void flyMission(Fly&& pilot, Mission* m, const std::function<void(int32_t)>& frame) {
  FlightRecordView v = viewRecord();
  m->startHeading = v.heading;
  m->startX = gOwnPlane.position[0];
  m->startY = gOwnPlane.position[1];
  // Parked: on the ground, stopped, gear down.
  EXPECT_TRUE(v.ground);
  EXPECT_LT(v.ias, 1.0);
  EXPECT_EQ(gOwnPlane.gearDown.value, 1);
  EXPECT_LT(v.altitude, 20.0);
  for (int32_t n = 0; n < 25 * 60 * 8 && m->phase != Phase::Stopped; n++) {
    v = viewRecord();
    m->maxAltitude = std::fmax(m->maxAltitude, v.altitude);
    m->phaseFrames++;
    PilotDemand d;
    d.heading = m->startHeading;
    Phase next = m->phase;
    switch (m->phase) {
      case Phase::Parked:
        next = Phase::RunUp;
        break;
      case Phase::RunUp:
        // Run up against the brakes at part power, stick held back: full power
        // on the brakes would stand a tail-dragger on its nose.
        d.throttle = m->phaseFrames > 25 ? 600 : 0;
        d.brakes = true;
        d.pitch = 30;
        if (m->phaseFrames > 75) {
          EXPECT_GT(gFmStep.enginePercent[0], 50) << "engine run up";
          EXPECT_LT(v.ias, 20.0) << "held by the brakes";
          next = Phase::Roll;
        }
        break;
      case Phase::Roll:
        d.throttle = 1000;
        d.pitch = v.ias > 90 ? 10 : v.pitch;
        if (!v.ground && v.altitude > 30) {
          EXPECT_GT(v.ias, 70.0);
          EXPECT_LT(std::fabs(turnTo(v.heading, m->startHeading)), 10.0) << "kept on the runway's heading";
          next = Phase::Climb;
        }
        ASSERT_LT(m->phaseFrames, 25 * 60) << "no lift-off within a minute: ias " << v.ias << " altitude " << v.altitude
                                           << " pitch " << v.pitch << (v.ground ? " on the ground" : "");
        break;
      case Phase::Climb:
        d.throttle = 1000;
        d.pitch = pitchForClimb(v, 1500);
        d.gearDown = v.altitude < 200;
        if (v.altitude >= 1000) {
          EXPECT_EQ(gOwnPlane.gearDown.value, 0);
          EXPECT_GT(v.climbFpm, 0.0);
          next = Phase::Turn;
        }
        ASSERT_LT(m->phaseFrames, 25 * 180) << "no 1,000 ft within three minutes";
        break;
      case Phase::Turn: {
        d.throttle = 700;
        d.pitch = pitchForClimb(v, std::fmax(-500, std::fmin(500, (1000 - v.altitude) * 3)));
        double left = turnTo(v.heading, std::fmod(m->startHeading + 180, 360.0));
        d.roll = std::fmax(-30, std::fmin(30, left * 1.5));
        d.gearDown = false;
        if (std::fabs(left) < 5 && m->phaseFrames > 100) {
          EXPECT_GT(v.altitude, 700.0);
          EXPECT_LT(v.altitude, 1400.0);
          next = Phase::Back;
        }
        ASSERT_LT(m->phaseFrames, 25 * 180) << "no turn within three minutes";
        break;
      }
      case Phase::Back: {
        // Back along the reciprocal heading, slowing down at 1,000 ft.
        double left = turnTo(v.heading, std::fmod(m->startHeading + 180, 360.0));
        d.roll = std::fmax(-20, std::fmin(20, left * 1.5));
        d.throttle = v.ias > 170 ? 0 : 400;
        d.pitch = pitchForClimb(v, std::fmax(-500, std::fmin(500, (1000 - v.altitude) * 3)));
        d.gearDown = v.ias < 180;
        if (m->phaseFrames > 25 * 20 && v.ias < 180) next = Phase::Approach;
        ASSERT_LT(m->phaseFrames, 25 * 120) << "not slowed within two minutes";
        break;
      }
      case Phase::Approach: {
        double left = turnTo(v.heading, std::fmod(m->startHeading + 180, 360.0));
        d.roll = std::fmax(-10, std::fmin(10, left * 1.5));
        // About 165 mph and 500 ft/min down, flattened near the ground:
        // slower, the trim alone no longer holds the nose up.
        d.throttle = v.altitude > 15 ? (int32_t)std::fmax(0, std::fmin(1000, 300 + (165 - v.ias) * 30)) : 0;
        d.gearDown = true;
        d.pitch = pitchForClimb(v, v.altitude > 80 ? -500 : -150, -6, 10);
        if (v.ground) {
          EXPECT_EQ(gOwnPlane.gearDown.value, 1);
          EXPECT_GT(v.climbFpm, -600.0);
          next = Phase::Rollout;
        }
        ASSERT_LT(m->phaseFrames, 25 * 240) << "no touchdown within four minutes";
        break;
      }
      case Phase::Rollout:
        d.throttle = 0;
        d.brakes = v.ias < 80;
        d.gearDown = true;
        d.pitch = v.pitch;
        d.heading = std::fmod(m->startHeading + 180, 360.0);
        d.engineOn = v.ias > 20;
        if (v.ias < 1 && gFmStep.groundSpeedMphExact < 1) next = Phase::Stopped;
        ASSERT_LT(m->phaseFrames, 25 * 120) << "not stopped within two minutes";
        break;
      case Phase::Stopped:
        break;
    }
    ASSERT_EQ(gOwnPlane.flightEnded.value, 0) << "lost in the " << phaseName(m->phase) << " at " << v.altitude
                                              << " ft, " << v.ias << " mph";
    m->frame++;
    if (next != m->phase) {
      char line[160];
      snprintf(line, sizeof line, "%.1f s %s: %.0f ft %.0f mph climb %.0f pitch %.1f roll %.1f heading %.0f\n",
               m->frame * 0.04, phaseName(next), v.altitude, v.ias, v.climbFpm, v.pitch, v.roll, v.heading);
      m->log += line;
      m->phase = next;
      m->phaseFrames = 0;
    }
    pilot(d, v);
    if (getenv("PILOT_TRACE") && m->frame % 25 == 0)
      fprintf(stderr, "%.0f %s alt %.0f ias %.0f climb %.0f pitch %.1f/%.1f roll %.1f/%.1f trim %.3f ail %.3f thr %d\n",
              m->frame * 0.04, phaseName(m->phase), v.altitude, v.ias, v.climbFpm, v.pitch, d.pitch, v.roll, d.roll,
              fcGetElevatorTrim(), fcGetAileronTrim(), gFlightCtrl.throttle.value);
    frame(40);
  }
  EXPECT_EQ(m->phase, Phase::Stopped) << m->log;
  EXPECT_GE(m->maxAltitude, 1000.0);
}

