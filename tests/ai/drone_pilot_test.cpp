// The drone pilot: damage bits and credits, death, the crash, forward guns
// and the fire mode; the player pilot's tower texts; the part-strength table.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/pilot_hits.h"
#include "ai/player_pilot.h"
#include "drone_fixture.h"
#include "flight/plane_record.h"

namespace {

using DronePilots = DroneFixture;

// One row of the damage table: the bits handed to ApplyDamageBits, the further system bits that
// must fail with them, the points the attacker gains, and whether the "pk :(" line is heard.
struct DamageCase {
  const char* what;
  uint32_t bits;
  uint32_t failedAlso;  // set beside the bits
  int32_t credit;
  bool pk;
};

// Credits add up from one point for a plain hit: a pilot hit makes 1 + 100 = 101, bit 19 adds 20
// more, a wing gives 1 + 10, an elevator or rudder 1 + 5 and the tail 1 + 30. The tail's 0xF00 is
// the elevator's pair 0x300 and the rudder's pair 0xC00 together.
const DamageCase kDamageCases[] = {
    {"a plain part", 0x1, 0, 1, false},
    {"pilot hit", 0x100000, 0, 101, true},
    {"pilot hit and bit 19", 0x100000 | 0x80000, 0, 121, true},
    {"left wing", 0x8000000, 0xC0001000, 11, false},
    {"right wing", 0x10000000, 0xA0002000, 11, false},
    {"elevator", 0x200, 0x100, 6, false},
    {"rudder", 0x800, 0x400, 6, false},
    {"tail", 0x20000, 0xF00, 31, false},
};

TEST_F(DronePilots, DamageBitsCreditTheAttackerAndSetTheFailedSystems) {
  // Each row gets a new victim and attacker, so the tally starts empty and the credit read back
  // belongs to one call. No Update runs: bits, credit and radio line all come from
  // ApplyDamageBits.
  for (const DamageCase& c : kDamageCases) {
    gConsole.clear();
    DronePilot* victim = drone("SPIT5", 1, 8000);
    TestAiPilot* attacker = fake(0, -1000, 8000, 2);
    victim->ApplyDamageBits(attacker->id, c.bits);
    uint32_t failed = (uint32_t)victim->Drone()->FlightRecord()->failedSystems.value;
    EXPECT_EQ(failed & (c.bits | c.failedAlso), c.bits | c.failedAlso) << c.what;
    EXPECT_EQ(victim->tally.DamageOf(attacker->registryIndex), c.credit) << c.what;
    EXPECT_EQ(victim->KillCredit(), attacker->id) << c.what;
    EXPECT_EQ(printed("pk :("), c.pk) << c.what;
  }
}

TEST_F(DronePilots, OnlyTheOwnSideHearsADroneOnTheRadio) {
  DronePilot* friendly = drone("SPIT5", 1, 8000);
  DronePilot* enemy = drone("SPIT5", 2, 8000);
  TestAiPilot* attacker = fake(0, -1000, 8000, 3);
  // The enemy goes first: printed() searches the whole console, and a line of the friendly drone
  // would be taken for the enemy's.
  enemy->ApplyDamageBits(attacker->id, kFailPilotHit);
  enemy->Update(0.04);
  EXPECT_FALSE(printed("pk :("));
  EXPECT_FALSE(printed("Arggghhh"));
  EXPECT_FALSE(enemy->IsAlive());
  friendly->ApplyDamageBits(attacker->id, kFailPilotHit);
  EXPECT_TRUE(printed("pk :("));
  EXPECT_TRUE(friendly->IsAlive()) << "the pilot dies at the next update";
  gClock.nowMs += 40;
  friendly->Update(0.04);
  EXPECT_FALSE(friendly->IsAlive());
  EXPECT_EQ(friendly->SlotCountry(), 0);
  EXPECT_TRUE(printed(friendly->Name() + std::string("--***Arggghhh***")));
  gConsole.clear();
  gClock.nowMs += 40;
  friendly->Update(0.04);
  EXPECT_FALSE(printed("Arggghhh")) << "once";
}

TEST_F(DronePilots, ADroneLowWhileFightingCrashesOnceAndATaxiingOneDoesNot) {
  DronePilot* p = drone("SPIT5", 1, 3, 0);
  // Three feet up, at rest and in combat is what counts as a crash here; the taxiing drone below
  // starts alike but for its maneuver.
  p->combat = 1;
  for (int i = 0; i < 3; i++) {  // the first update starts the drone's clock
    gClock.nowMs += 40;
    p->Update(0.04);
  }
  EXPECT_TRUE(p->Crashed());
  EXPECT_FALSE(p->IsAlive());
  p->combat = 1;
  for (int i = 0; i < 10; i++) {
    gClock.nowMs += 40;
    p->Update(0.04);
  }
  EXPECT_TRUE(p->Crashed());

  DronePilot* taxiing = drone("SPIT5", 1, 3, 0);
  taxiing->SetManeuver(kTaxi, kManeuverKeep, 0, 0, 0);
  taxiing->combat = 1;
  for (int i = 0; i < 10; i++) {
    gClock.nowMs += 40;
    taxiing->Update(0.04);
  }
  EXPECT_FALSE(taxiing->Crashed());
  EXPECT_TRUE(taxiing->IsAlive());
}

TEST_F(DronePilots, EachForwardGunFiresThreeShotsBeforeTheNext) {
  DronePilot* p = drone("SPIT5", 1, 8000);
  TestAiPilot* target = fake(0, 600, 8000, 2);
  p->EngageTarget(target->id);
  std::vector<double> mounts;
  for (int i = 0; i < 12; i++) {
    // The track is written by hand before each shot: 600 ft away, no lead angle, and the squared
    // distance kept in step with the range.
    TargetGeometry& g = p->engageTrack.geometry;
    g.range = 600;
    g.leadDistanceSquared = 600 * 600;
    g.leadAngles = Point3();
    gClock.nowMs += 1000;
    ASSERT_EQ(p->UpdateGuns(), 1);
    // The drone flies north, so the x distance from the aircraft tells which gun fired.
    mounts.push_back(gShots.back().position[0] - p->Drone()->FlightRecord()->position[0]);
  }
  // Integer division picks the first shot of each group of three: shot 5 is compared with 5 / 3 *
  // 3 = 3.
  for (int i = 0; i < 12; i++) EXPECT_NEAR(mounts[i], mounts[i / 3 * 3], 0.01) << i;
  EXPECT_GT(fabs(mounts[0] - mounts[3]), 0.5) << "the next gun";
  for (const AiShot& s : gShots) {
    EXPECT_EQ(s.flags, kForwardGunShot);
    EXPECT_EQ(s.pilotId, p->id);
    EXPECT_GT(s.velocity.y, 2000) << "straight ahead at the muzzle speed";
  }
}

TEST_F(DronePilots, ABomberNeverFiresItsTurretsOrBombsForward) {
  DronePilot* p = drone("B17", 1, 8000);
  EXPECT_TRUE(p->OutOfAmmunition()) << "every station of its first loadout is a turret";
  TestAiPilot* target = fake(0, 600, 8000, 2);
  p->EngageTarget(target->id);
  TargetGeometry& g = p->engageTrack.geometry;
  g.range = 600;
  g.leadDistanceSquared = 600 * 600;
  EXPECT_EQ(p->UpdateGuns(), 0);
  EXPECT_TRUE(gShots.empty());
}

TEST_F(DronePilots, FireModeZeroHoldsTheGunsAgainstThePlayer) {
  aiSetFireMode(0);
  DronePilot* p = drone("SPIT5", 2, 8000);
  TestAiPilot* player = fake(0, 600, 8000, 1);
  player->SetPlayerFlag(1);
  p->EngageTarget(player->id);
  for (int i = 0; i < 5; i++) {
    gClock.nowMs += 40;
    p->Update(0.04);
  }
  EXPECT_EQ(p->fightingPlayer, 1);
  TargetGeometry& g = p->engageTrack.geometry;
  g.range = 600;
  g.leadDistanceSquared = 600 * 600;
  g.leadAngles = Point3();
  EXPECT_EQ(p->UpdateGuns(), 0);
  // Geometry and target stay as they were, so the shot below is owed to the new mode and not to a
  // better aim.
  aiSetFireMode(1);
  gClock.nowMs += 1000;
  EXPECT_EQ(p->UpdateGuns(), 1);
}

TEST_F(DronePilots, RoundsRunOut) {
  DronePilot* p = drone("SPIT5", 1, 8000);
  TestAiPilot* target = fake(0, 600, 8000, 2);
  p->EngageTarget(target->id);
  int fired = 0;
  // The limit of 5000 calls ends the loop even if the guns never run dry; the check after it then
  // fails.
  for (int i = 0; i < 5000 && !p->OutOfAmmunition(); i++) {
    TargetGeometry& g = p->engageTrack.geometry;
    g.range = 600;
    g.leadDistanceSquared = 600 * 600;
    g.leadAngles = Point3();
    gClock.nowMs += 1000;
    fired += p->UpdateGuns();
  }
  EXPECT_TRUE(p->OutOfAmmunition());
  const Loadout& l = pdGetPlaneBlock(gPlaneTypes, fcFindPlaneType("SPIT5"))->loadouts[0];
  // Entries with flag 0x10 are left out, as UpdateGuns does not fire them, and a roundsPerRecord
  // of 0 counts as 1: 300 rounds with 0 make 300, with 2 make 600.
  int loaded = 0;
  for (int i = 0; i < l.entryCount; i++)
    if (!(l.entries[i].flags & 0x10)) loaded += l.entries[i].rounds * std::max(1, l.entries[i].roundsPerRecord);
  EXPECT_EQ(fired, loaded) << "every round of the loadout, then no more";
}

TEST_F(DronePilots, ADroneSeesThePlayerThroughThePlayerPilot) {
  PlaneRecord& r = *gCurrentPlane;
  r.planeType = fcFindPlaneType("SPIT5");
  r.position[0] = 0, r.position[1] = 2000, r.position[2] = 8000;
  r.attitude[0] = r.attitude[1] = r.attitude[2] = 0;
  r.velocity[0] = 0, r.velocity[1] = 300, r.velocity[2] = 0;
  PlayerPilot player;
  ASSERT_GE(aiRegisterPilot(&player), 0);
  player.Update(0.04);
  DronePilot* p = drone("SPIT5", 2, 8000);
  p->EngageTarget(player.id);
  EXPECT_TRUE(p->engageTrack.present);
  EXPECT_TRUE(p->targetIsPlayer);
  EXPECT_NEAR(p->engageTrack.geometry.range, 2000, 1);
  EXPECT_NEAR(p->engageTrack.geometry.targetVelocity.y, 300, 0.01);
  EXPECT_STREQ(player.PlaneName(), "SPIT5");
  EXPECT_TRUE(player.IsAlive());
  EXPECT_NE(player.contacts.Find(p->id), nullptr) << "the player knows who attacks";
  // A wingman forms on the player.
  DronePilot* wing = drone("SPIT5", 1, 8000);
  wing->SetFormationTarget(player.id, 1, 1);
  EXPECT_EQ(wing->mode, kModeFormation);
  gClock.nowMs += 40;
  wing->Update(0.04);
  EXPECT_GT(wing->formationTrack.geometry.formationDistance, 0);
  // The player is a local object; left in the registry, its pointer would outlive it.
  aiUnregisterPilot(&player);
}

// One row of tower timing: the clearance, a steady speed in ft/s, the time simulated, and the
// exact list of lines expected; an empty list means silence.
struct TowerCase {
  const char* what;
  int cleared;
  float speed;
  float seconds;
  std::vector<std::string> texts;
};

// The hold text needs a speed above 1 ft/s and the takeoff call one below it, so exactly 1 is
// silent either way. Eleven seconds hold two periods of 5 s, and so two hold texts.
const TowerCase kTowerCases[] = {
    {"not cleared, standing", 0, 0, 6, {}},
    {"not cleared, rolling: the hold text after 5 s", 0, 2, 6, {"You Are Not Cleared For Takeoff ... Please Hold"}},
    {"not cleared, rolling, before 5 s", 0, 2, 4.9f, {}},
    {"cleared, standing", 1, 0, 6, {"You Are Cleared For Takeoff", "Start Your Takeoff Run"}},
    {"cleared, rolling", 1, 2, 6, {}},
    {"not cleared at exactly 1 ft/s", 0, 1, 6, {}},
    {"cleared at exactly 1 ft/s", 1, 1, 6, {}},
    {"every 5 s", 0, 2, 11, {"You Are Not Cleared For Takeoff ... Please Hold",
                              "You Are Not Cleared For Takeoff ... Please Hold"}},
};

TEST_F(DronePilots, TheTowerSpeaksAtItsTimes) {
  for (const TowerCase& c : kTowerCases) {
    gConsole.clear();
    PlaneRecord& r = *gCurrentPlane;
    r.position[0] = r.position[1] = 0, r.position[2] = 10;
    r.attitude[0] = r.attitude[1] = r.attitude[2] = 0;
    r.velocity[0] = r.velocity[2] = 0, r.velocity[1] = c.speed;
    PlayerPilot player;
    Waypoint w;
    player.TakeoffTo(w);
    // Written after TakeoffTo, so the row's value stands whatever that call leaves here.
    player.takeoffRadio = c.cleared;
    // Time passes only through the step given to Update, as the clock stands still. Rounding
    // guards against a quotient just under a whole number: 4.9 s makes 49 updates.
    for (int i = 0; i < (int)std::lround(c.seconds / 0.1); i++) player.Update(0.1);
    std::vector<std::string> said;
    for (const std::string& l : gConsole) said.push_back(l.substr(l.find_first_not_of('\n')));
    EXPECT_EQ(said, c.texts) << c.what;
  }
}

// One hit on four parts; reached is the expected return value: 1 when the hit itself brings a part
// to 0, and 0 for a part that was there already.
struct PartCase {
  const char* what;
  double strengths[4];
  int32_t part;
  double damage;
  double left[4];
  int reached;
};

// Parts 0..3 of a type whose plane-table row links no part on (the demo
// data's): damage beyond a part's strength goes nowhere.
const PartCase kPartCases[] = {
    {"less than the strength", {30, 30, 30, 30}, 1, 10, {30, 20, 30, 30}, 0},
    {"exactly the strength", {30, 30, 30, 30}, 1, 30, {30, 0, 30, 30}, 1},
    {"more than the strength", {30, 30, 30, 30}, 2, 50, {30, 30, 0, 30}, 1},
    {"a part at 0 without a link", {0, 30, 30, 30}, 0, 10, {0, 30, 30, 30}, 0},
    {"no damage", {30, 30, 30, 30}, 1, 0, {30, 30, 30, 30}, 0},
    {"a part outside 0..31", {30, 30, 30, 30}, 32, 10, {30, 30, 30, 30}, 0},
    {"a negative part", {30, 30, 30, 30}, -1, 10, {30, 30, 30, 30}, 0},
};

TEST(PartStrengths, DamageComesOffTheHitPart) {
  for (const PartCase& c : kPartCases) {
    double s[kStrengthParts] = {};
    for (int i = 0; i < 4; i++) s[i] = c.strengths[i];
    EXPECT_EQ(aiDamageParts(-1, s, c.damage, c.part), c.reached) << c.what;
    for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(s[i], c.left[i]) << c.what << " part " << i;
  }
  double s[kStrengthParts] = {};
  s[3] = 1;
  // Bit i stands for part i at 0 strength. Only part 3 has any left, so 0xFFFFFFFF loses 0x8.
  EXPECT_EQ(aiDestroyedMask(s), 0xFFFFFFF7u);
}

}  // namespace
