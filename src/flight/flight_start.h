// The flight model's share of the start of a flight: the type's parameters
// and war-emergency data in the player's record, every control and engine at
// its start value, and the start position for the next fmStep.
#pragma once

// Loads plane type plane (0..63) into gOwnPlane with fuel (a fraction of a
// full load, 0..1) at a position (feet) and attitude (pitch, roll, heading).
// An air start follows when gFmFlight.airStartAltitude is positive. 0; -1 for a type
// that is not present, -2 when its parameters cannot be flown.
int fcStartFlightAt(int plane, double fuel, const double position[3], const double attitude[3]);
// The plane number of the present type with that directory name, or -1.
int fcFindPlaneType(const char* name);
