/*
 * Holds the table of scenarios and the functions that set them up. The tool looks a scenario up by
 * name, calls its setup once on a freshly started lab, and calls its everyStep, where there is
 * one, before each step. A setup adds the aircraft first, checks that they were all created, and
 * only then gives orders, since orders name other pilots by their id. Starting speeds are derived
 * from the aircraft type, so one scenario suits fast and slow aircraft alike.
 */
#include "scenarios.h"

#include <cmath>
#include <cstring>

#include "ai/drone_types.h"
#include "ai/pilot_registry.h"
#include "flight/flight_start.h"
#include "flight/misc_file.h"

namespace {

const double kMph = 1.46666;
const double kFiveMiles = 5 * 5280.0;
// Over the main island south of its centre, clear of the hills.
const double kX = 0, kY = -17500;

// Four fifths of the type's top speed: 350 mph gives 280. An unknown type gets 200, which does no
// harm because AddDrone then refuses the type and the setup returns false.
double cruise(const char* type) {
  int plane = fcFindPlaneType(type);
  const PlaneParams* b = plane >= 0 ? pdGetPlaneBlock(gPlaneTypes, plane) : nullptr;
  return b ? 0.8 * b->MaxSpeedMPH : 200;
}

LabStart at(double x, double y, double altitude, double heading, double mph) {
  LabStart s;
  s.x = x, s.y = y, s.altitude = altitude, s.heading = heading, s.speedMph = mph;
  return s;
}

bool level(AiLab& lab, const char* type) {
  DronePilot* p = lab.AddDrone(type, 1, at(kX, kY, 8000, 0, cruise(type)));
  if (!p) return false;
  // The Keep flag goes with the maneuver in the scenarios that should hold it for the whole run.
  p->SetManeuver(kStraightAndLevel, kManeuverKeep, 0, 0, 0);
  return true;
}

bool roll(AiLab& lab, const char* type) {
  DronePilot* p = lab.AddDrone(type, 1, at(kX, kY, 8000, 0, cruise(type)));
  if (!p) return false;
  // The 60 is the bank angle in degrees.
  p->SetManeuver(kLevelRoll, kManeuverKeep, 60.0f, 1.0f, 0);
  return true;
}

bool turn(AiLab& lab, const char* type) {
  double mph = cruise(type);
  DronePilot* p = lab.AddDrone(type, 1, at(kX, kY, 8000, 0, mph));
  if (!p) return false;
  // The bank is 30 degrees, and the speed is the one the drone starts with, so it need not speed
  // up or slow down first.
  p->SetManeuver(kStandardTurn, kManeuverKeep | kManeuverDirection, 30.0f, (float)mph, 0);
  return true;
}

// Written by navigate and read through labNavigatePoint, so it is meaningful only after that
// scenario's setup.
Attitude3 gNavigatePoint;

bool navigate(AiLab& lab, const char* type) {
  double mph = cruise(type);
  // The point lies 5 miles away, off the nose to the east.
  DronePilot* p = lab.AddDrone(type, 1, at(kX, kY, 8000, 0, mph));
  if (!p) return false;
  double bearing = 60 * 3.14159265 / 180;
  // x falls towards the east, hence the minus. With the bearing of 60 degrees and 26400 ft the
  // point is at about x = -22863, y = -4300, at the starting altitude.
  gNavigatePoint = Attitude3((float)(kX - kFiveMiles * sin(bearing)), (float)(kY + kFiveMiles * cos(bearing)), 8000);
  Waypoint w;
  w.position = gNavigatePoint;
  w.altitude = 8000;
  w.speed = (float)mph;
  p->NavigateTo(w);
  return true;
}

bool formation(AiLab& lab, const char* type) {
  double mph = cruise(type);
  // Both aircraft fly below cruise speed, which leaves the wingman some speed in hand to close up.
  DronePilot* leader = lab.AddDrone(type, 1, at(kX, kY, 8000, 0, mph * 0.9));
  DronePilot* wing = lab.AddDrone(type, 1, at(kX + 300, kY - 600, 7800, 0, mph * 0.9));
  if (!leader || !wing) return false;
  Waypoint w;
  // Far enough that the leader simply holds its course: at 300 mph, 200000 ft take about 450 s,
  // well past the default run of 60 s.
  w.position = Attitude3((float)kX, (float)(kY + 200000), 8000);
  w.altitude = 8000;
  w.speed = (float)(mph * 0.9);
  leader->NavigateTo(w);
  // The wingman follows the leader by its pilot id, so the leader has to exist and be registered
  // by now.
  wing->SetFormationTarget(leader->id, 1, 1);
  return true;
}

bool wingman(AiLab& lab, const char* type) {
  double mph = cruise(type);
  // The player is not in the lab's list of drones, so the wingman is drone 0 here.
  PlayerPilot* player = lab.AddPlayer(type, at(kX, kY, 8000, 0, mph * 0.9));
  DronePilot* wing = lab.AddDrone(type, 1, at(kX + 300, kY - 600, 7800, 0, mph * 0.9));
  if (!player || !wing) return false;
  wing->SetFormationTarget(player->id, 1, 1);
  return true;
}

bool engageLow(AiLab& lab, const char* type) {
  // Both altitudes are built on the ground height under the fighter's start; the ground 4000 ft
  // ahead, below the bomber, is not looked up.
  double ground = AiLab::GroundAt(kX, kY);
  double mph = cruise(type);
  DronePilot* p = lab.AddDrone(type, 1, at(kX, kY, ground + 90, 0, mph));
  DronePilot* target = lab.AddDrone("B17", 2, at(kX, kY + 4000, ground + 60, 0, 180));
  if (!p || !target) return false;
  // Nose down, sinking.
  p->model->SetPitch(-0.12f);
  Vec3 v(0, (float)(mph * kMph), 0);
  p->model->SetBodyVelocity(v);
  target->SetManeuver(kStraightAndLevel, kManeuverKeep, 0, 0, 0);
  p->EngageTarget(target->id);
  return true;
}

bool bomberAttack(AiLab& lab, const char* type) {
  // The B17 is added first and is drone 0; the type asked for flies as drone 1.
  DronePilot* bomber = lab.AddDrone("B17", 2, at(kX, kY, 9000, 0, 200));
  DronePilot* fighter = lab.AddDrone(type, 1, at(kX, kY - 2500, 9500, 0, cruise(type)));
  if (!bomber || !fighter) return false;
  Waypoint w;
  // At 200 mph the 300000 ft would take about 1000 s, so the bomber is still on its way when the
  // run ends.
  w.position = Attitude3((float)kX, (float)(kY + 300000), 9000);
  w.altitude = 9000;
  w.speed = 200;
  bomber->NavigateTo(w);
  fighter->EngageTarget(bomber->id);
  return true;
}

// The defender: a drone flying on, with a fighter set on its tail. When the
// defender learns of the attack it evades, as its flight orders.
bool breakAway(AiLab& lab, const char* type) {
  double mph = cruise(type);
  // The defender is slower than the attacker by a tenth, so the attacker gains on it. The order of
  // the two calls matters: breakReaction expects the defender at 0 and the attacker at 1.
  DronePilot* defender = lab.AddDrone(type, 1, at(kX, kY, 8000, 0, mph * 0.9));
  DronePilot* attacker = lab.AddDrone(type, 2, at(kX, kY - 2000, 8100, 0, mph));
  if (!defender || !attacker) return false;
  Waypoint w;
  w.position = Attitude3((float)kX, (float)(kY + 300000), 8000);
  w.altitude = 8000;
  w.speed = (float)(mph * 0.9);
  defender->NavigateTo(w);
  attacker->EngageTarget(defender->id);
  return true;
}

// Called before each step. It orders the evasion once the defender has the attacker among its
// contacts, and only while the defender is still navigating; in any other mode the order is not
// given again.
void breakReaction(AiLab& lab) {
  if (lab.Count() < 2) return;
  DronePilot* defender = lab.At(0).pilot.get();
  DronePilot* attacker = lab.At(1).pilot.get();
  if (defender->mode == kModeNavigate && defender->contacts.Find(attacker->id)) defender->Evade(attacker->id);
}

bool headOn(AiLab& lab, const char* type) {
  double mph = cruise(type);
  // Skilled pilots with some aim error: the seed decides who hits first.
  DronePilot* a = lab.AddDrone(type, 1, at(kX, kY - 4000, 8000, 0, mph), 100, 70);
  DronePilot* b = lab.AddDrone(type, 2, at(kX, kY + 4000, 8000, 180, mph), 100, 70);
  if (!a || !b) return false;
  a->EngageTarget(b->id);
  b->EngageTarget(a->id);
  return true;
}

// A bomber flying on while a fighter comes in from behind and above: the
// bomber's gunners take the fighter as their target.
bool gunner(AiLab& lab, const char* type) {
  // Both aircraft fly at 200 mph on the same heading, so the fighter stays about 1200 ft behind
  // and 400 ft above. It gets no order to attack, which leaves the shooting to the bomber's
  // gunners.
  DronePilot* bomber = lab.AddDrone(type, 2, at(kX, kY, 9000, 0, 200));
  DronePilot* fighter = lab.AddDrone("SPIT5", 1, at(kX, kY - 1200, 9400, 0, 200));
  if (!bomber || !fighter) return false;
  bomber->SetManeuver(kStraightAndLevel, kManeuverKeep, 0, 0, 0);
  fighter->SetManeuver(kStraightAndLevel, kManeuverKeep, 0, 0, 0);
  TargetEntry e = {fighter->id, -99940};
  bomber->SetGunnerTargets(e);
  return true;
}

// The order here is the order --list prints. The columns follow the fields of Scenario: name,
// description, default type, default seconds, setup and everyStep. A new row is picked up by the
// listing and the lookup without further changes.
const Scenario kScenarios[] = {
    {"level", "straight and level flight for the run", "SPIT5", 120, level, nullptr},
    {"roll", "a level roll to 60 degrees of bank, held", "SPIT5", 30, roll, nullptr},
    {"turn", "a standard turn of 30 degrees of bank at cruise speed", "SPIT5", 120, turn, nullptr},
    {"navigate", "navigate to a point 5 miles away and circle it", "SPIT5", 240, navigate, nullptr},
    {"formation", "a wingman forms on its leader's vic slot", "SPIT5", 60, formation, nullptr},
    {"wingman", "a wingman forms on the player's aircraft", "SPIT5", 60, wingman, nullptr},
    {"engage-low", "engage a bomber 90 ft above the ground while sinking", "SPIT5", 60, engageLow, nullptr},
    {"bomber-attack", "a fighter behind and above a bomber closes and fires", "SPIT5", 90, bomberAttack, nullptr},
    {"break", "a fighter on a drone's tail; the drone breaks", "SPIT5", 60, breakAway, breakReaction},
    {"head-on", "two fighters head-on fight it out", "SPIT5", 300, headOn, nullptr},
    {"gunner", "a bomber's gunners against a fighter behind and above", "B17", 60, gunner, nullptr},
};

}  // namespace

const Scenario* labScenarios(int* count) {
  *count = (int)(sizeof kScenarios / sizeof kScenarios[0]);
  return kScenarios;
}

// The name must match exactly, including case. The pointer leads into the static table, so it
// stays valid and the caller must not free it.
const Scenario* labFindScenario(const char* name) {
  for (const Scenario& s : kScenarios)
    if (!strcmp(s.name, name)) return &s;
  return nullptr;
}

Attitude3 labNavigatePoint() { return gNavigatePoint; }
