/*
 * Builds a flight from an offline group and looks after its drones until release. The constructor
 * works out a start in feet, converts it to world units and hands it to CreateMembers, which
 * claims a slot for each drone, binds a plane to it and joins a model and a pilot there. slots_
 * and reported_ run parallel to the base class's members_, so one member index serves all three.
 * Update runs the base flight and then reports deaths, and ReleaseMembers gives the slots back
 * before the base class lets the members go.
 */
#include "ai/drone_flight.h"

#include <cmath>
#include <cstring>

#include "ai/ai_random.h"
#include "ai/aircraft_type.h"
#include "ai/drone_manager.h"
#include "ai/drone_model.h"
#include "ai/drone_pilot.h"
#include "ai/offline_slots.h"
#include "ai/player_pilot.h"
#include "ai/stats.h"
#include "flight/coords.h"
#include "flight/fly_step.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "net/gameid.h"
#include "scene/terrain_tiles.h"

namespace {

constexpr float kMph = 1.46666f;

// The player's aircraft where it stands now (the flight model placed it).
void playerNow(double position[3], double* heading) {
  memcpy(position, gCurrentPlane->position, sizeof gCurrentPlane->position);
  *heading = gCurrentPlane->attitude[2];
}

Waypoint waypointOf(const RoutePoint& r) {
  Waypoint w;
  w.position = Vec3(r.x, r.y, r.z);
  w.speed = r.speed;
  w.altitude = r.altitude;
  w.type = r.type;
  memcpy(w.values, r.values, sizeof w.values);
  memcpy(w.name, r.name, sizeof w.name);
  w.name[sizeof w.name - 1] = 0;
  w.formation = r.formation;
  return w;
}

// A present plane type for an index: -1 is the slot's, an index past the
// directory the first, absent types skipped upward (wrapping to 1).
int32_t presentType(int32_t planeIndex, int32_t slot) {
  int32_t count = gPlaneTypeCount < kMaxPlaneTypes ? gPlaneTypeCount : kMaxPlaneTypes;
  if (count < 2) return -1;
  // Without an index, slot 3 starts the search at type 4. The wrap goes to 1, so type 0 is chosen
  // only when the index asks for it and it is present.
  int32_t t = planeIndex < 0 ? slot + 1 : planeIndex;
  if (t >= count) t = 1;
  for (int step = 0; step <= count; step++) {
    if (t >= count) t = 1;
    if (gPlaneTypes[t].present) return t;
    t++;
  }
  return -1;
}

}  // namespace

void aiPlayerStart(double position[3], double* heading) { playerNow(position, heading); }

