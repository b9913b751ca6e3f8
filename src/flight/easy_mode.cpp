/*
 * Swaps the aircraft's handling constants for simplified ones and computes the angle of attack
 * that holds 1 g along the flight path. fmSetDweebMode overwrites fields of gOwnPlane and later
 * restores them from the type's parameter block. fmEasyAoa stores its results in gFmFlight, so it
 * must run before fmEasyLiftOffset is read.
 */
#include "flight/easy_mode.h"

#include <cmath>
#include <cstring>

#include "flight/aero.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"

// The blend's step: the flight model's 40 ms.
static const int32_t kBlendStepMs = 40, kBlendFullMs = 3000;

int fmSetDweebMode(int on) {
  PlaneRecord& p = gOwnPlane;
  const PlaneParams* block = fmPlaneBlock();
  if (on) {
    p.PitchMoment = 40.0;
    for (int i = 0; i < kMaxEngines; i++) p.PropRpm[i] = 500000.0, p.Vortex[i] = 0.0;
    p.elevatorOffsetRad = 0.0;
  } else if (block) {
    p.PitchMoment = block->PitchMoment;
    for (int i = 0; i < kMaxEngines; i++) p.PropRpm[i] = block->PropRpm[i], p.Vortex[i] = block->Vortex[i];
    p.elevatorOffsetRad = block->ElevatorOffset * 3.14159 / 180;
    // Trims are centred just on the way back to the full model.
    gFmFlight.elevatorTrim = gFmFlight.aileronTrim = gFmFlight.rudderTrim = 0.0;
  }
  svSet(&p.easyModeSwitch, on ? 1 : 0);
  return on;
}

double fmEasyAoa() {
  const PlaneRecord& p = gOwnPlane;
  double k = p.liftSlope + gFmStep.flapLift;
  double q = k * gFmStep.airspeed * gFmStep.airspeed * gFmStep.densityRatio;
  // Lift is q times the angle, so the angle is the needed weight share divided by q. Without
  // airspeed or air q is 0, and the maximum angle avoids the division. The blend updated below
  // needs 75 steps of 40 ms to reach 3000.
  gFmFlight.easyAoa = q > 0 ? cos(p.flightPathAngles[0]) * gFmStep.weight / q : p.maxAoaRad;
  if (gFmFlight.easyAoa > p.maxAoaRad) gFmFlight.easyAoa = p.maxAoaRad;
  gFmFlight.easyLiftOffset = gFmFlight.easyAoa - p.wingAngleRad;
  // Airborne the blend runs up to its full value, on the ground down to 0.
  if (gFmStep.groundContact)
    gFmFlight.easyBlend = gFmFlight.easyBlend > kBlendStepMs ? gFmFlight.easyBlend - kBlendStepMs : 0;
  else
    gFmFlight.easyBlend =
        gFmFlight.easyBlend + kBlendStepMs < kBlendFullMs ? gFmFlight.easyBlend + kBlendStepMs : kBlendFullMs;
  return gFmFlight.easyAoa;
}

double fmEasyLiftOffset() { return gFmFlight.easyLiftOffset; }
