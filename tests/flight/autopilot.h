// A test pilot for flight-laboratory runs: holds a bank angle and level
// flight on the stick, and centres the ball with the rudder when asked.
#pragma once
#include <cmath>

#include "core/statevar.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "lab.h"

// Auto-trim off, trims central; steer() once after every step.
struct Autopilot {
  double bank = 0;
  bool centreBall = false;
  double referenceIas = 150;  // the gains are for this speed; control power grows with V^2
  double pull = 0, roll = 0, yaw = 0;
  LabRow last{};
  bool started = false;

  void engage(double ias) {
    referenceIas = ias;
    gFmFlight.autoTrimMode = kAutoTrimOff;
    gFmFlight.wingLeveller = gFmFlight.ballCentring = 0;
    gFmFlight.elevatorTrim = gFmFlight.rudderTrim = gFmFlight.aileronTrim = 0;
  }
  void steer(const LabRow& row) {
    double rate = started ? (row.roll - last.roll) / 0.04 : 0;
    last = row, started = true;
    double q = referenceIas / fmax(row.ias, 20.0);
    double g = fmin(q * q, 4.0);
    double error = bank - row.roll;
    if (fabs(error) < 5) roll = fmax(-300.0, fmin(300.0, roll + 0.04 * 5 * error * g));
    double right = clamp(g * (25 * error - 6 * rate) + roll);
    double vz = row.climb / 60;
    pull = clamp(pull - 0.04 * 40 * g * vz);
    svSet(&gFlightCtrl.aileron, (int32_t)-right);
    svSet(&gFlightCtrl.elevator, (int32_t)clamp(pull - 15 * g * vz));
    if (centreBall) {
      yaw = clamp(yaw - 0.04 * 1000 * g * row.sideLoad);
      svSet(&gFlightCtrl.rudder, (int32_t)clamp(yaw - 300 * g * row.sideLoad));
    }
  }
  static double clamp(double v) { return fmax(-1000.0, fmin(1000.0, v)); }
};

