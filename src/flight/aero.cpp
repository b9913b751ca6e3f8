#include "flight/aero.h"

#include <cmath>

#include "devices/sound.h"
#include "flight/easy_mode.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/gauges.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"

double gLeftWingAoa, gRightWingAoa, gLeftWingSpeed, gRightWingSpeed;
double gLeftWingLift, gRightWingLift;
double gTailAoa, gTailSpeed, gFinAoa, gFinSpeed, gSideslip;
double gLift, gDrag, gInducedDrag, gParasiteDrag, gSideForce, gParasiteNoise;
double gPitchMoment, gRollMoment, gYawMoment;
double gPitchAccel, gRollAccel, gYawAccel;
double gFlapPosition, gFlapLift, gFlapDrag, gFlapPitch;

static int gFlapSoundOn;

static const double kPi = 3.14159;
static const double kAccelLimit = 1.5707963705062866;

static bool failed(int bit) { return (gOwnPlane.failedSystems.value >> bit) & 1; }

// Flow components against the body axes: forward, up and side.
struct Flow {
  double speed, forward, up, side;
};

// The flow velocity + windScale x wind + the body-frame addition turned into
// the world.
static Flow flowAt(double windScale, double bx, double by, double bz) {
  const PlaneRecord& p = gOwnPlane;
  double add[3] = {bx, by, bz};
  mxRotate(add, gBodyMatrix);
  double v[3];
  for (int i = 0; i < 3; i++) v[i] = p.velocity[i] + windScale * gWind[i] + add[i];
  Flow f;
  f.speed = sqrt(mxDot(v, v));
  f.forward = mxDot(v, gBodyForward) / 1000;
  f.up = mxDot(v, gBodyUp) / 1000;
  f.side = mxDot(v, gBodySide) / 1000;
  return f;
}

// The stored flow angle: 0 at or below the minimum speed, else the negative
// of the angle of the component against the forward one.
static double flowAngle(double speed, double minimum, double forward, double component) {
  if (speed <= minimum) return 0.0;
  if (fabs(forward) <= 0.1) return -kPi;
  return -atan2(component, forward);
}

double fmBodyAoa() {
  Flow f = flowAt(1.0, 0, 0, 0);
  return flowAngle(f.speed, 3.0, f.forward, f.up);
}

double fmWingLiftFactor(double aoa) {
  double a = fabs(aoa);
  if (a <= gOwnPlane.maxAoaRad) return 1.0;
  double degrees = a * 180 / kPi;
  int d = (int)degrees;
  if (d > 44) return 0.0;
  int curve = gOwnPlane.WingNumber;
  if (curve < 0 || curve >= kWingCurveCount) curve = 0;
  const double* c = gWingCurves[curve];
  return c[d] + (degrees - d) * (c[d + 1] - c[d]);
}

void fmFlapMotion(double* lift, double* drag, double* pitch) {
  PlaneRecord& p = gOwnPlane;
  int maximum = p.flaps.maximum;
  if (maximum > kFlapTableSize - 1) maximum = kFlapTableSize - 1;
  int selected = p.flaps.value;
  if (selected < 0) selected = 0;
  if (selected > maximum) selected = maximum;
  double step = maximum / 4.0 * kStepSeconds;
  if (gFlapPosition > maximum) gFlapPosition = maximum;
  if (gFlapPosition < 0) gFlapPosition = 0;
  if (step > 0 && fabs(gFlapPosition - selected) >= 2 * step) {
    gFlapPosition += gFlapPosition < selected ? step : -step;
    if (!gFlapSoundOn) sdFlapsStart();
    gFlapSoundOn = 1;
    int below = (int)gFlapPosition;
    if (below >= maximum) {
      *lift = p.flapLiftCo[selected], *drag = p.flapDragCo[selected], *pitch = p.flapPitchCo[selected];
      GaugeValues[kGaugeFlapAngle] = p.flapDeg[selected];
      return;
    }
    double f = gFlapPosition - below;
    *lift = p.flapLiftCo[below] + f * (p.flapLiftCo[below + 1] - p.flapLiftCo[below]);
    *drag = p.flapDragCo[below] + f * (p.flapDragCo[below + 1] - p.flapDragCo[below]);
    *pitch = p.flapPitchCo[below] + f * (p.flapPitchCo[below + 1] - p.flapPitchCo[below]);
    GaugeValues[kGaugeFlapAngle] = (int32_t)(p.flapDeg[below] + f * (p.flapDeg[below + 1] - p.flapDeg[below]));
    return;
  }
  *lift = p.flapLiftCo[selected], *drag = p.flapDragCo[selected], *pitch = p.flapPitchCo[selected];
  GaugeValues[kGaugeFlapAngle] = p.flapDeg[selected];
  if (gFlapSoundOn) sdFlapsStop();
  gFlapSoundOn = 0;
}

