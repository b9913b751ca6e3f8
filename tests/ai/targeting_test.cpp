// Target geometry, trends, threat evaluation, target choice and the gun cone
// of an AI pilot, on plane models whose axes are the world's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ai/ai_reset.h"
#include "ai/pilot_registry.h"
#include "test_pilot.h"

namespace {

// Builds pilots on fake models and owns both. The registry hands out plain pointers to the pilots,
// so TearDown resets it while they still exist: members are destroyed only after TearDown has run.
class Targeting : public testing::Test {
 protected:
  void SetUp() override { aiResetForTests(); }
  void TearDown() override { aiResetForTests(); }
  // A pilot flying north at (x, y, z), registered.
  TestAiPilot* pilot(float x, float y, float z, int side = 1) {
    models.emplace_back(new FakeModel);
    FakeModel* m = models.back().get();
    m->position = Attitude3(x, y, z);
    pilots.emplace_back(new TestAiPilot(m));
    TestAiPilot* p = pilots.back().get();
    p->side = side;
    EXPECT_GE(aiRegisterPilot(p), 0);
    return p;
  }
  // Declared before the pilots so that it is destroyed after them, since each pilot is built on a
  // pointer to its model. Holding both through unique_ptr keeps those addresses fixed when the
  // vectors grow.
  std::vector<std::unique_ptr<FakeModel>> models;
  std::vector<std::unique_ptr<TestAiPilot>> pilots;
};

// The threat starts at -99939 and loses 2 for every 1000 ft: 5000 ft gives -99939 - 10 = -99949.
// At 30000 ft it reaches -99999 and falls no further; an unknown id gets the same value.
TEST_F(Targeting, ThreatGrowsAsTheRangeShrinksAndStopsAt30000Feet) {
  TestAiPilot* own = pilot(0, 0, 5000);
  struct {
    float range, threat;
  } cases[] = {{0, -99939}, {1000, -99941}, {5000, -99949}, {29000, -99997}, {30000, -99999}, {40000, -99999}};
  for (auto& c : cases) {
    TestAiPilot* other = pilot(0, c.range, 5000);
    EXPECT_FLOAT_EQ(own->EvalThreat(other->id), c.threat) << c.range << " ft";
  }
  EXPECT_FLOAT_EQ(own->EvalThreat(999), -99999) << "an id nobody has";
}

// The two near pilots are both 1000 ft away and score -99941, the far one -99949. An equal threat
// doesn't replace the best found so far, so the order of the AddContact calls decides.
TEST_F(Targeting, TheBestContactIsTheNearestAndTheFirstOnATie) {
  TestAiPilot* own = pilot(0, 0, 5000);
  TestAiPilot* far = pilot(0, 5000, 5000);
  TestAiPilot* near = pilot(1000, 0, 5000);
  TestAiPilot* alsoNear = pilot(-1000, 0, 5000);
  own->AddContact(far->id);
  own->AddContact(near->id);
  own->AddContact(alsoNear->id);
  TargetEntry* best = own->BestTarget();
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->id, near->id) << "nearer wins, and the earlier of two at the same range";
  EXPECT_FLOAT_EQ(best->threat, -99941);
}

TEST_F(Targeting, AContactNoLongerRegisteredLeavesTheList) {
  TestAiPilot* own = pilot(0, 0, 5000);
  TestAiPilot* gone = pilot(0, 500, 5000);
  // At 40000 ft this one has the lowest threat there is, yet it must still be chosen as the only
  // contact left.
  TestAiPilot* far = pilot(0, 40000, 5000);
  own->AddContact(gone->id);
  own->AddContact(far->id);
  aiUnregisterPilot(gone);
  TargetEntry* best = own->BestTarget();
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->id, far->id);
  EXPECT_FLOAT_EQ(best->threat, -99999);
  EXPECT_EQ(own->contacts.Count(), 1);
  EXPECT_EQ(own->contacts.Find(gone->id), nullptr);
  EXPECT_EQ(pilot(0, 0, 0)->BestTarget(), nullptr) << "no contacts, no best";
}

