#include "flight/limits.h"

#include <cmath>

#include "devices/sound.h"
#include "flight/aero.h"
#include "flight/controls.h"
#include "flight/damage.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/landing_gear.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "platform/pf_rand.h"
#include "shell/matab.h"
#include "ui/print_stub.h"

BreakLimits gBreakLimits;
int32_t gWingOverloadSteps[2];
static int32_t gOverStressOn;
static double gLastIas;
static int32_t gLastGearDown, gLastFlaps;

static const uint32_t kLeftWing = 0x8000000, kRightWing = 0x10000000, kFlapsStuck = 0x80000000u;

// limit x (1 + tolerance x sqrt(u)), u uniform in 0..1.
static double drawn(double limit, double tolerance) { return limit * (1 + tolerance * sqrt(pfRand() / 32767.0)); }

void fmDrawBreakLimits() {
  const PlaneRecord& p = gOwnPlane;
  BreakLimits& b = gBreakLimits;
  for (int w = 0; w < 2; w++) {
    b.wingPos[w] = drawn(p.WingPosLiftLimit, p.WingLiftLimitTolerance);
    b.wingNeg[w] = drawn(p.WingNegLiftLimit, p.WingLiftLimitTolerance);
  }
  for (int32_t& r : b.wingSteps) r = maRandRange(-3, 3);
  b.gearSpeed = drawn(p.GearSpeedLimit, p.SpeedLimitTolerance);
  b.flapSpeed[0] = 0.0;
  for (int k = 1; k < 5; k++)
    b.flapSpeed[k] = p.airframeClass == 1 ? 0.0 : drawn(p.FlapsSpeedLimit[k], p.SpeedLimitTolerance);
  b.overspeedMask = p.airframeClass != 1 ? 0x98003F00u : p.planeKind == kKindAirship ? 0xC00FC000u : 0xB8083F00u;
  for (int j = 0; j < 32; j++)
    b.overspeed[j] = (b.overspeedMask >> j) & 1 ? drawn(p.AirFrameSpeedLimit, p.SpeedLimitTolerance) : 0.0;
  gWingOverloadSteps[0] = gWingOverloadSteps[1] = 0;
  gOverStressOn = 0;
  gLastIas = 0.0;
  gLastGearDown = gLastFlaps = 0;
}

static bool failed(uint32_t bit) { return ((uint32_t)gOwnPlane.failedSystems.value & bit) != 0; }

static void damage(uint32_t bits) {
  fmApplySystemDamage(bits);
  gPlaneStateDirty = 1;
}

static void breakWing(int w) {
  bool biplane = gOwnPlane.airframeClass == 1;
  damage(w == 0 ? kLeftWing : kRightWing);
  if (biplane) damage(w == 0 ? 0x80000u : 0x80000000u);
}

static void wings() {
  const PlaneRecord& p = gOwnPlane;
  const double lift[2] = {gLeftWingLift, gRightWingLift};
  double total = lift[0] + lift[1];
  bool stress = total > 2 * p.WingPosLiftLimit || total < 2 * p.WingNegLiftLimit;
  if (stress && !gOverStressOn) sdOverStressStart();
  if (!stress && gOverStressOn) sdOverStressStop();
  gOverStressOn = stress;
  for (int w = 0; w < 2; w++) {
    uint32_t bit = w == 0 ? kLeftWing : kRightWing;
    if (lift[w] > (1 + p.WingLiftLimitTolerance) * gBreakLimits.wingPos[w] && !failed(bit)) breakWing(w);
    if (lift[w] > gBreakLimits.wingPos[w] || lift[w] < gBreakLimits.wingNeg[w]) {
      if (gWingOverloadSteps[w] > 18.75 + gBreakLimits.wingSteps[w]) {
        if (!failed(bit)) breakWing(w);
      } else {
        gWingOverloadSteps[w]++;
      }
    } else {
      gWingOverloadSteps[w] = 0;
    }
  }
}

static void gear(double ias) {
  PlaneRecord& p = gOwnPlane;
  if (ias > p.GearSpeedLimit && gLastIas <= p.GearSpeedLimit) sdOverStressStart();
  if (ias <= gBreakLimits.gearSpeed) return;
  if (gLastGearDown) {
    gGearStuck = 1;
    apPrint(gConsoleChannel2, "\nLanding gear maximum speed exceeded, gear is stuck");
  } else {
    fcToggleGear();
  }
}

static void flaps(double ias) {
  PlaneRecord& p = gOwnPlane;
  int position = p.flaps.value;
  if (position >= kFlapTableSize) position = kFlapTableSize - 1;
  if (ias > p.FlapsSpeedLimit[position] && gLastIas <= p.FlapsSpeedLimit[position] && !p.FlapsAreBlowBack)
    sdOverStressStart();
  if (ias <= gBreakLimits.flapSpeed[position] || p.flaps.value != gLastFlaps) return;
  svStepDown(&p.flaps, 1);
  if (p.FlapsAreBlowBack) return;
  apPrint(gConsoleChannel2, "\nMaximum flap airspeed exceeded");
  damage(kFlapsStuck);
  gFlapPosition = p.flaps.value;
  sdFlapsStop();
}

void fmGearFlapLimits() {
  PlaneRecord& p = gOwnPlane;
  int32_t gain = gFlightCtrl.autoTrimGain.value;
  if (!(gain & 0x2)) return;
  double ias = gAirspeedMph * gDensityRoot;
  if (p.planeKind != kKindAirship) wings();
  if ((gain & 0x1) && p.gearDown.value && p.airframeClass != 1 && !gGearStuck) gear(ias);
  if ((gain & 0x1) && p.airframeClass != 1 && p.flaps.value > 0 && !failed(kFlapsStuck)) flaps(ias);
  if (ias > p.AirFrameSpeedLimit)
    for (int j = 0; j < 32; j++) {
      uint32_t bit = 1u << j;
      if ((gBreakLimits.overspeedMask & bit) && gBreakLimits.overspeed[j] < ias && !failed(bit)) damage(bit);
    }
  gLastGearDown = p.gearDown.value;
  gLastFlaps = p.flaps.value;
  gLastIas = ias;
}

void fmFlapSet(int position) {
  PlaneRecord& p = gOwnPlane;
  if (p.airframeClass != 0 || failed(kFlapsStuck)) return;
  if (position != 0 && gFlightCtrl.diveBrake.value) return;
  bool inRange = position >= p.flaps.minimum && position <= p.flaps.maximum && position < kFlapTableSize;
  if ((gFlightCtrl.autoTrimGain.value & 1) && inRange && position > p.flaps.value &&
      gAirspeedMph * gDensityRoot > p.FlapsSpeedLimit[position])
    return;
  svSetClamped(&p.flaps, position);
}

void fmFlapStep(int delta) { fmFlapSet(gOwnPlane.flaps.value + delta); }
