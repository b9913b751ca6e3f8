// The mission laboratory: an offline mission flown headless over the
// generated terrain at the 40 ms step — the player's aircraft on the flight
// model (no hand on the controls), the offline game with its drones, their
// pilots, the weapons and the effects, as the program's frame runs them, but
// without display or sound. It writes an event trace: console lines (radio,
// kills, "pk"), the counts of kills and landings when they change, the end
// of the flight with its reason and every aircraft's position once a
// simulated second. The same settings and seed give the same trace.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct MissionSettings {
  int32_t type = 1;        // 0..4
  int32_t level = 0;       // 0..2
  uint32_t seed = 1;
  int32_t wingmen = 2;     // 0..3
  int32_t timeLimit = 0;   // minutes; 0 for none
  std::string plane = "SPIT5";
  int32_t field = 1;
  // Group counts forced on the tables (-1: the tables').
  int32_t friendlyGroups = -1, enemyGroups = -1, enemyMembers = -1, friendlyMembers = -1;
  // The player takes no damage: the mission runs its whole time.
  bool protect = false;
};

// What a run measured.
struct MissionFigures {
  double seconds = 0;           // simulated time flown
  int32_t endReason = 0;        // the flight's end, 0 while it went on
  double endTime = 0;
  int32_t playerKills = 0;      // counted by the statistics
  int32_t killLines = 0;        // "kill of ... by ..." lines
  int32_t playerKillLines = 0;  // those crediting the player
  int32_t dronesKilled = 0;     // drones seen dying with a credited attacker
  int32_t landings = 0;
  int32_t score = 0;
  int32_t hitsTaken = 0;
  int32_t nanSeen = 0;          // positions that were not numbers
  int32_t belowGround = 0;      // samples of a live drone below the ground
  int32_t droneDeaths = 0;      // drones seen dying, credited or not
  int32_t mostDrones = 0;       // the most live drones at once
  double firstEnemyDown = -1;   // seconds to the first enemy killed, -1 none
  int32_t enemiesAlive = 0;     // at the end
  int32_t friendsAlive = 0;
};

class MissionLab {
 public:
  // Opens the program folder's data once (aircraft, objects, the terrain
  // tvawt3 with its fields, the weapons): false with why.
  static bool Open(const std::string& folder, std::string* why);
  MissionLab() = default;
  ~MissionLab();
  MissionLab(const MissionLab&) = delete;
  MissionLab& operator=(const MissionLab&) = delete;

  // Starts the offline session and the mission's flight: false with why.
  bool Start(const MissionSettings& settings, std::string* why);
  // One 40 ms frame; false once the flight has ended.
  bool Step();
  // Flies until the flight ends or the time is up; the trace goes to out
  // (null: none).
  void Run(double minutes, FILE* out);
  const MissionFigures& Figures() const { return figures_; }
  double Time() const { return steps_ * 0.04; }
  bool Flying() const;
  // The trace lines since the start.
  const std::vector<std::string>& Trace() const { return trace_; }
  // The live drones of a side (0: every side).
  int32_t LiveDrones(int32_t side) const;

 private:
  void sample();
  void note(const std::string& line);
  void watchDeaths();
  MissionSettings settings_;
  MissionFigures figures_;
  std::vector<std::string> trace_;
  int64_t steps_ = 0;
  int32_t lastKills_ = 0, lastLandings_ = 0;
  bool ended_ = false;
  std::vector<int32_t> deadIds_;
  int32_t playerSide_ = 1;
};

// The CSV-like trace header line.
const char* mlTraceHeader();
