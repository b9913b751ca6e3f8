// The mission tuning of the drone manager's missions, and the builders of
// their groups: the player's flight, fighter groups and bomber groups.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ai/ai_random.h"
#include "ai/drone_flight.h"
#include "ai/drone_manager.h"
#include "ai/offline.h"
#include "ai/offline_internal.h"
#include "core/session_flags.h"
#include "flight/flight_start.h"
#include "flight/fly_step.h"
#include "flight/matrix.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"

OfflineTuning gOfTuning;
// -1 leaves the tables in charge. A forced group count of 0 is obeyed, but membersOf takes only
// member counts above 0.
OfflineOverride gOfOverride = {-1, -1, -1, -1};

namespace {

enum { kYes = 0, kRandom = 1, kNo = 2 };

// The pilots' handles, handed out in turn.
const char* const kHandles[32] = {
    "ACEHAL", "BARONK", "COBRA-", "DUSTER", "EAGLE-", "FALCON", "GHOST-", "HAWKER", "ICEMAN", "JESTER", "KESTRL",
    "LANCER", "MAVRIK", "NOMAD-", "OSPREY", "PIKE--", "QUAIL-", "RAPTOR", "SABRE-", "TALON-", "UMBRA-", "VIPER-",
    "WIDOW-", "XRAY--", "YANKEE", "ZEPHYR", "ARROW-", "BANDIT", "CONDOR", "DAGGER", "EMBER-", "FLINT-"};

// The spawners pass this list's length, 36, and that of kBombers, 7, as plain numbers; a changed
// list needs both calls of pickPlane changed with it.
const char* const kFighters[] = {"F6F5",   "F4F4",   "F4U1",   "ZERO21", "ZERO",   "ZERO52", "KI43",   "KI84",   "BF109E",
                                 "BF109F", "BF109G", "109GR6", "BF109K", "BF110G", "FW1904", "FW1908", "FW190D", "HURRI1",
                                 "HURRI2", "SPIT1",  "SPIT5",  "SPIT9",  "P38F",   "P38",    "P38L",   "P39D",   "P40E",
                                 "P47D",   "P51",    "P40B",   "P47C",   "P51B",   "SPIT14", "F4U4",   "YAK3",   "YAK9D"};
const char* const kBombers[] = {"B25J", "B17", "B17F", "JU87G", "JU87D", "JU88A", "G4M2"};

constexpr float kMph = 1.46666f;
constexpr int32_t kFarPointMin = 12000, kFarPointMax = 36000;
constexpr int32_t kBomberLegFeet = 64000;
constexpr float kAheadSpread = 1000;

// A random name of a list, among the names the aircraft data has (the whole
// list when it has none of them).
const char* pickPlane(const char* const* names, int count) {
  // Holds at most 64 names, so a longer list would have its tail left out of the draw.
  const char* present[64];
  int n = 0;
  for (int i = 0; i < count && n < 64; i++)
    if (fcFindPlaneType(names[i]) >= 0) present[n++] = names[i];
  if (n == 0) return names[drRandomInt(0, count - 1)];
  return present[drRandomInt(0, n - 1)];
}

// Without a range given, both bounds become 0, which also wipes the range an earlier mission left.
void set(TacticOption* o, int pick, int32_t minimum = 0, int32_t maximum = 0) {
  ofPickOption(o, pick);
  o->minimum = minimum;
  o->maximum = maximum;
}

int32_t draw(const TacticOption& o) { return drRandomInt(o.minimum, o.maximum); }

GroupMember member(const char* name, const char* profile, int32_t skill0, int32_t skill1) {
  GroupMember m = {};
  snprintf(m.name, sizeof m.name, "%s", name);
  snprintf(m.profile, sizeof m.profile, "%s", profile);
  m.skills[0] = skill0;
  m.skills[1] = skill1;
  // Skills 2 to 4 follow the first.
  m.skills[2] = m.skills[3] = m.skills[4] = skill0;
  return m;
}

// Speed and altitude are drawn anew for each point from gOfTuning, so ofSetupGroupSizes has to
// have run.
RoutePoint routePoint(float x, float y, float z, int32_t type, int32_t formation) {
  RoutePoint r = {};
  r.x = x, r.y = y, r.z = z;
  r.speed = (float)drRandomInt(gOfTuning.routeSpeed[0], gOfTuning.routeSpeed[1]);
  r.altitude = (float)drRandomInt(gOfTuning.routeAltitude[0], gOfTuning.routeAltitude[1]);
  r.type = type;
  r.formation = formation;
  return r;
}

// The player's forward direction, level.
void playerForward(double out[3]) {
  double m[9];
  mxEulerToMatrix(m, gCurrentPlane->attitude);
  double v[3] = {0, 1, 0};
  mxRotate(v, m);
  v[2] = 0;
  double l = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  // Pointing straight up or down leaves no level part to divide by, so the +y axis stands in.
  if (l < 1e-9) {
    v[0] = 0, v[1] = 1;
    l = 1;
  }
  out[0] = v[0] / l, out[1] = v[1] / l, out[2] = 0;
}

// When the "ahead" option says so, a group starts ahead of the player by the
// option's distance, spread: 1. Else 0 and nothing changes.
bool placedAhead(GroupPlacement* placement) {
  if (!ofReadOption(gOfTuning.ahead)) return false;
  double forward[3];
  playerForward(forward);
  // With forward (0.6, 0.8) and a distance of 2,000 the group starts at x 1,200 and y 1,600. z is
  // left as the caller set it.
  double distance = draw(gOfTuning.ahead);
  placement->x = (float)(forward[0] * distance);
  placement->y = (float)(forward[1] * distance);
  placement->spread = 1;
  return true;
}

// The side is told by country alone. That is why ofSpawnEnemyFlightB can build friendly groups
// too, with the friendly skills and sizes.
const GroupBlock& blockOf(int32_t country) {
  return country == gOwnCountry ? gOfTuning.friendly : gOfTuning.enemy;
}

int32_t membersOf(int32_t country) {
  const GroupBlock& b = blockOf(country);
  int32_t forced = country == gOwnCountry ? gOfOverride.friendlyMembers : gOfOverride.enemyMembers;
  if (forced > 0) return forced;
  return drRandomInt(b.membersMin, b.membersMax);
}

// The index matters only for a replacement. A new group answers 1 whatever drAddGroup does, while
// a replacement passes on the answer of drReplaceFlight.
int add(int replace, int32_t index, const char* name, const char* plane, int32_t side, const GroupMember* members,
        int32_t count, const RoutePoint* route, int32_t routeCount, const GroupPlacement& placement) {
  if (replace) return drReplaceFlight(index, name, plane, side, members, count, route, routeCount, placement);
  drAddGroup(name, plane, side, members, count, route, routeCount, placement);
  return 1;
}

}  // namespace

