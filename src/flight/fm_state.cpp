/*
 * Holds the flight model's shared state and returns it, with the controls, input, gun positions
 * and services, to the program-start state.
 */
#include "flight/fm_state.h"

#include "flight/flight.h"

#include <cstring>

#include "flight/chute.h"
#include "flight/collide.h"
#include "flight/flight_ctrl.h"
#include "flight/gauges.h"
#include "flight/plane_state.h"

FmStep gFmStep;
FmFlight gFmFlight;
FmSession gFmSession;

void fmResetFlightModel() {
  // The record's switches belong to the controls' second group.
  fcResetFlightCtrl();
  fmResetChute();
  // Detached while the record still describes the model; clearing the record first would lose what
  // the detach works from.
  plDetachShape(&gOwnPlane);
  gOwnPlane = PlaneRecord{};
  gFmStep = FmStep{};
  gFmFlight = FmFlight{};
  gFmSession = FmSession{};
  memset(GaugeValues, 0, sizeof GaugeValues);
  gChuteActive = 0;
  gSoundAirspeed = 0;
  gFlightFlags = 0;
  fcResetFlightInput();
  fcResetFlyStep();
  gGunPositions = GunPositions{};
  gFlightServices = FlightServices{};
}
