// The pilots closed-loop over the generated terrain, through the pilots'
// laboratory: the figures a player sees (heights held, turns flown, points
// reached, slots kept, ground missed, fights fought, shots that hit), and
// the same trace from the same seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ai/gunners.h"
#include "ai/pilot_hits.h"
#include "flight/plane_record.h"
#include "flight/plane_state.h"
#include "ai_lab.h"
#include "scenarios.h"

namespace {

// Flies whole scenarios in steps of 0.04 s and judges what happens over time. The fixture opens
// the laboratory once, start() seeds it and sets up a scenario, and fly() steps it, running an
// optional check after each step that gathers extremes or first times in the test's own variables.
// Those are printed and compared with limits when the flight is over. Two tests differ: one
// applies hits directly to chosen aircraft, and the last compares the full text of repeated runs.
const char* const kTypes[] = {"SPIT5", "B17", "CAMEL"};  // a fighter, a bomber, the biplane
// Degrees in one radian, about 57.3: multiply to get degrees, divide to get radians.
const double kDegree = 180 / 3.14159265;

class Lab : public testing::Test {
 protected:
  // Runs once for the suite. trace() relies on it too, as it makes its own AiLab and starts it
  // without opening anything.
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(AiLab::Open(TV_GAME_DIR, &why)) << why;
  }
  // Starts a scenario with a seed.
  void start(const char* scenario, const char* type, uint32_t seed = 1) {
    s = labFindScenario(scenario);
    ASSERT_NE(s, nullptr);
    // Seeding comes before the setup, so that whatever the setup draws at random depends on the
    // seed as well.
    lab.Start(seed);
    ASSERT_TRUE(s->setup(lab, type)) << scenario << " " << type;
  }
  // Flies for a time, calling check after every step.
  template <typename Check>
  void fly(double seconds, Check check) {
    // Rounded, not cut: a quotient that lands just under a whole number would otherwise lose a
    // step. 120 s makes 3000 steps.
    for (int n = 0; n < (int)std::lround(seconds / 0.04); n++) {
      // Optional for a scenario. It runs before the step so that what it changes counts in that
      // step.
      if (s->everyStep) s->everyStep(lab);
      lab.Step();
      check();
    }
  }
  void fly(double seconds) {
    fly(seconds, [] {});
  }
  DronePilot& pilot(int i) { return *lab.At(i).pilot; }
  DroneModel& model(int i) { return *lab.At(i).model; }
  const Scenario* s = nullptr;
  AiLab lab;
};

TEST_F(Lab, StraightAndLevelHoldsItsHeightFor120Seconds) {
  for (const char* type : kTypes) {
    start("level", type);
    // This local hides the fixture's start() for the rest of the loop body.
    float start = model(0).GetAltitude(), worst = 0;
    fly(120, [&] { worst = std::max(worst, fabsf(model(0).GetAltitude() - start)); });
    printf("level %-6s: held within %.0f ft over 120 s\n", type, worst);
    EXPECT_LE(worst, 200) << type;
    EXPECT_TRUE(pilot(0).IsAlive()) << type;
  }
}

TEST_F(Lab, ALevelRollTo60DegreesSettles) {
  for (const char* type : kTypes) {
    start("roll", type);
    float most = 0, worst = 0;
    fly(15, [&] { most = std::max(most, model(0).GetRoll() * (float)kDegree); });
    // The second flight carries on from the first, so it covers 15 s to 30 s. The overshoot of the
    // first part is printed but has no limit.
    fly(15, [&] { worst = std::max(worst, fabsf(model(0).GetRoll() * (float)kDegree - 60)); });
    printf("roll  %-6s: at most %.1f degrees, then within %.1f degrees of 60 from 15 s to 30 s\n", type, most,
           worst);
    EXPECT_LE(worst, 5) << type;
  }
}