// Airships: more than half of the gas cells are not on fire (cell i burns
// with failed bit 14 + i).
static bool cellsMostlyIntact() {
  int cells = gOwnPlane.NumGasCells, burning = 0;
  for (int i = 0; i < cells; i++) burning += failed(14 + i);
  return cells - burning > cells / 2.0;
}

// The wing's lift, with the curve factor past the maximum angle of attack.
static double wingLift(double k, double speed, double aoa) {
  return k / 2 * fmWingLiftFactor(aoa) * speed * speed * aoa * gDensityRatio;
}

// Induced and parasite drag of a present wing.
static void wingDrag(double Ki, double Cd, double speed, double aoa, double* induced, double* parasite) {
  const PlaneRecord& p = gOwnPlane;
  double a = fabs(aoa);
  if (a > 1.570795) a = kPi - a;
  double q = speed * speed;
  if (p.airframeClass == 1 && a > p.maxAoaRad)
    *induced = Ki * q * p.maxAoaRad * p.maxAoaRad / 2 * gDensityRatio + (a - p.maxAoaRad) * Ki * q / 2 * gDensityRatio;
  else
    *induced = Ki * q * a * a / 2 * gDensityRatio;
  *parasite = Cd * q / 2 * gDensityRatio;
}

// The propeller's asymmetric moment of one engine for a flow across the disc
// at the speed s; lever is the engine's vertical (pitch) or lateral (yaw)
// coordinate.
static double propAsymmetry(int engine, double s, double lever) {
  const PlaneRecord& p = gOwnPlane;
  double r = 3.0 / 8 * p.PropDiameter;
  double tip = p.PropRpm[engine] / 60 * r * 6.283185308;
  if (tip == 0.0) return 0.0;
  double t = gEngineThrust[engine] - p.ExaustThrust;
  double ahead = 1 - (tip + s) * (tip + s) / (tip * tip), behind = 1 - (tip - s) * (tip - s) / (tip * tip);
  return (lever - r) * ahead * t / 4 + (r + lever) * behind * t / 4;
}

// Rotates the attitude by the body rates over one step.
static void integrateAttitude(PlaneRecord& p) {
  double turn[3] = {p.bodyRates[0] * kStepSeconds, p.bodyRates[1] * kStepSeconds, p.bodyRates[2] * kStepSeconds};
  mxTurnFrame(p.attitude, gBodyMatrix, turn);
}

