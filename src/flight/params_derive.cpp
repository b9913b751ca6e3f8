/*
 * Turns a parameter block into the values the flight code uses, and computes engine thrust from
 * the block's power table. fmLoadPlaneParams first copies and converts the plain values into the
 * record, then derives the lift and drag coefficients so that the aircraft meets its stated stall,
 * climb and top speeds. For that it calls the thrust functions itself at altitude 0, so the thrust
 * model and the derived drag belong together: changing one changes the other. Speeds are in feet
 * per second inside and in mph in the block and its power table.
 */
#include "flight/params_derive.h"

#include <cmath>

#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/plane_record.h"
#include "flight/to_int.h"
#include "core/statevar.h"

static const double kMphToFps = 1.4666;
// Ten tenths of a degree out of the 3600 in a full turn, about 0.0174533.
static const double kDegreesToRadians = 10 * 6.28318 / 3600;
// Bounds of the fixed-point iterations; consistent data settles in far fewer.
static const int kMaxIterations = 10000;
static const double kFullTurn = 6.28318530717958647692;

// Rounded as the flight code rounds: add 0.5, truncate toward zero.
static int32_t rounded(double v) { return fmToInt32(v + 0.5); }

// The power factor at the speed s (mph, at or above the first breakpoint)
// in the row of the altitude; columns past the table's end read its last one.
static double powerFactor(const PlaneParams* block, int32_t altitude, double s) {
  // Keeps the row from going negative. Rows are 1000 apart and not interpolated: altitude 2500
  // reads row 2, just as 2000 does.
  if (altitude < 1) altitude = 1;
  int row = altitude / 1000;
  if (row >= kPowerRows) row = kPowerRows - 1;
  const double* T = block->powerTable[row];
  const int32_t* b = block->speedBreakpoints;
  // Column i + 1 holds the factor at breakpoint i. With breakpoints 100, 200, 300, -1 and s = 250
  // the search stops at i = 1, and the result lies halfway between columns 2 and 3. With s = 350
  // it stops on the -1 at i = 3: column 3 is the factor at 300 and column 4 the change per mph
  // beyond it, giving column 3 + 50 * column 4.
  int i = 0;
  while (i + 1 < kSpeedBreakpoints && !(s <= b[i + 1] || b[i] <= 0)) i++;
  auto column = [T](int c) { return T[c < kPowerColumns ? c : kPowerColumns - 1]; };
  double factor;
  if (b[i] < 0)
    factor = column(i) + (s - b[i > 0 ? i - 1 : 0]) * column(i + 1);
  else if (i + 1 < kSpeedBreakpoints && b[i + 1] < 0)
    factor = column(i + 1) + (s - b[i]) * column(i + 2);
  else if (i + 1 < kSpeedBreakpoints && b[i + 1] != b[i])
    factor = column(i + 1) + (s - b[i]) * (column(i + 2) - column(i + 1)) / (b[i + 1] - b[i]);
  else
    factor = column(i + 1);
  // Shared state: only a table lookup updates it, so a speed below the first breakpoint leaves the
  // previous value standing.
  gFmStep.lastPowerFactor = factor;
  return factor;
}

// True when the speed lies below the first breakpoint (no table lookup).
static bool belowFirstBreakpoint(const PlaneParams* block, double s) {
  // Written as a negation so that a NaN speed counts as below and never enters the table search.
  return !(std::trunc(s) >= block->speedBreakpoints[0]);
}

// The table scales the static thrust directly; below the first breakpoint the full static thrust
// applies at any altitude.
double fmThrustNoProp(const PlaneParams* block, int32_t altitude, double staticThrust, double speed) {
  double s = speed / kMphToFps;
  if (belowFirstBreakpoint(block, s)) return staticThrust;
  return staticThrust * powerFactor(block, altitude, s);
}

double fmThrust(const PlaneParams* block, int32_t altitude, double horsepower, double speed, int32_t jet) {
  if (jet) return fmThrustNoProp(block, altitude, horsepower, speed);
  double s = speed / kMphToFps;
  if (belowFirstBreakpoint(block, s)) return block->ExaustThrust + horsepower * block->powerTable[0][0];
  return block->ExaustThrust + horsepower * powerFactor(block, altitude, s) * 550 / speed;
}