DroneFlight::DroneFlight(OfflineGroup* g) : oFlite(g ? g->memberCount : 0, g ? g->name : "") {
  slots_ = new int32_t[capacity];
  reported_ = new int32_t[capacity];
  for (int i = 0; i < capacity; i++) slots_[i] = -1, reported_[i] = 0;
  // Without a group the flight stays empty, with capacity 0 and no registration.
  if (!g) return;
  side = g->side;
  double player[3], playerHeading = 0;
  playerNow(player, &playerHeading);
  const GroupPlacement& pl = g->placement;
  double at[3];
  double heading = pl.heading;
  if (g->holdsPlayer) {
    if (pl.relative) {
      memcpy(at, player, sizeof at);
      heading = playerHeading;
    } else {
      at[0] = pl.x, at[1] = pl.y, at[2] = pl.z;
      const double angles[3] = {0, 0, heading};
      fmSaveTrimState(at, angles);
      // The aircraft itself is moved, so flights built after this one and placed relative to the
      // player start from his new position.
      memcpy(gCurrentPlane->position, at, sizeof at);
      gCurrentPlane->attitude[2] = heading;
    }
  } else if (pl.relative) {
    at[0] = player[0] + pl.x, at[1] = player[1] + pl.y, at[2] = player[2] + pl.z;
  } else {
    at[0] = pl.x, at[1] = pl.y, at[2] = pl.z;
  }
  // Each axis moves by up to its spread either way and uses two draws, the amount and then the
  // sign. The player's aircraft is already placed, so this shifts the drones' start alone.
  if (pl.spread) {
    const float spread[3] = {pl.spreadX, pl.spreadY, pl.spreadZ};
    for (int i = 0; i < 3; i++) {
      double d = aiRandom() * spread[i];
      at[i] += aiCoin() ? -d : d;
    }
  }
  // The spawn range also serves as the lowest start height in feet: at its default of 1000, a
  // group placed at 400 ft starts at 1000.
  if (at[2] < drSpawnRange()) at[2] = drSpawnRange();
  int32_t world[3];
  fmFeetToWorld(at, world);
  const double attitude[3] = {0, 0, heading};
  int16_t angles[3];
  fmRadiansToAngles(attitude, angles);
  // The offset is written into the group's own route. The same group builds a new flight each time
  // the player flies again, and without the flag every rebuild would shift the route once more.
  if (pl.routeRelative && g->routeCount > 0 && !g->routeMadeRelative) {
    for (int i = 0; i < g->routeCount; i++) {
      g->route[i].x += (float)player[0];
      g->route[i].y += (float)player[1];
      g->route[i].z += (float)player[2];
    }
    g->routeMadeRelative = 1;
  }
  timerValue = pl.timer > 0 ? pl.timer : 0;
  // Route speeds are in mph: 180 becomes about 264 ft/s, the same as the default for a group
  // without a route.
  float speed = g->routeCount > 0 ? g->route[0].speed * kMph : kDefaultDroneSpeed;
  CreateMembers(world, angles[2], speed, g->planeIndex, g->side, g->playerMember, g->members, g->memberCount, g->route,
                g->routeCount);
}

DroneFlight::~DroneFlight() {
  // Must precede the deletes: releasing reads slots_, and the models were built with the type
  // record.
  ReleaseMembers();
  Unregister();
  delete typeRecord_;
  delete[] slots_;
  delete[] reported_;
}

int32_t DroneFlight::SlotOf(int member) const {
  return member >= 0 && member < memberCount ? slots_[member] : -1;
}

