// The control holds of an AI pilot: targets that the maneuvers set and that
// turn into stick, throttle and rate inputs of the plane model inside its
// own physics step (the model calls the hook at phases 4, 3 and 2 of every
// sub-step).
#pragma once
#include <cstdint>

#include "ai/drone_types.h"
#include "ai/plane_model.h"

constexpr float kHoldAuthority = 0.1f;

struct ControlHold {
  int32_t active = 0;
  float target = 0;
  float tolerance = 0.0174533f;
  float gain = 0.1f;
  float spare = 0;
  int32_t reached = 0;
};

class ControlHolds {
 public:
  ControlHolds() { Configure(100); }
  // The built-in gains; the gain multiplier is skill / 100.
  void Configure(int skill);
  // Gains of a drone type.
  void SetGains(const DroneTypeRow& type);
  // Clears the active and reached words of every hold and the flag words.
  void ClearHolds();
  // The coordinated-turn aiming step of the combat maneuvers.
  void AimHold(PlaneModel* model, float pitchError, float yawError, float largestBank);
  void RateAimHold(PlaneModel* model, float pitchRate, float turnRate, float gain, float tolerance, float largestBank);
  // Applies the active holds of a phase (2, 3 or 4) to the model.
  void ControlStep(PlaneModel* model, int phase);
  // Installs the holds as the model's step hook, or removes them.
  void Attach(PlaneModel* model) { model->SetStepHook(Hook, kControlHookMask, this); }
  static void Detach(PlaneModel* model) { model->SetStepHook(nullptr, 0, nullptr); }
  static void Hook(int phase, int subStep, PlaneModel* model, void* user);

  ControlHold rollHold, rollSlew, rollRateHold, rollRateSet;
  float rollRateGain = 3;
  ControlHold pitchRateHold, pitchRateSet, pitchHold, pitchSlew;
  ControlHold yawRateHold, yawRateSet, yawHold, speedHold;
  float gainMultiplier = 1;
  // The share of the angle, error and load laws' output that reaches the sticks:
  // at their full size the drone's surfaces swing end to end every 40 ms
  // sub-step (the loops ring), at a tenth they settle.
  float authority = kHoldAuthority;
  ControlHold loadHold, forwardSpeedSet;
  int32_t spareFlag = 0, zeroRollRate = 0, zeroPitchRate = 0, zeroYawRate = 0;

  float maxRollRate = 0.7853981f, minRollRate = 0;
  float bankLimit = 0.8f;
  float averageAcceleration = 0;  // ft/s^2, kept by the pilot's update
  GainSet pitchGains, yawGains, rollGains, loadGains;

 private:
  void phaseControls(PlaneModel* model);
  void phaseRates(PlaneModel* model);
  void phaseLimits(PlaneModel* model);
};

// The separate laws (what ControlStep applies): the rate law of a rate hold
// and the laws of the angle, error, load and speed holds; each returns the
// control increment.
float aiRateLaw(ControlHold* hold, float rate);
float aiDampedAngleLaw(ControlHold* hold, const GainSet& g, float multiplier, float speed, float roll, float rollRate);
float aiErrorLaw(ControlHold* hold, const GainSet& g, float multiplier, float speed, float rate);
float aiLoadLaw(ControlHold* hold, const GainSet& g, float speed, float load, float loadRate);
float aiSpeedLaw(ControlHold* hold, float speed, float averageAcceleration);
