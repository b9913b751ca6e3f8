/*
 * Keeps the flight's own copy of the caller's function table.
 */
#include "flight/flight_imports.h"

FlightImports gFlightImports;

void fmSetImports(const FlightImports* imports) { gFlightImports = *imports; }