// The random flag itself is not read: a coin is tossed whenever yes and no are both 0. Each call
// tosses again, so a caller that needs one decision must keep the answer.
int ofReadOption(const TacticOption& o) {
  if (o.yes) return 1;
  if (o.no) return 0;
  return drCoin();
}

// The range is left as it was, so an option can be switched in mid-mission without losing its
// distances.
void ofPickOption(TacticOption* o, int pick) {
  o->yes = pick == kYes;
  o->random = pick == kRandom;
  o->no = pick == kNo;
}

// After the 32nd handle the count wraps from 31 to 0, so names repeat once more than 32 pilots
// have been handed one.
const char* ofNextHandle() {
  const char* h = kHandles[gOfTuning.nextHandle & 31];
  gOfTuning.nextHandle = (gOfTuning.nextHandle + 1) & 31;
  return h;
}

// In the tables a row is a level and its two columns are the least and the most. For mission type
// 1 at level 2 this gives 2 to 3 friendly groups against 3 to 4 enemy groups of 2 to 3 members
// each.
void ofSetupGroupSizes(int32_t type, int32_t level) {
  // A level outside 0..2 would index past the tables, so it counts as 0.
  if (level < 0 || level > 2) level = 0;
  GroupBlock& f = gOfTuning.friendly;
  GroupBlock& e = gOfTuning.enemy;
  static const int32_t kEnemySkill0[3][2] = {{1, 2}, {80, 100}, {100, 100}};
  static const int32_t kEnemySkill1[3][2] = {{5, 10}, {60, 100}, {100, 100}};
  static const int32_t kFriendSkill0[3][2] = {{10, 20}, {80, 100}, {40, 80}};
  static const int32_t kFriendSkill1[3][2] = {{10, 20}, {60, 90}, {40, 80}};
  static const int32_t kFighterFriends[3][2] = {{1, 2}, {2, 3}, {2, 3}};
  static const int32_t kFighterEnemies[3][2] = {{2, 3}, {3, 3}, {3, 4}};
  if (type == 3) {
    f.groupsMin = f.groupsMax = 1;
    e.groupsMin = e.groupsMax = 1;
    e.membersMin = e.membersMax = 4;
  } else {
    f.groupsMin = kFighterFriends[level][0], f.groupsMax = kFighterFriends[level][1];
    e.groupsMin = kFighterEnemies[level][0], e.groupsMax = kFighterEnemies[level][1];
    e.membersMin = 2, e.membersMax = 3;
  }
  f.membersMin = 1, f.membersMax = 2;
  e.skill0Min = kEnemySkill0[level][0], e.skill0Max = kEnemySkill0[level][1];
  e.skill1Min = kEnemySkill1[level][0], e.skill1Max = kEnemySkill1[level][1];
  f.skill0Min = kFriendSkill0[level][0], f.skill0Max = kFriendSkill0[level][1];
  f.skill1Min = kFriendSkill1[level][0], f.skill1Max = kFriendSkill1[level][1];
  // Forced counts come after the tables so that they win over them.
  if (gOfOverride.friendlyGroups >= 0) f.groupsMin = f.groupsMax = gOfOverride.friendlyGroups;
  if (gOfOverride.enemyGroups >= 0) e.groupsMin = e.groupsMax = gOfOverride.enemyGroups;
  gOfTuning.routeSpeed[0] = 180, gOfTuning.routeSpeed[1] = 250;
  gOfTuning.routeAltitude[0] = 12000, gOfTuning.routeAltitude[1] = 24000;
  gOfTuning.airStart[0] = 8000.0, gOfTuning.airStart[1] = 24000.0;
}

