/*
 * Turns the flight model's state of the player's aircraft into the integers of GaugeValues.
 * fmGauges carries out a pending reset first, then fills the engine values, the general
 * instruments and, for an airship, the gas cells. Oil, temperature, climb and turn are smoothed:
 * their shown values stay in gFmFlight between calls and move a fixed fraction towards the input
 * at each call, so their response depends on how often fmGauges runs.
 */
#include "flight/gauges.h"

#include <cmath>

#include "flight/aero.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/landing_gear.h"
#include "flight/plane_record.h"
#include "flight/to_int.h"

int32_t GaugeValues[kGaugeCount];

// Only a NaN differs from itself, and it becomes 0. Both limits are tested before the cast, so the
// conversion stays in the range of int32_t.
static int32_t clampInt(double v, int32_t limit) {
  if (!(v == v)) return 0;
  return v > limit ? limit : v < -limit ? -limit : (int32_t)v;
}

// The first engines' gauges: power, switch, oil pressure, temperature, reverse.
static void engineGauges(const PlaneRecord& p) {
  for (int i = 0; i < p.engineCount && i < kMaxEngines; i++) {
    bool running = gFlightCtrl.engineRunning[i].value != 0;
    // A stopped engine that still reads above 1 percent shows that percentage; -25 appears only at
    // 1 or less.
    GaugeValues[kGaugeEnginePower + i] = !running && gFmStep.enginePercent[i] <= 1 ? -25 : gFmStep.enginePercent[i];
    GaugeValues[kGaugeEngineRunning + i] = running;
    // Bit i of failedSystems sends engine i's needles down even while it runs.
    if (running && !((p.failedSystems.value >> i) & 1)) {
      // With a steady pressure P this settles at 100 * P: at 0.5 the first call from 0 gives 50 /
      // 251, about 0.2, and the limit is 50. The temperature has no such factor.
      gFmFlight.oilShown[i] = (250 * gFmFlight.oilShown[i] + 100 * gFmFlight.oilPressure[i]) / 251;
      gFmFlight.tempShown[i] = (250 * gFmFlight.tempShown[i] + gFmFlight.engineTemp[i]) / 251;
    } else {
      // Without input the value loses 1/251 per call, so it halves in about 174 calls.
      gFmFlight.oilShown[i] = 250 * gFmFlight.oilShown[i] / 251;
      gFmFlight.tempShown[i] = 250 * gFmFlight.tempShown[i] / 251;
    }
    GaugeValues[kGaugeOilPressure + i] = fmToInt32(gFmFlight.oilShown[i]);
    GaugeValues[kGaugeEngineTemp + i] = fmToInt32(gFmFlight.tempShown[i]);
    GaugeValues[kGaugeReversed + i] = p.engReversed[i];
  }
}

// Gas cells, ballast and the net lift of an airship.
static void airshipGauges(const PlaneRecord& p) {
  const PlaneParams* block = fmPlaneBlock();
  if (!block) return;
  double capacity = block->GasCellBaseWeight * block->GasCellCapacity;
  // fuel is a fraction of the tank here: 0.5 of 1000 lb adds 500.
  double lift = 0.0, weight = block->Wieght + block->KeelWeight + p.fuelCapacityLb * gFmFlight.fuel + 150;
  for (int i = 0; i < p.NumGasCells && i < kMaxGasCells; i++) {
    GaugeValues[kGaugeGasPercent + i] = capacity > 0 ? fmToInt32(p.gasLift[i] * 100 / capacity) : 0;
    GaugeValues[kGaugeBallast + i] = fmToInt32(p.ballast[i]);
    GaugeValues[kGaugeValveOpen + i] = p.gasValveOpen[i];
    GaugeValues[kGaugeBallastDropping + i] = p.ballastDropping[i];
    GaugeValues[kGaugeGasFull + i] = p.gasLiftFull[i] > 0 ? fmToInt32(p.gasLift[i] * 100 / p.gasLiftFull[i]) : 0;
    GaugeValues[kGaugeCellSelected + i] = p.gasCellSelected[i];
    // The gas counts on both sides: converted to lift here, and as its own weight in the next
    // line.
    if (block->GasCellBaseWeight > 0) lift += p.gasLift[i] / block->GasCellBaseWeight * 0.0636;
    weight += p.gasLift[i] + p.ballast[i];
  }
  GaugeValues[kGaugeNetLift] = fmToInt32(lift - weight);
}