// Has to run before the derivation, which reads IsJet, engineCount, EngRunningPer and the angles
// in radians back from the record.
static void copyConverted(PlaneRecord* r, const PlaneParams* p) {
  r->IsJet = rounded(p->IsJet);
  r->IsBomber = rounded(p->IsBomber);
  r->CanFeather = rounded(p->CanFeather);
  r->HasTailHook = rounded(p->HasTailHook);
  r->LandingGearType = rounded(p->LandingGearType);
  r->NoseWheel = rounded(p->NoseWheel);
  r->WingNumber = rounded(p->WingNumber);
  // These conversions truncate where the ones above round, so 0.9 becomes 0 here. The derivation
  // takes the weight from the block, with its fraction.
  r->BaseWieght = fmToInt32(p->BaseWieght);
  r->FlapsAreBlowBack = fmToInt32(p->FlapsAreBlowBack);
  r->PlaneGaugesAreMetric = fmToInt32(p->PlaneGaugesAreMetric);
  int32_t cells = fmToInt32(p->NumGasCells);
  r->NumGasCells = cells > kMaxGasCells ? kMaxGasCells : cells;
  r->engineCount = rounded(p->EngCnt);

  r->PropDrag = p->PropDrag;
  r->BombBayDoorDrag = p->BombBayDoorDrag;
  r->HorsePower = p->HorsePower;
  r->ExaustThrust = p->ExaustThrust;
  r->RollMoment = p->RollMoment;
  r->PitchMoment = p->PitchMoment;
  r->YawMoment = p->YawMoment;
  r->DragMoment = p->DragMoment;
  r->NoseHeavyMult = p->NoseHeavyMult;
  r->Wieght = p->Wieght;
  r->WingsLevelWieght = p->WingsLevelWieght;
  r->YawForceCo = p->YawForceCo;
  r->MaxElevatorTrim = p->MaxElevatorTrim;
  r->MaxRudderTrim = p->MaxRudderTrim;
  r->MaxAilaronTrim = p->MaxAilaronTrim;
  r->CrashSinkRate = p->CrashSinkRate;
  r->BreakDrag = p->BreakDrag;
  r->MaxG = p->MaxG;
  r->PerWingHit = p->PerWingHit;
  r->GearDragCo = p->GearDragCo;
  r->SpeedBreakDrag = p->SpeedBreakDrag;
  r->PitchDrag = p->PitchDrag;
  r->YawDrag = p->YawDrag;
  r->PropDiameter = p->PropDiameter;
  r->OilCapacity = p->OilCapacity;
  r->WingBlankCo = p->WingBlankCo;
  r->EngineCutoutG = p->EngineCutoutG;
  r->WingPosLiftLimit = p->WingPosLiftLimit;
  r->WingNegLiftLimit = p->WingNegLiftLimit;
  r->WingLiftLimitTolerance = p->WingLiftLimitTolerance;
  r->GearSpeedLimit = p->GearSpeedLimit;
  r->AirFrameSpeedLimit = p->AirFrameSpeedLimit;
  r->SpeedLimitTolerance = p->SpeedLimitTolerance;
  r->AutoTrimAngleP = p->AutoTrimAngleP;
  r->AutoTrimAngleI = p->AutoTrimAngleI;
  r->AutoTrimAngleD = p->AutoTrimAngleD;
  r->AutoTrimLevelP = p->AutoTrimLevelP;
  r->AutoTrimLevelD = p->AutoTrimLevelD;
  r->EngineSpoolupTime = p->EngineSpoolupTime;
  r->EngineRotInertia = p->EngineRotInertia;
  for (int i = 0; i < kMaxEngines; i++) {
    r->Vortex[i] = p->Vortex[i];
    r->PropWashMPH[i] = p->PropWashMPH[i];
    r->PropRpm[i] = p->PropRpm[i];
    r->EngRunningPer[i] = p->EngRunningPer[i];
    for (int k = 0; k < 3; k++) r->EngPoints[i][k] = p->EngPoints[i][k];
    r->engCanReverse[i] = p->EngCanReverse[i] > 0.5 ? 1 : 0;
  }
  // Flap entries are shifted by one: entry 1 comes from the block's element 0, and entry 0 is not
  // written here.
  for (int n = 1; n < kFlapTableSize; n++) {
    r->FlapsSpeedLimit[n] = p->FlapsSpeedLimit[n - 1];
    r->flapDeg[n] = rounded(p->FlapsPosDeg[n - 1]);
    r->flapLiftCo[n] = p->FlapsLiftCo[n - 1];
    r->flapDragCo[n] = p->FlapsDragCo[n - 1];
    r->flapPitchCo[n] = p->FlapsPitchCo[n - 1] / p->PitchMoment;
  }
  r->maxAoaRad = p->MaxAOA * kDegreesToRadians;
  r->wingAngleRad = p->WingAngle * kDegreesToRadians;
  r->dihedralRad = p->Dihedral * kDegreesToRadians;
  r->elevatorOffsetRad = p->ElevatorOffset * kDegreesToRadians;
  r->rudderOffsetRad = p->RudderOffset * kDegreesToRadians;
  // RollForce is in tenths of a degree, unlike the angles above: 900 gives about 1.5708.
  r->rollForceRad = p->RollForce * 6.28318 / 3600;
  r->sinMaxPitchAngle = sin(p->MaxPitchAngle * kDegreesToRadians);
  r->sinMaxYawAngle = sin(p->MaxYawAngle * kDegreesToRadians);
  r->rollWeight32 = p->RollWieght / 32;
  r->pitchWeight32 = p->PitchWieght / 32;
  r->yawWeight32 = p->YawWieght / 32;
  r->fuelCapacityLb = p->FuelGalons * 6.0;
  // The fraction of a full tank burnt per second: 60 gallons an hour from a 120 gallon tank is 0.5
  // / 3600, about 0.000139.
  r->fuelBurnPerSec = p->GalonsPerHour / p->FuelGalons / 60 / 60;
  int32_t flaps = rounded(p->NumberFlapPositions);
  svSetMax(&r->flaps, flaps < 4 ? flaps : 4);
}

