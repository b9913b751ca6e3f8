/*
 * Runs a mission frame by frame through the flight, AI and weapons modules and keeps its events as
 * text. Open comes first, then Start, which resets the modules and begins a session; Run then
 * calls Step until the time is up or the flight ends, printing what Step added to trace_. The
 * world lives in globals of those modules, so only one mission can run at a time, and gLab names
 * the lab that started last. Console lines and the results panel come in through hooks that fill
 * gLines and gResultsType, which Step reads after the frame.
 */
#include "mission_lab.h"

#include <cmath>
#include <cstring>
#include <set>

#include "ai/ai_imports.h"
#include "ai/ai_random.h"
#include "ai/ai_reset.h"
#include "ai/drone_manager.h"
#include "ai/drone_pilot.h"
#include "ai/offline.h"
#include "ai/offline_internal.h"
#include "ai/offline_slots.h"
#include "ai/pilot_registry.h"
#include "ai/stats.h"
#include "ai_lab.h"
#include "core/clock.h"
#include "core/console.h"
#include "core/matab.h"
#include "core/session_flags.h"
#include "flight/flight.h"
#include "flight/flight_ctrl.h"
#include "flight/flight_start.h"
#include "flight/fm_state.h"
#include "flight/flight_imports.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "flight/surface.h"
#include "platform/os/pf_rand.h"
#include "platform/os/pf_time.h"
#include "scene/ground_objects.h"
#include "shell/links.h"
#include "weapons/projectile_pools.h"
#include "weapons/weapons.h"

namespace {

const int32_t kStartMs = 1000000;
// 1000 / 40: goes with the 40 ms that Step adds to the clock, and both must change together.
const int kStepsASecond = 25;

MissionLab* gLab = nullptr;
uint32_t gSeed = 1;
std::vector<std::string> gLines;  // console lines of the frame being run

// Given out as the calendar time, so that a draw seeded from the date repeats from run to run.
int64_t seedAsCalendar() { return gSeed; }

// The program's own wiring, the interface's panels left out: the lab has
// no windows, and notes the results panel in its trace instead.
int noPanels() { return 0; }
int gResultsType = -1;
int resultsPanel(int32_t type) {
  gResultsType = type;
  return 0;
}

// The import tables are copied after ssWireProgram, so the entries not replaced here stay as it
// wired them.
void link() {
  ssWireProgram(SS_PROGRAM_3D);
  FlightImports flight = gFlightImports;
  flight.closePanelsForFlight = noPanels;
  flight.openMenuPanel = noPanels;
  fmSetImports(&flight);
  AiImports ai = gAiImports;
  ai.openResultsPanel = resultsPanel;
  aiSetImports(&ai);
}

// Gives 0 where fmSurfaceUnder leaves h unset.
double groundAt(double x, double y) {
  const double p[3] = {x, y, 0};
  double h = 0;
  fmSurfaceUnder(p, &h);
  return h;
}

bool finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// A leading newline would break the trace's rule of one line an event.
const char* stripped(const char* text) {
  while (*text == '\n') text++;
  return text;
}

}  // namespace

const char* mlTraceHeader() {
  return "time_s,event,what\n"
         "time_s,pos,aircraft,type,side,x_ft,y_ft,altitude_ft,agl_ft,alive,speed_mph,maneuvers\n";
}

bool MissionLab::Open(const std::string& folder, std::string* why) {
  // Set only after success, so a failed Open can be tried again. Once it is set, later calls
  // return true without looking at their folder.
  static bool open = false;
  if (open) return true;
  if (!AiLab::Open(folder, why)) return false;
  fcCreateFlightCtrl();
  link();
  open = true;
  return true;
}

MissionLab::~MissionLab() {
  // A lab that has been followed by another must not stop the newer one's session.
  if (gLab == this) {
    ofStop();
    stDisable();
    gFlying = 0;
    apSetPrintSink(nullptr);
    gLab = nullptr;
  }
}

bool MissionLab::Flying() const { return gFlying && !ended_; }

void MissionLab::note(const std::string& line) {
  char stamp[32];
  // A frame is 0.04 s, so two decimals are enough to tell frames apart.
  snprintf(stamp, sizeof stamp, "%.2f,", Time());
  trace_.push_back(stamp + line);
}