void fmGauges() {
  const PlaneRecord& p = gOwnPlane;
  if (gFmFlight.gaugeReset) {
    // The flag is cleared at once, so a request zeroes the smoothed values a single time.
    gFmFlight.gaugeReset = 0;
    for (int i = 0; i < kMaxEngines; i++) gFmFlight.oilShown[i] = gFmFlight.tempShown[i] = 0.0;
    GaugeValues[kGaugeClimb] = GaugeValues[kGaugeTurnBall] = 0;
    gFmFlight.climbShown = gFmFlight.turnShown = 0.0;
  }
  engineGauges(p);
  // Units 0 follow the aircraft's own instruments, 1 forces feet and other values force metres.
  bool metric = gFmSession.gaugeUnits == 0 ? p.PlaneGaugesAreMetric != 0 : gFmSession.gaugeUnits != 1;
  int32_t feet = fmToInt32(p.position[2]);
  // The ratio 25/82 is about 0.3049, in whole numbers: 8200 feet give 2500 metres.
  GaugeValues[kGaugeAltitude] = metric ? feet * 25 / 82 : feet;
  GaugeValues[kGaugeAirspeed] = fmToInt32(gFmStep.airspeedMph * gFmStep.densityRoot);
  GaugeValues[kGaugeFuel] = fmToInt32(gFmFlight.fuel * 100);
  // A wheel shows while the gear is down and the wheel is not broken.
  GaugeValues[kGaugeNoseWheel] = p.gearDown.value && !gFmFlight.wheels[2].broken;
  GaugeValues[kGaugeLeftWheel] = p.gearDown.value && !gFmFlight.wheels[0].broken;
  GaugeValues[kGaugeRightWheel] = p.gearDown.value && !gFmFlight.wheels[1].broken;
  GaugeValues[kGaugeWheelBrakes] = gFlightCtrl.wheelBrakes.value;
  GaugeValues[kGaugeAutoTrim] = gFmFlight.autoTrimMode;
  // fmod leaves a value between -360 and 360, so subtracting from 720 keeps the operand of %
  // positive. An attitude of -1.5708 gives 90, then 630, then 270.
  GaugeValues[kGaugeHeading] = (720 - fmToInt32(std::fmod(p.attitude[2] * -180 / 3.14159, 360.0))) % 360;
  // Feet per second times 60 make feet per minute; a steady 10 settles at 600, the first call from
  // 0 showing about 23.
  gFmFlight.climbShown = (60 * p.velocity[2] + 25 * gFmFlight.climbShown) / 26;
  GaugeValues[kGaugeClimb] = clampInt(gFmFlight.climbShown, 7000);
  gFmFlight.turnShown = (gFmStep.sideslip * -1800 / 3.14159 + 6.25 * gFmFlight.turnShown) / 7.25;
  // Beyond 60 degrees of liftAoa or below 5 mph the ball is centred, while turnShown goes on being
  // smoothed. The limit of 450 is 45 degrees in tenths.
  bool ball = fabs(p.liftAoa) <= 1.0471975803375244 && gFmStep.airspeedMph >= 5;
  GaugeValues[kGaugeTurnBall] = ball ? clampInt(gFmFlight.turnShown, 450) : 0;
  GaugeValues[kGaugeDiveBrake] = gFlightCtrl.diveBrake.value;
  GaugeValues[kGaugeLoadFactor] = fmToInt32(gFmStep.loadFactor * 10);
  GaugeValues[kGaugeFlaps] = p.flaps.value;
  GaugeValues[kGaugeTrims] = fmToInt32(gFmFlight.elevatorTrim * 100);
  GaugeValues[kGaugeTrims + 1] = fmToInt32(gFmFlight.rudderTrim * 100);
  GaugeValues[kGaugeTrims + 2] = fmToInt32(gFmFlight.aileronTrim * 100);
  // A full circle is 65536, about 182 units a degree: 16384 * 10 / 182 gives 900 tenths.
  GaugeValues[kGaugeAngles] = p.angles16[1] * 10 / 182;
  GaugeValues[kGaugeAngles + 1] = p.angles16[0] * 10 / 182;
  GaugeValues[kGaugeAngles + 2] = p.angles16[2] * 10 / 182;
  GaugeValues[kGaugeLiftAoa] = fmToInt32(p.liftAoa * 32768 / 3.14159) * 10 / 182;
  if (p.planeKind == kKindAirship) airshipGauges(p);
}
