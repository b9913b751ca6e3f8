#include "flight/gauges.h"

#include <cmath>

#include "flight/aero.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/landing_gear.h"
#include "flight/plane_record.h"

int32_t GaugeValues[kGaugeCount];

static int32_t clampInt(double v, int32_t limit) {
  int32_t i = (int32_t)v;
  return i > limit ? limit : i < -limit ? -limit : i;
}

// The first engines' gauges: power, switch, oil pressure, temperature, reverse.
static void engineGauges(const PlaneRecord& p) {
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
    bool running = gFlightCtrl.engineRunning[i].value != 0;
    GaugeValues[kGaugeEnginePower + i] = !running && gFmStep.enginePercent[i] <= 1 ? -25 : gFmStep.enginePercent[i];
    GaugeValues[kGaugeEngineRunning + i] = running;
    if (running && !((p.failedSystems.value >> i) & 1)) {
      gFmFlight.oilShown[i] = (250 * gFmFlight.oilShown[i] + 100 * gFmFlight.oilPressure[i]) / 251;
      gFmFlight.tempShown[i] = (250 * gFmFlight.tempShown[i] + gFmFlight.engineTemp[i]) / 251;
    } else {
      gFmFlight.oilShown[i] = 250 * gFmFlight.oilShown[i] / 251;
      gFmFlight.tempShown[i] = 250 * gFmFlight.tempShown[i] / 251;
    }
    GaugeValues[kGaugeOilPressure + i] = (int32_t)gFmFlight.oilShown[i];
    GaugeValues[kGaugeEngineTemp + i] = (int32_t)gFmFlight.tempShown[i];
    GaugeValues[kGaugeReversed + i] = p.engReversed[i];
  }
}

// Gas cells, ballast and the net lift of an airship.
static void airshipGauges(const PlaneRecord& p) {
  const PlaneParams* block = fmPlaneBlock();
  if (!block) return;
  double capacity = block->GasCellBaseWeight * block->GasCellCapacity;
  double lift = 0.0, weight = block->Wieght + block->KeelWeight + p.fuelCapacityLb * gFmFlight.fuel + 150;
  for (int i = 0; i < p.NumGasCells && i < kMaxGasCells; i++) {
    GaugeValues[kGaugeGasPercent + i] = capacity > 0 ? (int32_t)(p.gasLift[i] * 100 / capacity) : 0;
    GaugeValues[kGaugeBallast + i] = (int32_t)p.ballast[i];
    GaugeValues[kGaugeValveOpen + i] = p.gasValveOpen[i];
    GaugeValues[kGaugeBallastDropping + i] = p.ballastDropping[i];
    GaugeValues[kGaugeGasFull + i] = p.gasLiftFull[i] > 0 ? (int32_t)(p.gasLift[i] * 100 / p.gasLiftFull[i]) : 0;
    GaugeValues[kGaugeCellSelected + i] = p.gasCellSelected[i];
    if (block->GasCellBaseWeight > 0) lift += p.gasLift[i] / block->GasCellBaseWeight * 0.0636;
    weight += p.gasLift[i] + p.ballast[i];
  }
  GaugeValues[kGaugeNetLift] = (int32_t)(lift - weight);
}

void fmGauges() {
  const PlaneRecord& p = gOwnPlane;
  if (gFmFlight.gaugeReset) {
    gFmFlight.gaugeReset = 0;
    for (int i = 0; i < kMaxEngines; i++) gFmFlight.oilShown[i] = gFmFlight.tempShown[i] = 0.0;
    GaugeValues[kGaugeClimb] = GaugeValues[kGaugeTurnBall] = 0;
    gFmFlight.climbShown = gFmFlight.turnShown = 0.0;
  }
  engineGauges(p);
  bool metric = gFmSession.gaugeUnits == 0 ? p.PlaneGaugesAreMetric != 0 : gFmSession.gaugeUnits != 1;
  int32_t feet = (int32_t)p.position[2];
  GaugeValues[kGaugeAltitude] = metric ? feet * 25 / 82 : feet;
  GaugeValues[kGaugeAirspeed] = (int32_t)(gFmStep.airspeedMph * gFmStep.densityRoot);
  GaugeValues[kGaugeFuel] = (int32_t)(gFmFlight.fuel * 100);
  // A wheel shows while the gear is down and the wheel is not broken.
  GaugeValues[kGaugeNoseWheel] = p.gearDown.value && !gFmFlight.wheels[2].broken;
  GaugeValues[kGaugeLeftWheel] = p.gearDown.value && !gFmFlight.wheels[0].broken;
  GaugeValues[kGaugeRightWheel] = p.gearDown.value && !gFmFlight.wheels[1].broken;
  GaugeValues[kGaugeWheelBrakes] = gFlightCtrl.wheelBrakes.value;
  GaugeValues[kGaugeAutoTrim] = gFmFlight.autoTrimMode;
  GaugeValues[kGaugeHeading] = (720 - (int32_t)(p.attitude[2] * -180 / 3.14159)) % 360;
  gFmFlight.climbShown = (60 * p.velocity[2] + 25 * gFmFlight.climbShown) / 26;
  GaugeValues[kGaugeClimb] = clampInt(gFmFlight.climbShown, 7000);
  gFmFlight.turnShown = (gFmStep.sideslip * -1800 / 3.14159 + 6.25 * gFmFlight.turnShown) / 7.25;
  bool ball = fabs(p.liftAoa) <= 1.0471975803375244 && gFmStep.airspeedMph >= 5;
  GaugeValues[kGaugeTurnBall] = ball ? clampInt(gFmFlight.turnShown, 450) : 0;
  GaugeValues[kGaugeDiveBrake] = gFlightCtrl.diveBrake.value;
  GaugeValues[kGaugeLoadFactor] = (int32_t)(gFmStep.loadFactor * 10);
  GaugeValues[kGaugeFlaps] = p.flaps.value;
  GaugeValues[kGaugeTrims] = (int32_t)(gFmFlight.elevatorTrim * 100);
  GaugeValues[kGaugeTrims + 1] = (int32_t)(gFmFlight.rudderTrim * 100);
  GaugeValues[kGaugeTrims + 2] = (int32_t)(gFmFlight.aileronTrim * 100);
  GaugeValues[kGaugeAngles] = p.angles16[1] * 10 / 182;
  GaugeValues[kGaugeAngles + 1] = p.angles16[0] * 10 / 182;
  GaugeValues[kGaugeAngles + 2] = p.angles16[2] * 10 / 182;
  GaugeValues[kGaugeLiftAoa] = (int32_t)(p.liftAoa * 32768 / 3.14159) * 10 / 182;
  if (p.planeKind == kKindAirship) airshipGauges(p);
}
