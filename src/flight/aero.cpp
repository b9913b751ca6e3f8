/*
 * Computes one flight step's aerodynamic forces and moments for gOwnPlane and integrates the
 * resulting rotation. fmAerodynamics works in numbered stages: flowAt and flowAngle give a speed
 * and an angle at the fin, the tail and the wings, those give lift and drag, and these feed the
 * moments, the angular accelerations, the body rates and the attitude. The body axes, wind, wash,
 * thrust and contact moments are read from gFmStep, so they must be set before the call; lift,
 * drag and side force are left there as results. Flap travel and the easy-mode command carry over
 * from step to step in gFmFlight.
 */
#include "flight/aero.h"

#include <cmath>

#include "devices/devices.h"
#include "flight/damage.h"
#include "devices/sound.h"
#include "flight/easy_mode.h"
#include "flight/failed_systems.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/gauges.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/to_int.h"

static const double kPi = 3.14159;
// About a quarter turn in radians; stage 20 compares an angular acceleration multiplied by the
// step time with it.
static const double kAccelLimit = 1.5707963705062866;

// True when at least one of the given bits is set, so a caller can OR several systems together and
// ask whether either is gone.
static bool failed(uint32_t bits) { return ((uint32_t)gOwnPlane.failedSystems.value & bits) != 0; }

// Flow components against the body axes: forward, up and side.
struct Flow {
  // speed keeps the unit of the velocity, while the three components are thousandths of their dot
  // products; the limits in flowAngle depend on that difference.
  double speed, forward, up, side;
};

// The flow velocity + windScale x wind + the body-frame addition turned into
// the world.
static Flow flowAt(double windScale, double bx, double by, double bz) {
  const PlaneRecord& p = gOwnPlane;
  double add[3] = {bx, by, bz};
  // The addition comes in body axes (x to the side, y forward, z up) and velocity and wind in
  // world axes, so it has to be turned before the sum.
  mxRotate(add, gFmStep.bodyMatrix);
  double v[3];
  for (int i = 0; i < 3; i++) v[i] = p.velocity[i] + windScale * gFmStep.wind[i] + add[i];
  Flow f;
  f.speed = sqrt(mxDot(v, v));
  f.forward = mxDot(v, gFmStep.bodyForward) / 1000;
  f.up = mxDot(v, gFmStep.bodyUp) / 1000;
  f.side = mxDot(v, gFmStep.bodySide) / 1000;
  return f;
}

// The stored flow angle: 0 at or below the minimum speed, else the negative
// of the angle of the component against the forward one.
static double flowAngle(double speed, double minimum, double forward, double component) {
  if (speed <= minimum) return 0.0;
  // Too little forward flow gives a fixed -kPi instead of an unsteady quotient; 0.1 here is a raw
  // dot product of 100. Above it the sign flips: forward 0.2 with component -0.05 (sinking) gives
  // about +0.245, a positive angle of attack.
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
  // The negated test also sends a NaN angle to 0, before it could reach the integer conversion.
  if (!(degrees < 45)) return 0.0;
  int d = (int)degrees;
  int curve = gOwnPlane.WingNumber;
  if (curve < 0 || curve >= kWingCurveCount) curve = 0;
  const double* c = gWingCurves[curve];
  // Linear between whole degrees: at 20.25 the factor is three quarters of c[20] plus one quarter
  // of c[21]. d is at most 44, so c[45] is the highest entry read.
  return c[d] + (degrees - d) * (c[d + 1] - c[d]);
}

