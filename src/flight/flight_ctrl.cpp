/*
 * Builds, resets and frees the two groups of bounded state variables behind the player's controls.
 * Some variables of the second group live in gOwnPlane and not in gFlightCtrl, so set-up and reset
 * touch both objects. The static group pointers double as "already built" marks: creating a group
 * twice changes nothing, and freeing it nulls the pointer so that it can be built again. A bay
 * door change also passes a validator and a hook that copies the value to the plane state and the
 * gauge.
 */
#include "flight/flight_ctrl.h"

#include "flight/gauges.h"
#include "flight/plane_state.h"
#include "core/session_flags.h"
#include "core/console.h"

FlightCtrl gFlightCtrl;
int32_t gPlaneStateDirty;

static StateVarGroup* gControlGroup;
static StateVarGroup* gSwitchGroup;

int fcCreateFlightCtrl() {
  if (gControlGroup) return 0;
  gControlGroup = svNewGroup("FlightCtrl");
  if (!gControlGroup) return 0;
  FlightCtrl& c = gFlightCtrl;
  svSetRange(&c.throttle, 0, 0, 1000);
  svSetRange(&c.elevator, 0, -1000, 1000);
  svSetRange(&c.aileron, 0, -1000, 1000);
  svSetRange(&c.rudder, 0, -1000, 1000);
  StateVar* members[] = {&c.throttle, &c.elevator, &c.aileron, &c.rudder};
  for (StateVar* v : members) svAddToGroup(gControlGroup, v);
  for (StateVar& v : c.engineSelect) {
    svSetRange(&v, 1, 0, 1);
    svAddToGroup(gControlGroup, &v);
  }
  svResetGroup(gControlGroup);
  return 0;
}

int fcFreeFlightCtrl() {
  if (gControlGroup) svFreeGroup(gControlGroup);
  gControlGroup = nullptr;
  return 0;
}

// Checks only the opening: a candidate of 0 passes on every aircraft, with or without doors. The
// refusal is printed only in flight.
static int bayDoorsValidate(StateVar*, int32_t candidate) {
  if (candidate != 1 || plHasBayDoors(&gOwnPlane)) return 1;
  if (gFlying) apPrint(gConsoleChannel2, "\nPlane Does Not Have Bay Doors");
  return 0;
}

static int bayDoorsChanged(StateVar*, int32_t value) {
  plSetPlaneState(&gOwnPlane, kStateBayDoors, value);
  GaugeValues[kGaugeBayDoors] = value;
  gPlaneStateDirty = 1;
  return 0;
}

int fcCreateFlightSwitches() {
  if (gSwitchGroup) return 0;
  gSwitchGroup = svNewGroup("FlightCtrl");
  if (!gSwitchGroup) return -1;
  PlaneRecord& p = gOwnPlane;
  FlightCtrl& c = gFlightCtrl;
  // failedSystems needs the full int32_t range because bit 31 is a system too: kFailFlapsStuck
  // alone reads as INT32_MIN.
  struct Member {
    StateVar* var;
    int32_t minimum, maximum;
  } members[] = {
      {&p.gearDown, 0, 1},          {&p.flightEnded, 0, 1},    {&p.flaps, 0, 5},
      {&p.groundStartSwitch, 0, 1}, {&p.easyModeSwitch, 0, 1}, {&p.failedSystems, INT32_MIN, INT32_MAX},
  };
  for (const Member& m : members) {
    svSetRange(m.var, 0, m.minimum, m.maximum);
    svAddToGroup(gSwitchGroup, m.var);
  }
  for (StateVar& v : c.engineRunning) {
    svSetRange(&v, 0, 0, 1);
    svAddToGroup(gSwitchGroup, &v);
  }
  StateVar* onOff[] = {&c.wep, &c.diveBrake, &c.wheelBrakes, &c.bayDoors};
  for (StateVar* v : onOff) {
    svSetRange(v, 0, 0, 1);
    svAddToGroup(gSwitchGroup, v);
  }
  svSetValidate(&c.bayDoors, bayDoorsValidate);
  svSetOnChange(&c.bayDoors, bayDoorsChanged);
  svSetRange(&c.autoTrimGain, 0, 0, 3);
  svAddToGroup(gSwitchGroup, &c.autoTrimGain);
  svResetGroup(gSwitchGroup);
  // Must follow the group reset, which puts the gear at its default of 0.
  svSet(&p.gearDown, 1);
  svSet(&p.flightEnded, 0);
  return 0;
}

int fcFreeFlightSwitches() {
  if (gSwitchGroup) {
    svSetValidate(&gFlightCtrl.bayDoors, nullptr);
    svSetOnChange(&gFlightCtrl.bayDoors, nullptr);
    svFreeGroup(gSwitchGroup);
  }
  gSwitchGroup = nullptr;
  return 0;
}

void fcResetFlightCtrl() {
  // The groups go first, since they were given the addresses of the variables overwritten below.
  fcFreeFlightSwitches();
  fcFreeFlightCtrl();
  gFlightCtrl = FlightCtrl{};
  PlaneRecord& p = gOwnPlane;
  StateVar* switches[] = {&p.gearDown,          &p.flightEnded,    &p.flaps,
                          &p.groundStartSwitch, &p.easyModeSwitch, &p.failedSystems};
  for (StateVar* v : switches) *v = StateVar{};
  gPlaneStateDirty = 0;
}

int fcBayDoorsOpen() { return plHasBayDoors(&gOwnPlane) ? gFlightCtrl.bayDoors.value : 1; }

int fcIsBomber() { return gOwnPlane.IsBomber; }