// A history of n closing votes and m opening votes among the 30 samples.
struct TrendCase {
  const char* what;
  // The opposing vote is the next index, pair + 1.
  int pair;  // the pair's first vote
  int first, second;
  int expectFirst, expectSecond;
};

// Most pairs need a lead of 15 votes, not a plain majority: 20 against 5 is enough, 20 against 6
// is not. The heading pair needs a lead of 3, as in 5 against 2.
const TrendCase kTrendCases[] = {
    {"15 more closing votes: closing", kClosing, 15, 0, 1, 0},
    {"14 more: neither", kClosing, 14, 0, 0, 0},
    {"20 against 5: closing", kClosing, 20, 5, 1, 0},
    {"20 against 6: neither", kClosing, 20, 6, 0, 0},
    {"15 more opening votes: opening", kClosing, 0, 15, 0, 1},
    {"behind by 15", kAhead, 0, 15, 0, 1},
    {"the heading pair needs only 3", kOppositeHeading, 0, 3, 0, 1},
    {"2 same-heading votes are not enough", kOppositeHeading, 0, 2, 0, 0},
    {"3 opposite-heading votes", kOppositeHeading, 5, 2, 1, 0},
};

class Trends : public testing::TestWithParam<TrendCase> {};

TEST_P(Trends, FlagsNeedTheirMarginOfVotes) {
  const TrendCase& c = GetParam();
  TrackHistory h;
  for (int s = 0; s < c.first; s++) h.samples[s][c.pair] = 1;
  // The second vote fills the history from its end. The largest row uses 26 of the 30 samples, so
  // no sample votes both ways.
  for (int s = 0; s < c.second; s++) h.samples[kTrackSamples - 1 - s][c.pair + 1] = 1;
  aiRebuildTrends(&h);
  EXPECT_EQ(h.flags[c.pair], c.expectFirst) << c.what;
  EXPECT_EQ(h.flags[c.pair + 1], c.expectSecond) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, Trends, testing::ValuesIn(kTrendCases));

TEST_F(Targeting, ATargetBehindAndClosingVotesSo) {
  TestAiPilot* own = pilot(0, 0, 5000);
  TestAiPilot* chaser = pilot(0, -1500, 5400);  // on our six, above, flying north too
  TargetGeometry g;
  own->SetTimeStep(0.04);
  // The closing vote needs an older range to compare with, so the geometry is computed until the
  // ring has been filled once.
  for (int i = 0; i <= kClosureRing; i++) {  // the first entry has no range before it
    chaser->fake->position.y += 4;  // 100 ft/s faster
    own->ComputeGeometry(chaser->id, &g);
  }
  uint8_t v[kTrendCount];
  own->ClassifyGeometry(v, g);
  EXPECT_TRUE(v[kBehind]);
  EXPECT_TRUE(v[kDeadAstern]);
  EXPECT_FALSE(v[kAhead]);
  EXPECT_TRUE(v[kTargetAbove]);
  EXPECT_FALSE(v[kWellAbove]) << "400 ft is below the 600 ft threshold";
  EXPECT_TRUE(v[kClosing]);
  EXPECT_TRUE(v[kSameHeading]);
  EXPECT_TRUE(v[kFacingUs]) << "its nose points at us";
  // The geometry stays the same and only the fight type changes: the threshold drops to 360 ft,
  // which the 400 ft now pass.
  own->fight.fightType = kFightEnergy;
  own->ClassifyGeometry(v, g);
  EXPECT_TRUE(v[kWellAbove]) << "an energy fighter counts 0.6 x 600 ft";
}

