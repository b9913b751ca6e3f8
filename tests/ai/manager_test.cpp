// The drone manager and its flights in an offline session over the generated
// terrain: groups becoming flights, flights going with the flight, hits on
// drones and on the player, kill reports and the group table.
#include <cstring>

#include "ai/ai_flight.h"
#include "ai/drone_flight.h"
#include "ai/offline_groups.h"
#include "ai/offline_slots.h"
#include "ai/pilot_registry.h"
#include "core/session_flags.h"
#include "flight/flight_start.h"
#include "flight/misc_file.h"
#include "flight/plane_record.h"
#include "flight/plane_shape.h"
#include "offline_fixture.h"
#include "weapons/damage_model.h"
#include "weapons/weapon_table.h"

namespace {

// Drives the drone manager in short offline flights and reads back flights, slots, strengths,
// counters and message lines. A group goes into a table first and becomes a flight at a later
// tick, so tests add groups, fly a moment and then look drones up by flight and member. The
// player's flight normally has index 0 and added groups follow from 1; drStart() empties the
// table, after which the first group added gets index 0. Hits are applied straight to an
// aircraft's node, and their messages and deaths are checked after flying on.
class Manager : public OfflineWorld {
 protected:
  // A type-1 mission whose only group is the player's flight.
  void SetUp() override { start(1, 0, alone()); }
  // A group of drones at an offset (feet) from the player, flying on.
  void addGroup(const char* plane, int32_t side, int members, float dx, float dy) {
    // Callers must keep members within 8: the array and the loop end there, but the count is
    // handed on unchanged.
    GroupMember m[8] = {};
    for (int i = 0; i < members && i < 8; i++) {
      // The counter runs on across groups, so names stay distinct: side 2 gives TC0000, then
      // TC0001. The kill reports are searched by name and depend on this.
      snprintf(m[i].name, sizeof m[i].name, "T%c%04d", 'A' + side, next++);
      snprintf(m[i].profile, sizeof m[i].profile, "OFFCAPS");
      for (int32_t& s : m[i].skills) s = 50;
    }
    RoutePoint r = {};
    r.type = kWaypointNavigate;
    r.speed = 200;
    r.altitude = 9000;
    GroupPlacement p = {};
    p.relative = p.routeRelative = 1;
    p.x = dx, p.y = dy;
    drAddGroup(plane, plane, side, m, members, &r, 1, p);
  }
  DronePilot* drone(int flight, int member) {
    DroneFlight* f = drFlight(flight);
    AiPilot* p = f ? f->Member(member) : nullptr;
    // The kind is checked before the cast because a flight can also hold the player. A missing
    // flight or member gives null as well.
    return p && p->Kind() == kAiDronePilot ? static_cast<DronePilot*>(p) : nullptr;
  }
  const SceneNode* node(DronePilot* d) { return (const SceneNode*)plShapeObject(d->VisualRecord()); }
  static int32_t gun() { return gunOf("SPIT5"); }
  int next = 0;
};

TEST_F(Manager, AStartWithoutGroupsMakesNoFlightAndGroupsComeAtTheNextTick) {
  // Empties the group table that the set-up filled, so no flight appears, not even the player's.
  drStart();
  fly(0.2);
  EXPECT_EQ(drFlightCount(), 0);
  addGroup("SPIT5", 2, 2, 2000, 6000);
  // Adding a group only records it; the single tick below makes the flight.
  EXPECT_EQ(drFlightCount(), 0);
  fly(0.04);
  ASSERT_EQ(drFlightCount(), 1);
  EXPECT_EQ(drFlight(0)->CountLive(), 2);
  EXPECT_EQ(lab->LiveDrones(2), 2);
}

TEST_F(Manager, LeavingTheFlightDestroysEveryFlightAndTheNextFlightRebuildsThem) {
  addGroup("SPIT5", 2, 2, 2000, 6000);
  addGroup("BF109E", 1, 1, -2000, 6000);
  fly(0.2);
  ASSERT_EQ(drFlightCount(), 3);  // the player's flight and the two groups
  // The flag alone does nothing; the next tick sees the change and clears up. The groups stay in
  // their table, so the tick after the flag returns can build the flights anew.
  gFlying = 0;
  ofTick();
  EXPECT_EQ(drFlightCount(), 0);
  // Passes for an empty registry and for one whose first place is null.
  EXPECT_EQ(aiPilotCount() > 0 ? aiPilotAt(0) : nullptr, nullptr);
  for (int32_t slot = 0; slot < ofSlotCount(); slot++) EXPECT_FALSE(ofSlot(slot)->inUse) << slot;
  gFlying = 1;
  ofTick();
  EXPECT_EQ(drFlightCount(), 3);
  // Side 0 counts all sides: two drones of side 2 and one of side 1. The player is not a drone and
  // is left out.
  EXPECT_EQ(lab->LiveDrones(0), 3);
}

TEST_F(Manager, AHitWorthNothingStillTakesTwoPoints) {
  addGroup("SPIT5", 2, 1, 2000, 6000);
  fly(0.1);
  DronePilot* d = drone(1, 0);
  ASSERT_NE(d, nullptr);
  const int32_t part = 5;
  double before = d->Strength()[part];
  // With 2 points or less left, the strength could not show the full loss of 2.
  ASSERT_GT(before, 2.0);
  // A gun round's damage 10 ft off is 0.
  ASSERT_EQ(dmWeaponDamage(gun(), 10, 0), 0.0);
  AiHitResult r = drDamagePlane(gun(), kShotByPlayer, node(d), part, -1, 0, 10);
  EXPECT_EQ(r.victim, kHitDrone);
  EXPECT_DOUBLE_EQ(d->Strength()[part], before - 2.0);
  // The hit also counts in the player's score, although the weapon's own damage was 0.
  EXPECT_EQ(stTargetHits(0, 0), 1);
}

TEST_F(Manager, ThePlayersHitOnAFriendIsToldAndDoesNoDamage) {
  addGroup("SPIT5", gOwnCountry, 1, 2000, 6000);
  fly(0.1);
  DronePilot* d = drone(1, 0);
  ASSERT_NE(d, nullptr);
  double before[32];
  memcpy(before, d->Strength(), sizeof before);
  int32_t taken = stHitsTaken();
  for (int i = 0; i < 20; i++) drDamagePlane(gun(), kShotByPlayer, node(d), 3, -1, 2000, 0);
  // All 32 strengths are compared byte for byte, so a loss on any part would show, not just on
  // part 3.
  EXPECT_EQ(memcmp(before, d->Strength(), sizeof before), 0);
  // Each of the 20 hits is counted although none does damage, and each gives a message line of its
  // own after the next tick.
  EXPECT_EQ(stHitsTaken(), taken + 20);
  fly(0.04);
  EXPECT_EQ(lines((std::string(d->Name()) + " is on your side!").c_str()), 20);
  EXPECT_TRUE(d->IsAlive());
}

TEST_F(Manager, AFlightWithALiveMemberIsNotReplaced) {
  addGroup("SPIT5", 2, 2, 2000, 6000);
  fly(0.1);
  DroneFlight* before = drFlight(1);
  ASSERT_NE(before, nullptr);
  GroupMember m = {};
  snprintf(m.name, sizeof m.name, "NEW---");
  RoutePoint r = {};
  GroupPlacement p = {};
  p.relative = 1;
  EXPECT_EQ(drReplaceFlight(1, "X", "SPIT5", 2, &m, 1, &r, 1, p), 0);
  EXPECT_EQ(drReplaceFlight(0, "X", "SPIT5", 2, &m, 1, &r, 1, p), 0);  // the player's
  EXPECT_EQ(drReplaceFlight(7, "X", "SPIT5", 2, &m, 1, &r, 1, p), 0);  // none there
  EXPECT_EQ(drFlight(1), before);
  EXPECT_EQ(drFindDeadFlight(), -1);
  // Dead, it is replaced at its index.
  for (int i = 0; i < 2; i++) drone(1, i)->SetDead(1);
  // Every member must be down before a flight counts as dead.
  EXPECT_EQ(drFindDeadFlight(), 1);
  EXPECT_EQ(drReplaceFlight(1, "X", "SPIT5", 2, &m, 1, &r, 1, p), 1);
  ASSERT_NE(drFlight(1), nullptr);
  // The new flight has one member where the old one had two. That tells them apart better than the
  // pointer, since a new object may get the old address.
  EXPECT_EQ(drFlight(1)->CountLive(), 1);
}

// Kills a drone with hits from a pilot (-1: the player) on its pilot's part.
void killWith(DronePilot* victim, int32_t shooter, int32_t weapon) {
  const SceneNode* n = (const SceneNode*)plShapeObject(victim->VisualRecord());
  // The weapon is fired until the pilot-hit failure shows, at most 200 times. That marks the
  // victim only; callers fly on before they check its death.
  uint32_t flags = shooter < 0 ? kShotByPlayer : kShotByDrone;
  for (int i = 0; i < 200 && !(victim->FailedSystems() & (int32_t)kFailPilotHit); i++)
    drDamagePlane(weapon, flags, n, 20, shooter, 2000, 0);
}

TEST_F(Manager, ADroneKilledByADroneIsReportedOnceAndCountsNoKill) {
  // Groups join before the flights are made; the player's flight first.
  drStart();
  ofSpawnPlayerFlight();
  addGroup("SPIT5", 2, 2, 2000, 6000);
  addGroup("SPIT5", gOwnCountry, 1, -2000, 6000);
  addGroup("SPIT5", 3, 1, 2000, -6000);
  fly(0.1);
  // The indexes follow the order of adding: 0 is the player's flight, 1 the pair, 2 the shooter on
  // the player's side and 3 the lone aircraft of side 3.
  DronePilot *victim = drone(1, 0), *other = drone(1, 1), *shooter = drone(2, 0), *third = drone(3, 0);
  ASSERT_TRUE(victim && other && shooter && third);
  killWith(victim, shooter->id, gun());
  fly(0.2);
  EXPECT_FALSE(victim->IsAlive());
  std::string line = std::string("kill of ") + victim->Name() + " by " + shooter->Name();
  EXPECT_EQ(lines(line.c_str()), 1);
  // The player has not touched this one, so the extra line must not appear.
  EXPECT_EQ(lines("but you got a piece of him yourself!"), 0);
  EXPECT_EQ(stKills(0), 0);

  // The player took a part off the second one first.
  double* s = other->Strength();
  for (int i = 0; i < 200 && s[4] > 0; i++) drDamagePlane(gun(), kShotByPlayer, node(other), 4, -1, 2000, 0);
  // However many rounds the part took, the tally must read 1.
  ASSERT_EQ(other->tally.playerHits, 1);
  // Its flight goes (and is replaced) once the last member is down.
  const std::string second = std::string("kill of ") + other->Name() + " by " + shooter->Name();
  // The report line was built before this call because the drone's flight may be gone after the
  // next ticks, and the pointer with it.
  killWith(other, shooter->id, gun());
  fly(0.2);
  EXPECT_EQ(lines(second.c_str()), 1);
  EXPECT_EQ(lines("but you got a piece of him yourself!"), 1);
  EXPECT_EQ(stKills(0), 0);

  // The player's kill counts.
  const std::string mine = std::string("kill of ") + third->Name() + " by player";
  killWith(third, -1, gun());
  fly(0.2);
  EXPECT_EQ(lines(mine.c_str()), 1);
  // Of the three aircraft shot down, only the one the player finished raises the count.
  EXPECT_EQ(stKills(0), 1);
}

TEST_F(Manager, TheGroupTableHoldsSixtyTwoAndAnUnknownPlaneFliesTheFirstAircraft) {
  aiClearOfflineGroups();
  GroupMember m = {};
  RoutePoint r = {};
  GroupPlacement p = {};
  // Groups get their indexes in order from 0. Once the table is full, each further one is refused
  // with -1 and the count stays as it is.
  for (int i = 0; i < kMaxOfflineGroups; i++) EXPECT_EQ(aiAddOfflineGroup("G", "SPIT5", 2, &m, 1, &r, 1, p), i);
  EXPECT_EQ(aiAddOfflineGroup("G", "SPIT5", 2, &m, 1, &r, 1, p), -1);
  EXPECT_EQ(aiAddOfflineGroup("G", "SPIT5", 2, &m, 1, &r, 1, p), -1);
  EXPECT_EQ(aiOfflineGroupCount(), kMaxOfflineGroups);
  aiClearOfflineGroups();
  ASSERT_EQ(aiAddOfflineGroup("LONGNAME123", "NOSUCH", 2, &m, 1, &r, 1, p), 0);
  OfflineGroup* g = aiOfflineGroup(0);
  // Names are cut to eight characters.
  EXPECT_STREQ(g->name, "LONGNAME");
  EXPECT_EQ(g->planeIndex, 0);
  EXPECT_EQ(g->playerMember, -1);
  aiClearOfflineGroups();

  drStart();
  addGroup("NOSUCH", 2, 1, 2000, 6000);
  fly(0.1);
  ASSERT_EQ(drFlightCount(), 1);
  // The table gives an unknown plane index 0, but the flight takes the first type that is present,
  // which need not be 0; so the test looks it up.
  int32_t first = 0;
  while (first < kMaxPlaneTypes && !gPlaneTypes[first].present) first++;
  EXPECT_EQ(drFlight(0)->PlaneType(), first);
}

TEST_F(Manager, ThePlayersFlightWithTwoWingmenTakesTwoSlotsAndThePlayerKeepsHisAircraft) {
  // The set-up's own player flight, with two wingmen.
  MissionSettings s = alone();
  s.wingmen = 2;
  // Begins the session again, in place of the one from SetUp, in which the player flew alone.
  start(1, 0, s);
  fly(0.1);
  int32_t used = 0;
  for (int32_t slot = 0; slot < ofSlotCount(); slot++) used += ofSlot(slot)->inUse;
  // Three members but two slots: the player's own aircraft does not use one.
  EXPECT_EQ(used, 2);
  oFlite* own = oFlite::PlayerFlight();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->MemberCount(), 3);
  EXPECT_TRUE(own->Member(0)->IsPlayer());
  EXPECT_EQ(gCurrentPlane->planeType, fcFindPlaneType("SPIT5"));
  for (int i = 1; i < 3; i++) EXPECT_EQ(static_cast<DronePilot*>(own->Member(i))->VisualRecord()->planeType, gCurrentPlane->planeType);
}

TEST(Flights, TheTwoHundredAndFiftySeventhFlightIsNotRegistered) {
  // The registry is shared by the whole process, so flights left by earlier tests would take up
  // places. It is cleared again at the end for the same reason.
  oFlite::ClearRegistry();
  std::vector<std::unique_ptr<oFlite>> flights;
  int registered = 0;
  for (int i = 0; i < kMaxFlights + 1; i++) {
    flights.emplace_back(new oFlite(1, "F"));
    registered += flights.back()->Register() >= 0;
  }
  EXPECT_EQ(registered, kMaxFlights);
  // The flight that found no place still exists but has a negative id.
  EXPECT_LT(flights.back()->id, 0);
  EXPECT_EQ(oFlite::FindById(flights[7]->id), flights[7].get());
  // A flight gone frees its place for the next.
  flights[3].reset();
  // The same flight is refused above and accepted here, so a failed attempt does not rule out a
  // later one.
  EXPECT_GE(flights.back()->Register(), 0);
  flights.clear();
  oFlite::ClearRegistry();
}

}  // namespace
