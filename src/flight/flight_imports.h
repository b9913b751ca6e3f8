// What the flight needs of the floors above it: the interface's panels and
// console around a flight, the keys that open the interface's windows, the
// frame rate of the program, and the offline statistics of landings. One
// table, filled by the program once at start (src/shell/links.cpp); only the
// entries on the "not built yet" list of docs/architecture.md are null, and
// their callers say so.
#pragma once
#include <cstdint>

struct FlightImports {
  // ---- The interface ----
  int (*focusIsEdit)();           // 1 while the keyboard focus is in an edit field: the keys are its
  int (*openKeyReference)();      // the key reference sheet (KF_KEYHELP)
  int (*closePanelsForFlight)();  // the between-flight panels go when a flight starts
  int (*openMenuPanel)();         // the menu panel comes back when it ends
  void (*showResults)();          // and, offline, the mission's results panel
  void (*toggleConsoleSize)();    // the message console's size and edge
  void (*toggleConsoleExtra)();
  void (*selectRadio)(int32_t radio);  // the radio (0..3) typed lines go out on
  int (*openRadioTuner)();        // the tuner to type them
  int (*submitLine)(const char* line);  // a command line, as if typed
  // ---- The program ----
  void (*toggleFps)();            // the frame rate shown or hidden
  // ---- The offline statistics. Not built yet. ----
  // The first wheel contact of a landing attempt: airspeed (mph) and sink (ft/s).
  void (*recordTouchdown)(double airspeedMph, double sinkRate);
  // One step with a wheel on the ground during a landing attempt.
  void (*countGroundContact)();
  // A landing counted on a runway or a carrier deck, with or without damage.
  void (*countLanding)(int carrier, int damaged);
};

// Copies the table (the program's wiring and tests call it).
void fmSetImports(const FlightImports* imports);
// The table in force.
extern FlightImports gFlightImports;