TEST_F(Targeting, TheGunsFireOnlyInsideTheirConeAndRange) {
  struct {
    float range, elevation, azimuth;
    int fire;
  } cases[] = {
      {680, 0.0349f, 0, 1},    // 1 degree at gun range is 2 degrees at half of it
      {680, 0.0352f, 0, 0},
      {680, 0, -0.0349f, 1},
      {1360, 0.0174f, 0.0174f, 1},
      {1361, 0, 0, 0},         // beyond gun range
      {10, 0, 0, 0},           // nearer than 20 ft
      {20, 0.5f, 0.5f, 1},     // very near: the cone opens to 45 degrees
      {20, 0.8f, 0, 0},
  };
  TestAiPilot* own = pilot(0, 0, 5000);
  for (auto& c : cases) {
    // The geometry is written by hand instead of computed, so range and squared lead distance have
    // to be kept in agreement here.
    TargetGeometry& g = own->engageTrack.geometry;
    g.range = c.range;
    g.leadDistanceSquared = c.range * c.range;
    g.leadAngles = Point3(c.elevation, 0, c.azimuth);
    EXPECT_EQ(own->UpdateGuns(), c.fire) << c.range << " ft, " << c.elevation << ", " << c.azimuth;
  }
}

TEST_F(Targeting, ChoosingATargetTellsIt) {
  TestAiPilot* own = pilot(0, 0, 5000, 1);
  TestAiPilot* other = pilot(0, 3000, 5000, 2);
  own->EngageTarget(other->id);
  EXPECT_EQ(own->mode, kModeEngage);
  EXPECT_EQ(own->CurrentTargetId(), other->id);
  EXPECT_NE(other->contacts.Find(own->id), nullptr);
  EXPECT_GT(other->timers[kTimerEvaluate], other->tuning.reevaluatePeriod) << "it reacts at its next update";
  // The track already holds the threat for 3000 ft: -99939 - 6.
  EXPECT_FLOAT_EQ(own->engageTrack.threat, -99945);

  // A target already attacking us in turn is not told again.
  other->contacts.Clear();
  // Both contact lists are emptied around this call, so an entry found afterwards could only come
  // from ChooseTarget.
  other->EngageTarget(own->id);
  own->contacts.Clear();
  own->ChooseTarget(other->id);
  EXPECT_EQ(other->contacts.Find(own->id), nullptr);

  // Choosing another target makes the old one forget us.
  TestAiPilot* third = pilot(2000, 0, 5000, 2);
  // The other pilot turns away from us first. While it was attacking us it would not be told, and
  // there would be no entry for the next choice to remove.
  other->EngageTarget(third->id);
  own->EngageTarget(other->id);
  own->ChooseTarget(third->id);
  EXPECT_EQ(other->contacts.Find(own->id), nullptr);
  EXPECT_NE(third->contacts.Find(own->id), nullptr);
}

// CheckPlayerThreat returns 1 only when the player becomes a contact; on the second call it
// returns 0 although playerContact is still set. Past 3000 ft both the flag and the list entry go.
TEST_F(Targeting, ThePlayerIsAContactWithin3000FeetOnly) {
  TestAiPilot* own = pilot(0, 0, 5000, 2);
  models.emplace_back(new FakeModel);
  pilots.emplace_back(new TestAiPilot(models.back().get()));
  TestAiPilot* player = pilots.back().get();
  // Built without pilot(), which registers at once, so that flag and side are in place before
  // registration.
  player->SetPlayerFlag(1);
  player->side = 1;
  ASSERT_GE(aiRegisterPilot(player), 0);
  player->fake->position = Attitude3(0, 2500, 5000);
  EXPECT_EQ(own->CheckPlayerThreat(), 1);
  EXPECT_EQ(own->playerContact, 1);
  EXPECT_EQ(own->CheckPlayerThreat(), 0) << "once";
  player->fake->position = Attitude3(0, 3500, 5000);
  EXPECT_EQ(own->CheckPlayerThreat(), 0);
  EXPECT_EQ(own->playerContact, 0);
  EXPECT_EQ(own->contacts.Find(player->id), nullptr);
  player->side = 2;
  player->fake->position = Attitude3(0, 100, 5000);
  EXPECT_EQ(own->CheckPlayerThreat(), 0) << "a player on our side is no threat";
}

