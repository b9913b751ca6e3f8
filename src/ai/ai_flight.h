// A flight: AI pilots that fly together, one leader and its wingmen, a route
// of waypoints, a formation, and the state machine that decides whether the
// flight is en route, intercepting or fighting another flight, attacking a
// surface target, taking off or landing. Every registered flight can be found
// by id or by name. The flight owns its members' pilots and models: they go
// when it releases its members.
#pragma once
#include <cstdint>
#include <vector>

#include "ai/ai_containers.h"
#include "ai/ai_pilot.h"
#include "ai/waypoint.h"

class AircraftType;

// Flight states.
enum FlightState : int32_t {
  kFlightEnRoute = 0,
  kFlightIntercepting = 1,
  kFlightFighting = 2,
  kFlightHunting = 3,
  kFlightAttacking = 4,
  kFlightAfterAttack = 6,
  kFlightTakingOff = 7,
  kFlightLanding = 8,
};

constexpr int kMaxFlights = 256;
constexpr float kEngageRangeSquared = 484000000.0f;  // 22,000 ft
constexpr float kWaypointReached = 1000;            // feet
constexpr float kCheckSixRange = 6200;              // feet

class oFlite : public AiObject {
 public:
  oFlite(int capacity, const char* name);
  ~oFlite() override;
  oFlite(const oFlite&) = delete;
  oFlite& operator=(const oFlite&) = delete;
  int Kind() const override { return kAiFlight; }

  // Forms the flight up on its first waypoint and starts it.
  virtual void InitFormation();
  // Once a frame: every member's update, then the flight's state.
  virtual void Update(double dt);
  // Every member drops its targets and goes, with its model; flights that
  // fought this one go back en route.
  virtual void ReleaseMembers();

  // A computer pilot with its model (both owned from now on): refused (0)
  // when the flight is full. The pilot is registered and configured.
  int AddMember(AiPilot* pilot, PlaneModel* model);
  // The player's pilot (owned): refused (0) when full.
  int AddPlayerMember(AiPilot* pilot);
  // A copy of the waypoint at the end of the route.
  void AddWaypoint(const Waypoint& w);
  // Enters the flight in the registry: its id, or -1 when the registry is full.
  int32_t Register();
  void Unregister();

  void StartWaypoint();
  // The next waypoint (wrapping to the first) started.
  void NextWaypoint();
  void Fight();
  void AttackTarget();
  void LandingSequence();
  void ClosestEnemyFlight();
  // The first live member from index on (wrapping), null when none lives.
  AiPilot* ElectLeader(int index);
  void EngageFlight(oFlite* target);
  void CheckSix();
  // A wingman of the player's flight reports a pilot seen from another:
  // kind 1 "Cons", else "Bandit".
  void RadioReport(AiPilot* reported, AiPilot* listener, int kind);
  // The damage code: the flight was attacked by a pilot.
  void MarkAttacked(int32_t attackerId);

  int MemberCount() const { return memberCount; }
  AiPilot* Member(int index) const;
  PlaneModel* MemberModel(int index) const;
  int LiveCount() const { return liveCount; }
  // Members alive now (without an update).
  int CountLive() const;
  AiPilot* Leader() const { return leader; }
  const char* Name() const { return name; }
  int Capacity() const { return capacity; }
  int WaypointCount() const { return (int)waypoints_.size(); }
  const Waypoint* WaypointAt(int index) const;
  // A live wingman of the player's flight that is not the player, or null.
  AiPilot* LiveWingman() const;
  int HasMember(int32_t pilotId) const;

  // ---- The registry ----
  static oFlite* FindById(int32_t id);
  static oFlite* FindByName(const char* name);
  // The registered flight that has the pilot as a member.
  static oFlite* FlightOfPilot(int32_t pilotId);
  static void ClearRegistry();
  static int RegisteredCount();
  static oFlite* RegisteredAt(int index);
  static oFlite* PlayerFlight();

  int32_t id = -1;
  int32_t side = -1;
  int32_t waypointType = kWaypointNavigate;
  int32_t state = kFlightEnRoute;
  AircraftType* aircraft = nullptr;  // handed to every model added
  int32_t currentWaypoint = 0;
  int32_t playerFlight = 0, playerIndex = -1;
  int32_t targetFlight = -1, interceptFlight = -1;
  AiPilot* leader = nullptr;
  int32_t leaderIndex = 0;
  int32_t liveCount = 0, withTargets = 0;
  Attitude3 leaderPosition;
  float engageRangeSquared = kEngageRangeSquared;
  float timerValue = 0;
  int32_t orderIndex = 0;
  int32_t reactionMode = 0;
  int32_t attacked = 0, attackerId = -1;
  int32_t checkSix = 0, lastThreat = -1;

 protected:
  // What the flight keeps of each member: its pilot and model (owned; the
  // player's has no model here), and its place in a timed release.
  struct MemberState {
    AiPilot* pilot = nullptr;
    PlaneModel* model = nullptr;
    int32_t pending = 0;  // waiting for its timer before it fights
    float clock = 0;      // its timer, seconds
  };
  MemberState* members_ = nullptr;
  int memberCount = 0;
  char name[9] = {};
  int capacity;

 private:
  void escortLeg();
  void updateByState(double dt);
  void handOnThreats();
  void restartWaypoint();
  void allDisengage();
  std::vector<Waypoint> waypoints_;
};
