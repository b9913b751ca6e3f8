#include "flight/landing_report.h"

namespace {
LandingListener gListener;
}

void fmSetLandingListener(const LandingListener* listener) { gListener = listener ? *listener : LandingListener{}; }

void fmReportTouchdown(double airspeedMph, double sinkRate) {
  if (gListener.recordTouchdown) gListener.recordTouchdown(airspeedMph, sinkRate);
}

void fmReportGroundContact() {
  if (gListener.countGroundContact) gListener.countGroundContact();
}

void fmReportLanding(int carrier, int damaged) {
  if (gListener.countLanding) gListener.countLanding(carrier, damaged);
}