TEST_F(Targeting, TheFightTypeFollowsWhatTheAircraftMayFight) {
  TestAiPilot* own = pilot(0, 0, 5000);
  struct {
    int angles, energy, expected;
  } cases[] = {{1, 0, kFightAngles}, {0, 1, kFightEnergy}, {0, 0, kFightWeenie}};
  // The choice can be random, so each row is drawn ten times: one permitted type must win every
  // draw, and with none the result is kFightWeenie.
  for (auto& c : cases)
    for (int draw = 0; draw < 10; draw++) {
      own->fight.allowed[1] = c.angles;
      own->fight.allowed[2] = c.energy;
      own->FightType();
      EXPECT_EQ(own->fight.fightType, c.expected);
    }
  own->fight.allowed[1] = own->fight.allowed[2] = 1;
  int energy = 0;
  for (int draw = 0; draw < 3000; draw++) {
    own->FightType();
    energy += own->fight.fightType == kFightEnergy;
  }
  EXPECT_NEAR(energy / 3000.0, 1 / 3.0, 0.04) << "both allowed: energy on a third of the draws";
}

// The range of 2502 ft makes the time of flight 1 s, so the lead point lies 300 ft along the
// target's path and 16 ft above it.
TEST_F(Targeting, TheLeadPointLeadsAndRisesByTheDrop) {
  TestAiPilot* own = pilot(0, 0, 5000);
  TestAiPilot* target = pilot(0, 2502, 5000);
  target->fake->body = Vec3(300, 0, 0);  // crossing at 300 ft/s
  TargetGeometry g;
  own->ComputeGeometry(target->id, &g);
  EXPECT_NEAR(g.leadPoint.x, 300, 0.01) << "1 s of flight at 2502 ft/s";
  EXPECT_NEAR(g.leadPoint.z, 5000 + 16, 0.01) << "16 t^2 of drop";
  // At the default skill of 100 the lead point was exact; the lower value brings in the noise.
  // 5016 is the height without noise, and 200 draws should come near the limit of 30.
  own->skill[1] = 50;
  float highest = 0;
  for (int i = 0; i < 200; i++) {
    own->ComputeGeometry(target->id, &g);
    highest = std::max(highest, g.leadPoint.z - 5016);
  }
  EXPECT_GT(highest, 25) << "skill 50 adds up to 30 ft of aim noise";
  EXPECT_LE(highest, 30.001f);
}

TEST_F(Targeting, OrdersSetTheirModeAndTrack) {
  TestAiPilot* own = pilot(0, 0, 5000);
  TestAiPilot* other = pilot(0, 30000, 5000);
  own->Intercept(other->id);
  EXPECT_EQ(own->mode, kModeIntercept);
  EXPECT_EQ(own->current, &own->interceptTrack);
  own->Evade(other->id);
  EXPECT_EQ(own->mode, kModeEvade);
  EXPECT_EQ(own->current, &own->evadeTrack);
  own->SetFormationTarget(other->id, 2, 1);
  EXPECT_EQ(own->mode, kModeFormation);
  // An unknown leader clears the mode instead of leaving the pilot in the formation ordered
  // before.
  own->SetFormationTarget(777, 2, 1);
  EXPECT_EQ(own->mode, kModeNone) << "no such leader";
  own->AttackSurfaceTarget(5, 3);
  EXPECT_EQ(own->mode, kModeSurfaceFirst) << "kinds are kept to 6..10";
  own->AttackSurfaceTarget(5, 40);
  EXPECT_EQ(own->mode, kModeSurfaceLast);
  own->StartTakeoffRadio(1);
  // The repeated call adds no second radio line.
  own->StartTakeoffRadio(1);
  EXPECT_EQ(own->radio.size(), 3u) << "two surface attacks and one take-off line";
}

}  // namespace