void DroneFlight::CreateMembers(const int32_t position[3], int16_t heading, float speed, int32_t planeIndex,
                                int32_t flightSide, int32_t playerMember, const GroupMember* members, int32_t count,
                                const RoutePoint* route, int32_t routeCount) {
  side = flightSide;
  auto addRoute = [&] {
    for (int i = 0; i < routeCount && route; i++) AddWaypoint(waypointOf(route[i]));
  };
  auto addPlayer = [&] {
    PlayerPilot* p = new PlayerPilot(gCurrentPlane);
    p->side = side;
    AddPlayerMember(p);
  };
  // A player flying alone needs no slot and no drone type. Only this path sets playerFlight, which
  // keeps the manager from replacing the flight.
  if (count == 1 && playerMember == 0) {
    addPlayer();
    addRoute();
    Register();
    InitFormation();
    playerFlight = 1;
    return;
  }
  int32_t slot = drFindFreeSlot();
  if (slot >= 0) {
    // The type is settled once, from the first free slot, so all drones of the flight fly the same
    // one.
    planeType_ = presentType(planeIndex, slot);
    if (planeType_ >= 0) {
      char typeName[10] = {};
      memcpy(typeName, gPlaneTypes[planeType_].name, sizeof gPlaneTypes[planeType_].name);
      typeRecord_ = new AircraftType(typeName, planeType_);
      aircraft = typeRecord_;
    }
  }
  int32_t at[3] = {position[0], position[1], position[2]};
  for (int i = 0; i < count && i < capacity; i++) {
    if (i == playerMember) {
      addPlayer();
      continue;
    }
    if (slot < 0 || planeType_ < 0) break;
    const GroupMember* m = members ? &members[i] : nullptr;
    char name[10] = "tvdrone";
    if (m) memcpy(name, m->name, sizeof m->name), name[9] = 0;
    // From here a failure ends the loop, and the members made so far still form the flight. Each
    // later step that fails first empties the slot claimed here.
    if (ofFillSlot(slot, giTextToId(name), planeType_, side) != 0) break;
    const WorldVector start = {at[0], at[1], at[2]};
    if (ofBindSlotPlane(slot, &start) != 0) {
      ofEmptySlot(slot);
      break;
    }
    OfflineSlot* s = ofSlot(slot);
    DroneInit init = {};
    memcpy(init.worldPosition, at, sizeof init.worldPosition);
    init.angles[2] = heading;
    init.velocity[1] = speed;
    init.planeNumber = planeType_;
    // World units are 120 to the foot, so a height of 120,000 becomes 1,000 ft.
    init.defaultAltitude = at[1] / 120.0;
    DroneModel* model = new DroneModel(init, typeRecord_, &s->record);
    model->Reset();
    DronePilot* pilot = new DronePilot(slot, model, side, m);
    // Read before AddMember so that the slot is filed under the index the new member gets.
    int index = memberCount;
    if (!AddMember(pilot, model)) {
      // A refused pair still belongs to this function; the pilot goes first because it was built
      // on the model.
      delete pilot;
      delete model;
      ofEmptySlot(slot);
      break;
    }
    slots_[index] = slot;
    if (SceneNode* shape = (SceneNode*)plShapeObject(&s->record)) trAddObject(shape);
    plHideInterior(&s->record);
    // 10,000 units on both level axes set the next drone about 83 ft off along each, some 118 ft
    // in a straight line.
    at[0] += kMemberStepUnits;
    at[2] += kMemberStepUnits;
    // Searched only after the current slot is filled, or the same one could come back; -1 ends the
    // loop at the next drone.
    slot = drFindFreeSlot();
  }
  addRoute();
  Register();
  InitFormation();
}

void DroneFlight::Update(double dt) {
  oFlite::Update(dt);
  reportKills();
}

void DroneFlight::reportKills() {
  for (int i = 0; i < memberCount; i++) {
    AiPilot* p = members_[i].pilot;
    if (!p || p->Kind() != kAiDronePilot) continue;
    DronePilot* d = static_cast<DronePilot*>(p);
    ofSetSlotCountry(slots_[i], d->SlotCountry());
    if (d->IsAlive() || reported_[i]) continue;
    // Marked before the credit is looked up, so a death without a known attacker is passed over
    // once and not tried again each frame.
    reported_[i] = 1;
    int32_t credit = d->KillCredit();
    AiPilot* attacker = credit >= 0 ? aiFindAiPilot(credit) : nullptr;
    if (!attacker) continue;
    drPrint("kill of %s by %s", d->Name(), attacker->Name());
    if (attacker->IsPlayer()) {
      stCountKill(ST_CLASS_AIRCRAFT);
      if (oFlite* theirs = oFlite::PlayerFlight())
        if (AiPilot* wing = theirs->LiveWingman()) wing->Radio(theirs->side, "wtg :)");
    } else if (d->tally.playerHits >= 1) {
      // Reached when another pilot got the credit but the player had hit the drone at least once.
      drPrint("but you got a piece of him yourself!");
    }
  }
}

void DroneFlight::ReleaseMembers() {
  for (int i = 0; i < memberCount; i++) {
    // The player's member holds no slot, so there is nothing to empty for it.
    if (!members_[i].pilot || members_[i].pilot->IsPlayer()) continue;
    if (ofEmptySlot(slots_[i]) != 0) drPrint("%d: Invalid bad guy!", (int)slots_[i]);
    slots_[i] = -1;
  }
  oFlite::ReleaseMembers();
}
