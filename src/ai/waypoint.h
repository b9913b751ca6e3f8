// A point of a flight's route as the pilots fly it: where, how fast, how
// high, what to do there.
#pragma once
#include <cstdint>

#include "ai/ai_geometry.h"

// What a flight does at a waypoint.
enum WaypointType : int32_t {
  kWaypointNavigate = 0,
  kWaypointSweep = 1,      // engage the closest enemy flight
  kWaypointIntercept = 2,  // the flight named in the waypoint
  kWaypointHunt = 3,       // the player
  kWaypointNothing = 4,
  kWaypointAttackFirst = 5,  // 5..9 attack a surface target
  kWaypointAttackLast = 9,
  kWaypointAirshow = 10,
  kWaypointEscort = 11,  // escort or bombing leg with a reaction mode
  kWaypointTakeoff = 12,
  kWaypointLand = 13,
};

struct Waypoint {
  Vec3 position;         // feet
  float speed = 0;       // mph
  float altitude = 0;    // feet
  int32_t type = kWaypointNavigate;
  int32_t values[6] = {};  // values[0]: the reaction mode, or the attack value of types 5..9
  char name[32] = {};      // the flight to intercept, or the site
  int32_t formation = 0;
  double startTime = 0;  // seconds of the AI clock
};
