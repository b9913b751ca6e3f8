/*
 * Decides in each step which parts of the player's aircraft fail from lift or airspeed.
 * fmDrawBreakLimits has to run before a flight's first step: it fills gFmFlight.breakLimits and
 * clears the counters that fmGearFlapLimits then works with. The step takes wings, gear, flaps and
 * airframe in turn and saves the gear, flap and speed values last, so that the next step can see
 * what changed. Failures go through damage(), and failed() skips parts already marked.
 */
#include "flight/limits.h"

#include <cmath>

#include "devices/devices.h"
#include "devices/sound.h"
#include "flight/aero.h"
#include "flight/controls.h"
#include "flight/damage.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/landing_gear.h"
#include "flight/plane_data.h"
#include "flight/plane_record.h"
#include "platform/os/pf_rand.h"
#include "core/matab.h"
#include "core/console.h"

// The failed-system bits that can break by overspeed: a monoplane's tail
// surfaces, ailerons, wings and flaps; a biplane's tail surfaces, ailerons,
// four wings and gear; an airship's gas cells (on fire) and its elevator and
// rudder (jammed).
static const uint32_t kOverspeedMonoplane = 0x98003F00u, kOverspeedBiplane = 0xB8083F00u,
                      kOverspeedAirship = 0xC00FC000u;

// limit x (1 + tolerance x sqrt(u)), u uniform in 0..1.
static double drawn(double limit, double tolerance) { return limit * (1 + tolerance * sqrt(pfRand() / 32767.0)); }

void fmDrawBreakLimits() {
  const PlaneRecord& p = gOwnPlane;
  BreakLimits& b = gFmFlight.breakLimits;
  for (int w = 0; w < 2; w++) {
    // The square root favours the upper end: with limit 400, tolerance 0.2 and u = 0.25 the draw
    // is 400 x (1 + 0.2 x 0.5) = 440. With a tolerance of zero or more, a draw is never smaller in
    // size than the type's limit.
    b.wingPos[w] = drawn(p.WingPosLiftLimit, p.WingLiftLimitTolerance);
    b.wingNeg[w] = drawn(p.WingNegLiftLimit, p.WingLiftLimitTolerance);
  }
  for (int32_t& r : b.wingSteps) r = maRandRange(-3, 3);
  b.gearSpeed = drawn(p.GearSpeedLimit, p.SpeedLimitTolerance);
  b.flapSpeed[0] = 0.0;
  for (int k = 1; k < 5; k++)
    b.flapSpeed[k] = p.airframeClass == kAirframeBiplane ? 0.0 : drawn(p.FlapsSpeedLimit[k], p.SpeedLimitTolerance);
  b.overspeedMask = p.airframeClass != kAirframeBiplane ? kOverspeedMonoplane
                    : p.planeKind == kKindAirship       ? kOverspeedAirship
                                                        : kOverspeedBiplane;
  for (int j = 0; j < 32; j++)
    b.overspeed[j] = (b.overspeedMask >> j) & 1 ? drawn(p.AirFrameSpeedLimit, p.SpeedLimitTolerance) : 0.0;
  gFmFlight.wingOverloadSteps[0] = gFmFlight.wingOverloadSteps[1] = 0;
  gFmFlight.overStressOn = 0;
  gFmFlight.lastIas = 0.0;
  gFmFlight.lastGearDown = gFmFlight.lastFlaps = 0;
}

static bool failed(uint32_t bit) { return ((uint32_t)gOwnPlane.failedSystems.value & bit) != 0; }

static void damage(uint32_t bits) {
  fmApplySystemDamage(bits);
  gPlaneStateDirty = 1;
}

static void breakWing(int w) {
  bool biplane = gOwnPlane.airframeClass == kAirframeBiplane;
  damage(w == 0 ? kFailLeftWing : kFailRightWing);
  if (biplane) damage(w == 0 ? kFailBiplaneLowerLeftWing : kFailBiplaneLowerRightWing);
}

