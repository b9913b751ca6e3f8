// The flight controls: every control input of the player's aircraft is a
// bounded state variable. The input step and the key commands write them;
// the flight model, the cockpit and the weapons read their values.
//
// Two groups, both named "FlightCtrl": group 1 (stick, throttle, engine
// selection) is built once per session by fcCreateFlightCtrl; group 2 (the
// aircraft's switches, some of them fields of gOwnPlane) by
// fcCreateFlightSwitches, which the session's flight set-up calls.
#pragma once
#include <cstdint>

#include "flight/plane_record.h"
#include "core/statevar.h"

struct FlightCtrl {
  // Group 1.
  StateVar throttle;                   // 0..1000
  StateVar elevator;                   // -1000..1000, positive = stick back
  StateVar aileron;                    // -1000..1000, positive = stick left (minus the stick's x axis)
  StateVar rudder;                     // -1000..1000, positive = right pedal
  StateVar engineSelect[kMaxEngines];  // 0..1, default 1: the engine commands
                                       // act on it
  // Group 2 (besides the record's switches).
  StateVar engineRunning[kMaxEngines];  // 0..1
  StateVar wep;                         // war-emergency power on
  StateVar diveBrake;
  StateVar wheelBrakes;
  StateVar bayDoors;      // validated: refused without bay doors
  StateVar autoTrimGain;  // 0..3: the structural-limit switches below
};

// Bits of autoTrimGain, which switch limits and not trims.
constexpr int32_t kLimitGearFlapSpeeds = 0x1;  // the gear and flap speed limits
constexpr int32_t kLimitStructure = 0x2;       // every structural limit
extern FlightCtrl gFlightCtrl;

// 1 = the plane's damage and state bits go out in the next fly step.
extern int32_t gPlaneStateDirty;

// Group 1: created, filled and reset; 0.
int fcCreateFlightCtrl();
// Frees group 1 when it exists; a second call does nothing. 0.
int fcFreeFlightCtrl();
// Frees both groups and puts every control, the record's switches and
// gPlaneStateDirty back to 0: the controls as at program start.
void fcResetFlightCtrl();

// Group 2: the record's switches (gear down, flight ended, flaps, ground
// start, easy mode, failed systems), the engines' running switches, WEP, dive
// brake, wheel brakes, bay doors and the structural-limit switches; ranges
// set, reset, then gear down 1 and flight ended 0. 0, or -1 without memory.
int fcCreateFlightSwitches();
// Frees group 2 when it exists. 0.
int fcFreeFlightSwitches();

// 1 when the aircraft has no bay doors (they count as open), else bayDoors.
int fcBayDoorsOpen();
// IsBomber of the player's aircraft.
int fcIsBomber();