bool MissionLab::Start(const MissionSettings& s, std::string* why) {
  if (s.type < 0 || s.type > 4 || s.level < 0 || s.level > 2) {
    *why = "no mission type " + std::to_string(s.type) + " at level " + std::to_string(s.level);
    return false;
  }
  int32_t plane = fcFindPlaneType(s.plane.c_str());
  if (plane <= 0) {
    *why = "no aircraft type \"" + s.plane + "\" the player can fly; the types are:";
    for (int i = 1; i < kMaxPlaneTypes; i++)
      if (gPlaneTypes[i].present)
        *why += " " + std::string(gPlaneTypes[i].name, strnlen(gPlaneTypes[i].name, sizeof gPlaneTypes[i].name));
    return false;
  }
  settings_ = s;
  figures_ = MissionFigures{};
  trace_.clear();
  steps_ = 0;
  ended_ = false;
  lastKills_ = lastLandings_ = 0;
  deadIds_.clear();
  gLab = this;
  gResultsType = -1;
  // A session of its own: the last one stopped, every generator from the seed.
  ofStop();
  gFlying = 0;
  // The weapons, gun stations and effects as a session starts them.
  wpInit();
  fxInitPools();
  link();
  wdRepairAllGroundObjects();
  fmResetFlightModel();
  fcCreateFlightCtrl();
  aiResetForTests();
  ofResetWaves();
  // The same seed goes to the calendar source and to each generator below; one left out would
  // carry its state over from the last mission and the traces would differ.
  gSeed = s.seed;
  pfSetCalendarSource(seedAsCalendar);
  aiSeedRandom(s.seed);
  pfSrand(s.seed);
  gRandSeed = (int32_t)s.seed;
  gClock.nowMs = kStartMs;
  gClock.frameMs = 40;
  gNetworkActive = 0;
  gOwnCountry = 1;
  apSetPrintSink([](int, const char* text) { gLines.push_back(stripped(text)); });
  ofSetMissionType(s.type);
  ofSetLevel(s.level);
  ofSetWingmen(s.wingmen);
  ofSetTimeLimit(s.timeLimit);
  ofSetTimeLimitOn(s.timeLimit > 0);
  gOfOverride = {s.friendlyGroups, s.enemyGroups, s.enemyMembers, s.friendlyMembers};
  ofProtectPlayer(s.protect);
  fmSetPlaneNumber(plane);
  fmSetStartField(s.field, 0);
  fmSetFuelFraction(1.0);
  fmSetFlightOptions(0);
  fmSetAirStartAltitude(0);
  // Set to the clock's new start, so the first frame sees 40 ms and not the distance from an
  // earlier mission's time.
  gFly.lastTickMs = gClock.nowMs;
  // stEnable runs only if ofStart returned 0. After a failure gLab still points here, so the
  // destructor clears up.
  if (ofStart() != 0 || stEnable() != 0) {
    *why = "the offline session does not start";
    return false;
  }
  // The flight starts as the program's frame starts it.
  fcStartFlight();
  ofEnterFlight();
  gFlying = 1;
  playerSide_ = gOwnCountry;
  // Drops what was printed during the set-up; the trace begins with the first frame.
  gLines.clear();
  return true;
}

// Side 0 counts the drones of both sides.
int32_t MissionLab::LiveDrones(int32_t side) const {
  int32_t n = 0;
  for (int i = 0; i < aiPilotCount(); i++) {
    PilotBase* p = aiPilotAt(i);
    if (!p || p->Kind() != kAiDronePilot) continue;
    DronePilot* d = static_cast<DronePilot*>(p);
    if (d->IsAlive() && (side == 0 || d->side == side)) n++;
  }
  return n;
}

// Notes who is alive, runs one frame and works out the deaths from the difference. The frame that
// ends the flight already returns false, though its events are in trace_.
bool MissionLab::Step() {
  if (ended_) return false;
  // The drones alive before the frame: a kill line must name one of those
  // that died in it.
  struct Alive {
    // Held as copies, because the frame may destroy the pilot; it is looked up again by id.
    int32_t id;
    std::string name;
    int32_t side;
  };
  std::vector<Alive> before;
  for (int i = 0; i < aiPilotCount(); i++) {
    PilotBase* p = aiPilotAt(i);
    if (p && p->Kind() == kAiDronePilot && static_cast<DronePilot*>(p)->IsAlive()) before.push_back({p->id, p->Name(), p->side});
  }
  gClock.nowMs += 40;
  gClock.frameMs = 40;
  fcFlyStep();
  ofTick();
  wpUpdate();
  fxUpdate();
  steps_++;
  // A multiset, since drones may share a name: each kill line takes out one entry, and two lines
  // for a single death match only once.
  std::multiset<std::string> died;
  for (const Alive& a : before) {
    PilotBase* p = aiFindPilot(a.id);
    // Flights go when the flight ends: those drones did not die.
    if ((!p && gFlying) || (p && !static_cast<DronePilot*>(p)->IsAlive())) {
      died.insert(a.name);
      figures_.droneDeaths++;
      if (figures_.firstEnemyDown < 0 && a.side != playerSide_) figures_.firstEnemyDown = Time();
    }
  }
  // The frame's console lines (and those printed since the last frame).
  for (const std::string& line : gLines) {
    note("event," + line);
    char victim[64], attacker[64];
    if (sscanf(line.c_str(), "kill of %63s by %63s", victim, attacker) == 2) {
      figures_.killLines++;
      if (!strcmp(attacker, "player")) figures_.playerKillLines++;
      auto found = died.find(victim);
      if (found != died.end()) {
        died.erase(found);
        figures_.dronesKilled++;
      }
    }
  }
  gLines.clear();
  int32_t kills = stKills(ST_CLASS_AIRCRAFT), landings = stLandings();
  if (kills != lastKills_ || landings != lastLandings_) {
    note("count,kills=" + std::to_string(kills) + " landings=" + std::to_string(landings));
    lastKills_ = kills, lastLandings_ = landings;
  }
  int32_t live = LiveDrones(0);
  if (live > figures_.mostDrones) figures_.mostDrones = live;
  if (steps_ % kStepsASecond == 0) sample();
  figures_.seconds = Time();
  figures_.playerKills = kills;
  figures_.landings = landings;
  figures_.score = stScore();
  figures_.hitsTaken = stHitsTaken();
  figures_.enemiesAlive = 0;
  figures_.friendsAlive = 0;
  for (int i = 0; i < aiPilotCount(); i++) {
    PilotBase* p = aiPilotAt(i);
    if (!p || p->Kind() != kAiDronePilot || !static_cast<DronePilot*>(p)->IsAlive()) continue;
    (p->side == playerSide_ ? figures_.friendsAlive : figures_.enemiesAlive)++;
  }
  // gFlying is cleared from within the frame. The last positions are sampled before the extra
  // tick, which removes the flights they are read from. That tick is not counted in steps_.
  if (!gFlying) {
    ended_ = true;
    figures_.endReason = gFmFlight.lastEndReason;
    figures_.endTime = Time();
    note("end,reason=" + std::to_string(figures_.endReason));
    if (gResultsType >= 0) note("results,type=" + std::to_string(gResultsType));
    sample();
    // The next frame out of flight destroys the flights.
    gClock.nowMs += 40;
    ofTick();
    wpUpdate();
  }
  return !ended_;
}