TEST_F(Lab, AStandardTurnFliesAFullCircleWithin300Feet) {
  for (const char* type : kTypes) {
    start("turn", type);
    float start = model(0).GetAltitude(), worst = 0, turned = 0, last = model(0).GetYaw();
    double seconds = 0;
    fly(240, [&] {
      // The flight goes on for the full 240 s, but time and height count only until the circle is
      // closed.
      if (fabsf(turned) >= 6.2831853f) return;
      float yaw = model(0).GetYaw();
      // Yaw jumps by a full turn at +-pi, so the wrapped change of each step is added up instead.
      // The sum is signed, and the tests on its size accept a turn to either side.
      turned += aiAngleDiff(last, yaw);
      last = yaw;
      seconds = lab.Time();
      worst = std::max(worst, fabsf(model(0).GetAltitude() - start));
    });
    printf("turn  %-6s: 360 degrees in %.0f s within %.0f ft\n", type, seconds, worst);
    // Checked along with the height, because an aircraft that hardly turned could hold its height
    // easily.
    EXPECT_GE(fabsf(turned), 6.2831853f) << type << " did not come round";
    EXPECT_LE(worst, 300) << type;
  }
}

TEST_F(Lab, NavigateReachesAPoint5MilesAwayAndCirclesIt) {
  for (const char* type : kTypes) {
    start("navigate", type);
    double reached = -1;
    float farthestAfter = 0;
    // Compared as a std::string, since == on two char pointers would compare addresses. The
    // biplane gets two minutes more.
    fly(type == std::string("CAMEL") ? 360 : 240, [&] {
      float range = pilot(0).WaypointRange();
      // Keeps the first time within 100 ft. From that same step on, the farthest range is
      // gathered, and it may reach 3 miles (15,840 ft).
      if (reached < 0 && range <= 100) reached = lab.Time();
      if (reached >= 0) farthestAfter = std::max(farthestAfter, range);
    });
    printf("navigate %-6s: over the point at %.0f s, then within %.0f ft of it\n", type, reached, farthestAfter);
    EXPECT_GE(reached, 0) << type << " never reached the point";
    EXPECT_LE(farthestAfter, 5280 * 3) << type << " flew off";
  }
}

TEST_F(Lab, AWingmanKeepsItsSlotOnTheLeaderAndOnThePlayer) {
  for (const char* scenario : {"formation", "wingman"})
    for (const char* type : kTypes) {
      start(scenario, type);
      fly(60);
      // The comparison serves as an index: in "formation" pilot 0 is the leader and pilot 1 the
      // wingman, while in "wingman" the player leads and the wingman is pilot 0.
      float slot = AiLab::SlotDistance(pilot(0 + (std::string(scenario) == "formation")));
      printf("%s %-6s: %.0f ft from the slot after 60 s\n", scenario, type, slot);
      EXPECT_LE(slot, 100) << scenario << " " << type;
    }
}

TEST_F(Lab, EngagingLowAndSinkingPullsUpAndDoesNotCrash) {
  for (const char* type : kTypes) {
    start("engage-low", type);
    fly(60);
    printf("engage-low %-6s: lowest %.0f ft above the ground\n", type, lab.At(0).lowest);
    EXPECT_FALSE(pilot(0).Crashed()) << type;
    EXPECT_TRUE(pilot(0).IsAlive()) << type;
    // The lowest height is kept over the whole flight, so a dip along the way counts, not just the
    // height at 60 s.
    EXPECT_GT(lab.At(0).lowest, 0) << type;
  }
}

