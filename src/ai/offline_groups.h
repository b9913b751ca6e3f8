// The offline-mission groups: each describes one flight of a mission — its
// name, aircraft, side, members with their skills, its route and where it
// starts. The offline game writes them; the drone manager keeps them in a
// table of 62 and builds a drone flight from each.
#pragma once
#include <cstdint>

#include "ai/drone_pilot.h"

struct PlaneDirEntry;

// A point of a group's route (23 four-byte values): feet in the flight
// model's axes (z up), relative to the player when the placement says so.
struct RoutePoint {
  float x, y, z;
  float speed;     // mph
  float altitude;  // feet
  int32_t type;    // waypoint type (ai/waypoint.h)
  int32_t values[6];  // values[0]: the reaction mode 0..2, or the attack value
  char name[32];      // type 2: the flight to intercept
  int32_t formation;
  int32_t spare[2];
};
static_assert(sizeof(RoutePoint) == 23 * 4, "a route point is 23 four-byte values");

// Where a group starts (eleven four-byte values).
struct GroupPlacement {
  float x, y, z;  // feet
  float heading;  // radians
  int32_t relative;       // x, y, z are relative to the player
  int32_t routeRelative;  // the route is relative to the player's start
  int32_t spread;         // each of x, y, z moves by up to spreadX, Y, Z
  float spreadX, spreadY, spreadZ;
  float timer;  // above 0: seconds each fighter waits before it engages
};
static_assert(sizeof(GroupPlacement) == 11 * 4, "a placement is eleven four-byte values");

struct OfflineGroup {
  char name[9];
  char planeName[9];
  int32_t planeIndex;  // the aircraft directory's index of the plane name; 0 when it is not there
  int32_t memberCount;
  int32_t side;          // country 1..4
  int32_t playerMember;  // -1 when no member is the player
  GroupMember* members;  // memberCount, owned
  RoutePoint* route;     // routeCount, owned
  int32_t routeCount;
  GroupPlacement placement;
  const PlaneDirEntry* planeRow;
  int32_t routeMadeRelative;  // the route has been moved to the player's start
  int32_t holdsPlayer;
};

constexpr int kMaxOfflineGroups = 62;

// Copies a group into the table: its index, or -1 when the table is full.
int aiAddOfflineGroup(const char* name, const char* planeName, int32_t side, const GroupMember* members,
                      int32_t memberCount, const RoutePoint* route, int32_t routeCount,
                      const GroupPlacement& placement);
int aiOfflineGroupCount();
OfflineGroup* aiOfflineGroup(int index);
// Frees every group's members and route and empties the table.
void aiClearOfflineGroups();
// Fills a group from the arguments (the caller frees it with
// aiFreeOfflineGroup): the plane looked up, the player member marked.
void aiFillOfflineGroup(OfflineGroup* g, const char* name, const char* planeName, int32_t side,
                        const GroupMember* members, int32_t memberCount, const RoutePoint* route,
                        int32_t routeCount, const GroupPlacement& placement);
void aiFreeOfflineGroup(OfflineGroup* g);
// The directory index of a plane name: 0 when no present type has it.
int32_t aiPlaneIndexOf(const char* planeName);
