// The pilots' laboratory: drones with their pilots flown headless over the
// generated terrain at the 40 ms step, their shots flown and their hits
// applied by the real weapons, from a seed. The tool, the tests and the
// benchmark all fly through it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ai/aircraft_type.h"
#include "ai/drone_model.h"
#include "ai/drone_pilot.h"
#include "ai/player_pilot.h"

struct LabDrone {
  std::unique_ptr<AircraftType> type;
  std::unique_ptr<DroneModel> model;
  std::unique_ptr<DronePilot> pilot;
  int32_t hits = 0;       // hits its guns and gunners scored
  int32_t hitsTaken = 0;
  float lowest = 1e9f;    // the lowest height above the ground seen, feet
};

// A starting state: where (feet: x, y, altitude), heading (compass degrees)
// and speed (mph).
struct LabStart {
  double x = 0, y = -17500, altitude = 8000;
  double heading = 0, speedMph = 250;
};

class AiLab {
 public:
  // Opens the program folder's data once: MISC.BIN, the object archive, the
  // generated terrain tvawt3 with its field, the weapons. false with why.
  static bool Open(const std::string& folder, std::string* why);
  AiLab() = default;
  ~AiLab();
  AiLab(const AiLab&) = delete;
  AiLab& operator=(const AiLab&) = delete;

  // Empties the sky and the shots, and seeds every generator from seed.
  void Start(uint32_t seed);
  // A drone of a type on a side, configured and registered; skills 0 and 1.
  DronePilot* AddDrone(const char* type, int32_t side, const LabStart& at, int skill0 = 100, int skill1 = 100);
  // The player's own aircraft, flying straight and level (it is moved, not
  // flown), seen by the AI through a player pilot.
  PlayerPilot* AddPlayer(const char* type, const LabStart& at);
  // One 40 ms frame: the clock, every pilot, the player, the shots.
  void Step();
  double Time() const { return steps_ * 0.04; }
  int Count() const { return (int)drones_.size(); }
  LabDrone& At(int i) { return drones_[i]; }
  PlayerPilot* Player() { return player_.get(); }
  // The ground's height under a point, feet.
  static double GroundAt(double x, double y);

  // The trace: a header, and one row per drone (and the player).
  static void PrintHeader(FILE* out);
  void PrintRows(FILE* out);
  // Range to what the pilot works on: its target, its slot or its waypoint.
  static float RangeOf(const AiPilot& p);
  // How far a formation member is from its slot beside the leader, feet.
  static float SlotDistance(const AiPilot& p);

  // Console lines (radio) since the start, with their times.
  std::vector<std::string> lines;

 private:
  std::vector<LabDrone> drones_;
  std::unique_ptr<PlayerPilot> player_;
  double playerVelocity_[3] = {};
  int64_t steps_ = 0;
  void clear();
};