// Resets the options to random and then overrides those the type and level decide. What is not
// mentioned for a level therefore stays a coin toss, not the last mission's choice.
void ofSetupTactics(int32_t type, int32_t level) {
  if (level < 0 || level > 2) level = 0;
  OfflineTuning& t = gOfTuning;
  // An option a level leaves alone is a coin toss at every mission.
  for (TacticOption* o : {&t.ahead, &t.above, &t.below, &t.extraGroup, &t.flightFlag, &t.evade, &t.fightBack,
                          &t.playerTimer, &t.fixedSkills})
    set(o, kRandom);
  set(&t.playerTimer, kRandom, 8, 16);
  if (type == 3) {
    static const int32_t kAhead[3][2] = {{3000, 5000}, {2000, 2500}, {3000, 5000}};
    static const int32_t kBelow[3][2] = {{500, 1500}, {300, 400}, {500, 1500}};
    static const int32_t kNear[3][2] = {{1000, 1000}, {1600, 2000}, {2000, 3000}};
    set(&t.ahead, kYes, kAhead[level][0], kAhead[level][1]);
    // At level 1 this option stays random with a range of 0, but ofSpawnEnemyFlightA asks for
    // below first, which is yes here, and does not get to it.
    if (level != 1) set(&t.above, kNo);
    set(&t.below, kYes, kBelow[level][0], kBelow[level][1]);
    set(&t.extraGroup, level == 2 && gOfOverride.enemyGroups < 0 ? kYes : kNo);
    set(&t.flightFlag, level == 0 ? kNo : kYes);
    set(&t.evade, level == 1 ? kYes : kNo);
    set(&t.fightBack, level == 0 ? kNo : level == 1 ? kRandom : kYes);
    set(&t.playerTimer, level == 1 ? kYes : kNo, 8, 16);
    // Level 0 keeps the coin toss for fixedSkills, which ofSpawnPlayerFlight reads for the first
    // wingman.
    if (level != 0) set(&t.fixedSkills, level == 1 ? kYes : kNo, 100, 100);
    t.nearOffset = kNear[level][0], t.farOffset = kNear[level][1];
    return;
  }
  static const int32_t kNear[3][2] = {{500, 1000}, {3000, 9000}, {3000, 6000}};
  // Level 0 puts groups ahead of and below the player. Level 1 leaves all three placements to
  // chance. Level 2 never places a group ahead, so its start comes from nearOffset and farOffset.
  switch (level) {
    case 0:
      set(&t.ahead, kYes, 2500, 4000);
      set(&t.above, kNo);
      set(&t.below, kYes, 500, 1500);
      break;
    case 1:
      set(&t.ahead, kRandom, 2000, 3000);
      set(&t.above, kRandom, 200, 300);
      set(&t.below, kRandom, 200, 300);
      break;
    default:
      set(&t.ahead, kNo);
      set(&t.above, kRandom, 500, 1500);
      set(&t.below, kNo);
      break;
  }
  set(&t.extraGroup, level == 2 && gOfOverride.enemyGroups < 0 ? kYes : kNo);
  set(&t.flightFlag, level == 0 ? kNo : kYes);
  // Level 2 keeps the random timer set at the top.
  if (level != 2) set(&t.playerTimer, kNo, 8, 16);
  set(&t.fixedSkills, kNo, 100, 100);
  t.nearOffset = kNear[level][0], t.farOffset = kNear[level][1];
}

