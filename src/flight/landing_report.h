// Landing reports: the flight model tells whoever keeps landing statistics
// (the offline game) about touchdowns, wheel contact and landings. Nobody
// listens until a listener is set; the listener's calls are stRecordTouchdown,
// stCountGroundContact and stCountLanding of the offline statistics.
#pragma once

struct LandingListener {
  // The first wheel contact of a landing attempt: airspeed (mph) and sink (ft/s).
  void (*recordTouchdown)(double airspeedMph, double sinkRate);
  // One step with a wheel on the ground during a landing attempt.
  void (*countGroundContact)();
  // A landing counted on a runway or a carrier deck, with or without damage.
  void (*countLanding)(int carrier, int damaged);
};

// Sets the listener (copied; null members are skipped); null removes it.
void fmSetLandingListener(const LandingListener* listener);

// The flight model's reports.
void fmReportTouchdown(double airspeedMph, double sinkRate);
void fmReportGroundContact();
void fmReportLanding(int carrier, int damaged);