static void wings() {
  const PlaneRecord& p = gOwnPlane;
  const double lift[2] = {gFmStep.leftWingLift, gFmStep.rightWingLift};
  double total = lift[0] + lift[1];
  // The warning sound follows the sum of both wings against the type's limits, not the drawn ones.
  // With a limit of 10,000, lifts of 12,000 and 6,000 stay silent, although the first wing may be
  // counting towards a break.
  bool stress = total > 2 * p.WingPosLiftLimit || total < 2 * p.WingNegLiftLimit;
  if (stress && !gFmFlight.overStressOn) sdOverStressStart();
  if (!stress && gFmFlight.overStressOn) sdOverStressStop();
  gFmFlight.overStressOn = stress;
  for (int w = 0; w < 2; w++) {
    uint32_t bit = w == 0 ? kFailLeftWing : kFailRightWing;
    // Extreme positive lift breaks the wing at once; negative lift has no such shortcut and must
    // last.
    if (lift[w] > (1 + p.WingLiftLimitTolerance) * gFmFlight.breakLimits.wingPos[w] && !failed(bit)) breakWing(w);
    if (lift[w] > gFmFlight.breakLimits.wingPos[w] || lift[w] < gFmFlight.breakLimits.wingNeg[w]) {
      // With wingSteps 0, 19 overloaded steps are counted and the 20th breaks the wing; -3 and 3
      // make it the 17th and the 23rd. One step within the limits starts the count again.
      if (gFmFlight.wingOverloadSteps[w] > 18.75 + gFmFlight.breakLimits.wingSteps[w]) {
        if (!failed(bit)) breakWing(w);
      } else {
        gFmFlight.wingOverloadSteps[w]++;
      }
    } else {
      gFmFlight.wingOverloadSteps[w] = 0;
    }
  }
}

static void gear(double ias) {
  PlaneRecord& p = gOwnPlane;
  if (ias > p.GearSpeedLimit && gFmFlight.lastIas <= p.GearSpeedLimit) sdOverStressStart();
  if (ias <= gFmFlight.breakLimits.gearSpeed) return;
  // Gear that was already down in the last step jams; gear lowered just now is only toggled back.
  if (gFmFlight.lastGearDown) {
    gFmFlight.gearStuck = 1;
    apPrint(gConsoleChannel2, "\nLanding gear maximum speed exceeded, gear is stuck");
  } else {
    fcToggleGear();
  }
}

static void flaps(double ias) {
  PlaneRecord& p = gOwnPlane;
  int position = p.flaps.value;
  if (position >= kFlapTableSize) position = kFlapTableSize - 1;
  if (ias > p.FlapsSpeedLimit[position] && gFmFlight.lastIas <= p.FlapsSpeedLimit[position] && !p.FlapsAreBlowBack)
    sdOverStressStart();
  // A setting changed since the last step is spared for this step. After that, blow-back flaps
  // give way one position per step without damage, while others drop one position and jam there.
  if (ias <= gFmFlight.breakLimits.flapSpeed[position] || p.flaps.value != gFmFlight.lastFlaps) return;
  svStepDown(&p.flaps, 1);
  if (p.FlapsAreBlowBack) return;
  apPrint(gConsoleChannel2, "\nMaximum flap airspeed exceeded");
  damage(kFailFlapsStuck);
  gFmFlight.flapPosition = p.flaps.value;
  sdFlapsStop();
}

void fmGearFlapLimits() {
  PlaneRecord& p = gOwnPlane;
  int32_t gain = gFlightCtrl.autoTrimGain.value;
  if (!(gain & kLimitStructure)) return;
  double ias = gFmStep.airspeedMph * gFmStep.densityRoot;
  if (p.planeKind != kKindAirship) wings();
  if ((gain & kLimitGearFlapSpeeds) && p.gearDown.value && p.airframeClass != kAirframeBiplane && !gFmFlight.gearStuck)
    gear(ias);
  if ((gain & kLimitGearFlapSpeeds) && p.airframeClass != kAirframeBiplane && p.flaps.value > 0 &&
      !failed(kFailFlapsStuck))
    flaps(ias);
  // Each bit has its own draw, at or above this limit, so parts fail one by one as speed rises.
  if (ias > p.AirFrameSpeedLimit)
    for (int j = 0; j < 32; j++) {
      uint32_t bit = 1u << j;
      if ((gFmFlight.breakLimits.overspeedMask & bit) && gFmFlight.breakLimits.overspeed[j] < ias && !failed(bit))
        damage(bit);
    }
  gFmFlight.lastGearDown = p.gearDown.value;
  gFmFlight.lastFlaps = p.flaps.value;
  gFmFlight.lastIas = ias;
}

void fmFlapSet(int position) {
  PlaneRecord& p = gOwnPlane;
  if (p.airframeClass != kAirframeMonoplane || failed(kFailFlapsStuck)) return;
  if (position != 0 && gFlightCtrl.diveBrake.value) return;
  bool inRange = position >= p.flaps.minimum && position <= p.flaps.maximum && position < kFlapTableSize;
  // Only extending is refused at speed, so flaps can still be retracted. inRange keeps the index
  // inside the table.
  if ((gFlightCtrl.autoTrimGain.value & kLimitGearFlapSpeeds) && inRange && position > p.flaps.value &&
      gFmStep.airspeedMph * gFmStep.densityRoot > p.FlapsSpeedLimit[position])
    return;
  svSetClamped(&p.flaps, position);
}

void fmFlapStep(int delta) { fmFlapSet(gOwnPlane.flaps.value + delta); }