TEST_F(Lab, AFighterBehindABomberClosesFiresInsideTheConeAndHits) {
  start("bomber-attack", "SPIT5");
  float closest = 1e9f;
  int firedOutside = 0, lastShots = 0;
  fly(90, [&] {
    // Pilot 0 is the bomber and pilot 1 the fighter.
    DronePilot& f = pilot(1);
    closest = std::min(closest, f.engageTrack.geometry.range);
    // A shot shows as a rise in the count since the step before. It is held against the fighter if
    // the trigger is not set after that step.
    if (f.shotsFired > lastShots && !f.gun.trigger) firedOutside++;
    lastShots = f.shotsFired;
  });
  printf("bomber-attack: closest %.0f ft, %d shots, %d hits, bomber %s\n", closest, pilot(1).shotsFired,
         lab.At(1).hits, pilot(0).IsAlive() ? "flying" : "down");
  EXPECT_LT(closest, pilot(1).gun.range) << "from 2,500 ft to inside its guns' range";
  EXPECT_GT(pilot(1).shotsFired, 0);
  EXPECT_EQ(firedOutside, 0);
  EXPECT_GT(lab.At(1).hits, 0);
}

TEST_F(Lab, ADroneAttackedFromBehindBreaks) {
  start("break", "SPIT5");
  double broke = -1;
  fly(30, [&] {
    // Bank and mode must hold in the same step, so a steep bank flown in another mode does not
    // count. 60 / 57.3 gives the limit of 1.047 rad.
    if (broke < 0 && fabsf(model(0).GetRoll()) > 60 / kDegree && pilot(0).mode == kModeEvade) broke = lab.Time();
  });
  printf("break: the defender banked past 60 degrees at %.1f s\n", broke);
  // -1 means it never broke, and that would pass the upper limit below.
  EXPECT_GE(broke, 0);
  EXPECT_LE(broke, 20);
}

TEST_F(Lab, BomberGunnersFireAtAFighterBehindAndHit) {
  start("gunner", "B17");
  fly(60);
  int shots = 0;
  for (int g = 0; g < pilot(0).GunnerCount(); g++) shots += pilot(0).GunnerAt(g)->shots;
  printf("gunner: %d shots, %d hits\n", shots, lab.At(0).hits);
  EXPECT_GT(shots, 0);
  EXPECT_GT(lab.At(0).hits, 0);
}

TEST_F(Lab, HeadOnFightersFightItOutInMostSeeds) {
  int decided = 0;
  const int kSeeds = 20;
  for (uint32_t seed = 1; seed <= kSeeds; seed++) {
    start("head-on", "SPIT5", seed);
    double end = -1;
    fly(300, [&] {
      if (end >= 0) return;
      // A side without ammunition ends the fight as much as a loss does. Only the first such
      // moment is kept, though the flight runs its full 300 s.
      for (int i = 0; i < 2; i++)
        if (!pilot(i).IsAlive() || pilot(i).OutOfAmmunition()) end = lab.Time();
    });
    printf("head-on seed %2u: %s at %.0f s (hits %d / %d)\n", seed, end >= 0 ? "decided" : "undecided", end,
           lab.At(0).hits, lab.At(1).hits);
    decided += end >= 0;
  }
  printf("head-on: %d of %d seeds decided within 5 minutes\n", decided, kSeeds);
  // More than half of 20 means at least 11, so single seeds may stay undecided.
  EXPECT_GT(decided, kSeeds / 2);
}

