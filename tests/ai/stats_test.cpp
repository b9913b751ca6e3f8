// The mission statistics: what the counting calls keep, the figures drawn
// from the counters, the score of every mission type and the panel's lines.
#include <gtest/gtest.h>

#include <string>

#include "ai/offline.h"
#include "ai/stats.h"

namespace {

class Stats : public testing::Test {
 protected:
  void SetUp() override {
    ofResetSettings();
    stReset();
  }
  void TearDown() override {
    ofResetSettings();
    stReset();
  }
};

TEST_F(Stats, CountingKeepsItsRangesAndSumsTheNinthKind) {
  for (int32_t kind : {-1, 0, 2, 6, 8, 9, 10}) stCountShot(kind);
  EXPECT_EQ(stShots(0), 1);
  EXPECT_EQ(stShots(9), 4);  // kinds 0, 2, 6 and 8
  EXPECT_EQ(stShots(10), 0);
  EXPECT_EQ(stShots(-1), 0);
  stCountHit(2);
  stCountHit(9);
  EXPECT_EQ(stHits(9), 1);
  // A hit of the player's on a class with a kill, and one outside the classes.
  stCountPlayerHit(0, 1, 1);
  stCountPlayerHit(0, 3, 1);
  stCountPlayerHit(11, 2, 1);  // no kind: only the kill
  EXPECT_EQ(stTargetHits(1, 0), 1);
  EXPECT_EQ(stTargetHits(3, 9), 1);
  EXPECT_EQ(stKills(1), 1);
  EXPECT_EQ(stKills(2), 1);
  EXPECT_EQ(stKills(3), 2);
  stCountKill(3);
  EXPECT_EQ(stKills(3), 2);
}

TEST_F(Stats, OnlyBombHitsOnTheGroundAndShipsAddTheirDamage) {
  stCountTargetHit(1, 6, 40);
  stCountTargetHit(2, 6, 60);
  stCountTargetHit(0, 6, 1000);  // an aircraft: no bomb damage
  stCountTargetHit(1, 2, 1000);  // a rocket: none either
  for (int i = 0; i < 4; i++) stCountShot(6);
  EXPECT_DOUBLE_EQ(stDamagePerBombHit(), 50.0);
  EXPECT_DOUBLE_EQ(stBombAccuracy(), 0.5);
  EXPECT_EQ(stTargetHits(3, 6), 3);
}

TEST_F(Stats, HitPercentagesAreNoneWithoutShotsAndAtMostAHundred) {
  EXPECT_DOUBLE_EQ(stHitPercent(0, 0), 0.0);
  StCounters c{};
  c.shots[0] = 100;
  c.targetHits[0][0] = 150;
  c.shots[2] = 8;
  c.targetHits[1][2] = 2;
  stSetCounters(c, 1);
  EXPECT_DOUBLE_EQ(stHitPercent(0, 0), 100.0);
  EXPECT_DOUBLE_EQ(stHitPercent(2, 1), 25.0);
  EXPECT_DOUBLE_EQ(stHitPercent(9, 3), 100.0);
}

TEST_F(Stats, LandingAveragesAndTheirExcess) {
  stRecordTouchdown(160, 12);
  stRecordTouchdown(140, 8);
  for (int i = 0; i < 9; i++) stCountGroundContact();
  stCountLanding(1, 0);
  stCountLanding(0, 1);
  EXPECT_DOUBLE_EQ(stAvgTouchdownSpeed(), 150.0);
  EXPECT_DOUBLE_EQ(stTouchdownSpeedExcess(), 0.0);
  EXPECT_DOUBLE_EQ(stAvgSinkRate(), 10.0);
  EXPECT_DOUBLE_EQ(stAvgGroundContacts(), 1.5);
  EXPECT_DOUBLE_EQ(stGroundContactExcess(), 50.0);
  EXPECT_EQ(stLandings(), 2);
  EXPECT_EQ(stCarrierLandings(), 1);
  EXPECT_EQ(stFlaggedLandings(), 1);
  stRecordTouchdown(210, 19);  // the averages pass their limits
  EXPECT_NEAR(stTouchdownSpeedExcess(), (170 - 150) * 100.0 / 150, 1e-9);
  EXPECT_NEAR(stSinkRateExcess(), (13 - 10) * 100.0 / 10, 1e-9);
}

// The score of each type from one set of counters, worked by hand.
TEST_F(Stats, EveryMissionTypeScoresItsOwnCounters) {
  StCounters c{};
  c.kills[0] = 2, c.kills[1] = 3, c.kills[2] = 1;
  c.targetHits[0][0] = 40, c.targetHits[0][2] = 1, c.targetHits[0][6] = 1;
  c.targetHits[1][0] = 30, c.targetHits[1][2] = 2, c.targetHits[1][6] = 4;
  c.targetHits[2][0] = 20, c.targetHits[2][2] = 1, c.targetHits[2][6] = 2;
  c.shots[0] = 1019;  // -50.95 toward zero: -50
  c.shots[2] = 3, c.shots[6] = 4;
  c.hitsTaken = 5;
  c.landings = 2, c.runwayLandings = 1, c.damagedLandings = 1;
  const int32_t air = 2000 + 40 + 500 + 1500;     // 4,040
  const int32_t ground = 300 + 30 + 150 + 400;    // 880
  const int32_t ships = 5000 + 20 + 100 + 300;    // 5,420
  const int32_t cost = -50 - 75 - 100;            // -225
  const struct {
    int32_t type, score;
  } cases[] = {
      {0, air + ground + ships + cost + 1000 - 50},
      {1, air + cost},
      {2, ground + ships + cost - 50},
      {3, air + cost - 5},
      {4, 2500 + 1000 - 250},
      {5, 0},
      {-1, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.type);
    EXPECT_EQ(stScoreOf(k.type, c), k.score);
    stSetCounters(c, k.type);
    EXPECT_EQ(stScore(), k.score);
  }
  // Five hits taken cost type 3 five points and type 2 fifty.
  StCounters taken{};
  taken.hitsTaken = 5;
  EXPECT_EQ(stScoreOf(3, taken), -5);
  EXPECT_EQ(stScoreOf(2, taken), -50);
  EXPECT_EQ(stShipKillPoints(), ships);
}

TEST_F(Stats, TheTimeLineShowsOnlyWhenTheLimitWasOnAtTheReset) {
  ofSetMissionType(1);
  ofSetTimeLimit(5);
  ofSetTimeLimitOn(0);
  stReset();
  stCountKill(0);
  std::string lines;
  for (int i = 0; i < stPanelLineCount(); i++) lines += std::string(stPanelLine(i)) + "|";
  EXPECT_NE(lines.find("  Kills:              1|"), std::string::npos) << lines;
  EXPECT_NE(lines.find("  Score:              1000|"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("Time:"), std::string::npos) << lines;
  // Switched on after the reset: still no line until the next reset.
  ofSetTimeLimitOn(1);
  EXPECT_EQ(stPanelLineCount(), 7);
  stReset();
  EXPECT_EQ(stPanelLineCount(), 8);
  EXPECT_NE(std::string(stPanelLine(7)).find("     Time:"), std::string::npos);
  EXPECT_STREQ(stPanelLine(8), "");
}

TEST_F(Stats, LandingTextsBelongToTheCircuitAndLandingMissions) {
  for (int32_t type = 0; type < 5; type++) {
    ofSetMissionType(type);
    EXPECT_EQ(stWantsLandingTexts(), type == 0 || type == 4) << type;
  }
}

}  // namespace
