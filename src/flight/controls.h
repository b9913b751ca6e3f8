// The pilot's secondary controls: trims and the auto-trim modes, the mapping
// of stick and trims onto the control-surface commands the flight model
// integrates, engine start and stop, war-emergency power, the landing gear,
// and the arena's wind and crash limit.
#pragma once

// Trim steps of 0.01, each kept within its limit.
void fcRudderTrimRight();
void fcRudderTrimLeft();
void fcAileronTrimRight();
void fcAileronTrimLeft();
void fcElevatorTrimUp();
void fcElevatorTrimDown();
// Elevator and rudder trim to 0; 0.
int fcCenterTrims();
// Store clamped trims.
void fcSetTrims(double elevator, double rudder);
void fcSetElevatorTrim(double v);
void fcSetRudderTrim(double v);
void fcSetAileronTrim(double v);
double fcGetElevatorTrim();
double fcGetRudderTrim();
double fcGetAileronTrim();

// Auto-trim modes level, angle and speed: switch the mode off when one is
// on, else on with the wing leveller and ball centring; 0 for an airship.
int fcAutoTrimLevel();
int fcAutoTrimAngle();
int fcAutoTrimSpeed();

// The control-surface commands of one step from stick, trims and the
// controls' effectiveness at the indicated airspeed.
void fmControlSurfaces();

// Engines. A start needs fuel and an engine whose failed bit is clear;
// every change prints "\nEng%d starts" or "\nEng%d stops".
int fcToggleSelectedEngines();        // 1
int fcToggleEngine(int engine);       // 1
int fcSetEngine(int engine, int on);  // 0
int fcStartEngine(int engine);        // 1
int fcStopEngine(int engine);         // 1
int fcStartAllEngines();              // 1
int fcStopAllEngines();               // 1

// War-emergency power.
int fcWepAvailable();
int fcSetWep(int on);  // 0
int fcToggleWep();     // 0

// Raises or lowers the gear when it can move; 1.
int fcToggleGear();

// Opens or closes the bomb-bay doors (the doors' validation may refuse) with
// "\nBay Doors Opened" or "\nBay Doors Closed".
void fcToggleBayDoors();
// The airship's emergency jettison: the third press within a second of the
// one before dumps every cell's ballast, the stores and the fuel down to 5 %.
void fcEmergencyBallast();
// The fuel fraction is cut to 0.05 when above it; 0.
int fmDumpFuel();

// The arena's wind (ft/s, flight-model axes) and its crash limit in g.
void fcSetWind(int x, int y, int z);
void fcSetCrashG(double g);
