/*
 * Turns targets into control inputs inside the model's physics step. A maneuver sets the targets,
 * and Hook passes each phase to ControlStep. The controls phase runs errors through the laws and
 * adds the results to sticks and throttle, the rates phase writes body rates directly, and the
 * limits phase fixes the forward speed. The laws leave reached flags that the rates phase reads,
 * so controls must come first in a sub-step.
 */
#include "ai/control_holds.h"

#include <cmath>

static const float kTwoPi = 6.2831853f;
static const float kRollSlewCap = 0.7853981f;

void ControlHolds::Configure(int skill) {
  pitchGains = {260, 1.0f, 10, 0.6f};
  yawGains = {260, 1.0f, 10, 0.6f};
  rollGains = {260, 1.0f, 10, 2.0f};
  loadGains = {260, 0.1f, 0.2f, 0.05f};
  bankLimit = 0.8f;
  gainMultiplier = skill / 100.0f;
}

void ControlHolds::SetGains(const DroneTypeRow& type) {
  pitchGains = type.pitch;
  yawGains = type.yaw;
  rollGains = type.roll;
  loadGains = type.load;
}

// Targets, gains and tolerances stay as they were; a hold does nothing while its active word is 0.
void ControlHolds::ClearHolds() {
  ControlHold* holds[] = {&rollHold,    &rollSlew,      &rollRateHold, &rollRateSet,     &pitchRateHold,
                          &pitchRateSet, &pitchHold,    &pitchSlew,    &yawRateHold,     &yawRateSet,
                          &yawHold,      &speedHold,    &loadHold,     &forwardSpeedSet};
  for (ControlHold* h : holds) h->active = h->reached = 0;
  spareFlag = zeroRollRate = zeroPitchRate = zeroYawRate = 0;
}

static float limited(float v, float limit) { return v > limit ? limit : v < -limit ? -limit : v; }

static void activate(ControlHold* h, float target, float gain, float tolerance) {
  h->active = 1;
  h->target = target;
  h->gain = gain;
  h->tolerance = tolerance;
}

// Every other hold is dropped first, so a speed or load hold wanted together with the aim must be
// set after this call. Tolerance 0 keeps the laws from marking these holds reached, so the rates
// phase does not stop the rotation.
void ControlHolds::AimHold(PlaneModel* model, float pitchError, float yawError, float largestBank) {
  ClearHolds();
  float v = model->GetSpeed();
  activate(&rollHold, limited(atanf(v * yawError / 32.2f), largestBank), 1, 0);
  activate(&pitchHold, pitchError, 1, 0);
  activate(&yawHold, yawError, 1, 0);
}

void ControlHolds::RateAimHold(PlaneModel* model, float pitchRate, float turnRate, float gain, float tolerance,
                               float largestBank) {
  ClearHolds();
  float v = model->GetSpeed();
  // The bank of a level turn is atan(v * rate / g): 322 ft/s at 0.1 rad/s gives atan(1), about
  // 0.785 rad, before the limit.
  activate(&rollHold, limited(atanf(v * turnRate / 32.2f), largestBank), gain, tolerance);
  activate(&pitchRateHold, pitchRate, gain, tolerance);
  activate(&yawRateHold, turnRate, gain, tolerance);
}

float aiRateLaw(ControlHold* h, float rate) {
  h->reached = 0;
  float error = h->target - rate;
  if (h->tolerance > 0 && fabsf(error) <= h->tolerance) h->reached = 1;
  return h->gain * error / kTwoPi;
}

float aiDampedAngleLaw(ControlHold* h, const GainSet& g, float m, float speed, float roll, float rollRate) {
  h->reached = 0;
  float r = g.vref / (speed + 0.00001f);
  // Control effect falls with the square of speed, so the gains rise to match: vref 260 at 130
  // ft/s makes r 4, and the angle term, scaled by r twice, grows sixteenfold.
  r *= r;
  float error = aiAngleDiff(h->target, roll);
  if (h->tolerance > 0 && fabsf(error) <= h->tolerance) h->reached = 1;
  return m * h->gain * (g.c2 * r) * ((g.c1 * r) * error + (g.c3 * r) * rollRate);
}

// Here the target is itself the remaining error, not an angle to compare with the model's, so it
// must be refreshed as the aim changes.
float aiErrorLaw(ControlHold* h, const GainSet& g, float m, float speed, float rate) {
  h->reached = 0;
  float r = g.vref / (speed + 0.00001f);
  r *= r;
  float t = h->target;
  if (h->tolerance > 0 && fabsf(t) <= h->tolerance) h->reached = 1;
  float b = t <= 3.14158f ? g.c3 * r - t / 3.14158f : g.c3 * r;
  return m * h->gain * (g.c2 * r) * ((g.c1 * r) * t - rate * b);
}

