#include "flight/landing_report.h"

#include "flight/flight_imports.h"

// Not built yet: the offline statistics (null imports until they are).
void fmReportTouchdown(double airspeedMph, double sinkRate) {
  if (gFlightImports.recordTouchdown) gFlightImports.recordTouchdown(airspeedMph, sinkRate);
}

void fmReportGroundContact() {
  if (gFlightImports.countGroundContact) gFlightImports.countGroundContact();
}

void fmReportLanding(int carrier, int damaged) {
  if (gFlightImports.countLanding) gFlightImports.countLanding(carrier, damaged);
}
