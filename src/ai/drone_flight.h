// A flight of an offline mission built from its group: every drone is an
// offline slot (ai/offline_slots.h) flown by a drone pilot on a drone model;
// the player's own member is a player pilot. Each frame the flight runs its
// update and then reports the kills of its drones.
#pragma once
#include <cstdint>

#include "ai/ai_flight.h"
#include "ai/offline_groups.h"

class AircraftType;

constexpr float kDefaultDroneSpeed = 263.9988f;  // ft/s: 180 mph
constexpr int32_t kMemberStepUnits = 10000;      // world units between two members' starts

class DroneFlight : public oFlite {
 public:
  // Builds the flight from a group (its route made relative to the player's
  // start once).
  explicit DroneFlight(OfflineGroup* group);
  ~DroneFlight() override;
  void Update(double dt) override;
  void ReleaseMembers() override;

  // The members at a start (world units, 16-bit heading) with a speed.
  void CreateMembers(const int32_t position[3], int16_t heading, float speed, int32_t planeIndex, int32_t flightSide,
                     int32_t playerMember, const GroupMember* members, int32_t count, const RoutePoint* route,
                     int32_t routeCount);
  // The slot of a member, -1 for the player or none.
  int32_t SlotOf(int member) const;
  // The plane type the drones fly, -1 before any.
  int32_t PlaneType() const { return planeType_; }

 private:
  void reportKills();
  int32_t* slots_ = nullptr;
  int32_t* reported_ = nullptr;
  AircraftType* typeRecord_ = nullptr;
  int32_t planeType_ = -1;
};

// The player's position and heading at the start of a flight, for groups
// placed relative to him (feet, radians).
void aiPlayerStart(double position[3], double* heading);