float aiLoadLaw(ControlHold* h, const GainSet& g, float speed, float load, float loadRate) {
  h->reached = 0;
  // Without forward speed the ratio has no meaning, so the stick gets nothing; the test also
  // catches NaN.
  if (!(speed > 0)) return 0;
  float r = g.vref / speed;
  r *= r;
  return (g.c2 * r) * ((g.c1 * r) * (h->target - load) - (g.c3 * r) * loadRate);
}

// Ignores the hold's gain and never marks it reached. Target 300, speed 280 and acceleration 5
// give 0.2 * (2 - 0.5) = 0.3 of throttle change.
float aiSpeedLaw(ControlHold* h, float speed, float averageAcceleration) {
  h->reached = 0;
  return 0.2f * (0.1f * (h->target - speed) - 0.1f * averageAcceleration);
}

void ControlHolds::phaseControls(PlaneModel* model) {
  float v = model->GetSpeed();
  const float m = gainMultiplier * authority;
  // One hold at most drives each axis: an angle hold wins over a rate hold, and on the elevator
  // the load hold comes last.
  if (rollHold.active)
    model->AddAileron(aiDampedAngleLaw(&rollHold, rollGains, m, v, model->GetRoll(), model->GetRollRate()));
  else if (rollRateHold.active)
    model->AddAileron(aiRateLaw(&rollRateHold, model->GetRollRate()));
  if (pitchHold.active)
    model->AddElevator(aiErrorLaw(&pitchHold, pitchGains, m, v, model->GetPitchRate()));
  else if (pitchRateHold.active)
    model->AddElevator(aiRateLaw(&pitchRateHold, model->GetPitchRate()));
  else if (loadHold.active && v > 0)
    model->AddElevator(authority * aiLoadLaw(&loadHold, loadGains, v, model->GetLoadFactor(), model->GetLoadFactorRate()));
  if (yawHold.active)
    model->AddRudder(aiErrorLaw(&yawHold, yawGains, m, v, model->GetYawRate()));
  else if (yawRateHold.active)
    model->AddRudder(aiRateLaw(&yawRateHold, model->GetYawRate()));
  if (speedHold.active) model->AddThrottle(aiSpeedLaw(&speedHold, v, averageAcceleration));
}

void ControlHolds::phaseRates(PlaneModel* model) {
  if (zeroRollRate) {
    model->SetRollRate(0);
  } else if (rollSlew.active) {
    rollSlew.reached = 0;
    float error = aiAngleDiff(model->GetRoll(), rollSlew.target);
    if (fabsf(error) <= rollSlew.tolerance) rollSlew.reached = 1;
    // The cap of 0.785 rad/s applies first and the minimum last, so a minimum above the cap wins.
    float limit = maxRollRate < kRollSlewCap ? maxRollRate : kRollSlewCap;
    if (limit < minRollRate) limit = minRollRate;
    bankLimit = limit;
    // Three times the error, so at the full cap the roll slows down once less than about 0.26 rad
    // remains.
    model->SetRollRate(limited(3 * error, limit));
    model->SetAileron(0);
  } else if (rollRateSet.active) {
    model->SetRollRate(rollRateSet.target);
  }
  if (zeroPitchRate)
    model->SetPitchRate(0);
  else if (pitchSlew.active)
    model->SetPitchRate(aiAngleDiff(model->GetPitch(), pitchSlew.target));
  else if (pitchRateSet.active)
    model->SetPitchRate(pitchRateSet.target);
  if (zeroYawRate)
    model->SetYawRate(0);
  else if (yawRateSet.active)
    model->SetYawRate(yawRateSet.target);
  // Comes after the slews and set rates because a reached hold must override them and stop the
  // rotation on its axis.
  if (rollHold.reached || rollRateHold.reached) model->SetRollRate(0);
  if (pitchHold.reached || pitchRateHold.reached) model->SetPitchRate(0);
  if (yawHold.reached || yawRateHold.reached) model->SetYawRate(0);
}

void ControlHolds::phaseLimits(PlaneModel* model) {
  if (!forwardSpeedSet.active) return;
  Vec3 v;
  model->GetBodyVelocity(&v);
  // Only the forward component is replaced; sideways and vertical motion pass through unchanged.
  v.y = forwardSpeedSet.target;
  model->SetBodyVelocity(v);
}

void ControlHolds::ControlStep(PlaneModel* model, int phase) {
  if (phase == kPhaseControls)
    phaseControls(model);
  else if (phase == kPhaseRates)
    phaseRates(model);
  else if (phase == kPhaseLimits)
    phaseLimits(model);
}

void ControlHolds::Hook(int phase, int, PlaneModel* model, void* user) {
  if (user) ((ControlHolds*)user)->ControlStep(model, phase);
}
