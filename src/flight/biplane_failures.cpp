/*
 * Arms once when the tank-fire bit is seen, waits out a random deadline, then lets later steps
 * draw for one more failure at a time. All progress sits in gFmFlight, so fmResetBiplaneFailures
 * must run before a new flight: once tankFire is set, fmBiplaneFailures does not clear it, even if
 * the bit goes away. New damage goes through fmApplySystemDamage and marks the plane state dirty.
 */
#include "flight/biplane_failures.h"

#include "flight/damage.h"
#include "flight/failed_systems.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/plane_record.h"
#include "platform/os/pf_rand.h"
#include "core/clock.h"
#include "core/matab.h"

static const uint32_t kArmingBit = kFailBiplaneTankFire;
// The systems that may fail, by draw 0..11; draw 12 destroys the aircraft.
static const uint32_t kFailures[12] = {kFailHorizontalStab,        kFailRudder,
                                       kFailVerticalStab,          kFailLeftAileron,
                                       kFailRightAileron,          kFailBiplaneUpperLeftWing,
                                       kFailBiplaneUpperRightWing, kFailBiplaneLowerLeftWing,
                                       kFailBiplaneLowerRightWing, kFailBiplaneGear,
                                       kFailRearFuselage,          kFailElevator};

void fmResetBiplaneFailures() {
  gFmFlight.tankFire = 0;
  gFmFlight.failureDeadline = 0;
  gFmFlight.destructionDraws = 0;
}

void fmBiplaneFailures() {
  PlaneRecord& p = gOwnPlane;
  if (((uint32_t)p.failedSystems.value & kArmingBit) && !gFmFlight.tankFire) {
    gFmFlight.tankFire = 1;
    gFmFlight.failureDeadline = gClock.nowMs + 15000 + pfRand() * 10000 / 32767;
  }
  if (!gFmFlight.tankFire) {
    gFmFlight.destructionDraws = 0;
    return;
  }
  if (gFmFlight.failureDeadline == 0 || gClock.nowMs <= gFmFlight.failureDeadline) return;
  // With both ends included, as draw 12 below needs, 3 of 251 values (248 to 250) pass, about one
  // step in 84.
  if (maRandRange(0, 250) <= 247) return;
  int draw = maRandRange(0, 12);
  if (draw == 12) {
    // The first 12 only counts; the second ends the flight.
    if (++gFmFlight.destructionDraws >= 2 && !p.flightEnded.value) fmMarkFlightEnded(kEndExploded);
    return;
  }
  uint32_t bit = kFailures[draw];
  if ((uint32_t)p.failedSystems.value & bit) return;
  fmApplySystemDamage(bit);
  gPlaneStateDirty = 1;
}