void MissionLab::sample() {
  char row[256];
  auto put = [&](const char* who, const char* type, int32_t side, const double* at, int alive, double mph = 0,
                 const char* doing = "-") {
    if (!finite3(at)) figures_.nanSeen++;
    double agl = at[2] - groundAt(at[0], at[1]);
    snprintf(row, sizeof row, "pos,%s,%s,%d,%.1f,%.1f,%.1f,%.1f,%d,%.0f,%s", who, type, (int)side, at[0], at[1], at[2],
             agl, alive, mph, doing && *doing ? doing : "-");
    // Returns the height above ground, so that the callers can count aircraft below it.
    note(row);
    return agl;
  };
  // The name is copied at its full field width, and the zeros behind it end the string.
  char type[10] = {};
  const PlaneRecord& own = *gCurrentPlane;
  if (own.planeType >= 0 && own.planeType < kMaxPlaneTypes)
    memcpy(type, gPlaneTypes[own.planeType].name, sizeof gPlaneTypes[own.planeType].name);
  // 1.46666 feet a second make one mile an hour: 146.666 gives 100.
  double ownSpeed = std::sqrt(own.velocity[0] * own.velocity[0] + own.velocity[1] * own.velocity[1] +
                              own.velocity[2] * own.velocity[2]) / 1.46666;
  put("player", type, gOwnCountry, own.position, gFlying, ownSpeed);
  for (int i = 0; i < aiPilotCount(); i++) {
    PilotBase* p = aiPilotAt(i);
    if (!p || p->Kind() != kAiDronePilot) continue;
    DronePilot* d = static_cast<DronePilot*>(p);
    const double* at = d->Drone()->PositionAddress();
    double agl = put(d->Name(), d->PlaneName(), d->side, at, d->IsAlive(), d->model->GetSpeedMph(), d->status);
    // One foot of tolerance; wrecks are left out.
    if (d->IsAlive() && agl < -1) figures_.belowGround++;
  }
  // The slots are sampled only while the drone manager is not active.
  if (ofDroneManagerActive()) return;
  for (int32_t slot = 0; slot < ofSlotDroneCount() && slot < ofSlotCount(); slot++) {
    OfflineSlot* s = ofSlot(slot);
    const SceneNode* n = s && s->bound ? (const SceneNode*)plShapeObject(&s->record) : nullptr;
    if (!n) continue;
    // Scene units are 120 to the foot, with x mirrored and height in y: a node at (-1200, 600,
    // 2400) lies at x 10, y 20, altitude 5.
    const double at[3] = {-n->position.x / 120.0, n->position.z / 120.0, n->position.y / 120.0};
    char who[16];
    snprintf(who, sizeof who, "slot%d", (int)slot);
    memset(type, 0, sizeof type);
    memcpy(type, gPlaneTypes[s->planeType].name, sizeof gPlaneTypes[s->planeType].name);
    double agl = put(who, type, s->country, at, 1);
    if (agl < -1) figures_.belowGround++;
  }
}

void MissionLab::Run(double minutes, FILE* out) {
  // Three minutes make 4500 frames.
  int64_t steps = (int64_t)std::llround(minutes * 60 * kStepsASecond);
  size_t printed = 0;
  auto flush = [&] {
    for (; out && printed < trace_.size(); printed++) fprintf(out, "%s\n", trace_[printed].c_str());
  };
  if (out) fputs(mlTraceHeader(), out);
  for (int64_t n = 0; n < steps && Step(); n++) flush();
  // Needed for the ending frame: Step returns false there, so the loop body does not print its
  // lines.
  flush();
}