TEST_F(Lab, EveryHitReachesItsPilotAndTheAircraftsOneStrengthTable) {
  start("wingman", "SPIT5");
  DronePilot& wing = pilot(0);  // on the player's side
  LabStart far;
  far.y = -5000;
  DronePilot* enemy = lab.AddDrone("SPIT5", 2, far);
  ASSERT_NE(enemy, nullptr);
  fly(0.2);
  const int kCannon = 36, kPilotPart = 20;
  auto node = [](PlaneRecord* r) { return (const SceneNode*)plShapeObject(r); };
  // The player's aircraft needs a shape node too, because the hit on the player further down is
  // addressed by it.
  ASSERT_NE(node(gCurrentPlane), nullptr);

  // The player's rounds pass through a friendly drone and strike an enemy.
  AiHit h = {kCannon, kShotByPlayer, node(wing.VisualRecord()), 5, -1, 1000, 0};
  AiHitResult r = aiApplyHit(h, 1, 1);
  // The friend is still reported as the drone that was struck, but its part keeps the full 30.
  EXPECT_EQ(r.victim, kHitDrone);
  EXPECT_EQ(wing.Strength()[5], 30);
  h.node = node(enemy->VisualRecord());
  r = aiApplyHit(h, 1, 1);
  EXPECT_LT(enemy->Strength()[5], 30);
  // The hit carried -1 as its shooter; the player flag makes the result name the player's own id.
  EXPECT_EQ(r.attackerId, lab.Player()->id);

  // A gunner's rounds (the manager's flag 0x400 among its launch flags)
  // reach the drone they hit, credited to the gunner's pilot.
  for (int i = 0; i < 40 && enemy->Strength()[kPilotPart] > 0; i++)
    aiApplyHit({kCannon, kGunnerShot, node(enemy->VisualRecord()), kPilotPart, wing.id, 1000, 0}, 1, 1);
  // The loop above stops after 40 rounds, so a part that does not wear down fails here instead of
  // hanging the test.
  EXPECT_EQ(enemy->Strength()[kPilotPart], 0);
  EXPECT_EQ(enemy->KillCredit(), wing.id);
  // A few steps let the pilot act on the spent part before its death is checked.
  fly(0.1);
  EXPECT_FALSE(enemy->IsAlive()) << "the pilot was hit";

  // A drone's round on the player comes off the player's one table.
  double before = aiPlayerStrength()[3];
  r = aiApplyHit({kCannon, kForwardGunShot, node(gCurrentPlane), 3, wing.id, 1000, 0}, 1, 1);
  EXPECT_EQ(r.victim, kHitPlayer);
  EXPECT_LT(aiPlayerStrength()[3], before);

  // Rounds of nobody known strike nothing.
  r = aiApplyHit({kCannon, 0, node(enemy->VisualRecord()), 4, -1, 1000, 0}, 1, 1);
  // -1 stands for the player only together with the player flag, and 4321 belongs to no pilot.
  // Part 4 has not been hit before, so it must still read 30.
  EXPECT_EQ(r.victim, kHitIgnored);
  r = aiApplyHit({kCannon, kShotByDrone, node(enemy->VisualRecord()), 4, 4321, 1000, 0}, 1, 1);
  EXPECT_EQ(r.victim, kHitIgnored);
  EXPECT_EQ(enemy->Strength()[4], 30);
}

// Flies a scenario with its default type in a laboratory of its own and returns the header and the
// rows of every step as one text. The scenario must exist, since the lookup's result is used at
// once.
std::string trace(const char* scenario, uint32_t seed, double seconds) {
  const Scenario* s = labFindScenario(scenario);
  AiLab lab;
  lab.Start(seed);
  EXPECT_TRUE(s->setup(lab, s->defaultType));
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  AiLab::PrintHeader(out);
  for (int n = 0; n < (int)std::lround(seconds / 0.04); n++) {
    if (s->everyStep) s->everyStep(lab);
    lab.Step();
    lab.PrintRows(out);
  }
  // The stream settles the buffer's address and size when it is closed, so this must come before
  // the text is read. The buffer is then the caller's to free.
  fclose(out);
  std::string result(text, size);
  free(text);
  return result;
}

TEST_F(Lab, TheSameSeedGivesTheSameTraceAndAnotherSeedAnother) {
  for (const char* scenario : {"head-on", "gunner"}) {
    // Equal traces alone would also come from a seed that is ignored; the third run, with seed 8,
    // rules that out. Running seed 7 twice in one process also shows that the first run leaves
    // nothing behind that changes the second.
    std::string a = trace(scenario, 7, 30), b = trace(scenario, 7, 30), c = trace(scenario, 8, 30);
    EXPECT_EQ(a, b) << scenario;
    EXPECT_NE(a, c) << scenario;
  }
}

}  // namespace
