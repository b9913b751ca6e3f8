// What the in-flight map reads of the flight: the player's aircraft node
// and hiding its cockpit interior (scene/map.h's flight link).
#pragma once

struct MapFlightLink;

// The flight's side of the link, to hand to mpSetFlightLink.
const MapFlightLink* fmMapFlightLink();