void ofSpawnPlayerFlight() {
  int32_t plane = fmGetPlaneNumber();
  // The number indexes gPlaneTypes, so it is brought into range at both ends first.
  if (plane < 0) plane = 0;
  if (plane >= kMaxPlaneTypes) plane = kMaxPlaneTypes - 1;
  // Cleared beforehand because memcpy adds no terminator of its own.
  char planeName[10] = {};
  memcpy(planeName, gPlaneTypes[plane].name, sizeof gPlaneTypes[plane].name);
  // Two wingmen make three members. The array holds OF_MAX_WINGMEN + 1, so this relies on the
  // wingmen setting staying within its limit.
  int32_t count = ofGetWingmen() + 1;
  GroupMember members[OF_MAX_WINGMEN + 1];
  members[0] = member("player", "PCAPS", 100, 100);
  members[0].player = 1;
  const GroupBlock& f = gOfTuning.friendly;
  for (int i = 1; i < count; i++) {
    int32_t s0 = drRandomInt(f.skill0Min, f.skill0Max), s1 = drRandomInt(f.skill1Min, f.skill1Max);
    // Only the first wingman can be raised to full skill; the others keep their drawn values.
    if (i == 1 && ofReadOption(gOfTuning.fixedSkills)) s0 = s1 = 100;
    members[i] = member(ofNextHandle(), "OFFCAPS", s0, s1);
  }
  RoutePoint route = routePoint(0, 0, 0, 1, drRandomInt(0, 5));
  GroupPlacement placement = {};
  placement.relative = 1;
  placement.routeRelative = 1;
  // 0 means no wait; otherwise the fighters hold off 8 to 16 seconds before they engage.
  placement.timer = ofReadOption(gOfTuning.playerTimer) ? (float)drRandomInt(8, 16) : 0.0f;
  drAddGroup("player", planeName, gOwnCountry, members, count, &route, 1, placement);
}

