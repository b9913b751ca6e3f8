// Stand-ins for the landing statistics of the offline game until the AI
// subsystem exists: the flight model reports touchdowns, wheel contact and
// landings; nothing is kept. The offline statistics replace this file.
#pragma once

// The first wheel contact of a landing attempt: airspeed (mph) and sink (ft/s).
void stRecordTouchdown(double airspeedMph, double sinkRate);
// One step with a wheel on the ground during a landing attempt.
void stCountGroundContact();
// A landing counted on a runway or a carrier deck, with or without damage.
void stCountLanding(int carrier, int damaged);
