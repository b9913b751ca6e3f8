/*
 * Brings the player's record, the controls and the flight state to their start values, and leaves
 * the pose in gFmFlight for the flight model's next step. The plane type is checked before
 * anything is written. Its parameters are loaded next, because later values such as the gear's
 * operability are worked out from them.
 */
#include "flight/flight_start.h"

#include <cstring>

#include "flight/chute.h"
#include "flight/controls.h"
#include "flight/damage.h"
#include "flight/easy_mode.h"
#include "flight/engines.h"
#include "flight/flight_ctrl.h"
#include "flight/fm_state.h"
#include "flight/fm_step.h"
#include "flight/gauges.h"
#include "flight/misc_file.h"
#include "flight/params_derive.h"
#include "flight/plane_record.h"

// A return of -1 leaves gOwnPlane as it was; by the time -2 is returned, the type number, kind and
// airframe class have already been replaced.
int fcStartFlightAt(int plane, double fuel, const double position[3], const double attitude[3]) {
  if (plane < 0 || plane >= kMaxPlaneTypes) return -1;
  const PlaneParams* block = pdGetPlaneBlock(gPlaneTypes, plane);
  if (!block) return -1;
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  p.planeParams = plane + 1;
  p.planeNumber = plane;
  p.planeKind = gPlaneTypes[plane].kind;
  // Airships take the class-1 tables (their overspeed set, no flaps, no
  // parachute); nothing in the data marks a biplane, so other types fly as 0.
  p.airframeClass = p.planeKind == kKindAirship ? kAirframeBiplane : kAirframeMonoplane;
  if (fmLoadPlaneParams(&p, block) < 0) return -2;
  // One copy of 195 four-byte values (780 bytes) starting at wepAvailable, so the record and the
  // parameter block must keep the same layout from that field on.
  memcpy(&p.wepAvailable, &block->wepAvailable, 195 * 4);
  svSet(&c.wep, 0);
  p.wepUsed = p.wepRecoveryTimer = 0;
  p.gearOperable = p.LandingGearType == 0 || p.LandingGearType == 2 || p.LandingGearType == kGearDroppable;
  svSet(&p.groundStartSwitch, 1);
  svSet(&c.bayDoors, 0);
  for (int i = 0; i < 3; i++) p.velocity[i] = p.bodyRates[i] = p.acceleration[i] = 0.0;
  svSet(&p.flightEnded, 0);
  p.endReason = 0;
  svSet(&p.failedSystems, 0);
  svSet(&p.gearDown, 1);
  svSet(&p.flaps, 0);
  svSetToMin(&c.throttle);
  for (int i = 0; i < kMaxEngines; i++) {
    svSet(&c.engineRunning[i], 0);
    svSet(&c.engineSelect[i], 1);
    p.engReversed[i] = 0;
  }
  fmResetEngines();
  // Held within a full load: 1.5 becomes 1.0 and -0.2 becomes 0.0.
  gFmFlight.fuel = fuel < 0 ? 0.0 : fuel > 1 ? 1.0 : fuel;
  svSet(&c.diveBrake, 0);
  gFmFlight.elevatorTrim = 0.1;
  gFmFlight.aileronTrim = gFmFlight.rudderTrim = 0.0;
  gFmFlight.autoTrimMode = gFmFlight.wingLeveller = gFmFlight.ballCentring = 0;
  gFmFlight.smoothElevator = gFmFlight.smoothRudder = 0.0;
  memcpy(gFmFlight.startPosition, position, sizeof gFmFlight.startPosition);
  memcpy(gFmFlight.startAttitude, attitude, sizeof gFmFlight.startAttitude);
  p.stateFlags = 0;
  fmResetChute();
  gFmFlight.easyBlend = 0;
  gFmFlight.easyAoaCommand = 0.0;
  gFmFlight.lastEndReason = 0;
  fmResetStep();
  gFmFlight.gaugeReset = 1;
  return 0;
}

// The comparison is bounded by the field's size, so a stored name that fills its field needs no
// terminator.
int fcFindPlaneType(const char* name) {
  for (int i = 0; i < kMaxPlaneTypes; i++)
    if (gPlaneTypes[i].present && !strncmp(gPlaneTypes[i].name, name, sizeof gPlaneTypes[i].name)) return i;
  return -1;
}