void fmFlapMotion(double* lift, double* drag, double* pitch) {
  PlaneRecord& p = gOwnPlane;
  // The maximum, the selection and the travel are all clamped, because each of them ends up as an
  // index into the flap tables.
  int maximum = p.flaps.maximum;
  if (maximum > kFlapTableSize - 1) maximum = kFlapTableSize - 1;
  if (maximum < 0) maximum = 0;
  int selected = p.flaps.value;
  if (selected < 0) selected = 0;
  if (selected > maximum) selected = maximum;
  // Full travel takes four seconds whatever the number of positions: with a maximum of 4 the flaps
  // move one position a second. A maximum of 0 makes the step 0 and leads straight to the settled
  // case at the end.
  double step = maximum / 4.0 * kStepSeconds;
  if (gFmFlight.flapPosition > maximum) gFmFlight.flapPosition = maximum;
  if (gFmFlight.flapPosition < 0) gFmFlight.flapPosition = 0;
  // Travel stops once it is less than two steps from the selection, so it cannot swing back and
  // forth across it. flapPosition keeps the small remainder, while the settled case reads the
  // selected entry exactly.
  if (step > 0 && fabs(gFmFlight.flapPosition - selected) >= 2 * step) {
    gFmFlight.flapPosition += gFmFlight.flapPosition < selected ? step : -step;
    // The flag makes the sound start once per movement and not again on each step; the settled
    // case stops it and clears the flag.
    if (!gFmFlight.flapSoundOn) sdFlapsStart();
    gFmFlight.flapSoundOn = 1;
    int below = (int)gFmFlight.flapPosition;
    // The interpolation below reads entry below + 1, so a travel at the last position must not
    // reach it.
    if (below >= maximum) {
      *lift = p.flapLiftCo[selected], *drag = p.flapDragCo[selected], *pitch = p.flapPitchCo[selected];
      GaugeValues[kGaugeFlapAngle] = p.flapDeg[selected];
      return;
    }
    double f = gFmFlight.flapPosition - below;
    *lift = p.flapLiftCo[below] + f * (p.flapLiftCo[below + 1] - p.flapLiftCo[below]);
    *drag = p.flapDragCo[below] + f * (p.flapDragCo[below + 1] - p.flapDragCo[below]);
    *pitch = p.flapPitchCo[below] + f * (p.flapPitchCo[below + 1] - p.flapPitchCo[below]);
    GaugeValues[kGaugeFlapAngle] = fmToInt32(p.flapDeg[below] + f * ((double)p.flapDeg[below + 1] - p.flapDeg[below]));
    return;
  }
  *lift = p.flapLiftCo[selected], *drag = p.flapDragCo[selected], *pitch = p.flapPitchCo[selected];
  GaugeValues[kGaugeFlapAngle] = p.flapDeg[selected];
  if (gFmFlight.flapSoundOn) sdFlapsStop();
  gFmFlight.flapSoundOn = 0;
}

// Airships: more than half of the gas cells are not on fire (cell i burns
// with cellOnFireBit(i)).
static bool cellsMostlyIntact() {
  int cells = gOwnPlane.NumGasCells, burning = 0;
  for (int i = 0; i < cells; i++) burning += failed(cellOnFireBit(i));
  // Dividing by 2.0 keeps the half for odd counts: of 5 cells with 2 burning, 3 > 2.5 holds; of 4
  // cells with 2 burning, 2 > 2 does not.
  return cells - burning > cells / 2.0;
}

// The wing's lift, with the curve factor past the maximum angle of attack.
static double wingLift(double k, double speed, double aoa) {
  // Each wing takes half of the slope k, so two equal wings add up to the whole. The angle keeps
  // its sign, so a negative one gives negative lift.
  return k / 2 * fmWingLiftFactor(aoa) * speed * speed * aoa * gFmStep.densityRatio;
}

// Induced and parasite drag of a present wing.
static void wingDrag(double Ki, double Cd, double speed, double aoa, double* induced, double* parasite) {
  const PlaneRecord& p = gOwnPlane;
  double a = fabs(aoa);
  // Past a right angle the flow meets the wing from behind, so the angle is folded back: 2.0
  // counts as 1.14159.
  if (a > 1.570795) a = kPi - a;
  double q = speed * speed;
  // Past the maximum angle a biplane's induced drag grows linearly, not with the square. With a
  // maximum of 0.3 and an angle of 0.4 the factor is (0.09 + 0.1) / 2 = 0.095, where the square
  // would give 0.08.
  if (p.airframeClass == kAirframeBiplane && a > p.maxAoaRad)
    *induced = Ki * q * p.maxAoaRad * p.maxAoaRad / 2 * gFmStep.densityRatio +
               (a - p.maxAoaRad) * Ki * q / 2 * gFmStep.densityRatio;
  else
    *induced = Ki * q * a * a / 2 * gFmStep.densityRatio;
  *parasite = Cd * q / 2 * gFmStep.densityRatio;
}

