// The flight laboratory: one aircraft type of MISC.BIN flown headless by the
// flight model over a flat test world (a runway at sea level), sampled once
// per 40 ms step.
#pragma once
#include <cstdio>
#include <string>

struct LabSetup {
  std::string plane;       // type name as in the directory ("SPIT5")
  double altitude = 5000;  // feet above the field
  double speedMph = 200;   // true airspeed of the air start
  double heading = 0;      // compass degrees
  double fuel = 1.0;       // fraction of a full load
  bool field = false;      // parked on the field, engines off, instead of in the air
};

struct LabRow {
  double time, x, y, altitude, ias, tas, climb, pitch, roll, heading, aoa, load, throttle, fuel;
  // The sideways load the pilot feels (the ball), in g, positive to the
  // right: the step's change of velocity with gravity taken out, along the
  // body's side axis.
  double sideLoad;
  int engineCount;
  int enginePercent[4];
  int engineRunning[4];
  char flags[8];  // G gear down, F flaps, A auto-trim, W WEP, S stall warning, X
                  // lost, C under the parachute
  int endReason;  // 0 while flying
  int chute;      // 1 while the pilot hangs under the parachute
  double chutePosition[3], chuteSink;  // the parachutist: feet, and ft/s down
};

// Reads MISC.BIN and opens the object archive def3d.trn from the current
// folder (once), binds the type's model to the player's record (its wheels
// and airframe points come from it), builds the flight controls
// and puts the type in the air or parks it on the field. false with the
// reason in *why.
bool labStart(const LabSetup& setup, std::string* why);
// One 40 ms step of the flight model; the row after it. The run is over once
// the row's end reason is not 0: the flight ended or the aircraft was lost.
void labStep(double time, LabRow* row);
// The CSV header and one row. Headings print in 0.00..359.99.
void labPrintHeader(FILE* out);
void labPrintRow(FILE* out, const LabRow& row);