void fmAerodynamics() {
  PlaneRecord& p = gOwnPlane;
  bool airship = p.planeKind == kKindAirship;
  bool easy = p.easyModeSwitch.value;
  double mph = gAirspeedMph;

  // 1. Flaps.
  if (p.airframeClass == 0)
    fmFlapMotion(&gFlapLift, &gFlapDrag, &gFlapPitch);
  else
    gFlapLift = gFlapDrag = gFlapPitch = 0.0;

  // 2. Coefficients.
  double k = p.liftSlope + gFlapLift;
  double Cd = p.parasiteDragCo + gFlapDrag + p.BombBayDoorDrag * gFlightCtrl.bayDoors.value;
  if (gFlightCtrl.diveBrake.value) Cd += p.SpeedBreakDrag;
  double Ki = p.liftSlope != 0.0 ? p.inducedDragCo * k * k / (p.liftSlope * p.liftSlope) : 0.0;
  if (p.position[2] - gGroundHeight < gWingspan) Ki *= 0.7;

  // 3. Fin flow.
  Flow fin = flowAt(gWindShare, p.bodyRates[2] * p.YawMoment + gSingleVortex, gTotalWash, 0);
  gFinSpeed = fin.speed;
  gFinAoa = flowAngle(fin.speed, 3.0, fin.forward, fin.side);

  // 4. Tail flow.
  gTailSpeed = gTailAoa = 0.0;
  if (mph >= 1.0) {
    Flow tail = flowAt(1.0, 0, gTotalWash, -p.bodyRates[0] * p.PitchMoment);
    gTailSpeed = tail.speed;
    gTailAoa = flowAngle(tail.speed, 1.0, tail.forward, tail.up);
  }

  // 5. Sideslip.
  Flow slip = flowAt(gWindShare, 0, 0, 0);
  gSideslip = flowAngle(slip.speed * slip.speed, 3.0, slip.forward, slip.side);

  // 6. The lift angle: of the body, or in easy mode the commanded one.
  if (easy) {
    double step = p.elevatorCommand - gEasyAoaCommand;
    gEasyAoaCommand += step > 0.15 ? 0.15 : step < -0.15 ? -0.15 : step;
    p.liftAoa = fabs(p.maxAoaRad) * gEasyAoaCommand;
    if (failed(airship ? 30 : 8)) p.liftAoa *= 0.1;
    if (!airship && failed(9)) p.liftAoa = 0.0;
  } else {
    p.liftAoa = fmBodyAoa();
  }

  // 7. Wing flows.
  gLeftWingSpeed = gLeftWingAoa = gRightWingSpeed = gRightWingAoa = 0.0;
  if (mph >= 1.0) {
    Flow left =
        flowAt(1.0, 0, p.bodyRates[2] * p.RollMoment + gLeftWingWash, p.bodyRates[1] * p.RollMoment - gSingleVortex);
    Flow right =
        flowAt(1.0, 0, gRightWingWash - p.bodyRates[2] * p.RollMoment, gSingleVortex - p.bodyRates[1] * p.RollMoment);
    gLeftWingSpeed = left.speed, gRightWingSpeed = right.speed;
    gLeftWingAoa = flowAngle(left.speed, 1.0, left.forward, left.up);
    gRightWingAoa = flowAngle(right.speed, 1.0, right.forward, right.up);
  }

  // 8. Ailerons, dihedral and the wing's incidence.
  if (!airship) {
    if (!failed(12)) gLeftWingAoa += -p.aileronCommand * p.rollForceRad;
    if (!failed(13)) gRightWingAoa += p.aileronCommand * p.rollForceRad;
    double dihedral = sin(gSideslip) * p.dihedralRad;
    gLeftWingAoa += dihedral;
    gRightWingAoa -= dihedral;
  }
  if (easy) {
    if (p.liftAoa > p.maxAoaRad) p.liftAoa = p.maxAoaRad;
  } else {
    gLeftWingAoa += p.wingAngleRad;
    gRightWingAoa += p.wingAngleRad;
    p.liftAoa += p.wingAngleRad;
  }

  // 9. Lift of each wing, with the fuselage blanking the wing behind it in a
  // sideslip.
  gLeftWingLift = gRightWingLift = 0.0;
  if (gAirspeed >= 5.0) {
    gLeftWingLift = wingLift(k, gLeftWingSpeed, gLeftWingAoa);
    gRightWingLift = wingLift(k, gRightWingSpeed, gRightWingAoa);
    double s = sin(gSideslip);
    if (s < 0) {
      double f = easy ? 1.0 : p.WingBlankCo * s + 1;
      gLeftWingLift *= f < 0 ? 0 : f;
    } else if (s > 0) {
      double f = 1 - p.WingBlankCo * s;
      gRightWingLift *= f < 0 ? 0 : f;
    }
  }

  // 10. Wings present.
  bool leftPresent = airship || !(failed(27) || (p.airframeClass == 1 && failed(19)));
  bool rightPresent = airship || !(failed(28) || (p.airframeClass == 1 && failed(31)));

  // 11. Drag of each wing.
  double DiL = 0, DpL = 0, DiR = 0, DpR = 0;
  if (leftPresent)
    wingDrag(Ki, Cd, gLeftWingSpeed, gLeftWingAoa, &DiL, &DpL);
  else
    gLeftWingLift = gLeftWingAoa = 0.0;
  if (rightPresent)
    wingDrag(Ki, Cd, gRightWingSpeed, gRightWingAoa, &DiR, &DpR);
  else
    gRightWingLift = gRightWingAoa = 0.0;
  if (easy && rightPresent) DiR = DiL;

  // 12. Totals.
  if (easy) {
    double q = gAirspeed * gAirspeed * gDensityRatio, a = fabs(p.liftAoa);
    if (a > 1.570795) a = kPi - a;
    gLift = p.liftAoa * k * q * ((leftPresent ? 0.5 : 0.0) + (rightPresent ? 0.5 : 0.0));
    gParasiteDrag = Cd * q;
    gInducedDrag = Ki * q * a * a;
  } else {
    gLift = gLeftWingLift + gRightWingLift;
    gInducedDrag = DiL + DiR;
    gParasiteDrag = DpL + DpR;
  }
  gDrag = gInducedDrag + gParasiteDrag;
  if (!leftPresent && !rightPresent) gDrag = Cd * gAirspeed * gAirspeed / 5 * gDensityRatio;
  gParasiteNoise = p.parasiteDragCo * gAirspeed * gAirspeed * gDensityRatio;

  // 13. Side force.
  gSideForce = 0.0;
  if (mph > 1.0) gSideForce = -p.YawForceCo * gAirspeed * gAirspeed * sin(gSideslip);
  if (airship && !cellsMostlyIntact()) gSideForce = 0.0;

  // 14. Pitch moment.
  double e = asin(p.sinMaxPitchAngle) * p.elevatorCommand;
  if (failed(airship ? 30 : 8)) e *= 0.1;
  if (easy && !airship) e = 0.0;
  double t = -(gTailAoa - p.elevatorOffsetRad);
  double damping = p.bodyRates[0] * p.PitchDrag * gDensityRatio;
  if (mph > 100) damping *= mph / 100;
  if (!airship && (failed(9) || failed(17) || (easy && !(leftPresent && rightPresent)))) e = t = 0.0;
  if (airship && !cellsMostlyIntact()) e = t = damping = 0.0;
  double M = gTailSpeed * gTailSpeed * ((e + t) * p.pitchLiftCo - gFlapPitch) * gDensityRatio;
  double liftL = gLeftWingLift + 0.3 * sin(gLeftWingAoa) * DiL;
  double liftR = gRightWingLift + 0.3 * sin(gRightWingAoa) * DiR;
  if (!easy) {
    M -= (liftL * p.NoseHeavyMult + liftR * p.NoseHeavyMult) / p.PitchMoment + damping;
    M -= p.EngPoints[0][2] * gTotalThrust / (p.PitchMoment / 4);
  }

  // 15. Propeller asymmetry.
  double propYaw = 0.0;
  if (!p.IsJet) {
    double propPitch = 0.0;
    for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
      propPitch += propAsymmetry(i, gAirspeed * sin(gFinAoa), p.EngPoints[i][2]);
      propYaw += propAsymmetry(i, gAirspeed * sin(p.liftAoa), p.EngPoints[i][0]);
    }
    M += propPitch / p.YawMoment;
  }

  // 16. Yaw moment.
  double u = asin(p.sinMaxYawAngle) * p.rudderCommand;
  if (failed(airship ? 31 : 10)) u *= 0.1;
  double f = easy ? -gFinAoa : -(gFinAoa - p.rudderOffsetRad);
  if (!airship && (failed(11) || failed(17))) u = f = 0.0;
  double yawDamping = p.YawDrag * p.bodyRates[2];
  if (airship && !cellsMostlyIntact()) u = f = yawDamping = 0.0;
  if (mph > 100) yawDamping *= mph / 100;
  double asymmetry = 0.0;
  if (p.engineCount > 1)
    for (int i = 0; i < p.engineCount && i < kMaxEngines; i++)
      asymmetry += -(gEngineThrust[i] * p.EngPoints[i][0]) / p.YawMoment;
  double wingYaw = (cos(gRightWingAoa) * DiR - 0.2 * gRightWingLift * sin(gRightWingAoa)) -
                   (cos(gLeftWingAoa) * DiL - 0.2 * gLeftWingLift * sin(gLeftWingAoa));
  double N =
      propYaw / p.YawMoment +
      ((f + u) * gFinSpeed * gFinSpeed * p.yawLiftCo * gDensityRatio + 2 * p.DragMoment * wingYaw) / p.YawMoment +
      5 * asymmetry - yawDamping;

  // 17. Roll moment, with the engines' torque.
  double torque = 0.0;
  if (!p.IsJet && !easy)
    for (int i = 0; i < p.engineCount && i < kMaxEngines; i++)
      if (gFlightCtrl.engineRunning[i].value && p.PropRpm[i] != 0.0)
        torque += -(p.HorsePower * 525 / p.PropRpm[i]) * gEngineRun[i];
  double R = easy ? gLeftWingLift - gRightWingLift : liftL - liftR + torque;

  // 18. Contact and recoil moments.
  gPitchMoment = (gWeaponMoment[0] + gContactMoment[0]) / p.PitchMoment + M;
  gRollMoment = (gWeaponMoment[1] + gContactMoment[1]) / p.RollMoment + R;
  gYawMoment = N + (gWeaponMoment[2] + gContactMoment[2]) / p.YawMoment;
  gWeaponMoment[0] = gWeaponMoment[1] = gWeaponMoment[2] = 0.0;

  // 19. Angular accelerations.
  double share = airship ? 0.5 : 2.0 / 3;
  gPitchAccel = gPitchMoment * p.PitchMoment / (gOrdnanceInertia[1] + 2 * p.pitchWeight32) * share;
  gRollAccel = gRollMoment * p.RollMoment / (gOrdnanceInertia[0] + 2 * p.rollWeight32) * share;
  gYawAccel = gYawMoment * p.YawMoment / (gOrdnanceInertia[2] + 2 * p.yawWeight32) * share;
  if (gGroundContact && mph < 1.0) gYawAccel = p.bodyRates[2] = 0.0;

  // 20. Limits.
  double* accels[3] = {&gPitchAccel, &gRollAccel, &gYawAccel};
  for (double* a : accels) {
    if (airship) {
      if (fabs(*a * kStepSeconds) > kAccelLimit) {
        *a = *a > 0 ? kAccelLimit : -kAccelLimit;
        fmLosePlane(4);
      }
    } else if (!(fabs(*a * kStepSeconds / 25) <= kAccelLimit)) {
      *a = 0.0;
      for (int i = 0; i < 3; i++) p.velocity[i] = p.attitude[i] = p.acceleration[i] = 0.0;
    }
  }

  // 21 to 23. Rates and attitude.
  p.bodyRates[0] += gPitchAccel * kStepSeconds;
  p.bodyRates[1] += gRollAccel * kStepSeconds;
  p.bodyRates[2] += gYawAccel * kStepSeconds;
  integrateAttitude(p);
  p.bodyRateVector[0] = p.bodyRates[1], p.bodyRateVector[1] = p.bodyRates[0], p.bodyRateVector[2] = p.bodyRates[2];
  p.eulerMatrixAngles[0] = p.attitude[1], p.eulerMatrixAngles[1] = p.attitude[0];
  p.eulerMatrixAngles[2] = p.attitude[2];

  // 24. Easy mode: the drawn attitude is pitched by the lift offset.
  if (easy) {
    double m[9];
    mxEulerToMatrix(m, p.attitude);
    const double offset[3] = {fmEasyLiftOffset(), 0, 0};
    mxTurnFrame(gEasyAttitude, m, offset);
  }
}