// The propeller's asymmetric moment of one engine for a flow across the disc
// at the speed s; lever is the engine's vertical (pitch) or lateral (yaw)
// coordinate.
static double propAsymmetry(int engine, double s, double lever) {
  const PlaneRecord& p = gOwnPlane;
  // The blade is represented by one section at three quarters of its radius, and tip is the speed
  // of that section around the shaft.
  double r = 3.0 / 8 * p.PropDiameter;
  double tip = p.PropRpm[engine] / 60 * r * 6.283185308;
  // A stopped propeller gives no moment, and the divisions below need a speed other than zero.
  if (tip == 0.0) return 0.0;
  double t = gFmStep.engineThrust[engine] - p.ExaustThrust;
  // The crossflow adds to the blade speed on one side and subtracts on the other. At s = 0 both
  // terms are 0; at s = 0.1 tip they are 1 - 1.21 = -0.21 and 1 - 0.81 = 0.19, and the difference
  // makes the moment.
  double ahead = 1 - (tip + s) * (tip + s) / (tip * tip), behind = 1 - (tip - s) * (tip - s) / (tip * tip);
  return (lever - r) * ahead * t / 4 + (r + lever) * behind * t / 4;
}

// Rotates the attitude by the body rates over one step.
static void integrateAttitude(PlaneRecord& p) {
  // The caller updates the body rates first, so the turn uses the new rates, but still the body
  // matrix of this step.
  double turn[3] = {p.bodyRates[0] * kStepSeconds, p.bodyRates[1] * kStepSeconds, p.bodyRates[2] * kStepSeconds};
  mxTurnFrame(p.attitude, gFmStep.bodyMatrix, turn);
}