// Builds one flight for either side, placed relative to the player. With bombers set, the points
// get type 0 and formation 6 whatever routeType says, and the aircraft comes from the bomber list.
int ofSpawnEnemyFlightB(int32_t country, int32_t routeType, int32_t routePoints, int replace, int32_t index,
                        int bombers) {
  if (routePoints < 1) routePoints = 1;
  if (routePoints > 4) routePoints = 4;
  GroupPlacement placement = {};
  placement.relative = 1;
  placement.routeRelative = 1;
  // Above is asked first, and below only when that says no; when both say no the group starts
  // level with the player.
  if (ofReadOption(gOfTuning.above))
    placement.z = (float)draw(gOfTuning.above);
  else if (ofReadOption(gOfTuning.below))
    placement.z = -(float)draw(gOfTuning.below);
  if (placedAhead(&placement)) {
    placement.spreadX = placement.spreadY = kAheadSpread;
  } else {
    placement.x = (float)drRandomSignedInt(gOfTuning.nearOffset, gOfTuning.farOffset);
    placement.y = (float)drRandomSignedInt(gOfTuning.nearOffset, gOfTuning.farOffset);
  }
  RoutePoint route[4];
  for (int i = 0; i < routePoints; i++) {
    int32_t type = bombers ? 0 : routeType;
    // Type 7 is kept for the last point: three fighter points become 0, 0, 7.
    if (routeType == 7 && i != routePoints - 1) type = 0;
    float x = 0, y = 0;
    // The first point stays at the route's origin, the player's start; only later ones are drawn
    // far out.
    if (i > 0) {
      x = (float)drRandomSignedInt(kFarPointMin, kFarPointMax);
      y = (float)drRandomSignedInt(kFarPointMin, kFarPointMax);
    }
    route[i] = routePoint(x, y, 0, type, bombers ? 6 : drRandomInt(0, 5));
  }
  const char* plane = bombers ? pickPlane(kBombers, 7) : pickPlane(kFighters, 36);
  const GroupBlock& b = blockOf(country);
  // A forced member count has no upper limit of its own, so it is held to 1..16 to fit the array.
  int32_t count = membersOf(country);
  if (count < 1) count = 1;
  if (count > 16) count = 16;
  GroupMember members[16];
  for (int i = 0; i < count; i++)
    members[i] = member(ofNextHandle(), "OFFCAPS", drRandomInt(b.skill0Min, b.skill0Max),
                        drRandomInt(b.skill1Min, b.skill1Max));
  // The aircraft's name also serves as the flight's name.
  return add(replace, index, plane, plane, country, members, count, route, routePoints, placement);
}

// Builds the flights of mission type 3, with a four-point escort route. Unlike ofSpawnEnemyFlightB
// it asks for below before above, and skill 0 is fixed at 100.
int ofSpawnEnemyFlightA(int32_t country, int replace, int32_t index, int bombers) {
  GroupPlacement placement = {};
  placement.relative = 1;
  placement.routeRelative = 1;
  if (ofReadOption(gOfTuning.below))
    placement.z = -(float)draw(gOfTuning.below);
  else if (ofReadOption(gOfTuning.above))
    placement.z = (float)draw(gOfTuning.above);
  // A quarter turn from the player's heading, so the group flies across the player's line and not
  // along it.
  placement.heading = aiAngleAdd((float)gCurrentPlane->attitude[2], kAiPi / 2);
  // When not placed ahead, x and y both take nearOffset exactly, with no draw: at level 0 the
  // group starts at (1,000, 1,000).
  if (!placedAhead(&placement)) placement.x = placement.y = (float)gOfTuning.nearOffset;
  // The first point lies far along the group's heading, the others around.
  double leg[3];
  const double angles[3] = {0, 0, placement.heading};
  // The placement's heading must be settled before this, as it gives the leg its direction; the
  // leg is 64,000 feet long.
  mxDirectionVector(leg, angles, kBomberLegFeet);
  RoutePoint route[4];
  for (int i = 0; i < 4; i++) {
    float x = (float)leg[0], y = (float)leg[1];
    if (i > 0) {
      x = (float)drRandomSignedInt(kFarPointMin, kFarPointMax);
      y = (float)drRandomSignedInt(kFarPointMin, kFarPointMax);
    }
    route[i] = routePoint(x, y, 0, kWaypointEscort, 6);
    // Each point carries the reaction mode, so a replacement flight gets the mode held in
    // gOfTuning when it is built.
    route[i].values[0] = gOfTuning.reaction;
  }
  const char* plane = bombers ? pickPlane(kBombers, 7) : pickPlane(kFighters, 36);
  int32_t count = membersOf(country);
  if (count < 1) count = 1;
  if (count > 16) count = 16;
  GroupMember members[16];
  for (int i = 0; i < count; i++)
    members[i] = member(ofNextHandle(), "OFFCAPS", 100, drRandomInt(gOfTuning.enemy.skill1Min, gOfTuning.enemy.skill1Max));
  return add(replace, index, plane, plane, country, members, count, route, 4, placement);
}