// The fixed point a = |F(a)| / (k u^2) of the force balance, with the thrust
// line at a + climb - wing angle: the angle of attack at which lift carries
// what thrust and drag leave of the weight. -1 when it does not settle.
static double balanceAoa(double thrust, double drag, double climb, double wingAngle, double weight, double lift,
                         double tolerance) {
  // The result is a magnitude over lift and so not negative for positive lift, which leaves -1
  // free as the failure value. With no thrust or drag, weight 10000 and lift 100000, the first
  // pass gives 0.1 and the second confirms it.
  double a = 0.0;
  for (int n = 0; n < kMaxIterations; n++) {
    double t = a + climb - wingAngle;
    double fx = thrust * cos(t) - drag * cos(climb);
    double fy = thrust * sin(t) - drag * sin(climb) - weight;
    double next = sqrt(fx * fx + fy * fy) / lift;
    // An angle of attack of a full turn or more balances nothing: such data is
    // refused at once rather than iterated on ever larger angles.
    if (!std::isfinite(next) || next >= kFullTurn) return -1.0;
    if (fabs(a - next) <= tolerance) return next;
    a = next;
  }
  return -1.0;
}

// The record is overwritten even when -1 is returned, so a caller must not fly it after a failure.
int fmLoadPlaneParams(PlaneRecord* r, const PlaneParams* p) {
  copyConverted(r, p);
  double W = p->BaseWieght;
  double vc = p->BestClimbSpeedMPH * kMphToFps, vm = p->MaxSpeedMPH * kMphToFps;
  double vs = p->StallSpeedMPH * kMphToFps;
  double c = p->BestClimbRateFPM / 60;
  // The speed the wing meets is lowered by a share of PerWingHit that shrinks to nothing at 400
  // mph: at 160 mph and PerWingHit 20 it is 240 / 400 * 20 = 12 ft/s.
  double uc = vc - (400 - p->BestClimbSpeedMPH) / 400 * p->PerWingHit;
  double um = vm - (400 - p->MaxSpeedMPH) / 400 * p->PerWingHit;

  double running = 0.0;
  for (int i = 0; i < r->engineCount && i < kMaxEngines; i++) running += r->EngRunningPer[i];
  double Tc = fmThrust(p, 0, p->HorsePower, vc, r->IsJet) * running;
  double Tm = fmThrust(p, 0, p->HorsePower, vm, r->IsJet) * running;

  // At stall speed and the largest angle of attack, lift must equal weight: 8000 lb, 100 ft/s and
  // 0.25 rad give 3.2, and 3.2 * 100 * 100 * 0.25 is 8000 again.
  double k = W / (vs * vs) / r->maxAoaRad;
  r->liftSlope = k;
  // A climb rate above the climb speed makes this NaN, which balanceAoa turns into -1.
  double g = asin(c / vc);
  // In a steady climb, drag is the thrust left after carrying the weight's share along the path, W
  // * c / vc.
  double Dc = Tc - c * W / vc;
  double ac = balanceAoa(Tc, Dc, g, r->wingAngleRad, W, k * uc * uc, 1e-9);
  // Level flight at top speed: drag equals thrust.
  double am = balanceAoa(Tm, Tm, 0.0, r->wingAngleRad, W, k * um * um, 1e-10);

  // Drag is modelled as A * a^2 * u^2 + B * u^2. The climb and top speed cases give two equations;
  // dividing each by its P and subtracting removes A. Equal angles of attack make the divisor
  // zero, and the finiteness test below refuses the result.
  double Pc = ac * ac * uc * uc, Pm = am * am * um * um;
  double B = (Dc / Pc - Tm / Pm) / (uc * uc / Pc - um * um / Pm);
  double A = (Dc - B * uc * uc) / Pc;
  r->inducedDragCo = A;
  r->parasiteDragCo = B;
  r->pitchLiftCo = k / p->PitchDiv / sin(r->maxAoaRad);
  r->yawLiftCo = k / p->YawDiv / sin(r->maxAoaRad);
  // Needs its own test, because squaring the angles above hides the -1 and could still give
  // plausible coefficients.
  if (ac < 0.0 || am < 0.0) return -1;
  bool positive = k > 0.0 && A > 0.0 && B > 0.0 && std::isfinite(k) && std::isfinite(A) && std::isfinite(B);
  return positive ? 0 : -1;
}

// Returns a separate multiplier that fmThrust does not apply itself. Bands are 1000 apart as in
// the power table, with altitudes outside it held to the first or last band.
double fmWepFactor(const PlaneParams* block, int32_t altitude) {
  if (!gFlightCtrl.wep.value) return 1.0;
  int band = altitude < 0 ? 0 : altitude / 1000;
  if (band >= kPowerRows) band = kPowerRows - 1;
  return block->wepFactor[band];
}