// Easy mode flies a commanded angle of attack: total lift and drag come from that angle, and the
// separate wing results serve mainly the roll and yaw moments. An airship skips ailerons, dihedral
// and missing wings, and loses its control moments once cellsMostlyIntact() fails.
void fmAerodynamics() {
  PlaneRecord& p = gOwnPlane;
  bool airship = p.planeKind == kKindAirship;
  bool easy = p.easyModeSwitch.value;
  double mph = gFmStep.airspeedMph;

  // 1. Flaps.
  if (p.airframeClass == kAirframeMonoplane)
    fmFlapMotion(&gFmStep.flapLift, &gFmStep.flapDrag, &gFmStep.flapPitch);
  else
    gFmStep.flapLift = gFmStep.flapDrag = gFmStep.flapPitch = 0.0;

  // 2. Coefficients.
  double k = p.liftSlope + gFmStep.flapLift;
  double Cd = p.parasiteDragCo + gFmStep.flapDrag + p.BombBayDoorDrag * gFlightCtrl.bayDoors.value;
  if (gFlightCtrl.diveBrake.value) Cd += p.SpeedBreakDrag;
  // Induced drag follows the square of the lift slope, so flaps raise it: a slope of 4 with 1
  // added by the flaps gives 25 / 16 = 1.5625 times the coefficient. A zero slope would divide by
  // zero.
  double Ki = p.liftSlope != 0.0 ? p.inducedDragCo * k * k / (p.liftSlope * p.liftSlope) : 0.0;
  // Ground effect: lower than one wingspan above the ground, induced drag falls by 30 percent.
  if (p.position[2] - gFmStep.groundHeight < gFmFlight.wingspan) Ki *= 0.7;

  // 3. Fin flow.
  Flow fin = flowAt(gFmStep.windShare, p.bodyRates[2] * p.YawMoment + gFmStep.singleVortex, gFmStep.totalWash, 0);
  gFmStep.finSpeed = fin.speed;
  gFmStep.finAoa = flowAngle(fin.speed, 3.0, fin.forward, fin.side);

  // 4. Tail flow.
  gFmStep.tailSpeed = gFmStep.tailAoa = 0.0;
  if (mph >= 1.0) {
    Flow tail = flowAt(1.0, 0, gFmStep.totalWash, -p.bodyRates[0] * p.PitchMoment);
    gFmStep.tailSpeed = tail.speed;
    gFmStep.tailAoa = flowAngle(tail.speed, 1.0, tail.forward, tail.up);
  }

  // 5. Sideslip.
  Flow slip = flowAt(gFmStep.windShare, 0, 0, 0);
  // The squared speed is compared with 3.0, so the angle is 0 up to a speed of about 1.73.
  gFmStep.sideslip = flowAngle(slip.speed * slip.speed, 3.0, slip.forward, slip.side);

  // 6. The lift angle: of the body, or in easy mode the commanded one.
  if (easy) {
    double step = p.elevatorCommand - gFmFlight.easyAoaCommand;
    // The command moves by at most 0.15 a step, so going from 0 to a full 1 takes seven steps: six
    // of 0.15 and one of 0.1.
    gFmFlight.easyAoaCommand += step > 0.15 ? 0.15 : step < -0.15 ? -0.15 : step;
    p.liftAoa = fabs(p.maxAoaRad) * gFmFlight.easyAoaCommand;
    if (failed(airship ? kFailAirshipElevator : kFailElevator)) p.liftAoa *= 0.1;
    if (!airship && failed(kFailHorizontalStab)) p.liftAoa = 0.0;
  } else {
    p.liftAoa = fmBodyAoa();
  }

  // 7. Wing flows.
  gFmStep.leftWingSpeed = gFmStep.leftWingAoa = gFmStep.rightWingSpeed = gFmStep.rightWingAoa = 0.0;
  if (mph >= 1.0) {
    // Yaw rate changes the forward flow and roll rate the vertical flow, with opposite signs on
    // the two wings. The sinking wing thus gains angle and lift, which is what damps a roll: stage
    // 17 has no damping term of its own.
    Flow left = flowAt(1.0, 0, p.bodyRates[2] * p.RollMoment + gFmStep.leftWingWash,
                       p.bodyRates[1] * p.RollMoment - gFmStep.singleVortex);
    Flow right = flowAt(1.0, 0, gFmStep.rightWingWash - p.bodyRates[2] * p.RollMoment,
                        gFmStep.singleVortex - p.bodyRates[1] * p.RollMoment);
    gFmStep.leftWingSpeed = left.speed, gFmStep.rightWingSpeed = right.speed;
    gFmStep.leftWingAoa = flowAngle(left.speed, 1.0, left.forward, left.up);
    gFmStep.rightWingAoa = flowAngle(right.speed, 1.0, right.forward, right.up);
  }

  // 8. Ailerons, dihedral and the wing's incidence.
  if (!airship) {
    // Each aileron acts on its own wing's angle, so losing one leaves the other half of the roll
    // control working.
    if (!failed(kFailLeftAileron)) gFmStep.leftWingAoa += -p.aileronCommand * p.rollForceRad;
    if (!failed(kFailRightAileron)) gFmStep.rightWingAoa += p.aileronCommand * p.rollForceRad;
    double dihedral = sin(gFmStep.sideslip) * p.dihedralRad;
    gFmStep.leftWingAoa += dihedral;
    gFmStep.rightWingAoa -= dihedral;
  }
  if (easy) {
    // The command may exceed 1, so the angle is held at the maximum. Easy mode leaves the wing's
    // incidence out altogether.
    if (p.liftAoa > p.maxAoaRad) p.liftAoa = p.maxAoaRad;
  } else {
    gFmStep.leftWingAoa += p.wingAngleRad;
    gFmStep.rightWingAoa += p.wingAngleRad;
    p.liftAoa += p.wingAngleRad;
  }

  // 9. Lift of each wing, with the fuselage blanking the wing behind it in a
  // sideslip.
  gFmStep.leftWingLift = gFmStep.rightWingLift = 0.0;
  if (gFmStep.airspeed >= 5.0) {
    gFmStep.leftWingLift = wingLift(k, gFmStep.leftWingSpeed, gFmStep.leftWingAoa);
    gFmStep.rightWingLift = wingLift(k, gFmStep.rightWingSpeed, gFmStep.rightWingAoa);
    double s = sin(gFmStep.sideslip);
    // Outside easy mode, a WingBlankCo of 2 and s = -0.2 leave the left wing 0.6 of its lift. At s
    // = -0.6 the factor would be -0.2, and the clamp to 0 keeps the lift from changing sign.
    if (s < 0) {
      double f = easy ? 1.0 : p.WingBlankCo * s + 1;
      gFmStep.leftWingLift *= f < 0 ? 0 : f;
    } else if (s > 0) {
      double f = 1 - p.WingBlankCo * s;
      gFmStep.rightWingLift *= f < 0 ? 0 : f;
    }
  }

  // 10. Wings present.
  bool leftPresent =
      airship || !(failed(kFailLeftWing) || (p.airframeClass == kAirframeBiplane && failed(kFailBiplaneLowerLeftWing)));
  bool rightPresent = airship || !(failed(kFailRightWing) ||
                                   (p.airframeClass == kAirframeBiplane && failed(kFailBiplaneLowerRightWing)));

  // 11. Drag of each wing.
  double DiL = 0, DpL = 0, DiR = 0, DpR = 0;
  // A missing wing keeps zero drag and has its lift and angle cleared, so the moment stages can
  // use both sides without testing for it again.
  if (leftPresent)
    wingDrag(Ki, Cd, gFmStep.leftWingSpeed, gFmStep.leftWingAoa, &DiL, &DpL);
  else
    gFmStep.leftWingLift = gFmStep.leftWingAoa = 0.0;
  if (rightPresent)
    wingDrag(Ki, Cd, gFmStep.rightWingSpeed, gFmStep.rightWingAoa, &DiR, &DpR);
  else
    gFmStep.rightWingLift = gFmStep.rightWingAoa = 0.0;
  // With equal induced drag on both sides, easy mode has hardly any yaw from a drag difference
  // between the wings.
  if (easy && rightPresent) DiR = DiL;

  // 12. Totals.
  if (easy) {
    double q = gFmStep.airspeed * gFmStep.airspeed * gFmStep.densityRatio, a = fabs(p.liftAoa);
    if (a > 1.570795) a = kPi - a;
    // Each wing present carries half of the lift, so losing one halves it. The drags below use the
    // whole q, matching the sum of two halves from wingDrag.
    gFmStep.lift = p.liftAoa * k * q * ((leftPresent ? 0.5 : 0.0) + (rightPresent ? 0.5 : 0.0));
    gFmStep.parasiteDrag = Cd * q;
    gFmStep.inducedDrag = Ki * q * a * a;
  } else {
    gFmStep.lift = gFmStep.leftWingLift + gFmStep.rightWingLift;
    gFmStep.inducedDrag = DiL + DiR;
    gFmStep.parasiteDrag = DpL + DpR;
  }
  gFmStep.drag = gFmStep.inducedDrag + gFmStep.parasiteDrag;
  // With both wings gone the wing drags are zero, so a fifth of the parasite drag stands in for
  // the rest of the airframe.
  if (!leftPresent && !rightPresent) gFmStep.drag = Cd * gFmStep.airspeed * gFmStep.airspeed / 5 * gFmStep.densityRatio;
  // Uses the bare coefficient, so flaps, bay doors and dive brake do not change this value.
  gFmStep.parasiteNoise = p.parasiteDragCo * gFmStep.airspeed * gFmStep.airspeed * gFmStep.densityRatio;

  // 13. Side force.
  gFmStep.sideForce = 0.0;
  if (mph > 1.0) gFmStep.sideForce = -p.YawForceCo * gFmStep.airspeed * gFmStep.airspeed * sin(gFmStep.sideslip);
  if (airship && !cellsMostlyIntact()) gFmStep.sideForce = 0.0;

  // 14. Pitch moment.
  double e = asin(p.sinMaxPitchAngle) * p.elevatorCommand;
  if (failed(airship ? kFailAirshipElevator : kFailElevator)) e *= 0.1;
  // The elevator already acts through easyAoaCommand in this mode, so it must not pitch the
  // aircraft a second time.
  if (easy && !airship) e = 0.0;
  double t = -(gFmStep.tailAoa - p.elevatorOffsetRad);
  double damping = p.bodyRates[0] * p.PitchDrag * gFmStep.densityRatio;
  // Damping grows with speed above 100 mph: at 200 mph it is doubled.
  if (mph > 100) damping *= mph / 100;
  if (!airship && (failed(kFailHorizontalStab | kFailRearFuselage) || (easy && !(leftPresent && rightPresent))))
    e = t = 0.0;
  if (airship && !cellsMostlyIntact()) e = t = damping = 0.0;
  double M =
      gFmStep.tailSpeed * gFmStep.tailSpeed * ((e + t) * p.pitchLiftCo - gFmStep.flapPitch) * gFmStep.densityRatio;
  double liftL = gFmStep.leftWingLift + 0.3 * sin(gFmStep.leftWingAoa) * DiL;
  double liftR = gFmStep.rightWingLift + 0.3 * sin(gFmStep.rightWingAoa) * DiR;
  if (!easy) {
    // The wing lift, the rate damping and the thrust line of the first engine enter the pitch
    // moment only outside easy mode.
    M -= (liftL * p.NoseHeavyMult + liftR * p.NoseHeavyMult) / p.PitchMoment + damping;
    M -= p.EngPoints[0][2] * gFmStep.totalThrust / (p.PitchMoment / 4);
  }

  // 15. Propeller asymmetry.
  double propYaw = 0.0;
  if (!p.IsJet) {
    double propPitch = 0.0;
    for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
      // The flow across the disc from a sideslip gives pitch, with the engine's height as lever;
      // the flow from the angle of attack gives yaw, with its lateral position. propYaw is kept
      // for stage 16.
      propPitch += propAsymmetry(i, gFmStep.airspeed * sin(gFmStep.finAoa), p.EngPoints[i][2]);
      propYaw += propAsymmetry(i, gFmStep.airspeed * sin(p.liftAoa), p.EngPoints[i][0]);
    }
    M += propPitch / p.YawMoment;
  }

  // 16. Yaw moment.
  double u = asin(p.sinMaxYawAngle) * p.rudderCommand;
  if (failed(airship ? kFailAirshipRudder : kFailRudder)) u *= 0.1;
  double f = easy ? -gFmStep.finAoa : -(gFmStep.finAoa - p.rudderOffsetRad);
  if (!airship && failed(kFailVerticalStab | kFailRearFuselage)) u = f = 0.0;
  double yawDamping = p.YawDrag * p.bodyRates[2];
  if (airship && !cellsMostlyIntact()) u = f = yawDamping = 0.0;
  if (mph > 100) yawDamping *= mph / 100;
  double asymmetry = 0.0;
  // With a single engine there is no thrust asymmetry to count, whatever its lateral position.
  if (p.engineCount > 1)
    for (int i = 0; i < p.engineCount && i < kMaxEngines; i++)
      asymmetry += -(gFmStep.engineThrust[i] * p.EngPoints[i][0]) / p.YawMoment;
  // For each side this is the drag along the body less a part of the lift tilted forward; right
  // minus left gives the yaw. A missing wing contributes 0.
  double wingYaw = (cos(gFmStep.rightWingAoa) * DiR - 0.2 * gFmStep.rightWingLift * sin(gFmStep.rightWingAoa)) -
                   (cos(gFmStep.leftWingAoa) * DiL - 0.2 * gFmStep.leftWingLift * sin(gFmStep.leftWingAoa));
  double N = propYaw / p.YawMoment +
             ((f + u) * gFmStep.finSpeed * gFmStep.finSpeed * p.yawLiftCo * gFmStep.densityRatio +
              2 * p.DragMoment * wingYaw) /
                 p.YawMoment +
             5 * asymmetry - yawDamping;

  // 17. Roll moment, with the engines' torque.
  double torque = 0.0;
  if (!p.IsJet && !easy)
    for (int i = 0; i < p.engineCount && i < kMaxEngines; i++)
      if (gFlightCtrl.engineRunning[i].value && p.PropRpm[i] != 0.0)
        torque += -(p.HorsePower * 525 / p.PropRpm[i]) * gFmFlight.engineRun[i];
  double R = easy ? gFmStep.leftWingLift - gFmStep.rightWingLift : liftL - liftR + torque;

  // 18. Contact and recoil moments.
  gFmStep.pitchMoment = (gFmStep.weaponMoment[0] + gFmStep.contactMoment[0]) / p.PitchMoment + M;
  gFmStep.rollMoment = (gFmStep.weaponMoment[1] + gFmStep.contactMoment[1]) / p.RollMoment + R;
  gFmStep.yawMoment = N + (gFmStep.weaponMoment[2] + gFmStep.contactMoment[2]) / p.YawMoment;
  // Recoil acts for one step only, so it is cleared once used. contactMoment is not cleared here.
  gFmStep.weaponMoment[0] = gFmStep.weaponMoment[1] = gFmStep.weaponMoment[2] = 0.0;

  // 19. Angular accelerations.
  double share = airship ? 0.5 : 2.0 / 3;
  // ordnanceInertia is ordered roll, pitch, yaw, whereas the moments and body rates are ordered
  // pitch, roll, yaw; hence index 1 for pitch and 0 for roll.
  gFmStep.pitchAccel = gFmStep.pitchMoment * p.PitchMoment / (gFmStep.ordnanceInertia[1] + 2 * p.pitchWeight32) * share;
  gFmStep.rollAccel = gFmStep.rollMoment * p.RollMoment / (gFmStep.ordnanceInertia[0] + 2 * p.rollWeight32) * share;
  gFmStep.yawAccel = gFmStep.yawMoment * p.YawMoment / (gFmStep.ordnanceInertia[2] + 2 * p.yawWeight32) * share;
  // Standing on the ground, the aircraft must not creep round from small leftover yaw moments.
  if (gFmStep.groundContact && mph < 1.0) gFmStep.yawAccel = p.bodyRates[2] = 0.0;

  // 20. Limits.
  double* accels[3] = {&gFmStep.pitchAccel, &gFmStep.rollAccel, &gFmStep.yawAccel};
  for (double* a : accels) {
    if (airship) {
      // An airship that would gain more than the limit in one step is held at it and counted as
      // crashed.
      if (fabs(*a * kStepSeconds) > kAccelLimit) {
        *a = *a > 0 ? kAccelLimit : -kAccelLimit;
        fmLosePlane(kEndCrashed);
      }
    } else if (!(fabs(*a * kStepSeconds / 25) <= kAccelLimit)) {
      *a = 0.0;
      // Here a runaway or NaN acceleration, which the negated test also catches, resets the motion
      // and the attitude before they are integrated below.
      for (int i = 0; i < 3; i++) p.velocity[i] = p.attitude[i] = p.acceleration[i] = 0.0;
    }
  }

  // 21 to 23. Rates and attitude.
  p.bodyRates[0] += gFmStep.pitchAccel * kStepSeconds;
  p.bodyRates[1] += gFmStep.rollAccel * kStepSeconds;
  p.bodyRates[2] += gFmStep.yawAccel * kStepSeconds;
  integrateAttitude(p);
  p.bodyRateVector[0] = p.bodyRates[1], p.bodyRateVector[1] = p.bodyRates[0], p.bodyRateVector[2] = p.bodyRates[2];
  // The first two angles change places, because the attitude starts with pitch and this array with
  // roll, like bodyRateVector above.
  p.eulerMatrixAngles[0] = p.attitude[1], p.eulerMatrixAngles[1] = p.attitude[0];
  p.eulerMatrixAngles[2] = p.attitude[2];

  // 24. Easy mode: the drawn attitude is pitched by the lift offset.
  if (easy) {
    double m[9];
    // The matrix comes from the attitude just integrated, and the offset goes into easyAttitude
    // alone, so the flight model does not feel it.
    mxEulerToMatrix(m, p.attitude);
    const double offset[3] = {fmEasyLiftOffset(), 0, 0};
    mxTurnFrame(gFmFlight.easyAttitude, m, offset);
  }
}
