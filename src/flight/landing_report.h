// Landing reports: the flight model tells whoever keeps landing statistics
// (the offline game) about touchdowns, wheel contact and landings, through
// the flight's imports.
#pragma once

// The first wheel contact of a landing attempt: airspeed (mph) and sink (ft/s).
void fmReportTouchdown(double airspeedMph, double sinkRate);
// One step with a wheel on the ground during a landing attempt.
void fmReportGroundContact();
// A landing counted on a runway or a carrier deck, with or without damage.
void fmReportLanding(int carrier, int damaged);
